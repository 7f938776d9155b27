#include "app/shell/links/ApplicationScriptingService.h"

#include "app/shell/links/GetURLCommand.h"
#include "app/shell/links/ProjectSelectionLinks.h"

#include "platform/foundation/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

#include <unistd.h>

namespace {

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kPeerInterface = QStringLiteral("org.freedesktop.DBus.Peer");
const QString kTitleProperty = QStringLiteral("titleOfCurrentSelection");
const QString kLinkProperty = QStringLiteral("linkToCurrentSelection");

QString ownInterface()
{
    return QString::fromLatin1(ApplicationScriptingService::interfaceName);
}

std::optional<QString> propertyValue(const QString& name)
{
    if (name == kTitleProperty) return ProjectSelectionLinks::titleOfCurrentSelection();
    if (name == kLinkProperty) return ProjectSelectionLinks::linkToCurrentSelection();
    return std::nullopt;
}

void replyError(const QDBusConnection& connection, const QDBusMessage& message, QDBusError::ErrorType type,
                const QString& text)
{
    connection.send(message.createErrorReply(type, text));
}

} // namespace

ApplicationScriptingService::ApplicationScriptingService(std::optional<uid_t> userIdentifier, QObject* parent)
    : QDBusVirtualObject(parent), m_userIdentifier(userIdentifier.value_or(::getuid()))
{
}

ApplicationScriptingService::~ApplicationScriptingService() = default;

bool ApplicationScriptingService::registerOnSessionBus()
{
    return registerOn(QDBusConnection::sessionBus());
}

bool ApplicationScriptingService::registerOn(const QDBusConnection& connection)
{
    return m_registration.registerOn(
        connection, QString::fromLatin1(objectPath), QString::fromLatin1(serviceName),
        [this](QDBusConnection& bus) {
            return bus.registerVirtualObject(QString::fromLatin1(objectPath), this,
                                             QDBusConnection::SingleNode);
        },
        QStringLiteral("the scripting interface is"));
}

QString ApplicationScriptingService::introspect(const QString&) const
{
    return QStringLiteral("<interface name=\"%1\">"
                          "<method name=\"GetURL\"><arg name=\"url\" type=\"s\" direction=\"in\"/></method>"
                          "<property name=\"%2\" type=\"s\" access=\"read\"/>"
                          "<property name=\"%3\" type=\"s\" access=\"read\"/>"
                          "</interface>")
        .arg(ownInterface(), kTitleProperty, kLinkProperty);
}

bool ApplicationScriptingService::callerIsAllowed(const QDBusMessage& message,
                                                  const QDBusConnection& connection) const
{
    QDBusConnectionInterface* bus = connection.interface();
    const QDBusReply<uint> uid = bus ? bus->serviceUid(message.service()) : QDBusReply<uint>();
    if (uid.isValid() && uid.value() == m_userIdentifier) return true;
    qCWarning(lcZelmor) << "Refused a scripting call from" << message.service() << "of another user";
    return false;
}

bool ApplicationScriptingService::handleMessage(const QDBusMessage& message,
                                                const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    const QString interface = message.interface();
    // What the bus library answers itself: the description and pings reveal nothing.
    if (interface == kIntrospectableInterface || interface == kPeerInterface) return false;
    if (!callerIsAllowed(message, connection)) {
        replyError(connection, message, QDBusError::AccessDenied,
                   QStringLiteral("Only Zelmor's own user may script it"));
        return true;
    }
    const QList<QVariant> arguments = message.arguments();
    const QString member = message.member();

    if (interface == kPropertiesInterface) {
        const QString asked = arguments.value(0).toString();
        if (member == QStringLiteral("Get") && message.signature() == QStringLiteral("ss")) {
            const std::optional<QString> value =
                asked == ownInterface() ? propertyValue(arguments.value(1).toString()) : std::nullopt;
            if (value)
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*value))));
            else
                replyError(connection, message, QDBusError::UnknownProperty,
                           QStringLiteral("No such property: %1").arg(arguments.value(1).toString()));
            return true;
        }
        if (member == QStringLiteral("GetAll") && message.signature() == QStringLiteral("s")) {
            QVariantMap values;
            if (asked == ownInterface())
                for (const QString& name : {kTitleProperty, kLinkProperty})
                    values.insert(name, *propertyValue(name));
            connection.send(message.createReply(QVariant::fromValue(values)));
            return true;
        }
        if (member == QStringLiteral("Set") && message.signature() == QStringLiteral("ssv")) {
            replyError(connection, message, QDBusError::PropertyReadOnly,
                       QStringLiteral("The properties are read-only"));
            return true;
        }
        replyError(connection, message, QDBusError::UnknownMethod, QStringLiteral("No such method"));
        return true;
    }

    if ((interface.isEmpty() || interface == ownInterface()) && member == QStringLiteral("GetURL")) {
        if (message.signature() != QStringLiteral("s")) {
            replyError(connection, message, QDBusError::InvalidArgs,
                       QStringLiteral("GetURL takes one string"));
            return true;
        }
        GetURLCommand(arguments.value(0)).performDefaultImplementation();
        connection.send(message.createReply());
        return true;
    }
    replyError(connection, message, QDBusError::UnknownMethod,
               QStringLiteral("No such method: %1.%2").arg(interface, member));
    return true;
}
