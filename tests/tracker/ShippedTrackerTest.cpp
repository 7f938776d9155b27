// The shipped tracker program on a private X server: what its own wiring does
// when the session ends around it, and when its menu is used.

#include "tests/platform/notifications/TestNotificationServer.h"
#include "tests/platform/windows/X11TestDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

namespace {

using zelmor::test::FakeWindowManager;
using zelmor::test::XvfbServer;

QString storePath()
{
    return QDir(zelmor::test::testHome()).filePath(QStringLiteral("data/Zelmor.sqlite"));
}

// The latest end of the activities recorded after `since` (seconds of the store's
// reference date), or none while there are none.
std::optional<double> latestEnd(double since)
{
    if (!QFile::exists(storePath())) return std::nullopt;
    try {
        SQLite::Database store(QFile::encodeName(storePath()).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(store, "SELECT MAX(end_date) FROM app_activities WHERE start_date >= ?");
        query.bind(1, since);
        if (!query.executeStep() || query.getColumn(0).isNull()) return std::nullopt;
        return query.getColumn(0).getDouble();
    } catch (const std::exception&) {
        return std::nullopt; // not made yet, or being written
    }
}

double latestEndOfAll()
{
    return latestEnd(-1e12).value_or(-1e12);
}

// The environment of a tracker on this X server and bus.
QProcessEnvironment trackerEnvironment(const QString& display, const QString& busAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // xkbcommon, which Qt's X11 platform loads, hands strndup names that end
    // at their length; the sanitizer's strict string checks take that for an
    // overflow. Only that check is off, and only for the tracker.
    if (const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS")); !sanitizer.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + QStringLiteral(":strict_string_checks=0"));
    return environment;
}

QString trackerProgram()
{
    return QStringLiteral(ZELMOR_TRACKER_BIN_DIR "/ZelmorHelper");
}

} // namespace

TEST(ShippedTracker, TheLastSecondsReachTheStoreHoweverTheSessionEnds)
{
    struct Case {
        const char* what;
        // Ends the session; the tracker's X server and session bus are given.
        std::function<void(QProcess& tracker, std::unique_ptr<XvfbServer>& x,
                           std::unique_ptr<zelmor::test::PrivateBus>& bus)>
            end;
    };
    const Case cases[] = {
        {"SIGHUP", [](QProcess& tracker, auto&, auto&) { ::kill(pid_t(tracker.processId()), SIGHUP); }},
        {"the X server goes away", [](QProcess&, auto& x, auto&) { x.reset(); }},
        {"the session bus goes away", [](QProcess&, auto&, auto& bus) { bus.reset(); }},
    };
    for (const Case& c : cases) {
        auto x = std::make_unique<XvfbServer>();
        if (x->display().isEmpty()) GTEST_SKIP() << x->problem().toStdString();
        auto bus = std::make_unique<zelmor::test::PrivateBus>();
        ASSERT_TRUE(bus->isRunning());
        // The test's own window is in front.
        FakeWindowManager wm(x->display());
        ASSERT_TRUE(wm.isConnected());
        const xcb_window_t window = wm.createWindow(
            QStringLiteral("Notes"), quint32(QCoreApplication::applicationPid()), 0, 0, 300, 200);
        wm.setStacking({window});
        wm.setActive(window);
        wm.sync();

        const double before = latestEndOfAll();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), x->display());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // xkbcommon, which Qt's X11 platform loads, hands strndup names that end
        // at their length; the sanitizer's strict string checks take that for an
        // overflow. Only that check is off, and only for the tracker.
        if (const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS")); !sanitizer.isEmpty())
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               sanitizer + QStringLiteral(":strict_string_checks=0"));
        QProcess tracker;
        tracker.setProcessEnvironment(environment);
        tracker.setProcessChannelMode(QProcess::ForwardedChannels);
        tracker.start(QStringLiteral(ZELMOR_TRACKER_BIN_DIR "/ZelmorHelper"), {});
        ASSERT_TRUE(tracker.waitForStarted()) << c.what;

        // The first sample is written at once, the next commit only five seconds later.
        std::optional<double> firstEnd;
        ASSERT_TRUE(zelmor::test::waitUntil(
            [&] {
                firstEnd = latestEnd(before);
                return firstEnd.has_value();
            },
            30000))
            << c.what;
        zelmor::test::waitUntil([] { return false; }, 3000);
        ASSERT_EQ(tracker.state(), QProcess::Running) << c.what;

        c.end(tracker, x, bus);
        ASSERT_TRUE(tracker.waitForFinished(30000)) << c.what;
        EXPECT_EQ(tracker.exitStatus(), QProcess::NormalExit) << c.what;
        const std::optional<double> lastEnd = latestEnd(before);
        ASSERT_TRUE(lastEnd) << c.what;
        EXPECT_GE(*lastEnd - *firstEnd, 2.0) << c.what << ": the seconds after the first commit are kept";
    }
}

TEST(ShippedTracker, TheStatusMenusStartTimerOpensTheEditorWindow)
{
    XvfbServer x;
    if (x.display().isEmpty()) GTEST_SKIP() << x.problem().toStdString();
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    zelmor::test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());

    QProcessEnvironment environment = trackerEnvironment(x.display(), bus.address());
    // The item chosen as a click on it would, two seconds after launch.
    environment.insert(QStringLiteral("ZELMOR_TEST_MENU_ACTIONS"), QStringLiteral("2=startTask:"));
    QProcess tracker;
    tracker.setProcessEnvironment(environment);
    tracker.setProcessChannelMode(QProcess::ForwardedChannels);
    tracker.start(trackerProgram(), {});
    ASSERT_TRUE(tracker.waitForStarted());

    // A window of the tracker's own, found on the X server by its title.
    const auto editorWindows = [&] {
        QProcess search;
        QProcessEnvironment searchEnvironment = QProcessEnvironment::systemEnvironment();
        searchEnvironment.insert(QStringLiteral("DISPLAY"), x.display());
        search.setProcessEnvironment(searchEnvironment);
        search.start(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--pid"), QString::number(tracker.processId()),
                               QStringLiteral("--name"), QStringLiteral("^Start Timer$")});
        search.waitForFinished(10000);
        return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return !editorWindows().isEmpty(); }, 30000));
    EXPECT_EQ(editorWindows().size(), 1);

    zelmor::test::signalProcess(tracker.processId(), SIGTERM);
    EXPECT_TRUE(tracker.waitForFinished(30000));
}
