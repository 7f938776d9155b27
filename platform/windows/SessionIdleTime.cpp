#include "platform/windows/SessionIdleTime.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

#include <time.h>

namespace platform::windows {

namespace {

std::optional<QVariant> firstReplyArgument(const QDBusConnection& bus, const QDBusMessage& call)
{
    if (!bus.isConnected()) return std::nullopt;
    const QDBusMessage reply = bus.call(call, QDBus::Block, SessionIdleTime::callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return reply.arguments().first();
}

// An unsigned count of the given D-Bus type, and only that type.
std::optional<quint64> unsignedOf(const QVariant& value, QMetaType::Type type)
{
    if (value.metaType().id() != type) return std::nullopt;
    return value.toULongLong();
}

quint64 monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 1000000u + quint64(now.tv_nsec) / 1000u;
}

} // namespace

SessionIdleTime::SessionIdleTime(QDBusConnection sessionBus, QDBusConnection systemBus)
    : m_sessionBus(std::move(sessionBus)), m_systemBus(std::move(systemBus))
{
}

std::optional<double> SessionIdleTime::compositorIdleSeconds() const
{
    // GNOME: milliseconds, as a 64-bit count.
    if (const auto value = firstReplyArgument(
            m_sessionBus, QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                                         QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                                                         QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                                         QStringLiteral("GetIdletime"))))
        if (const auto ms = unsignedOf(*value, QMetaType::ULongLong)) return double(*ms) / 1000.0;
    // KDE: the interface speaks of seconds, KDE's screen locker answers in milliseconds.
    if (const auto value = firstReplyArgument(
            m_sessionBus, QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                                         QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                         QStringLiteral("org.freedesktop.ScreenSaver"),
                                                         QStringLiteral("GetSessionIdleTime"))))
        if (const auto ms = unsignedOf(*value, QMetaType::UInt)) return double(*ms) / 1000.0;
    return std::nullopt;
}

std::optional<double> SessionIdleTime::logindIdleSeconds() const
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << QStringLiteral("org.freedesktop.login1.Session");
    const auto value = firstReplyArgument(m_systemBus, call);
    if (!value || value->metaType() != QMetaType::fromType<QDBusArgument>()) return std::nullopt;
    QVariantMap properties;
    value->value<QDBusArgument>() >> properties;
    const QVariant hint = properties.value(QStringLiteral("IdleHint"));
    const QVariant since = properties.value(QStringLiteral("IdleSinceHintMonotonic"));
    if (hint.metaType().id() != QMetaType::Bool) return std::nullopt;
    if (!hint.toBool()) return 0.0;
    const auto sinceMicroseconds = unsignedOf(since, QMetaType::ULongLong);
    if (!sinceMicroseconds || *sinceMicroseconds == 0) return 0.0;
    const quint64 now = monotonicMicroseconds();
    return now > *sinceMicroseconds ? double(now - *sinceMicroseconds) / 1e6 : 0.0;
}

std::optional<double> SessionIdleTime::secondsSinceLastInput() const
{
    if (auto seconds = compositorIdleSeconds()) return seconds;
    return logindIdleSeconds();
}

} // namespace platform::windows
