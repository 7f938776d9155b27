#include "platform/appleevents/LinuxBackend.h"

#include "platform/appleevents/EventCoding.h"
#include "platform/appleevents/EventDeadline.h"
#include "platform/foundation/UserDefaults.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QRegularExpression>

#include <algorithm>

namespace platform::appleevents {

namespace {

QStringList deniedFromStandardDefaults()
{
    QStringList result;
    const auto defaults = platform::UserDefaults::standard();
    if (!defaults) return result;
    const auto list = defaults->arrayValue(QString::fromLatin1(LinuxBackend::deniedIdentifiersKey));
    if (!list) return result;
    for (const QVariant& item : *list) {
        if (item.typeId() == QMetaType::QString) result << item.toString();
    }
    return result;
}

int timeoutMs(std::chrono::milliseconds timeout)
{
    return int(std::clamp<qint64>(timeout.count(), 1, INT32_MAX));
}

} // namespace

LinuxBackend::LinuxBackend(QDBusConnection connection, DeniedIdentifiers deniedIdentifiers)
    : m_connection(std::move(connection)), m_deniedIdentifiers(std::move(deniedIdentifiers))
{
    if (!m_deniedIdentifiers) m_deniedIdentifiers = deniedFromStandardDefaults;
}

bool LinuxBackend::isValidBusName(const QString& name)
{
    // Well-known names: two or more elements of [A-Za-z0-9_-], none starting with a digit.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+$"));
    return name.size() <= 255 && pattern.match(name).hasMatch();
}

QStringList LinuxBackend::candidateNames(const Address& address) const
{
    QStringList names;
    QDBusConnectionInterface* bus = m_connection.interface();
    if (!bus) return names;
    if (!address.processIdentifier) {
        const QString id = address.identifier.value_or(QString());
        if (isValidBusName(id) && bus->isServiceRegistered(id).value()) names << id;
        return names;
    }
    const QStringList registered = bus->registeredServiceNames().value();
    for (const QString& name : registered) {
        if (name.startsWith(QLatin1Char(':')) || name == QLatin1String("org.freedesktop.DBus")) continue;
        const QDBusReply<uint> pid = bus->servicePid(name);
        if (pid.isValid() && pid_t(pid.value()) == *address.processIdentifier) names << name;
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool LinuxBackend::offersScripting(const QString& busName, std::chrono::milliseconds timeout) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(busName, QString::fromLatin1(scriptingObjectPath),
                                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                       QStringLiteral("Introspect"));
    call.setAutoStartService(false);
    const QDBusMessage answer = m_connection.call(call, QDBus::Block, timeoutMs(timeout));
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) return false;
    return answer.arguments().constFirst().toString().contains(
        QString(QStringLiteral("\"") + QLatin1String(scriptingInterface) + QLatin1Char('"')));
}

bool LinuxBackend::isRunning(const Address& address)
{
    const auto names = candidateNames(address);
    return std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
        const auto wait = EventDeadline::bound(defaultTimeout());
        return wait > std::chrono::milliseconds(0) && offersScripting(name, wait);
    });
}

Reply LinuxBackend::send(const Address& address, const AppleEvent& event, std::chrono::milliseconds timeout)
{
    for (const QString& name : candidateNames(address)) {
        // Several names may stand for the process: together they keep to the request's deadline.
        if (EventDeadline::bound(timeout) <= std::chrono::milliseconds(0))
            return Reply::failure(errors::timedOut);
        if (!offersScripting(name, EventDeadline::bound(timeout))) continue;
        QDBusMessage call = QDBusMessage::createMethodCall(name, QString::fromLatin1(scriptingObjectPath),
                                                           QString::fromLatin1(scriptingInterface),
                                                           QString::fromLatin1(handleEventMethod));
        // Never start an application that is not running.
        call.setAutoStartService(false);
        call << coding::encodeEvent(event);
        const QDBusMessage answer =
            m_connection.call(call, QDBus::Block, timeoutMs(EventDeadline::bound(timeout)));
        if (answer.type() == QDBusMessage::ErrorMessage) {
            const QDBusError::ErrorType type = QDBusError(answer).type();
            if (type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut)
                return Reply::failure(errors::timedOut);
            if (type == QDBusError::ServiceUnknown || type == QDBusError::Disconnected)
                return Reply::failure(errors::processNotFound);
            return Reply::failure(errors::eventNotHandled);
        }
        if (answer.arguments().size() != 1 ||
            answer.arguments().constFirst().typeId() != QMetaType::QByteArray)
            return Reply::failure(errors::coercionFailed);
        const auto reply = coding::decodeReply(answer.arguments().constFirst().toByteArray());
        if (!reply) return Reply::failure(errors::coercionFailed);
        return *reply;
    }
    return Reply::failure(errors::processNotFound);
}

int LinuxBackend::automationConsent(const QString& identifier, FourCharCode, FourCharCode, bool)
{
    if (identifier.isEmpty()) return errors::parameterError;
    if (m_deniedIdentifiers().contains(identifier)) return errors::notPermitted;
    return errors::noError;
}

} // namespace platform::appleevents
