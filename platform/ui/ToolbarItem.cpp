#include "platform/ui/ToolbarItem.h"

#include "platform/ui/Application.h"
#include "platform/ui/Toolbar.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWidgetAction>

namespace platform::ui {

namespace {
constexpr int fixedSpaceWidth = 16;
} // namespace

QString ToolbarItem::flexibleSpaceIdentifier()
{
    return QStringLiteral("ToolbarItem.flexibleSpace");
}

QString ToolbarItem::spaceIdentifier()
{
    return QStringLiteral("ToolbarItem.space");
}

ToolbarItem::ToolbarItem(const QString& identifier, QObject* parent)
    : QObject(parent), m_identifier(identifier)
{
}

ToolbarItem::~ToolbarItem()
{
    if (m_toolbar) m_toolbar->itemDestroyed(this);
    // The action owns the host once it shows it, and the host the view; a host
    // made before any toolbar showed the item is this item's own.
    const bool actionOwnsHost = m_widgetAction && m_widgetAction->defaultWidget() == m_host;
    delete m_widgetAction;
    if (!actionOwnsHost) delete m_host.data();
    delete m_view.data();
}

void ToolbarItem::setLabel(const QString& label)
{
    if (label == m_label) return;
    m_label = label;
    updateHost();
    Q_EMIT changed();
}

void ToolbarItem::setToolTip(const QString& toolTip)
{
    if (toolTip == m_toolTip) return;
    m_toolTip = toolTip;
    updateHost();
    Q_EMIT changed();
}

void ToolbarItem::setImage(const QIcon& image)
{
    m_image = image;
    updateHost();
    Q_EMIT changed();
}

void ToolbarItem::setView(QWidget* view)
{
    if (view == m_view) return;
    delete m_view.data();
    m_view = view;
    delete m_button.data();
    updateHost();
    Q_EMIT changed();
}

void ToolbarItem::setMinSize(const QSize& size)
{
    m_minSize = size;
    updateHost();
}

void ToolbarItem::setMaxSize(const QSize& size)
{
    m_maxSize = size;
    updateHost();
}

void ToolbarItem::setAction(const QString& action)
{
    m_action = action;
    Q_EMIT changed();
}

void ToolbarItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    updateHost();
    Q_EMIT changed();
}

bool ToolbarItem::sendAction()
{
    if (!m_enabled || m_action.isEmpty()) return false;
    Application* app = Application::shared();
    return app && app->sendAction(m_action, m_target, this);
}

QWidgetAction* ToolbarItem::widgetAction()
{
    if (!m_widgetAction) m_widgetAction = new QWidgetAction(nullptr);
    if (!m_widgetAction->defaultWidget()) m_widgetAction->setDefaultWidget(hostWidget());
    return m_widgetAction;
}

QWidget* ToolbarItem::hostWidget()
{
    if (!m_host) {
        m_host = new QWidget;
        m_host->setObjectName(m_identifier);
        auto* layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->setSpacing(1);
        updateHost();
    }
    return m_host;
}

void ToolbarItem::setToolbar(Toolbar* toolbar)
{
    m_toolbar = toolbar;
    updateHost();
}

void ToolbarItem::updateHost()
{
    if (!m_host) return;
    auto* layout = static_cast<QVBoxLayout*>(m_host->layout());
    if (isFlexibleSpace()) {
        m_host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return;
    }
    if (isSpace()) {
        m_host->setFixedWidth(fixedSpaceWidth);
        return;
    }

    const Toolbar::DisplayMode mode =
        m_toolbar ? m_toolbar->displayMode() : Toolbar::DisplayMode::iconAndLabel;
    QWidget* content = m_view;
    if (!content) {
        if (!m_button) {
            m_button = new QToolButton;
            m_button->setAutoRaise(true);
            connect(m_button, &QToolButton::clicked, this, [this] { sendAction(); });
        }
        m_button->setIcon(m_image);
        m_button->setText(m_label);
        m_button->setToolButtonStyle(mode == Toolbar::DisplayMode::iconOnly    ? Qt::ToolButtonIconOnly
                                     : mode == Toolbar::DisplayMode::labelOnly ? Qt::ToolButtonTextOnly
                                     : m_image.isNull()                        ? Qt::ToolButtonTextOnly
                                                                               : Qt::ToolButtonTextUnderIcon);
        content = m_button;
    } else {
        if (m_minSize.isValid()) content->setMinimumSize(m_minSize);
        if (m_maxSize.isValid()) content->setMaximumSize(m_maxSize);
    }
    if (layout->indexOf(content) < 0) layout->insertWidget(0, content);
    content->setToolTip(m_toolTip);
    content->setEnabled(m_enabled);

    // A custom view shows its label below it, as the button does, unless labels are hidden.
    const bool showsLabel = m_view && mode == Toolbar::DisplayMode::iconAndLabel && !m_label.isEmpty();
    if (showsLabel && !m_labelWidget) {
        m_labelWidget = new QLabel;
        m_labelWidget->setAlignment(Qt::AlignHCenter);
        layout->addWidget(m_labelWidget);
    }
    if (m_labelWidget) {
        m_labelWidget->setText(m_label);
        m_labelWidget->setVisible(showsLabel);
    }
}

} // namespace platform::ui
