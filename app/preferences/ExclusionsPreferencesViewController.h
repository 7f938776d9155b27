#pragma once

#include "app/preferences/StorePreferencePane.h"

class ExclusionsPreferencesViewController : public StorePreferencePane {
    Q_OBJECT

public:
    explicit ExclusionsPreferencesViewController(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QObject* parent = nullptr)
        : StorePreferencePane(std::move(db), parent)
    {
    }

    QString preferenceTitle() const override;

protected:
    QString paneName() const override { return QStringLiteral("exclusions"); }
    QString symbolName() const override { return QStringLiteral("nosign"); }
    QString fallbackIconName() const override { return QStringLiteral("action-unavailable"); }
};
