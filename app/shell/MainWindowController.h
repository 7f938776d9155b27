#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/WindowController.h"

#include <QPointer>

// The main window. For now a frame with the application's menu bar; the window's
// pages, toolbar and sidebar come into it later.
class MainWindowController : public platform::ui::WindowController {
    Q_OBJECT

public:
    explicit MainWindowController(QObject* parent = nullptr);
    ~MainWindowController() override;

    // The application's menus, shown as the window's menu bar; not owned.
    void setMainMenu(platform::ui::Menu* menu);
    platform::ui::Menu* mainMenu() const { return m_mainMenu; }

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;

private:
    void installMenuBar();

    QPointer<platform::ui::Menu> m_mainMenu;
};
