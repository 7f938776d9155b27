#pragma once

#include "platform/ui/PreferencesWindowController.h"
#include "platform/ui/ViewController.h"

#include <QIcon>
#include <QString>

// What the panes of the preferences window share until each gets its settings:
// its identifier, title and icon, and a view that says what is to come.
class PlaceholderPreferencePane : public platform::ui::ViewController, public platform::ui::PreferencePane {
    Q_OBJECT

public:
    static QString identifierPrefix() { return QStringLiteral("info.vantorex.Zelmor2.preferences."); }

    QString preferenceIdentifier() const override { return identifierPrefix() + paneName(); }
    QIcon preferenceIcon() const override;

    // The sentence the view shows.
    virtual QString placeholderText() const;

protected:
    using ViewController::ViewController;

    // The identifier's last part, the pane's own name (not always its title).
    virtual QString paneName() const = 0;
    // The symbol of the icon, and the desktop's icon name where the symbol is missing.
    virtual QString symbolName() const = 0;
    virtual QString fallbackIconName() const = 0;

    QWidget* loadView() override;
    // Where a pane adds controls of its own below the text.
    virtual void addControls(QWidget*) {}

    // For panes that need the activity store.
    static QString storeMissingText();
};
