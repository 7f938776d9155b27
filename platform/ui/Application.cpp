#include "platform/ui/Application.h"

#include "platform/foundation/Log.h"
#include "platform/ui/KeyboardState.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TextEditingResponder.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSet>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::ui {

namespace {

Application* g_shared = nullptr;

// Self-pipe: the handler only writes a byte; the event loop reads it.
int g_signalPipe[2] = {-1, -1};
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};
struct sigaction g_previousHup {};
bool g_handlersInstalled = false;

// The toolkit ends the process with exit() when it loses the display server;
// exit handlers are the last place to save what the process holds.
void onProcessExit()
{
    if (g_shared) g_shared->processIsExiting();
}

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // Nothing to do when the pipe is full: a byte is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

Application::Application()
{
    Q_ASSERT(QCoreApplication::instance());
    if (g_shared) qCWarning(lcZelmor) << "A second Application object replaces the first";
    g_shared = this;
    KeyboardState::watchInputEvents();
}

Application::~Application()
{
    restoreSignalHandlers();
    if (g_shared == this) g_shared = nullptr;
}

Application* Application::shared()
{
    return g_shared;
}

int Application::run()
{
    // An agent shows alerts without any main window; closing one must not quit.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setQuitOnLastWindowClosed(false);
    installTerminationSignalHandlers();
    watchSessionBus();
    // Registered after start-up made the process's shared objects: exit handlers
    // run in reverse order, so this one runs before they are destroyed.
    static const bool exitHandlerRegistered = std::atexit(onProcessExit) == 0;
    if (!exitHandlerRegistered)
        qCWarning(lcZelmor) << "No exit handler: a lost display loses the last seconds";

    if (m_delegate) m_delegate->applicationWillFinishLaunching(*this);
    if (m_terminating) return 0;
    QTimer::singleShot(0, this, &Application::finishLaunching);

    m_running = true;
    const int code = QCoreApplication::exec();
    m_running = false;
    return code;
}

void Application::processIsExiting()
{
    // A normal end of run(), or an exit from another thread, is none of this.
    if (!m_running || m_terminating || m_exitHandled) return;
    if (QThread::currentThread() != thread()) return;
    m_exitHandled = true;
    qCWarning(lcZelmor) << "The process is being ended by the toolkit; saving what is left";
    m_terminating = true;
    if (m_delegate) {
        m_delegate->applicationMustTerminateAtOnce(*this);
        m_delegate->applicationWillTerminate(*this);
    }
}

void Application::watchSessionBus(std::chrono::milliseconds interval)
{
    if (m_sessionBusTimer) return;
    // Without a bus at start there is nothing whose loss would tell anything.
    if (!QDBusConnection::sessionBus().isConnected()) return;
    m_sessionBusTimer = new QTimer(this);
    m_sessionBusTimer->setInterval(interval);
    connect(m_sessionBusTimer, &QTimer::timeout, this, [this] {
        if (QDBusConnection::sessionBus().isConnected()) return;
        m_sessionBusTimer->stop();
        qCInfo(lcZelmor) << "The session bus went away; terminating";
        // The session is ending, as with a signal: an open sheet does not hold it up.
        requestTermination(true);
    });
    m_sessionBusTimer->start();
}

void Application::finishLaunching()
{
    if (m_terminating) return;
    if (m_delegate) m_delegate->applicationDidFinishLaunching(*this);
    Q_EMIT didFinishLaunching();
}

void Application::terminate()
{
    requestTermination(false);
}

void Application::requestTermination(bool fromSignal)
{
    if (m_terminating || m_terminationPending) return;
    if (!fromSignal && ViewController::isTerminationPreventedBySheet()) return;
    const TerminateReply reply =
        m_delegate ? m_delegate->applicationShouldTerminate(*this) : TerminateReply::now;
    switch (reply) {
    case TerminateReply::now:
        proceedWithTermination();
        break;
    case TerminateReply::cancel:
        break;
    case TerminateReply::later:
        m_terminationPending = true;
        break;
    }
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    if (!m_terminationPending) return;
    m_terminationPending = false;
    if (shouldTerminate) proceedWithTermination();
}

void Application::proceedWithTermination()
{
    m_terminating = true;
    if (m_delegate) m_delegate->applicationWillTerminate(*this);
    Q_EMIT willTerminate();
    QCoreApplication::exit(0);
}

bool Application::installTerminationSignalHandlers()
{
    if (g_handlersInstalled) return true;
    if (g_signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
            qCWarning(lcZelmor) << "No termination signal pipe:" << strerror(errno);
            return false;
        }
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &g_previousTerm) != 0 ||
        ::sigaction(SIGINT, &action, &g_previousInt) != 0 ||
        ::sigaction(SIGHUP, &action, &g_previousHup) != 0) {
        qCWarning(lcZelmor) << "Cannot handle termination signals:" << strerror(errno);
        ::sigaction(SIGTERM, &g_previousTerm, nullptr);
        ::sigaction(SIGINT, &g_previousInt, nullptr);
        return false;
    }
    g_handlersInstalled = true;

    m_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &Application::readSignalPipe);
    return true;
}

void Application::readSignalPipe()
{
    char buffer[64];
    bool any = false;
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0)
        any = true;
    if (!any) return;
    qCInfo(lcZelmor) << "Termination signal received";
    requestTermination(true);
}

void Application::restoreSignalHandlers()
{
    if (!g_handlersInstalled) return;
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    ::sigaction(SIGHUP, &g_previousHup, nullptr);
    g_handlersInstalled = false;
    delete m_signalNotifier;
    m_signalNotifier = nullptr;
}

Responder* Application::firstResponder() const
{
    if (m_firstResponder) return m_firstResponder;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (QWidget* focus = QApplication::focusWidget()) {
        if (TextEditingResponder* editing = TextEditingResponder::forWidget(focus)) return editing;
        if (Responder* owner = Responder::responderForWidget(focus)) return owner;
    }
    if (QWidget* active = QApplication::activeWindow()) return Responder::responderForWidget(active);
    return nullptr;
}

Responder* Application::targetForAction(const QString& actionName, Responder* target) const
{
    if (actionName.isEmpty()) return nullptr;
    if (target) return target->respondsTo(actionName) ? target : nullptr;

    QSet<const Responder*> visited;
    for (Responder* r = firstResponder(); r && !visited.contains(r); r = r->nextResponder()) {
        if (r->respondsTo(actionName)) return r;
        visited.insert(r);
    }
    if (m_delegate && !visited.contains(m_delegate) && m_delegate->respondsTo(actionName)) return m_delegate;
    return nullptr;
}

bool Application::sendAction(const QString& actionName, Responder* target, QObject* sender)
{
    Responder* receiver = targetForAction(actionName, target);
    if (!receiver || !receiver->perform(actionName, sender)) return false;
    Q_EMIT didSendAction(actionName);
    return true;
}

bool Application::validateMenuItem(MenuItem& item) const
{
    Responder* receiver = targetForAction(item.action(), item.target());
    return receiver && receiver->validateMenuItem(item);
}

bool Application::validateToolbarItem(ToolbarItem& item) const
{
    Responder* receiver = targetForAction(item.action(), item.target());
    return receiver && receiver->validateToolbarItem(item);
}

void Application::responderDestroyed(Responder* responder)
{
    if (m_firstResponder == responder) m_firstResponder = nullptr;
    if (m_delegate == responder) m_delegate = nullptr;
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_Application.cpp"
