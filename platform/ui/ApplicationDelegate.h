#pragma once

#include "platform/ui/Responder.h"

namespace platform::ui {

class Application;

// What the application asks before it quits.
enum class TerminateReply {
    now,    // quit at once
    cancel, // keep running
    later,  // the delegate answers through Application::replyToApplicationShouldTerminate()
};

// The life cycle of a program, told to its one delegate. The delegate is also the
// last responder of the action chain, so it can answer menu actions and validate
// their items.
class ApplicationDelegate : public Responder {
public:
    // Before the event loop runs.
    virtual void applicationWillFinishLaunching(Application&) {}
    // From the first turn of the event loop.
    virtual void applicationDidFinishLaunching(Application&) {}
    // Asked by Application::terminate(): by SIGTERM, SIGINT and SIGHUP, and when
    // the session bus goes away.
    virtual TerminateReply applicationShouldTerminate(Application&) { return TerminateReply::now; }
    // Right before the event loop ends; run() returns afterwards.
    virtual void applicationWillTerminate(Application&) {}
    // The process ends now without returning to the event loop (the display
    // server went away and the toolkit exits): whatever termination must save
    // has to be saved before this returns.
    virtual void applicationMustTerminateAtOnce(Application&) {}
};

} // namespace platform::ui
