#include "platform/ui/ViewController.h"

#include "platform/ui/WindowController.h"

#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::ui {

namespace {
int g_sheetsPreventingTermination = 0;
} // namespace

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController()
{
    for (const QPointer<ViewController>& presented : std::as_const(m_presented))
        if (presented) dismissController(presented);
    if (m_presenting) m_presenting->m_presented.removeAll(this);
    if (m_sheet) {
        if (m_sheetPreventsTermination) --g_sheetsPreventingTermination;
        delete m_sheet.data();
    }
    removeFromParentViewController();
    for (const QPointer<ViewController>& child : std::as_const(m_children))
        if (child) child->m_parent = nullptr;
    delete m_view.data();
}

QWidget* ViewController::view()
{
    if (!m_view && !m_loading) {
        m_loading = true;
        QWidget* made = loadView();
        installView(made ? made : new QWidget);
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(QWidget* view)
{
    if (!view || view == m_view) return;
    delete m_view.data();
    installView(view);
}

void ViewController::installView(QWidget* view)
{
    m_view = view;
    setResponderWidget(view);
    view->installEventFilter(this);
    m_appeared = false;
}

QWidget* ViewController::loadView()
{
    return new QWidget;
}

ViewController* ViewController::controllerForView(const QWidget* widget)
{
    // The nearest owner; a window controller there means no view controller is in between.
    return dynamic_cast<ViewController*>(Responder::responderForWidget(widget));
}

void ViewController::setTitle(const QString& title)
{
    if (title == m_title) return;
    m_title = title;
    if (m_sheet) m_sheet->setWindowTitle(title);
    Q_EMIT titleChanged(title);
}

void ViewController::setPreferredContentSize(const QSize& size)
{
    if (size == m_preferredContentSize) return;
    m_preferredContentSize = size;
    Q_EMIT preferredContentSizeChanged(size);
}

QSize ViewController::effectiveContentSize()
{
    if (m_preferredContentSize.isValid() && !m_preferredContentSize.isEmpty()) return m_preferredContentSize;
    return view()->sizeHint().expandedTo(view()->minimumSizeHint());
}

QList<ViewController*> ViewController::childViewControllers() const
{
    QList<ViewController*> children;
    for (const QPointer<ViewController>& child : m_children)
        if (child) children.append(child);
    return children;
}

void ViewController::addChildViewController(ViewController* child)
{
    if (!child || child == this || child->m_parent == this) return;
    child->removeFromParentViewController();
    child->m_parent = this;
    m_children.append(child);
}

void ViewController::removeChildViewController(ViewController* child)
{
    if (child && child->m_parent == this) child->removeFromParentViewController();
}

void ViewController::removeFromParentViewController()
{
    if (!m_parent) return;
    m_parent->m_children.removeAll(this);
    m_parent = nullptr;
}

QWidget* ViewController::viewWindow() const
{
    return m_view ? m_view->window() : nullptr;
}

WindowController* ViewController::windowController() const
{
    return WindowController::controllerForWindow(viewWindow());
}

Responder* ViewController::nextResponder() const
{
    if (Responder* next = Responder::nextResponder()) return next;
    if (m_parent) return m_parent;
    if (m_presenting) return m_presenting;
    return windowController();
}

bool ViewController::makeSelfFirstResponder()
{
    QWidget* v = view();
    QWidget* target = v->focusProxy() ? v->focusProxy() : v;
    if (target->focusPolicy() == Qt::NoFocus) {
        target = nullptr;
        for (QWidget* child : v->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus && child->isEnabled()) {
                target = child;
                break;
            }
    }
    if (!target) return false;
    if (QWidget* window = target->window(); window && window->isVisible()) window->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void ViewController::presentAsSheet(ViewController* controller, bool userResizable,
                                    bool preventsApplicationTermination)
{
    if (!controller || controller == this || controller->m_sheet) return;
    auto* dialog = new QDialog(view()->window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(controller->title());
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controller->view());
    if (userResizable) {
        dialog->resize(controller->effectiveContentSize());
    } else {
        controller->view()->setFixedSize(controller->effectiveContentSize());
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    controller->m_sheet = dialog;
    controller->m_presenting = this;
    controller->m_sheetPreventsTermination = preventsApplicationTermination;
    if (preventsApplicationTermination) ++g_sheetsPreventingTermination;
    m_presented.append(controller);

    QPointer<ViewController> presented(controller);
    QPointer<ViewController> self(this);
    // Escape or the window's close button.
    connect(dialog, &QDialog::finished, this, [self, presented] {
        if (self && presented) self->dismissController(presented);
    });
    dialog->open();
}

void ViewController::dismissController(ViewController* controller)
{
    if (!controller || !m_presented.contains(controller)) return;
    m_presented.removeAll(controller);
    controller->m_presenting = nullptr;
    QDialog* dialog = controller->m_sheet;
    controller->m_sheet = nullptr;
    if (controller->m_sheetPreventsTermination) --g_sheetsPreventingTermination;
    controller->m_sheetPreventsTermination = false;
    if (!dialog) return;
    // The controller keeps its view for the next presentation.
    if (controller->m_view && controller->m_view->parentWidget() == dialog) {
        controller->m_view->hide();
        controller->m_view->setParent(nullptr);
    }
    QObject::disconnect(dialog, nullptr, this, nullptr);
    dialog->hide();
    dialog->deleteLater();
}

void ViewController::dismiss()
{
    if (m_presenting) m_presenting->dismissController(this);
}

QList<ViewController*> ViewController::presentedViewControllers() const
{
    QList<ViewController*> presented;
    for (const QPointer<ViewController>& controller : m_presented)
        if (controller) presented.append(controller);
    return presented;
}

bool ViewController::isTerminationPreventedBySheet()
{
    return g_sheetsPreventingTermination > 0;
}

void ViewController::setAppeared(bool appeared)
{
    if (appeared == m_appeared) return;
    m_appeared = appeared;
    if (appeared) {
        viewWillAppear();
        viewDidAppear();
    } else {
        viewWillDisappear();
        viewDidDisappear();
    }
}

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Show:
            setAppeared(true);
            break;
        case QEvent::Hide:
            setAppeared(false);
            break;
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            viewDidLayout();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
