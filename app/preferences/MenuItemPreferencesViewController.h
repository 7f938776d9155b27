#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

class MenuItemPreferencesViewController : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    explicit MenuItemPreferencesViewController(QObject* parent = nullptr) : PlaceholderPreferencePane(parent)
    {
    }

    QString preferenceTitle() const override;

protected:
    QString paneName() const override { return QStringLiteral("menuItem"); }
    QString symbolName() const override { return QStringLiteral("eye.circle"); }
    QString fallbackIconName() const override { return QStringLiteral("view-visible"); }
};
