// The tracker ZelmorHelper: a tray agent that records what is in front.

#include "tracker/ZRHelperAppDelegate.h"
#include "tracker/ZRLaunchArguments.h"

#include "platform/accessibility/AtspiBackend.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/power/LinuxBackend.h"
#include "platform/power/ShutdownWatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/windows/DisplaySession.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

platform::ui::MenuItem* findItem(platform::ui::Menu& menu, const QString& action, std::optional<qint64> tag)
{
    for (platform::ui::MenuItem* item : menu.items()) {
        if (item->action() == action && (!tag || item->tag() == *tag)) return item;
        if (item->submenu())
            if (platform::ui::MenuItem* found = findItem(*item->submenu(), action, tag)) return found;
    }
    return nullptr;
}

// Chooses a status-menu item the way a click does: the menus open (and validate
// their items), the item's action is sent, the menus close.
void chooseMenuItem(ZRHelperAppDelegate& delegate, const QString& action, std::optional<qint64> tag)
{
    platform::ui::Menu* menu = delegate.statusMenu();
    platform::ui::MenuItem* item = menu ? findItem(*menu, action, tag) : nullptr;
    if (!item) {
        qCWarning(lcZelmor) << "No status-menu item for" << action;
        return;
    }
    QList<platform::ui::Menu*> opened;
    for (platform::ui::Menu* m = item->menu(); m;
         m = m->supermenuItem() ? m->supermenuItem()->menu() : nullptr)
        opened.prepend(m);
    for (platform::ui::Menu* m : opened)
        m->willOpen();
    qCInfo(lcZelmor) << "Choosing the status-menu item" << item->title();
    for (auto it = opened.crbegin(); it != opened.crend(); ++it)
        (*it)->didClose();
    item->menu()->performActionForItem(item);
}

// A hook for trying the tracker in a sandboxed home (ZELMOR_HOME set) without a
// tray to click: ZELMOR_TEST_MENU_ACTIONS lists status-menu items to choose, each
// as seconds after launch, "=", the action and optionally "#" and the item's tag:
// "10=pauseTrackingFor:#900;30=toggleTracking:". A relaunched tracker does not
// inherit it.
void scheduleMenuActionsFromEnvironment(ZRHelperAppDelegate& delegate)
{
    const QString actions = qEnvironmentVariable("ZELMOR_TEST_MENU_ACTIONS");
    qunsetenv("ZELMOR_TEST_MENU_ACTIONS");
    if (actions.isEmpty() || qEnvironmentVariableIsEmpty("ZELMOR_HOME")) return;
    QPointer<ZRHelperAppDelegate> target(&delegate);
    for (const QString& entry : actions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool validDelay = false;
        const double seconds = entry.section(QLatin1Char('='), 0, 0).toDouble(&validDelay);
        const QString choice = entry.section(QLatin1Char('='), 1);
        const QString action = choice.section(QLatin1Char('#'), 0, 0);
        std::optional<qint64> tag;
        if (choice.contains(QLatin1Char('#'))) tag = choice.section(QLatin1Char('#'), 1).toLongLong();
        if (!validDelay || seconds < 0 || action.isEmpty()) {
            qCWarning(lcZelmor) << "Ignoring the menu action" << entry;
            continue;
        }
        QTimer::singleShot(int(seconds * 1000), &delegate, [target, action, tag] {
            if (target) chooseMenuItem(*target, action, tag);
        });
    }
}

// The diagnostic dumps print and exit; they must also work where no display is
// reachable (over ssh, from a terminal), so they fall back to the offscreen platform.
void allowDumpsWithoutDisplay(int argc, char** argv)
{
    if (argc < 2 || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
    const QString first = QString::fromLocal8Bit(argv[1]);
    if (first == ZRLaunchArguments::dumpPMAssertionsArgument() ||
        first == ZRLaunchArguments::dumpApplicationWindowsArgument() ||
        first == ZRLaunchArguments::dumpApplicationIconArgument())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Qt would try its default X11 platform even in a Wayland session without an
// X server; the session's own platform goes first, the other after it.
void startOnTheSessionsPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const QByteArray platforms = platform::windows::DisplaySession::qtPlatforms();
    if (!platforms.isEmpty()) qputenv("QT_QPA_PLATFORM", platforms);
}

} // namespace

int main(int argc, char** argv)
{
    allowDumpsWithoutDisplay(argc, argv);
    startOnTheSessionsPlatform();
    QApplication qtApplication(argc, argv);
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantorex.info"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmorHelper"));
    platform::UserDefaults::setStandardDomainName(QStringLiteral("info.vantorex.ZelmorHelper"));

    // The desktop's accessibility tree and audio streams, where the session has them.
    platform::ax::installDefaultBackend();
    platform::power::installDefaultBackend();

    platform::ui::Application application;
    ZRHelperAppDelegate delegate;
    application.setDelegate(&delegate);
    // A power-off is an orderly quit; the delay lock it holds goes with the process.
    platform::power::ShutdownWatcher shutdownWatcher;
    QObject::connect(&shutdownWatcher, &platform::power::ShutdownWatcher::shutdownStarting, &application,
                     [&application] { application.terminate(); });
    delegate.awakeFromNib(QCoreApplication::arguments());
    scheduleMenuActionsFromEnvironment(delegate);
    return application.run();
}
