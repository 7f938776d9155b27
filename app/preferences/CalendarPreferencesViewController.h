#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

class CalendarPreferencesViewController : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    explicit CalendarPreferencesViewController(QObject* parent = nullptr) : PlaceholderPreferencePane(parent)
    {
    }

    QString preferenceTitle() const override;

protected:
    QString paneName() const override { return QStringLiteral("calendar"); }
    QString symbolName() const override { return QStringLiteral("calendar"); }
    QString fallbackIconName() const override { return QStringLiteral("x-office-calendar"); }
};
