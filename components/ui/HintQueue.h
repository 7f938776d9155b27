#pragma once

#include "components/ui/Hint.h"

#include "platform/rx/Disposable.h"
#include "platform/rx/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

namespace platform::ui {
class Popover;
}

namespace ZelmorUI {

// Shows queued tips one at a time as transient popovers. A tip waits
// delayBeforeShowing, is asked for its anchor, shows for displayDuration (or until
// the user closes it), and the next one follows after pauseBetweenHints. A tip
// already queued or shown its maximum number of times is not queued again.
class HintQueue : public QObject {
    Q_OBJECT
public:
    explicit HintQueue(platform::rx::SchedulerPtr scheduler, QObject* parent = nullptr);
    ~HintQueue() override;

    static HintQueue& shared();
    // Tests install a queue on virtual time; none restores the default.
    static void setShared(HintQueue* queue);

    platform::rx::Scheduler::Duration delayBeforeShowing{std::chrono::seconds(1)};
    platform::rx::Scheduler::Duration displayDuration{std::chrono::seconds(8)};
    platform::rx::Scheduler::Duration pauseBetweenHints{std::chrono::seconds(2)};

    void enqueue(const Hint& hint, Hint::ViewGetter viewGetter);

    // The tip on screen, if any.
    std::optional<QString> shownHintIdentifier() const;
    std::size_t pendingCount() const { return m_pending.size(); }
    platform::ui::Popover* popover() const { return m_popover.get(); }

Q_SIGNALS:
    void hintShown(const QString& identifier);
    void hintDropped(const QString& identifier);

private:
    struct Entry {
        Hint hint;
        Hint::ViewGetter viewGetter;
    };
    void scheduleNext(platform::rx::Scheduler::Duration delay);
    void showNext();
    void finishShown();

    platform::rx::SchedulerPtr m_scheduler;
    std::deque<Entry> m_pending;
    std::optional<QString> m_shown;
    bool m_waiting = false;
    platform::rx::Disposable m_timer;
    std::unique_ptr<platform::ui::Popover> m_popover;
};

} // namespace ZelmorUI
