#include "platform/ui/WindowController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUndoStack>

namespace platform::ui {

namespace {

const QString undoAction = QStringLiteral("undo:");
const QString redoAction = QStringLiteral("redo:");
constexpr int cascadeStep = 22;

QPointer<QWidget>& lastCascadedWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// "x,y,width,height" of the frame; none for text that is not four integers with a
// positive size.
std::optional<QRect> parseFrame(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace

WindowController::WindowController(QObject* parent) : QObject(parent)
{
    m_frameSaveTimer = new QTimer(this);
    m_frameSaveTimer->setSingleShot(true);
    m_frameSaveTimer->setInterval(500);
    connect(m_frameSaveTimer, &QTimer::timeout, this, [this] {
        if (m_window && m_window->isVisible()) saveFrame();
    });
    addAction(undoAction, [this](QObject*) { performUndo(false); });
    addAction(redoAction, [this](QObject*) { performUndo(true); });
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &WindowController::focusChanged);
}

WindowController::~WindowController()
{
    if (QCoreApplication* app = QCoreApplication::instance()) disconnect(app, nullptr, this, nullptr);
    if (m_window) {
        m_window->removeEventFilter(this);
        // The content controller keeps its view.
        if (m_contentViewController && m_contentViewController->isViewLoaded())
            m_contentViewController->view()->setParent(nullptr);
        delete m_window.data();
    }
}

QWidget* WindowController::window()
{
    if (!m_window && !m_loading) {
        m_loading = true;
        QWidget* made = loadWindow();
        installWindow(made ? made : new QMainWindow);
        m_loading = false;
        windowDidLoad();
    }
    return m_window;
}

void WindowController::setWindow(QWidget* window)
{
    if (!window || window == m_window) return;
    delete m_window.data();
    installWindow(window);
}

QWidget* WindowController::loadWindow()
{
    return new QMainWindow;
}

void WindowController::installWindow(QWidget* window)
{
    m_window = window;
    setResponderWidget(window);
    window->installEventFilter(this);
    if (m_contentViewController) setContentViewController(m_contentViewController);
}

WindowController* WindowController::controllerForWindow(const QWidget* widget)
{
    if (!widget) return nullptr;
    return dynamic_cast<WindowController*>(Responder::responderForWidget(widget->window()));
}

void WindowController::setContentViewController(ViewController* controller)
{
    ViewController* previous = m_contentViewController;
    m_contentViewController = controller;
    if (!m_window) return;
    auto* mainWindow = qobject_cast<QMainWindow*>(m_window.data());
    if (previous && previous != controller && previous->isViewLoaded()) {
        QWidget* old = previous->view();
        if (mainWindow && mainWindow->centralWidget() == old) mainWindow->takeCentralWidget();
        old->setParent(nullptr);
    }
    if (!controller) return;
    if (mainWindow) {
        if (mainWindow->centralWidget() != controller->view())
            mainWindow->setCentralWidget(controller->view());
    } else {
        controller->view()->setParent(m_window);
        controller->view()->show();
    }
    if (!controller->title().isEmpty()) m_window->setWindowTitle(controller->title());
}

void WindowController::showWindow()
{
    QWidget* w = window();
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (!restoreFrame() && m_shouldCascade) cascade();
    }
    w->show();
    w->raise();
    w->activateWindow();
}

bool WindowController::close()
{
    if (!m_window) return true;
    return m_window->close();
}

bool WindowController::isKeyWindow() const
{
    return m_window && m_window->isActiveWindow();
}

QWidget* WindowController::firstResponder() const
{
    if (!m_window) return nullptr;
    QWidget* focus = m_window->focusWidget();
    return focus == m_window ? nullptr : focus;
}

bool WindowController::makeFirstResponder(QWidget* widget)
{
    if (!m_window) return false;
    if (!widget) {
        if (QWidget* focus = m_window->focusWidget()) focus->clearFocus();
        m_window->setFocus(Qt::OtherFocusReason);
        focusChanged();
        return true;
    }
    if (widget->window() != m_window || widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled())
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    focusChanged();
    return true;
}

void WindowController::focusChanged()
{
    if (!m_window) return;
    QWidget* now = firstResponder();
    if (now == m_firstResponder) return;
    m_firstResponder = now;
    Q_EMIT firstResponderChanged(now);
}

QString WindowController::frameDefaultsKey(const QString& autosaveName)
{
    return QStringLiteral("WindowFrame ") + autosaveName;
}

void WindowController::setWindowFrameAutosaveName(const QString& name)
{
    m_frameAutosaveName = name;
    if (m_window && m_window->isVisible()) restoreFrame();
}

bool WindowController::restoreFrame()
{
    if (m_frameAutosaveName.isEmpty() || !m_window) return false;
    const std::optional<QString> stored =
        platform::UserDefaults::standard()->stringValue(frameDefaultsKey(m_frameAutosaveName));
    if (!stored) return false;
    std::optional<QRect> frame = parseFrame(*stored);
    if (!frame) return false;
    // A frame saved on a screen that is gone comes back on the primary screen.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(*frame);
    if (!onScreen)
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            frame->moveTopLeft(primary->availableGeometry().topLeft());
    m_window->resize(frame->size());
    m_window->move(frame->topLeft());
    return true;
}

void WindowController::saveFrame()
{
    if (m_frameAutosaveName.isEmpty() || !m_window || m_window->isMinimized()) return;
    const QRect frame(m_window->pos(), m_window->size());
    platform::UserDefaults::standard()->setString(
        frameDefaultsKey(m_frameAutosaveName),
        QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
}

void WindowController::cascade()
{
    QPointer<QWidget>& last = lastCascadedWindow();
    if (last && last != m_window && last->isVisible())
        m_window->move(last->pos() + QPoint(cascadeStep, cascadeStep));
    last = m_window;
}

bool WindowController::performUndo(bool redo)
{
    QUndoStack* stack = windowWillReturnUndoManager();
    if (!stack || !(redo ? stack->canRedo() : stack->canUndo())) return false;
    redo ? stack->redo() : stack->undo();
    return true;
}

bool WindowController::validateMenuItem(MenuItem& item)
{
    const bool undo = item.action() == undoAction;
    if (!undo && item.action() != redoAction) return true;
    QUndoStack* stack = windowWillReturnUndoManager();
    const QString text = stack ? (undo ? stack->undoText() : stack->redoText()) : QString();
    if (undo)
        item.setTitle(text.isEmpty()
                          ? QCoreApplication::translate("platform::ui::WindowController", "Undo",
                                                        "Edit menu item that undoes the last change.")
                          : QCoreApplication::translate("platform::ui::WindowController", "Undo %1",
                                                        "Edit menu item that undoes the last change; "
                                                        "%1 names the change.")
                                .arg(text));
    else
        item.setTitle(text.isEmpty()
                          ? QCoreApplication::translate("platform::ui::WindowController", "Redo",
                                                        "Edit menu item that redoes the last undone "
                                                        "change.")
                          : QCoreApplication::translate("platform::ui::WindowController", "Redo %1",
                                                        "Edit menu item that redoes the last undone "
                                                        "change; %1 names the change.")
                                .arg(text));
    return stack && (undo ? stack->canUndo() : stack->canRedo());
}

bool WindowController::validateToolbarItem(ToolbarItem& item)
{
    if (item.action() == undoAction || item.action() == redoAction) {
        QUndoStack* stack = windowWillReturnUndoManager();
        return stack && (item.action() == undoAction ? stack->canUndo() : stack->canRedo());
    }
    return true;
}

bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            focusChanged();
            Q_EMIT windowDidBecomeKey();
            break;
        case QEvent::WindowDeactivate:
            Q_EMIT windowDidResignKey();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!m_frameAutosaveName.isEmpty() && m_window->isVisible()) {
                // Coalesced: a drag of the frame writes once after it settles.
                m_frameSaveTimer->start();
            }
            break;
        case QEvent::Close:
            if (m_closing) break;
            if (!windowShouldClose()) {
                event->ignore();
                return true;
            }
            m_closing = true;
            saveFrame();
            Q_EMIT windowWillClose();
            m_closing = false;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
