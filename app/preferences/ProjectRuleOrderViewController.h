#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

#include <memory>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

class ProjectRuleOrderViewController : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    // Without a store the pane says that it needs one.
    explicit ProjectRuleOrderViewController(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                            QObject* parent = nullptr)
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
    QString paneName() const override { return QStringLiteral("projectRuleOrder"); }
    QString symbolName() const override { return QStringLiteral("list.bullet.rectangle"); }
    QString fallbackIconName() const override { return QStringLiteral("view-sort-ascending"); }

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
};
