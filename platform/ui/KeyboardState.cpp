#include "platform/ui/KeyboardState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QObject>
#include <QThread>

#include <atomic>

namespace platform::ui {

namespace {

// An override is a set of flags with this bit added; 0 means none.
constexpr unsigned overrideBit = 1u << 31;
std::atomic<unsigned> g_override{0};
std::atomic<unsigned> g_lastSeen{0};

// Keeps g_lastSeen current from the main thread's input events.
class ModifierWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            g_lastSeen.store(static_cast<QInputEvent*>(event)->modifiers().toInt(),
                             std::memory_order_relaxed);
            break;
        case QEvent::ApplicationDeactivate:
            g_lastSeen.store(0, std::memory_order_relaxed);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void ensureWatcher()
{
    static bool installed = false;
    if (installed || !onMainThread()) return;
    installed = true;
    auto* watcher = new ModifierWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

} // namespace

Qt::KeyboardModifiers KeyboardState::currentModifierFlags()
{
    if (const unsigned flags = g_override.load(std::memory_order_acquire))
        return Qt::KeyboardModifiers::fromInt(static_cast<int>(flags & ~overrideBit));
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return Qt::NoModifier;
    if (!onMainThread()) return Qt::KeyboardModifiers::fromInt(static_cast<int>(g_lastSeen.load()));
    ensureWatcher();
    const Qt::KeyboardModifiers flags = QGuiApplication::queryKeyboardModifiers();
    g_lastSeen.store(flags.toInt(), std::memory_order_relaxed);
    return flags;
}

void KeyboardState::watchInputEvents()
{
    ensureWatcher();
}

void KeyboardState::setModifierFlagsOverride(std::optional<Qt::KeyboardModifiers> flags)
{
    g_override.store(flags ? (static_cast<unsigned>(flags->toInt()) | overrideBit) : 0,
                     std::memory_order_release);
}

KeyboardState::ScopedOverride::ScopedOverride(Qt::KeyboardModifiers flags)
{
    const unsigned previous = g_override.load(std::memory_order_acquire);
    if (previous) m_previous = Qt::KeyboardModifiers::fromInt(static_cast<int>(previous & ~overrideBit));
    setModifierFlagsOverride(flags);
}

KeyboardState::ScopedOverride::~ScopedOverride()
{
    setModifierFlagsOverride(m_previous);
}

} // namespace platform::ui
