#include "app/shell/MainMenu.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("MainMenu", text, comment);
}

platform::ui::MenuItem* add(platform::ui::Menu& menu, const QString& title, const QString& action,
                            const QString& key = {}, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    platform::ui::MenuItem* item = menu.addItem(title, action, key);
    if (!key.isEmpty()) item->setKeyEquivalentModifierMask(modifiers);
    return item;
}

// The desktop's own key for a standard command (Redo is Ctrl+Shift+Z on some
// desktops and Ctrl+Y on others).
platform::ui::MenuItem* addStandard(platform::ui::Menu& menu, const QString& title, const QString& action,
                                    QKeySequence::StandardKey standardKey)
{
    platform::ui::MenuItem* item = menu.addItem(title, action);
    const QList<QKeySequence> keys = QKeySequence::keyBindings(standardKey);
    if (!keys.isEmpty() && keys.first().count() > 0) {
        const QKeyCombination combination = keys.first()[0];
        item->setKeyEquivalent(QKeySequence(combination.key()).toString(QKeySequence::PortableText));
        item->setKeyEquivalentModifierMask(combination.keyboardModifiers());
    }
    return item;
}

platform::ui::Menu* addSubmenu(platform::ui::Menu& bar, const QString& title)
{
    auto* item = new platform::ui::MenuItem(title);
    auto* submenu = new platform::ui::Menu(title);
    item->setSubmenu(submenu);
    bar.addItem(item);
    return submenu;
}

} // namespace

std::unique_ptr<platform::ui::Menu> MainMenu::make()
{
    auto bar = std::make_unique<platform::ui::Menu>();

    platform::ui::Menu& app = *addSubmenu(*bar, QStringLiteral("Zelmor"));
    add(app, localized("About Zelmor", "Menu item that shows the About window."),
        QStringLiteral("showAboutPanel:"));
    app.addItem(platform::ui::MenuItem::separatorItem());
    add(app, localized("Preferences…", "Menu item that opens the preferences window."),
        QStringLiteral("showPreferences:"), QStringLiteral(","));
    add(app, localized("Sign In to Sync…", "Menu item that shows the sync sign-in form."),
        QStringLiteral("showSyncLoginForm:"));
    app.addItem(platform::ui::MenuItem::separatorItem());
    add(app, localized("Start Tracker", "Menu item that starts the tracker when it does not run."),
        QStringLiteral("startHelper:"));
    add(app, localized("Check for Updates…", "Menu item that checks for a newer version."),
        QStringLiteral("checkForUpdates:"));
    app.addItem(platform::ui::MenuItem::separatorItem());
    add(app, localized("Quit Zelmor", "Menu item that quits the application."), QStringLiteral("terminate:"),
        QStringLiteral("Q"));

    platform::ui::Menu& edit = *addSubmenu(*bar, localized("Edit", "Title of the Edit menu."));
    addStandard(edit, localized("Undo", "Edit menu item."), QStringLiteral("undo:"), QKeySequence::Undo);
    addStandard(edit, localized("Redo", "Edit menu item."), QStringLiteral("redo:"), QKeySequence::Redo);
    edit.addItem(platform::ui::MenuItem::separatorItem());
    addStandard(edit, localized("Cut", "Edit menu item."), QStringLiteral("cut:"), QKeySequence::Cut);
    addStandard(edit, localized("Copy", "Edit menu item."), QStringLiteral("copy:"), QKeySequence::Copy);
    addStandard(edit, localized("Paste", "Edit menu item."), QStringLiteral("paste:"), QKeySequence::Paste);
    addStandard(edit, localized("Delete", "Edit menu item."), QStringLiteral("delete:"),
                QKeySequence::Delete);
    addStandard(edit, localized("Select All", "Edit menu item."), QStringLiteral("selectAll:"),
                QKeySequence::SelectAll);

    platform::ui::Menu& help = *addSubmenu(*bar, localized("Help", "Title of the Help menu."));
    add(help, localized("Zelmor Help", "Help menu item that opens the help pages."),
        QStringLiteral("showHelp:"), QStringLiteral("F1"), Qt::NoModifier);
    add(help, localized("Quick Start Guide", "Help menu item."), QStringLiteral("showQuickStartGuide:"));
    add(help, localized("Show Onboarding…", "Help menu item that shows the onboarding again."),
        QStringLiteral("showOnboarding:"));
    add(help, localized("Sign Up for the Newsletter…", "Help menu item."),
        QStringLiteral("showNewsletterSignupForm:"));
    help.addItem(platform::ui::MenuItem::separatorItem());
    // Shown once validated: they matter to those who use the web app and its interfaces.
    for (auto [title, action] :
         {std::pair{localized("Web App Help", "Help menu item."), QStringLiteral("showWebAppHelp:")},
          std::pair{localized("Web API Help", "Help menu item."), QStringLiteral("showWebAPIHelp:")},
          std::pair{localized("Zapier Help", "Help menu item."), QStringLiteral("showZapierHelp:")}})
        add(help, title, action)->setHidden(true);
    help.addItem(platform::ui::MenuItem::separatorItem());
    add(help, localized("Zelmor Website", "Help menu item that opens the web site."),
        QStringLiteral("openWebsite:"));
    add(help, localized("Contact Support…", "Help menu item that prepares a support request."),
        QStringLiteral("contactSupport:"));
    return bar;
}
