#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <unistd.h>

using platform::ui::Application;
using platform::ui::ApplicationDelegate;
using platform::ui::Responder;
using platform::ui::TerminateReply;

namespace {

// Records the life cycle; answers termination as told.
class RecordingDelegate : public ApplicationDelegate {
public:
    TerminateReply reply = TerminateReply::now;
    std::function<void(Application&)> onDidFinishLaunching;
    QStringList calls;

    void applicationWillFinishLaunching(Application&) override { calls << "willFinishLaunching"; }
    void applicationDidFinishLaunching(Application& app) override
    {
        calls << "didFinishLaunching";
        if (onDidFinishLaunching) onDidFinishLaunching(app);
    }
    TerminateReply applicationShouldTerminate(Application&) override
    {
        calls << "shouldTerminate";
        return reply;
    }
    void applicationWillTerminate(Application&) override { calls << "willTerminate"; }
};

// Ends a run that did not terminate by itself, so a failing test cannot hang.
void guardRun(int ms = 10000)
{
    QTimer::singleShot(ms, qApp, [] { QCoreApplication::exit(99); });
}

} // namespace

TEST(Application, LaunchesThenTerminatesNow)
{
    Application app;
    RecordingDelegate delegate;
    app.setDelegate(&delegate);
    delegate.onDidFinishLaunching = [](Application& a) { a.terminate(); };
    guardRun();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(delegate.calls,
              QStringList({"willFinishLaunching", "didFinishLaunching", "shouldTerminate", "willTerminate"}));
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

TEST(Application, CancelKeepsRunningAndAsksAgainNextTime)
{
    Application app;
    RecordingDelegate delegate;
    app.setDelegate(&delegate);
    delegate.reply = TerminateReply::cancel;
    delegate.onDidFinishLaunching = [&delegate](Application& a) {
        a.terminate();
        EXPECT_FALSE(a.isTerminating());
        delegate.reply = TerminateReply::now;
        a.terminate();
    };
    guardRun();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(delegate.calls.count("shouldTerminate"), 2);
    EXPECT_EQ(delegate.calls.count("willTerminate"), 1);
}

TEST(Application, DeferredReplyCountsOnce)
{
    Application app;
    RecordingDelegate delegate;
    app.setDelegate(&delegate);
    delegate.reply = TerminateReply::later;

    // Not pending: a reply is ignored.
    app.replyToApplicationShouldTerminate(true);
    EXPECT_FALSE(app.isTerminating());

    app.terminate();
    EXPECT_TRUE(app.isTerminationPending());
    // A second request while the first waits is not asked again.
    app.terminate();
    EXPECT_EQ(delegate.calls.count("shouldTerminate"), 1);
    EXPECT_FALSE(delegate.calls.contains("willTerminate"));

    // The first reply decides (here: stay), a late second one is ignored.
    app.replyToApplicationShouldTerminate(false);
    app.replyToApplicationShouldTerminate(true);
    EXPECT_FALSE(app.isTerminating());
    EXPECT_FALSE(delegate.calls.contains("willTerminate"));

    // A new request, answered yes twice (flush done, then the time-out): terminates once.
    app.terminate();
    app.replyToApplicationShouldTerminate(true);
    app.replyToApplicationShouldTerminate(true);
    EXPECT_TRUE(app.isTerminating());
    EXPECT_EQ(delegate.calls.count("willTerminate"), 1);
    EXPECT_EQ(delegate.calls.count("shouldTerminate"), 2);
}

TEST(Application, DeferredReplyEndsTheRunLater)
{
    Application app;
    RecordingDelegate delegate;
    app.setDelegate(&delegate);
    delegate.reply = TerminateReply::later;
    delegate.onDidFinishLaunching = [](Application& a) {
        a.terminate();
        QTimer::singleShot(50, &a, [&a] { a.replyToApplicationShouldTerminate(true); });
        QTimer::singleShot(100, &a, [&a] { a.replyToApplicationShouldTerminate(true); });
    };
    guardRun();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(delegate.calls.count("willTerminate"), 1);
}

TEST(Application, SigtermToSelfTerminatesInOrder)
{
    Application app;
    RecordingDelegate delegate;
    app.setDelegate(&delegate);
    delegate.onDidFinishLaunching = [](Application&) { ::kill(::getpid(), SIGTERM); };
    guardRun();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(delegate.calls,
              QStringList({"willFinishLaunching", "didFinishLaunching", "shouldTerminate", "willTerminate"}));
}

TEST(Application, SignalWhileReplyIsPendingIsNotAskedAgain)
{
    Application app;
    RecordingDelegate delegate;
    app.setDelegate(&delegate);
    delegate.reply = TerminateReply::later;
    delegate.onDidFinishLaunching = [](Application& a) {
        ::kill(::getpid(), SIGINT);
        QTimer::singleShot(100, &a, [] { ::kill(::getpid(), SIGTERM); });
        QTimer::singleShot(300, &a, [&a] { a.replyToApplicationShouldTerminate(true); });
    };
    guardRun();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(delegate.calls.count("shouldTerminate"), 1);
    EXPECT_EQ(delegate.calls.count("willTerminate"), 1);
}

// A second process that runs an application until a signal ends it, then writes
// its delegate's calls to the file named by its argument.
ZELMOR_TEST_CHILD_MODE("signalled-application", [](const QStringList& args) {
    Application app;
    RecordingDelegate delegate;
    app.setDelegate(&delegate);
    delegate.onDidFinishLaunching = [&args](Application&) {
        QFile ready(args.value(0) + ".ready");
        ready.open(QIODevice::WriteOnly);
    };
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); });
    const int code = app.run();
    QFile out(args.value(0));
    if (!out.open(QIODevice::WriteOnly)) return 3;
    out.write(delegate.calls.join(',').toUtf8());
    return code;
});

TEST(Application, SigtermFromOutsideEndsTheProcessInOrder)
{
    const QString path = zelmor::test::testHome() + "/calls.txt";
    QProcess child;
    zelmor::test::startChild(child, "signalled-application", {path});
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return QFile::exists(path + ".ready"); }, 15000));
    child.terminate(); // SIGTERM
    ASSERT_TRUE(child.waitForFinished(15000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(in.readAll()),
              "willFinishLaunching,didFinishLaunching,shouldTerminate,willTerminate");
}

namespace {

class ActionResponder : public Responder {
public:
    explicit ActionResponder(QString name, QStringList* log, QStringList actions) : m_name(std::move(name))
    {
        for (const QString& action : actions)
            addAction(action, [this, log, action](QObject* sender) {
                *log << QString(m_name + ":" + action + (sender ? "+sender" : ""));
            });
    }

private:
    QString m_name;
};

class DelegateWithActions : public ApplicationDelegate {
public:
    explicit DelegateWithActions(QStringList* log)
    {
        addAction("quit:", [log](QObject*) { *log << "delegate:quit:"; });
        addAction("copy:", [log](QObject*) { *log << "delegate:copy:"; });
    }
};

} // namespace

TEST(Application, ActionsGoToTheFirstResponderThatHandlesThem)
{
    Application app;
    QStringList log;
    DelegateWithActions delegate(&log);
    app.setDelegate(&delegate);
    ActionResponder view("view", &log, {"copy:"});
    ActionResponder window("window", &log, {"close:", "copy:"});
    view.setNextResponder(&window);
    app.setFirstResponder(&view);

    platform::ui::MenuItem sender;
    EXPECT_TRUE(app.sendAction("copy:", nullptr, &sender));   // the view, first in the chain
    EXPECT_TRUE(app.sendAction("close:", nullptr, nullptr));  // passed on to the window
    EXPECT_TRUE(app.sendAction("quit:", nullptr, nullptr));   // end of the chain: the delegate
    EXPECT_FALSE(app.sendAction("paste:", nullptr, nullptr)); // nobody
    EXPECT_FALSE(app.sendAction("", nullptr, nullptr));
    // An explicit target takes the action itself, or nobody does.
    EXPECT_TRUE(app.sendAction("copy:", &delegate, nullptr));
    EXPECT_FALSE(app.sendAction("close:", &delegate, nullptr));
    EXPECT_EQ(log, QStringList({"view:copy:+sender", "window:close:", "delegate:quit:", "delegate:copy:"}));

    EXPECT_EQ(app.targetForAction("copy:"), &view);
    view.setNextResponder(&view); // a loop in the chain must not hang the walk
    EXPECT_EQ(app.targetForAction("quit:"), &delegate);
    EXPECT_EQ(app.targetForAction("close:"), nullptr);
}

TEST(Application, DestroyedFirstResponderLeavesTheChain)
{
    Application app;
    QStringList log;
    DelegateWithActions delegate(&log);
    app.setDelegate(&delegate);
    {
        ActionResponder view("view", &log, {"copy:"});
        app.setFirstResponder(&view);
        EXPECT_EQ(app.targetForAction("copy:"), &view);
    }
    EXPECT_EQ(app.firstResponder(), nullptr);
    EXPECT_EQ(app.targetForAction("copy:"), &delegate);
}
