// The tracker against real browsers (Firefox ESR, Chromium) on an X server
// with a window manager and the desktop's accessibility bus: the sample names
// the browser, the page's title and the page's address, never the browser's
// own document.

#include "components/legacy/ZRHelper.h"
#include "platform/accessibility/AtspiBackend.h"
#include "platform/accessibility/DesktopAccessibility.h"
#include "platform/windows/WindowList.h"
#include "platform/windows/X11WindowListBackend.h"
#include "platform/workspace/Workspace.h"
#include "shared/ZRActivity.h"
#include "tests/platform/accessibility/AtspiTestDesktop.h"
#include "tests/support/TestSupport.h"
#include "tracker/ZRInfoExtractor.h"
#include "tracker/accessibility/AXUIElement.h"
#include "tracker/extractors/FirefoxInfoExtractor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

namespace {

using zelmor::test::AtspiTestDesktop;

const QString pageTitle = QStringLiteral("Zelmor Local Page");

// Serves one small page to every request, on its own thread so that the page
// loads while the test waits in blocking accessibility calls.
class PageServer : public QThread {
public:
    ~PageServer() override
    {
        quit();
        wait();
    }
    quint16 start()
    {
        QThread::start();
        while (m_port.load() == 0 && isRunning())
            QThread::msleep(10);
        return m_port.load();
    }

protected:
    void run() override
    {
        QTcpServer server;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n")) return;
                    const QByteArray body =
                        "<!DOCTYPE html><html><head><title>" + pageTitle.toUtf8() +
                        "</title></head><body><h1>Hello</h1><p>Some text.</p></body></html>";
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!server.listen(QHostAddress::LocalHost)) {
            m_port.store(0);
            return;
        }
        m_port.store(server.serverPort());
        exec();
    }

private:
    std::atomic<quint16> m_port{0};
};

class BrowserDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* program : {"firefox-esr", "openbox"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << program << " is not installed";
        }
        AtspiTestDesktop& desktop = AtspiTestDesktop::instance();
        if (!desktop.isReady()) GTEST_SKIP() << desktop.problem().toStdString();
        environment = desktop.applicationEnvironment();

        windowManager.setProcessEnvironment(environment);
        windowManager.setStandardOutputFile(QProcess::nullDevice());
        windowManager.setStandardErrorFile(QProcess::nullDevice());
        windowManager.start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(windowManager.waitForStarted());

        platform::windows::WindowList::setBackend(
            std::make_shared<platform::windows::X11WindowListBackend>(desktop.display()));
        platform::workspace::Workspace::shared().setBackend(nullptr);
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(std::nullopt);
    }

    void TearDown() override
    {
        for (QProcess* process : {&browser, &windowManager}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished();
            }
        }
        platform::ax::setBackend(nullptr);
        platform::windows::WindowList::setBackend(nullptr);
    }

    // A fresh profile below the test's home that opens no first-run pages.
    QString makeProfile() const
    {
        const QString profile = zelmor::test::testHome() + QStringLiteral("/firefox-profile");
        QDir().mkpath(profile);
        QFile prefs(profile + QStringLiteral("/user.js"));
        EXPECT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                    "user_pref(\"app.update.enabled\", false);\n"
                    "user_pref(\"browser.sessionstore.resume_from_crash\", false);\n");
        return profile;
    }

    // Samples until the frontmost application shows the page and an address.
    std::shared_ptr<ZRActivity> sampleOfThePage()
    {
        std::shared_ptr<ZRActivity> activity;
        const bool sampled = zelmor::test::waitUntil(
            [&] {
                activity = ZRInfoExtractor::currentActivity();
                if (!activity || !activity->details()->windowTitle() ||
                    !activity->details()->windowTitle()->startsWith(pageTitle))
                    return false;
                ZRInfoExtractor::callInfoExtractorForActivity(*activity);
                return activity->details()->documentPath().has_value();
            },
            90000);
        EXPECT_TRUE(sampled) << (activity && activity->details()->windowTitle()
                                     ? activity->details()->windowTitle()->toStdString()
                                     : std::string("no title"));
        return sampled ? activity : nullptr;
    }

    // Starts the browser on this desktop, its home the test's.
    void startBrowser(const QString& program, const QStringList& arguments)
    {
        QProcessEnvironment browserEnvironment = environment;
        browserEnvironment.insert(QStringLiteral("HOME"), zelmor::test::testHome());
        browserEnvironment.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
        browser.setProcessEnvironment(browserEnvironment);
        browser.setStandardOutputFile(QProcess::nullDevice());
        browser.setStandardErrorFile(QProcess::nullDevice());
        browser.start(program, arguments);
        ASSERT_TRUE(browser.waitForStarted());
    }

    void switchAccessibilityOn()
    {
        ASSERT_TRUE(platform::ax::setDesktopAccessibilityEnabled(true));
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(std::nullopt);
        ASSERT_TRUE(ZelmorLegacy::ZRHelper::accessibilityAvailable());
        ASSERT_TRUE(platform::ax::installDefaultBackend());
    }

    QProcessEnvironment environment;
    QProcess windowManager;
    QProcess browser;
};

} // namespace

TEST_F(BrowserDesktopTest, FirefoxSampleRecordsThePagesTitleAndAddress)
{
    // Off, the desktop offers no accessibility; switched on (what enhanced
    // accessibility does), browsers build their trees.
    ASSERT_TRUE(platform::ax::setDesktopAccessibilityEnabled(false));
    EXPECT_FALSE(ZelmorLegacy::ZRHelper::accessibilityAvailable());
    ASSERT_TRUE(platform::ax::setDesktopAccessibilityEnabled(true));
    ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(std::nullopt);
    EXPECT_TRUE(ZelmorLegacy::ZRHelper::accessibilityAvailable());
    ASSERT_TRUE(platform::ax::installDefaultBackend());

    PageServer server;
    const quint16 port = server.start();
    ASSERT_NE(port, 0);
    const QString address = QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);

    startBrowser(QStringLiteral("firefox-esr"),
                 {QStringLiteral("--no-remote"), QStringLiteral("--profile"), makeProfile(), address});
    if (HasFatalFailure()) return;

    const auto activity = sampleOfThePage();
    ASSERT_TRUE(activity);

    const QString program = activity->applicationExecutableURL()->toLocalFile();
    EXPECT_TRUE(program.contains(QLatin1String("firefox"))) << program.toStdString();
    ASSERT_TRUE(activity->accessibilityWindows() && !activity->accessibilityWindows()->isEmpty())
        << "read through accessibility, not the window list";
    EXPECT_EQ(activity->details()->windowTitle(), pageTitle + QStringLiteral(" \u2014 Mozilla Firefox"));
    EXPECT_EQ(activity->details()->documentPath(), address);
    EXPECT_FALSE(activity->details()->isPrivateActivity());
    const auto areas =
        AXUIElement::webAreas(activity->accessibilityWindows()->first(), nullptr, QPointF(60, 60));
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(AXUIElement::string(areas.first(), QStringLiteral("AXURL")), address);
}

TEST_F(BrowserDesktopTest, ChromiumPageThroughItsSelectedTabsDocument)
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    switchAccessibilityOn();
    PageServer server;
    const quint16 port = server.start();
    ASSERT_NE(port, 0);
    const QString address = QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);

    // The test may run as root, where Chromium's sandbox does not start.
    startBrowser(QStringLiteral("chromium"),
                 {QStringLiteral("--no-sandbox"), QStringLiteral("--no-first-run"),
                  QStringLiteral("--disable-gpu"), QStringLiteral("--password-store=basic"),
                  QStringLiteral("--user-data-dir=") + zelmor::test::testHome() + QStringLiteral("/chromium"),
                  address});
    if (HasFatalFailure()) return;

    const auto activity = sampleOfThePage();
    ASSERT_TRUE(activity);
    ASSERT_TRUE(activity->accessibilityWindows() && !activity->accessibilityWindows()->isEmpty());
    EXPECT_EQ(activity->details()->windowTitle(), pageTitle + QStringLiteral(" - Chromium"));
    EXPECT_EQ(activity->details()->documentPath(), address);
    // The window's web area, as the extractors of web-based applications look for it.
    const auto areas =
        AXUIElement::webAreas(activity->accessibilityWindows()->first(), nullptr, QPointF(60, 60));
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(AXUIElement::title(areas.first()), pageTitle);
    EXPECT_EQ(AXUIElement::string(areas.first(), QStringLiteral("AXURL")), address);
}
