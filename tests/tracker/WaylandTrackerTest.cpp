// The tracker in a Wayland session without an X server (weston's headless
// compositor): the frontmost application is the active frame's, its title the
// frame's name.

#include "tracker/ZRInfoExtractor.h"

#include "components/legacy/ZRHelper.h"
#include "platform/accessibility/AtspiBackend.h"
#include "platform/accessibility/Backend.h"
#include "platform/windows/WindowList.h"
#include "platform/workspace/Workspace.h"
#include "shared/ZRActivity.h"

#include "tests/platform/windows/WaylandTestDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <sqlite3.h>

namespace {

const QString windowTitle = QStringLiteral("Itinerary.odt — Wayland Writer");

ZELMOR_TEST_CHILD_MODE("wayland-writer", [](const QStringList&) {
    QWidget window;
    window.setWindowTitle(windowTitle);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Day one: the coast")));
    window.resize(500, 400);
    window.show();
    return QApplication::exec();
});

// The window titles of the activities a store holds; empty while it has none.
QStringList recordedTitles(const QString& store)
{
    QStringList titles;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT window_title FROM app_activities", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                if (const auto* text = sqlite3_column_text(statement, 0))
                    titles << QString::fromUtf8(reinterpret_cast<const char*>(text));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return titles;
}

class WaylandTrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop.isReady()) GTEST_SKIP() << desktop.problem().toStdString();
        window.setProcessEnvironment(desktop.applicationEnvironment());
        zelmor::test::startChild(window, QStringLiteral("wayland-writer"));
        ASSERT_TRUE(window.waitForStarted(5000));
    }
    void TearDown() override
    {
        for (QProcess* process : {&tracker, &window}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10000)) process->kill();
            process->waitForFinished();
        }
        platform::ax::setBackend(nullptr);
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(std::nullopt);
    }

    zelmor::test::WaylandTestDesktop& desktop = zelmor::test::WaylandTestDesktop::instance();
    QProcess window;
    QProcess tracker;
};

} // namespace

TEST_F(WaylandTrackerTest, TheSampleIsTheActiveFrameWithItsTitle)
{
    ASSERT_TRUE(platform::ax::installDefaultBackend());
    ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(true);
    std::shared_ptr<ZRActivity> activity;
    const bool sampled = zelmor::test::waitUntil(
        [&] {
            activity = ZRInfoExtractor::currentActivity();
            return activity && activity->applicationProcessIdentifier() == qint32(window.processId()) &&
                   activity->details()->windowTitle() == windowTitle;
        },
        20000);
    ASSERT_TRUE(sampled) << (activity ? activity->description().toStdString() : "no activity");
}

TEST_F(WaylandTrackerTest, TheTrackerStartsOnWaylandAndRecordsTheFrame)
{
    const QString home = zelmor::test::testHome() + QStringLiteral("/tracker-home");
    QProcessEnvironment environment = desktop.applicationEnvironment();
    // The tracker picks the session's platform itself.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    environment.insert(QStringLiteral("ZELMOR_HOME"), home);
    tracker.setProcessEnvironment(environment);
    tracker.setProcessChannelMode(QProcess::ForwardedChannels);
    tracker.start(QStringLiteral(ZELMOR_TRACKER_BIN_DIR "/ZelmorHelper"));
    ASSERT_TRUE(tracker.waitForStarted(5000));

    const QString store = home + QStringLiteral("/data/Zelmor.sqlite");
    QStringList titles;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && tracker.state() == QProcess::Running) {
        titles = recordedTitles(store);
        if (titles.contains(windowTitle)) break;
        zelmor::test::waitUntil([] { return false; }, 500);
    }
    EXPECT_EQ(tracker.state(), QProcess::Running) << "the tracker did not keep running";
    EXPECT_TRUE(titles.contains(windowTitle)) << titles.join(QStringLiteral(", ")).toStdString();
}
