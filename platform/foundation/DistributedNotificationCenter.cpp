#include "platform/foundation/DistributedNotificationCenter.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QThread>

#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

bool canCarry(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), canCarry);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(), canCarry);
    }
    default:
        return false;
    }
}

// Arguments of a received message hold containers as QDBusArgument; turn them back
// into plain variants.
QVariant fromDBus(const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<QDBusVariant>()) return fromDBus(value.value<QDBusVariant>().variant());
    if (value.typeId() != qMetaTypeId<QDBusArgument>()) return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    switch (argument.currentType()) {
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            const QVariant key = fromDBus(argument.asVariant());
            const QVariant item = fromDBus(argument.asVariant());
            argument.endMapEntry();
            if (key.typeId() != QMetaType::QString) return {};
            map.insert(key.toString(), item);
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list.append(fromDBus(argument.asVariant()));
        argument.endArray();
        return list;
    }
    default:
        return {};
    }
}

} // namespace

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter()
{
    // Never destroyed: the bus connection must not be torn down after the application.
    static DistributedNotificationCenter* center =
        new DistributedNotificationCenter(QDBusConnection::sessionBus());
    return *center;
}

DistributedNotificationCenter::DistributedNotificationCenter(const QDBusConnection& connection,
                                                             std::optional<uint> ownUserId, QObject* parent)
    : QObject(parent), m_connection(connection), m_ownUserId(ownUserId.value_or(uint(::getuid())))
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!parent && app && thread() != app->thread()) moveToThread(app->thread());
    if (!m_connection.isConnected()) {
        qCWarning(lcZelmor) << "No session bus: distributed notifications are off";
        return;
    }
    m_listening =
        m_connection.connect(QString(), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName),
                             QString::fromLatin1(signalName), this, SLOT(handlePosted(QDBusMessage)));
    if (!m_listening)
        qCWarning(lcZelmor) << "Cannot observe distributed notifications:" << m_connection.lastError();
}

DistributedNotificationCenter::~DistributedNotificationCenter()
{
    if (m_listening) {
        m_connection.disconnect(QString(), QString::fromLatin1(objectPath),
                                QString::fromLatin1(interfaceName), QString::fromLatin1(signalName), this,
                                SLOT(handlePosted(QDBusMessage)));
    }
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_entries)
        QObject::disconnect(entry->contextConnection);
}

bool DistributedNotificationCenter::isAvailable() const
{
    return m_listening;
}

bool DistributedNotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    if (!m_connection.isConnected()) {
        qCWarning(lcZelmor) << "No session bus: distributed notification" << name << "not posted";
        return false;
    }
    if (!std::all_of(userInfo.begin(), userInfo.end(), canCarry)) {
        qCWarning(lcZelmor) << "Distributed notification" << name
                            << "not posted: its user info holds a value that cannot be sent" << userInfo;
        return false;
    }
    QDBusMessage message = QDBusMessage::createSignal(
        QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QString::fromLatin1(signalName));
    message << name << userInfo;
    if (!m_connection.send(message)) {
        qCWarning(lcZelmor) << "Distributed notification" << name
                            << "not posted:" << m_connection.lastError();
        return false;
    }
    return true;
}

ObserverToken DistributedNotificationCenter::addObserver(const QString& name, Observer observer,
                                                         QObject* context)
{
    if (!observer) return {};
    if (!m_listening) {
        qCWarning(lcZelmor) << "No session bus: not observing distributed notification" << name;
        return {};
    }
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->observer = std::move(observer);
    entry->hasContext = context != nullptr;
    entry->context = context;
    std::lock_guard lock(m_mutex);
    entry->id = m_nextId++;
    if (context) {
        entry->contextConnection = QObject::connect(
            context, &QObject::destroyed, this, [this, id = entry->id] { removeEntry(id); },
            Qt::DirectConnection);
    }
    m_entries.push_back(entry);
    return ObserverToken(this, entry->id);
}

void DistributedNotificationCenter::removeObserver(const ObserverToken& token)
{
    if (!token.isValid() || token.m_center != this) return;
    removeEntry(token.m_id);
}

void DistributedNotificationCenter::removeEntry(quint64 id)
{
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
        if (it == m_entries.end()) return;
        entry = *it;
        entry->removed = true;
        m_entries.erase(it);
    }
    QObject::disconnect(entry->contextConnection);
}

bool DistributedNotificationCenter::isSameUser(const QString& sender)
{
    if (sender.isEmpty()) return false;
    if (const auto it = m_userOfSender.constFind(sender); it != m_userOfSender.constEnd()) {
        return it.value() == m_ownUserId;
    }
    const QDBusConnectionInterface* bus = m_connection.interface();
    if (!bus) return false;
    const QDBusReply<uint> reply = bus->serviceUid(sender);
    if (!reply.isValid()) {
        qCDebug(lcZelmor) << "Distributed notification from" << sender << "dropped: its user is unknown";
        return false;
    }
    // Senders come and go; a bound keeps a long-running process from collecting them.
    if (m_userOfSender.size() >= 512) m_userOfSender.clear();
    m_userOfSender.insert(sender, reply.value());
    return reply.value() == m_ownUserId;
}

void DistributedNotificationCenter::handlePosted(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 2 || arguments.at(0).typeId() != QMetaType::QString) {
        qCWarning(lcZelmor) << "Malformed distributed notification from" << message.service() << "dropped";
        return;
    }
    const QVariant userInfo = fromDBus(arguments.at(1));
    if (userInfo.typeId() != QMetaType::QVariantMap) {
        qCWarning(lcZelmor) << "Malformed distributed notification from" << message.service() << "dropped";
        return;
    }
    if (!isSameUser(message.service())) {
        qCWarning(lcZelmor) << "Distributed notification from" << message.service()
                            << "dropped: not from this user";
        return;
    }
    const QString name = arguments.at(0).toString();
    const QVariantMap info = userInfo.toMap();

    std::vector<std::shared_ptr<Entry>> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries)
            if (entry->name.isEmpty() || entry->name == name) matching.push_back(entry);
    }
    for (const auto& entry : matching) {
        {
            std::lock_guard lock(m_mutex);
            if (entry->removed) continue;
        }
        if (entry->hasContext && !entry->context) continue;
        entry->observer(name, info);
    }
}

} // namespace platform

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_DistributedNotificationCenter.cpp"
