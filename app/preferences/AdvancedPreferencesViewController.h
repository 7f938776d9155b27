#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

class AdvancedPreferencesViewController : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    explicit AdvancedPreferencesViewController(QObject* parent = nullptr) : PlaceholderPreferencePane(parent)
    {
    }

    QString preferenceTitle() const override;

protected:
    QString paneName() const override { return QStringLiteral("advanced"); }
    QString symbolName() const override { return QStringLiteral("gearshape.2"); }
    QString fallbackIconName() const override { return QStringLiteral("preferences-other"); }
};
