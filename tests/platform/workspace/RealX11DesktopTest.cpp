// Real programs on a real window manager: which application the frontmost
// window belongs to, as the tracker records it.

#include "platform/windows/WindowList.h"
#include "platform/windows/X11WindowListBackend.h"
#include "platform/workspace/X11WorkspaceBackend.h"

#include "tests/platform/windows/X11TestDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

using platform::windows::WindowList;
using platform::workspace::RunningApplicationHandle;
using platform::workspace::X11WorkspaceBackend;

namespace {

const QString xmessage = QStringLiteral("/usr/bin/xmessage");
const QString python = QStringLiteral("/usr/bin/python3");

class RealX11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop.isReady()) GTEST_SKIP() << desktop.problem().toStdString();
        root = zelmor::test::testHome();
        applications = QString(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications"));
        QDir().mkpath(applications);
        // Only the entries a test writes.
        qputenv("XDG_DATA_DIRS", QString(root + QStringLiteral("/no-system-data")).toUtf8());
        WindowList::setBackend(std::make_shared<platform::windows::X11WindowListBackend>(desktop.display()));
    }
    void TearDown() override
    {
        for (auto& process : processes) {
            process->closeWriteChannel();
            process->terminate();
            if (!process->waitForFinished(3000)) process->kill();
            process->waitForFinished(3000);
        }
        WindowList::setBackend(nullptr);
    }

    // Starts a program and waits until the window manager has made its window
    // the active one; returns the frontmost application then.
    RunningApplicationHandle runInFront(const QString& program, const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(desktop.environment());
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, arguments);
        if (!process->waitForStarted(5000)) return nullptr;
        const pid_t pid = pid_t(process->processId());
        processes.push_back(std::move(process));
        X11WorkspaceBackend workspace; // a fresh index of the entries written so far
        zelmor::test::FakeWindowManager pager(desktop.display());
        RunningApplicationHandle front;
        QElapsedTimer sinceRequest;
        zelmor::test::waitUntil(
            [&] {
                front = workspace.frontmostApplication();
                if (front && front->processIdentifier == pid) return true;
                // Openbox may keep the focus where it was (its focus-stealing
                // rules); a task bar's request brings the window forward.
                if (!sinceRequest.isValid() || sinceRequest.elapsed() > 1000) {
                    for (const auto& window : WindowList::onScreenWindows())
                        if (window.ownerProcessIdentifier == pid) {
                            pager.requestActivation(window.windowNumber);
                            sinceRequest.start();
                        }
                }
                return false;
            },
            30000);
        if (front && front->processIdentifier == pid) return front;
        // What was seen instead, for the failure's message.
        seen =
            QStringLiteral("front: %1; windows:").arg(front ? front->description() : QStringLiteral("none"));
        for (const auto& window : WindowList::onScreenWindows())
            seen += QStringLiteral(" [%1 pid %2 \"%3\"]")
                        .arg(window.windowNumber)
                        .arg(window.ownerProcessIdentifier)
                        .arg(window.name.value_or(QString()));
        // And what a fresh connection reads.
        platform::windows::X11WindowListBackend fresh(desktop.display());
        seen += QStringLiteral("; a fresh read: %1 windows, active pid %2")
                    .arg(fresh.windows().size())
                    .arg(fresh.activeWindow() ? fresh.activeWindow()->processIdentifier : 0);
        seen += QStringLiteral("; ") + desktop.state();
        seen += QStringLiteral("; the program %1: %2")
                    .arg(processes.back()->state() == QProcess::Running ? QStringLiteral("runs")
                                                                        : QStringLiteral("ended"))
                    .arg(QString::fromLocal8Bit(processes.back()->readAll()).right(500));
        return nullptr;
    }

    void entry(const QString& id, const QByteArray& body)
    {
        QFile file(QString(applications + QLatin1Char('/') + id + QStringLiteral(".desktop")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\n" + body);
    }

    zelmor::test::OpenboxDesktop desktop;
    QString root, applications;
    std::vector<std::unique_ptr<QProcess>> processes;
    QString seen;
};

} // namespace

TEST_F(RealX11DesktopTest, AWindowWithoutNetWmPidIsRecordedWithItsProgram)
{
    if (!QFileInfo(xmessage).isExecutable()) GTEST_SKIP() << "xmessage (x11-utils) is not installed";
    const auto front = runInFront(
        xmessage, {QStringLiteral("-name"), QStringLiteral("notice"), QStringLiteral("The build is done")});
    ASSERT_TRUE(front) << "the Xt program's window never came to the front with its process; "
                       << seen.toStdString();
    EXPECT_EQ(front->executableURL, QUrl::fromLocalFile(QFileInfo(xmessage).canonicalFilePath()));
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("Xmessage")) << "no entry: its WM_CLASS class";

    // Its windows are its own in the list too, with their title.
    bool listed = false;
    for (const auto& window : WindowList::onScreenWindows())
        if (window.ownerProcessIdentifier == front->processIdentifier &&
            window.name == QStringLiteral("notice"))
            listed = true;
    EXPECT_TRUE(listed);
}

TEST_F(RealX11DesktopTest, TwoProgramsOfOneInterpreterAreTwoApplications)
{
    if (!QFileInfo(python).isExecutable()) GTEST_SKIP() << "python3 is not installed";
    const QString fixture = QStringLiteral(ZELMOR_FIXTURES_DIR "/x11/python_window.py");
    QStringList identifiers, programs;
    for (const QString& name : {QStringLiteral("journal.py"), QStringLiteral("sketch.py")}) {
        const QString script = QString(root + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::copy(fixture, script));
        const auto front = runInFront(python, {script, name});
        ASSERT_TRUE(front) << name.toStdString() << ": " << seen.toStdString();
        identifiers << front->bundleIdentifier.value_or(QString());
        programs << front->executableURL.value_or(QUrl()).toLocalFile();
    }
    EXPECT_EQ(identifiers, (QStringList{QStringLiteral("journal.py"), QStringLiteral("sketch.py")}));
    EXPECT_EQ(programs, (QStringList{QString(root + QStringLiteral("/journal.py")),
                                     QString(root + QStringLiteral("/sketch.py"))}));
}

TEST_F(RealX11DesktopTest, IdentifiersFromStartupWMClassAndFromAWrapperScript)
{
    if (!QFileInfo(xmessage).isExecutable()) GTEST_SKIP() << "xmessage (x11-utils) is not installed";

    entry(QStringLiteral("org.example.Notice"),
          "Exec=notice-that-is-not-installed\nStartupWMClass=Xmessage\n");
    auto front = runInFront(xmessage, {QStringLiteral("First")});
    ASSERT_TRUE(front) << seen.toStdString();
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("org.example.Notice"));
    EXPECT_EQ(front->localizedName, QStringLiteral("org.example.Notice"));

    // A launcher script in a bin folder that execs the real program.
    ASSERT_TRUE(QFile::remove(QString(applications + QStringLiteral("/org.example.Notice.desktop"))));
    const QString launcher = QString(root + QStringLiteral("/bin/notice-launcher"));
    QDir().mkpath(QFileInfo(launcher).absolutePath());
    QFile script(launcher);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n# Starts the notice program with the site's settings.\nNOTICE=" +
                 xmessage.toUtf8() + "\nexport LC_ALL=C\nexec \"$NOTICE\" -center \"$@\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    entry(QStringLiteral("org.example.Launcher"), "Exec=" + launcher.toUtf8() + " %U\n");

    front = runInFront(launcher, {QStringLiteral("Second")});
    ASSERT_TRUE(front) << seen.toStdString();
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("org.example.Launcher"));
    EXPECT_EQ(front->executableURL, QUrl::fromLocalFile(QFileInfo(xmessage).canonicalFilePath()));
}
