#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

#include <optional>

class IntegrationsPreferencesViewController : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    explicit IntegrationsPreferencesViewController(QObject* parent = nullptr)
        : PlaceholderPreferencePane(parent)
    {
    }

    QString preferenceTitle() const override;

    // Starts showing the integration of that kind; until the pane has its list,
    // it keeps which one was asked for.
    void showIntegration(const QString& descriptor);
    std::optional<QString> shownIntegrationDescriptor() const { return m_descriptor; }

protected:
    QString paneName() const override { return QStringLiteral("integrations"); }
    QString symbolName() const override { return QStringLiteral("puzzlepiece"); }
    QString fallbackIconName() const override { return QStringLiteral("preferences-plugin"); }

private:
    std::optional<QString> m_descriptor;
};
