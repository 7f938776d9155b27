#pragma once

#include "app/preferences/StorePreferencePane.h"

class ProjectRuleOrderViewController : public StorePreferencePane {
    Q_OBJECT

public:
    explicit ProjectRuleOrderViewController(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                            QObject* parent = nullptr)
        : StorePreferencePane(std::move(db), parent)
    {
    }

    QString preferenceTitle() const override;

protected:
    QString paneName() const override { return QStringLiteral("projectRuleOrder"); }
    QString symbolName() const override { return QStringLiteral("list.bullet.rectangle"); }
    QString fallbackIconName() const override { return QStringLiteral("view-sort-ascending"); }
};
