#include "components/ui/HintQueue.h"

#include "components/ui/HintCriteria.h"
#include "platform/rx/Schedulers.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

#include <QCoreApplication>
#include <QLabel>

namespace ZelmorUI {

namespace {

HintQueue*& installed()
{
    static HintQueue* queue = nullptr;
    return queue;
}

class HintContentController : public platform::ui::ViewController {
public:
    explicit HintContentController(QString text) : m_text(std::move(text)) {}

protected:
    QWidget* loadView() override
    {
        auto* label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMaximumWidth(320);
        label->setContentsMargins(12, 10, 12, 10);
        label->setText(m_text);
        return label;
    }

private:
    QString m_text;
};

} // namespace

HintQueue::HintQueue(platform::rx::SchedulerPtr scheduler, QObject* parent)
    : QObject(parent), m_scheduler(std::move(scheduler))
{
}

HintQueue::~HintQueue()
{
    m_timer.dispose();
    if (installed() == this) installed() = nullptr;
}

HintQueue& HintQueue::shared()
{
    if (!installed()) installed() = new HintQueue(platform::rx::Schedulers::main(), qApp);
    return *installed();
}

void HintQueue::setShared(HintQueue* queue)
{
    installed() = queue;
}

std::optional<QString> HintQueue::shownHintIdentifier() const
{
    return m_shown;
}

void HintQueue::enqueue(const Hint& hint, Hint::ViewGetter viewGetter)
{
    if (!viewGetter) return;
    if (HintCriteria::shownCount(hint.identifier()) >= hint.maximumShowCount()) return;
    if (m_shown == hint.identifier()) return;
    for (const Entry& entry : m_pending)
        if (entry.hint.identifier() == hint.identifier()) return;
    m_pending.push_back({hint, std::move(viewGetter)});
    if (!m_shown && !m_waiting) scheduleNext(delayBeforeShowing);
}

void HintQueue::scheduleNext(platform::rx::Scheduler::Duration delay)
{
    if (m_pending.empty()) return;
    m_waiting = true;
    m_timer = m_scheduler->scheduleAfter(delay, [this] {
        m_waiting = false;
        showNext();
    });
}

void HintQueue::showNext()
{
    while (!m_pending.empty()) {
        Entry entry = std::move(m_pending.front());
        m_pending.pop_front();
        const std::optional<HintAnchor> anchor = entry.viewGetter();
        if (!anchor || !anchor->view || !anchor->view->isVisible()) {
            Q_EMIT hintDropped(entry.hint.identifier());
            continue;
        }
        m_popover = std::make_unique<platform::ui::Popover>();
        m_popover->setBehavior(platform::ui::Popover::Behavior::transient);
        auto* content = new HintContentController(entry.hint.text());
        content->setParent(m_popover.get());
        m_popover->setContentViewController(content);
        m_popover->show(anchor->rect, anchor->view, platform::ui::PopoverEdge::bottom);
        m_shown = entry.hint.identifier();
        HintCriteria::setShownCount(*m_shown, HintCriteria::shownCount(*m_shown) + 1);
        Q_EMIT hintShown(*m_shown);
        m_timer = m_scheduler->scheduleAfter(displayDuration, [this] { finishShown(); });
        return;
    }
}

void HintQueue::finishShown()
{
    if (m_popover) m_popover->close();
    m_popover.reset();
    m_shown.reset();
    scheduleNext(pauseBetweenHints);
}

} // namespace ZelmorUI
