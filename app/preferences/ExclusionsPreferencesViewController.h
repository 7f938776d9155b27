#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

#include <memory>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

class ExclusionsPreferencesViewController : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    // Without a store the pane says that it needs one.
    explicit ExclusionsPreferencesViewController(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QObject* parent = nullptr)
        : PlaceholderPreferencePane(parent), m_db(std::move(db))
    {
    }

    QString preferenceTitle() const override;
    QString placeholderText() const override
    {
        return m_db ? PlaceholderPreferencePane::placeholderText() : storeMissingText();
    }
    const std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>& db() const { return m_db; }

protected:
    QString paneName() const override { return QStringLiteral("exclusions"); }
    QString symbolName() const override { return QStringLiteral("nosign"); }
    QString fallbackIconName() const override { return QStringLiteral("action-unavailable"); }

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
};
