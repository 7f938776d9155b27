#include "platform/accessibility/DesktopAccessibility.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace platform::ax {

namespace {

const QString service = QStringLiteral("org.a11y.Bus");
const QString path = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

std::optional<bool> booleanProperty(QDBusConnection& bus, const QString& name, int timeout)
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Get"));
    get << statusInterface << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

} // namespace

DesktopAccessibilityStatus desktopAccessibilityStatus(int timeoutMilliseconds)
{
    DesktopAccessibilityStatus status;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return status;
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetAddress")),
                 QDBus::Block, timeoutMilliseconds);
    status.busAnswers = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                        !reply.arguments().constFirst().toString().isEmpty();
    if (!status.busAnswers) return status;
    status.enabled =
        booleanProperty(bus, QStringLiteral("IsEnabled"), timeoutMilliseconds).value_or(false) ||
        booleanProperty(bus, QStringLiteral("ScreenReaderEnabled"), timeoutMilliseconds).value_or(false);
    return status;
}

bool setDesktopAccessibilityEnabled(bool enabled, int timeoutMilliseconds)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage set =
        QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Set"));
    set << statusInterface << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(enabled));
    return bus.call(set, QDBus::Block, timeoutMilliseconds).type() == QDBusMessage::ReplyMessage;
}

} // namespace platform::ax
