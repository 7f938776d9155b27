#include "platform/ui/StatusItem.h"

#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusBarTrayWatcher.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace platform::ui {

namespace {

constexpr double defaultMaximumWidth = 200;

// A tray shows nothing without an icon; a plain dot stands in for a missing one.
QIcon fallbackIcon()
{
    const QIcon windowIcon = QGuiApplication::windowIcon();
    if (!windowIcon.isNull()) return windowIcon;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5b, 0x6b, 0x7b));
    painter.drawEllipse(QRectF(4, 4, 24, 24));
    return QIcon(pixmap);
}

} // namespace

StatusItem::StatusItem(double length) : m_length(length), m_font(QGuiApplication::font())
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    if (StatusBar::isTrayAvailable()) {
        makeTrayIcon();
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The panel may start after us: the item goes into the tray when it comes.
        connect(&StatusBarTrayWatcher::shared(), &StatusBarTrayWatcher::availabilityChanged, this,
                [this](bool available) {
                    if (available && !m_tray && !m_removed) makeTrayIcon();
                });
    }
}

void StatusItem::makeTrayIcon()
{
    m_tray = std::make_unique<QSystemTrayIcon>();
    connect(m_tray.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
                    performClick();
            });
    if (m_menu) m_tray->setContextMenu(m_menu->qMenu());
    refreshTray();
    Q_EMIT trayIconChanged();
}

StatusItem::~StatusItem() = default;

bool StatusItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT effectiveAppearanceChanged();
    return QObject::eventFilter(watched, event);
}

void StatusItem::setLength(double length)
{
    m_length = length;
    Q_EMIT changed();
}

void StatusItem::setTitle(const QString& title)
{
    if (m_title == title) return;
    m_title = title;
    refreshTray();
    Q_EMIT changed();
}

void StatusItem::setImage(const QIcon& image)
{
    m_image = image;
    refreshTray();
    Q_EMIT changed();
}

void StatusItem::setToolTip(const QString& toolTip)
{
    if (m_toolTip == toolTip) return;
    m_toolTip = toolTip;
    refreshTray();
    Q_EMIT changed();
}

void StatusItem::setVisible(bool visible)
{
    if (m_visible == visible) return;
    m_visible = visible;
    refreshTray();
    Q_EMIT changed();
}

void StatusItem::setAppearsDisabled(bool appearsDisabled)
{
    if (m_appearsDisabled == appearsDisabled) return;
    m_appearsDisabled = appearsDisabled;
    refreshTray();
    Q_EMIT changed();
}

void StatusItem::setBadge(Badge badge)
{
    if (m_badge == badge) return;
    m_badge = badge;
    refreshTray();
    Q_EMIT changed();
}

QIcon StatusItem::displayedImage() const
{
    const QIcon base = m_image.isNull() ? fallbackIcon() : m_image;
    if (!m_appearsDisabled && m_badge == Badge::none) return base;
    constexpr int side = 64;
    if (m_badge == Badge::none) return QIcon(base.pixmap(QSize(side, side), QIcon::Disabled));
    // An icon hands out its pixmaps at their own size, which may be smaller.
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, side, side),
                       base.pixmap(QSize(side, side), m_appearsDisabled ? QIcon::Disabled : QIcon::Normal));
    const QRectF corner(side * 0.5, side * 0.5, side * 0.5, side * 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    painter.drawEllipse(corner);
    painter.setBrush(Qt::white);
    if (m_badge == Badge::paused) {
        // Two bars: paused by the user.
        const double bar = corner.width() * 0.16;
        const double height = corner.height() * 0.5;
        const double top = corner.center().y() - height / 2;
        painter.drawRect(QRectF(corner.center().x() - bar * 1.5, top, bar, height));
        painter.drawRect(QRectF(corner.center().x() + bar * 0.5, top, bar, height));
    } else {
        // A crescent: the user is away.
        QPainterPath moon;
        moon.addEllipse(corner.adjusted(side * 0.09, side * 0.09, -side * 0.09, -side * 0.09));
        QPainterPath bite;
        bite.addEllipse(corner.adjusted(side * 0.16, side * 0.04, -side * 0.02, -side * 0.14));
        painter.drawPath(moon.subtracted(bite));
    }
    painter.end();
    return QIcon(pixmap);
}

void StatusItem::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    Q_EMIT changed();
}

void StatusItem::setMaximumWidth(std::optional<double> points)
{
    if (points && *points < 0) points.reset();
    m_maximumWidth = points;
    Q_EMIT changed();
}

std::optional<double> StatusItem::maximumWidthForSetting(std::optional<double> setting)
{
    const double value = setting.value_or(0);
    if (value < 0) return std::nullopt;
    if (value == 0) return defaultMaximumWidth;
    return value;
}

void StatusItem::setFont(const QFont& font)
{
    m_font = font;
    Q_EMIT changed();
}

QString StatusItem::displayedTitle() const
{
    if (!m_maximumWidth) return m_title;
    const double available = *m_maximumWidth - (m_image.isNull() ? 0 : imageWidth);
    if (available <= 0) return {};
    return QFontMetricsF(m_font).elidedText(m_title, Qt::ElideMiddle, available);
}

double StatusItem::displayedWidth() const
{
    if (m_length >= 0) return m_length;
    const double image = m_image.isNull() ? 0 : imageWidth;
    const QString text = displayedTitle();
    const double width = (text.isEmpty() ? 0 : QFontMetricsF(m_font).horizontalAdvance(text)) + image;
    return m_maximumWidth ? std::min(width, *m_maximumWidth) : width;
}

QString StatusItem::trayToolTip() const
{
    if (m_title.isEmpty()) return m_toolTip;
    if (m_toolTip.isEmpty()) return m_title;
    return QString(m_title + QLatin1Char('\n') + m_toolTip);
}

void StatusItem::setMenu(Menu* menu)
{
    m_menu = menu;
    if (m_tray) m_tray->setContextMenu(menu ? menu->qMenu() : nullptr);
    Q_EMIT changed();
}

void StatusItem::performClick()
{
    if (m_removed) return;
    if (m_menu) {
        if (!m_tray) {
            // No tray to show it in: the menu still runs its opening steps.
            m_menu->willOpen();
            return;
        }
        QMenu* menu = m_menu->qMenu();
        if (!menu->isVisible()) menu->popup(QCursor::pos());
        return;
    }
    if (m_clickHandler) m_clickHandler();
}

void StatusItem::refreshTray()
{
    if (!m_tray) return;
    if (m_removed || !m_visible) {
        m_tray->hide();
        return;
    }
    m_tray->setIcon(displayedImage());
    m_tray->setToolTip(trayToolTip());
    m_tray->show();
}

void StatusItem::setRemoved()
{
    m_removed = true;
    if (m_tray) {
        m_tray->setContextMenu(nullptr);
        m_tray->hide();
    }
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_StatusItem.cpp"
