#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

class GeneralPreferencesViewController : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    explicit GeneralPreferencesViewController(QObject* parent = nullptr) : PlaceholderPreferencePane(parent)
    {
    }

    QString preferenceTitle() const override;

protected:
    QString paneName() const override { return QStringLiteral("general"); }
    QString symbolName() const override { return QStringLiteral("gearshape"); }
    QString fallbackIconName() const override { return QStringLiteral("preferences-system"); }
};
