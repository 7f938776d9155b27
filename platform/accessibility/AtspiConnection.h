#pragma once

#include "platform/accessibility/Error.h"

#include <atspi/atspi.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::ax {

// The time one element call may take, spent over the exchanges it makes with
// the application. Used on the AT-SPI thread only.
class AtspiBudget {
public:
    explicit AtspiBudget(const QDeadlineTimer& deadline) : m_deadline(deadline) {}

    // Before each exchange: hands what is left to libatspi as its reply
    // timeout; false when nothing is left.
    bool next();
    // After a failed exchange: timedOut when it used all it was given, else
    // the error that stands for the failure.
    Error failed(Error otherwise) const;
    // What the current exchange was given, in milliseconds.
    int allowance() const { return int(m_allowance); }

private:
    QDeadlineTimer m_deadline;
    QElapsedTimer m_exchange;
    qint64 m_allowance = 0;
};

// The process's link to the desktop's accessibility bus through libatspi.
//
// libatspi is not thread-safe and hooks its connections into a GLib main
// context, so it lives on a thread of its own with a context of its own:
// every call runs there, one at a time, and callers wait for the answer no
// longer than their messaging timeout. Qt's main thread runs GLib's default
// context, into which libatspi would otherwise put its connections; the
// connection to the bus is moved to our context at start, and the direct
// connections libatspi opens to applications are moved there as soon as they
// appear (adoptConnections).
//
// libatspi's own cache and events are not used: its cache is only consulted
// while an event loop of its own runs, and the change events of every
// application on the desktop would be read for nothing. What it keeps of the
// elements we looked at is released once we no longer hold them
// (releaseUnusedElements).
class AtspiConnection : public std::enable_shared_from_this<AtspiConnection> {
public:
    // The connection of this process, started on first use. None when no
    // accessibility bus answered within the timeout; a later call tries again.
    static std::shared_ptr<AtspiConnection> open(int timeoutMilliseconds);
    ~AtspiConnection();
    AtspiConnection(const AtspiConnection&) = delete;
    AtspiConnection& operator=(const AtspiConnection&) = delete;

    // Runs job on the AT-SPI thread, unless its deadline has passed when its
    // turn comes; waits for it until the deadline. None when it did not finish
    // in time (its answer, should it come, is dropped).
    template <typename R> std::optional<R> call(const QDeadlineTimer& deadline, std::function<R()> job);
    // Runs job on the AT-SPI thread without waiting (dropped when the thread
    // has ended).
    void post(std::function<void()> job);

    // The messaging timeout of elements without one of their own, in seconds.
    double globalTimeout() const { return m_globalTimeout.load(); }
    void setGlobalTimeout(double seconds) { m_globalTimeout.store(seconds > 0 ? seconds : defaultTimeout); }
    static constexpr double defaultTimeout = 6.0;

    // On the AT-SPI thread only:

    // Notes the application of an element libatspi handed out, so that its
    // direct connection is moved to our context.
    void track(AtspiAccessible* accessible);
    // The application of a process (a new reference), or null with the error.
    AtspiAccessible* applicationOfProcess(pid_t pid, AtspiBudget& budget, Error& error);
    std::optional<pid_t> processOf(AtspiAccessible* accessible, AtspiBudget& budget, Error& error);
    // Whether the element's application has left the bus.
    static bool isGone(AtspiAccessible* accessible);
    bool isOnThread() const { return std::this_thread::get_id() == m_threadId.load(); }

private:
    AtspiConnection() = default;

    void threadMain(std::shared_ptr<std::promise<bool>> started);
    void adoptConnections();
    void releaseUnusedElements();
    void stop();

    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId;
    GMainContext* m_context = nullptr;
    DBusConnection* m_bus = nullptr;
    AtspiAccessible* m_desktop = nullptr;
    std::atomic<bool> m_stopping{false};
    // Guards posting against the context going away with the thread.
    std::mutex m_postMutex;
    bool m_running = false;
    std::atomic<double> m_globalTimeout{defaultTimeout};

    // AT-SPI thread only.
    QSet<AtspiApplication*> m_applications;
    QHash<QByteArray, pid_t> m_pidOfBusName;
    QHash<pid_t, AtspiAccessible*> m_rootOfPid;
    int m_desktopChildCount = -1;
    QElapsedTimer m_sinceDesktopRead;
    QElapsedTimer m_sinceRelease;
};

template <typename R>
std::optional<R> AtspiConnection::call(const QDeadlineTimer& deadline, std::function<R()> job)
{
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<R> result;
        bool started = false;
        bool abandoned = false;
    };
    auto state = std::make_shared<State>();
    if (isOnThread()) return job();
    post([state, job = std::move(job), deadline] {
        {
            std::lock_guard lock(state->mutex);
            if (state->abandoned || deadline.hasExpired()) return;
            state->started = true;
        }
        R result = job();
        {
            std::lock_guard lock(state->mutex);
            state->result = std::move(result);
        }
        state->done.notify_all();
    });
    std::unique_lock lock(state->mutex);
    state->done.wait_for(lock, deadline.remainingTimeAsDuration(), [&] { return state->result.has_value(); });
    // A job under way ends by its deadline (its exchanges get only what is
    // left); give it a moment to hand its answer over.
    if (!state->result && state->started)
        state->done.wait_for(lock, std::chrono::milliseconds(200), [&] { return state->result.has_value(); });
    if (!state->result) {
        state->abandoned = true;
        return std::nullopt;
    }
    return std::move(state->result);
}

} // namespace platform::ax
