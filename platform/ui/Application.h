#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <QObject>
#include <QString>

#include <chrono>

class QSocketNotifier;
class QTimer;

namespace platform::ui {

class MenuItem;
class Responder;
class ToolbarItem;

// The program's application object over QApplication: runs the delegate's life
// cycle, turns SIGTERM, SIGINT, SIGHUP (the terminal or session hung up) and the
// loss of the session bus into an orderly termination, gives the delegate a last
// word when the toolkit ends the process itself (the display server went away),
// and sends actions
// along the responder chain (first responder, its next responders, then the
// delegate).
//
// One instance per process, created after QApplication and on its thread.
class Application : public QObject {
    Q_OBJECT

public:
    Application();
    ~Application() override;

    // The instance, or null when none exists.
    static Application* shared();

    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }
    ApplicationDelegate* delegate() const { return m_delegate; }

    // Tells the delegate that launching finishes, runs the event loop and returns
    // its exit code once termination went through. A program without windows keeps
    // running when its last window (an alert, say) closes.
    int run();
    bool isRunning() const { return m_running; }

    // Asks the delegate whether to quit; quits on now, stays on cancel, and on later
    // waits for replyToApplicationShouldTerminate(). A request while one waits for
    // its reply is ignored, and so is one while a sheet that prevents termination is
    // open (SIGTERM and SIGINT still ask the delegate).
    void terminate();
    // The delegate's deferred answer. Only the first reply to a pending request
    // counts; further ones, or a reply when nothing is pending, are ignored.
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    bool isTerminationPending() const { return m_terminationPending; }
    bool isTerminating() const { return m_terminating; }

    // SIGTERM, SIGINT and SIGHUP lead to terminate() from the event loop.
    // Installed by run(); the previous handlers come back when this object goes away.
    bool installTerminationSignalHandlers();

    // Where the session bus was connected, its loss leads to terminate(): the
    // session is ending. Checked every `interval`; installed by run().
    void watchSessionBus(std::chrono::milliseconds interval = std::chrono::seconds(2));

    // The start of the chain: the responder set here when there is one, else the
    // focused text field's editing commands followed by the responder that owns the
    // focus widget (the nearest view controller of its view, else the controller of
    // its window), else the responder of the active window;
    // none means the chain starts at the delegate.
    Responder* firstResponder() const;
    void setFirstResponder(Responder* responder) { m_firstResponder = responder; }

    // The responder that would receive the action: the target when given (and it
    // handles the action), else the first along the chain that handles it; null
    // when nobody does.
    Responder* targetForAction(const QString& actionName, Responder* target = nullptr) const;
    // Sends the action to targetForAction(); false when nobody handled it.
    bool sendAction(const QString& actionName, Responder* target, QObject* sender);

    // Whether the item's command can run now: false when nobody handles its
    // action, else the answer of the handler's validateMenuItem(), which may also
    // change the item.
    bool validateMenuItem(MenuItem& item) const;
    // The same for a toolbar item.
    bool validateToolbarItem(ToolbarItem& item) const;

    // For Responder's destructor.
    void responderDestroyed(Responder* responder);

    // For the process's exit handlers: the process ends while the event loop runs.
    void processIsExiting();

Q_SIGNALS:
    // After sendAction() delivered an action; toolbars validate their items again.
    void didSendAction(const QString& actionName);
    void didFinishLaunching();
    void willTerminate();

private:
    void finishLaunching();
    void requestTermination(bool fromSignal);
    void proceedWithTermination();
    void readSignalPipe();
    void restoreSignalHandlers();

    ApplicationDelegate* m_delegate = nullptr;
    Responder* m_firstResponder = nullptr;
    bool m_running = false;
    bool m_terminationPending = false;
    bool m_terminating = false;
    QSocketNotifier* m_signalNotifier = nullptr;
    QTimer* m_sessionBusTimer = nullptr;
    bool m_exitHandled = false;
};

} // namespace platform::ui
