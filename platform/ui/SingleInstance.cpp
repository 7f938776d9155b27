#include "platform/ui/SingleInstance.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

namespace platform::ui {

namespace {

const QString kLinks = QStringLiteral("links");
const QString kFiles = QStringLiteral("files");
const QByteArray kReply = QByteArrayLiteral("ok\n");

QJsonArray toArray(const QStringList& strings)
{
    QJsonArray array;
    for (const QString& string : strings)
        array.append(string);
    return array;
}

std::optional<QStringList> stringArray(const QJsonValue& value)
{
    if (!value.isArray()) return std::nullopt;
    QStringList strings;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString()) return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

// The user id of the process at the other end of a local socket, or none.
std::optional<uid_t> peerUser(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (descriptor < 0 ||
        ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(socketPath());
    }
    // The lock goes last: a start that sees it free may remove the socket.
    m_lock.reset();
}

QString SingleInstance::lockFilePath() const
{
    return platform::paths::runtimeDirectory() + QLatin1Char('/') + m_name + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const
{
    return platform::paths::runtimeDirectory() + QLatin1Char('/') + m_name + QStringLiteral(".socket");
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::listen()
{
    if (isListening()) return true;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockFilePath());
        // Only a dead holder makes the lock stale: an instance may run for weeks.
        m_lock->setStaleLockTime(0);
    }
    if (!m_lock->tryLock(0)) return false;

    const QString path = socketPath();
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        qCWarning(lcZelmor) << "Cannot listen for other starts: the socket path is too long:" << path;
        return false;
    }
    // Holding the lock, any socket left there belongs to an instance that died.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qCWarning(lcZelmor) << "Cannot listen for other starts at" << path << ":" << m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, {});
        const std::optional<uid_t> user = peerUser(socket->socketDescriptor());
        if (!user || *user != ::getuid()) {
            drop(socket, QStringLiteral("the peer is not this user"));
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (m_pending.contains(socket))
                drop(socket, QStringLiteral("the peer left before a whole message"));
        });
        QTimer::singleShot(kMessageTimeoutMs, socket, [this, socket] {
            if (m_pending.contains(socket)) drop(socket, QStringLiteral("no whole message within 2 s"));
        });
        if (socket->bytesAvailable() > 0) readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    if (!m_pending.contains(socket)) return;
    QByteArray& buffer = m_pending[socket];
    buffer += socket->read(kMaximumMessageSize + 1 - buffer.size());
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > kMaximumMessageSize)
            drop(socket, QStringLiteral("the message is larger than 64 KiB"));
        return;
    }
    if (end + 1 != buffer.size() || socket->bytesAvailable() > 0) {
        drop(socket, QStringLiteral("more than one message"));
        return;
    }
    QString error;
    const std::optional<InstanceMessage> message = decode(buffer.left(end), &error);
    if (!message) {
        drop(socket, error);
        return;
    }
    m_pending.remove(socket);
    socket->write(kReply);
    socket->flush();
    socket->disconnectFromServer();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
    Q_EMIT messageReceived(*message);
}

void SingleInstance::drop(QLocalSocket* socket, const QString& reason)
{
    m_pending.remove(socket);
    qCWarning(lcZelmor).noquote() << "Dropped a message from another start:" << reason;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

bool SingleInstance::send(const InstanceMessage& message, QString* error, int timeoutMs) const
{
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running instance may hold the lock but not listen yet: try again until the deadline.
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) break;
        if (deadline.hasExpired())
            return fail(QStringLiteral("no running instance answers at %1").arg(socketPath()));
        socket.abort();
        QThread::msleep(50);
    }
    socket.write(encode(message));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return fail(QStringLiteral("the running instance did not take the message"));
    }
    QByteArray reply;
    while (!reply.endsWith('\n')) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            reply += socket.readAll();
            if (reply.endsWith('\n')) break;
            return fail(QStringLiteral("the running instance did not answer within %1 ms").arg(timeoutMs));
        }
        reply += socket.read(kReply.size() - reply.size());
        if (reply.size() >= kReply.size()) break;
    }
    if (reply != kReply) return fail(QStringLiteral("the running instance refused the message"));
    return true;
}

int SingleInstance::handOver(const QStringList& arguments, const QString& workingDirectory) const
{
    QString error;
    if (send(messageFromArguments(arguments, workingDirectory), &error)) return 0;
    const QString text = QCoreApplication::translate(
        "SingleInstance", "Zelmor is already running but does not answer (%1).",
        "Printed when a second start of the application cannot reach the running one; %1 is the reason.");
    std::fprintf(stderr, "%s\n", qPrintable(text.arg(error)));
    return 1;
}

InstanceMessage SingleInstance::messageFromArguments(const QStringList& arguments,
                                                     const QString& workingDirectory)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const QDir base(workingDirectory);
    InstanceMessage message;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) continue;
        const QUrl url(argument);
        if (url.isLocalFile()) {
            message.files.append(QDir::cleanPath(url.toLocalFile()));
            continue;
        }
        const QString path = QDir::cleanPath(base.absoluteFilePath(argument));
        // A file called "a:b" stays a file.
        if (scheme.match(argument).hasMatch() && url.isValid() && !QFileInfo::exists(path))
            message.links.append(argument);
        else
            message.files.append(path);
    }
    return message;
}

QByteArray SingleInstance::encode(const InstanceMessage& message)
{
    const QJsonObject object{{kLinks, toArray(message.links)}, {kFiles, toArray(message.files)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<InstanceMessage> SingleInstance::decode(const QByteArray& bytes, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<InstanceMessage> {
        if (error) *error = reason;
        return std::nullopt;
    };
    if (bytes.size() > kMaximumMessageSize) return fail(QStringLiteral("the message is larger than 64 KiB"));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not JSON: %1").arg(parseError.errorString()));
    if (!document.isObject()) return fail(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();
    if (object.size() != 2 || !object.contains(kLinks) || !object.contains(kFiles))
        return fail(QStringLiteral("the object must hold exactly \"links\" and \"files\""));
    const std::optional<QStringList> links = stringArray(object.value(kLinks));
    const std::optional<QStringList> files = stringArray(object.value(kFiles));
    if (!links || !files) return fail(QStringLiteral("\"links\" and \"files\" must be arrays of strings"));
    for (const QString& file : *files)
        if (!QDir::isAbsolutePath(file)) return fail(QStringLiteral("a file path is not absolute"));
    return InstanceMessage{*links, *files};
}

} // namespace platform::ui
