#include "app/shell/MainWindowController.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

MainWindowController::MainWindowController(QObject* parent) : WindowController(parent) {}

// The menu bar shows the application's menus without owning them.
MainWindowController::~MainWindowController() = default;

void MainWindowController::setMainMenu(platform::ui::Menu* menu)
{
    if (m_mainMenu) disconnect(m_mainMenu, nullptr, this, nullptr);
    m_mainMenu = menu;
    if (m_mainMenu)
        connect(m_mainMenu, &platform::ui::Menu::itemsChanged, this, &MainWindowController::installMenuBar);
    if (isWindowLoaded()) installMenuBar();
}

QWidget* MainWindowController::loadWindow()
{
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("MainWindow"));
    window->setWindowTitle(QStringLiteral("Zelmor"));
    auto* placeholder = new QLabel;
    placeholder->setAlignment(Qt::AlignCenter);
    window->setCentralWidget(placeholder);
    window->resize(1100, 720);
    return window;
}

void MainWindowController::installMenuBar()
{
    auto* window = qobject_cast<QMainWindow*>(this->window());
    if (!window) return;
    QMenuBar* bar = window->menuBar();
    for (QAction* action : bar->actions())
        bar->removeAction(action);
    if (!m_mainMenu) return;
    for (platform::ui::MenuItem* item : m_mainMenu->items())
        if (item->submenu() && !item->isHidden()) bar->addMenu(item->submenu()->qMenu());
}
