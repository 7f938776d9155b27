#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace platform::ui {

// What a second start of the application hands to the running one: the links
// and the files it was given, the files as absolute local paths.
struct InstanceMessage {
    QStringList links;
    QStringList files;

    bool operator==(const InstanceMessage&) const = default;
};

// One running instance of the application per user. The first start holds a
// lock file and listens on a local socket beside it, both in the user's runtime
// folder; a later start sends its arguments there and leaves.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Limits of what the running instance accepts from a peer.
    static constexpr qsizetype kMaximumMessageSize = 64 * 1024;
    static constexpr int kMessageTimeoutMs = 2000;

    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts listening; false when another process holds the
    // lock (then send() reaches it) or the socket cannot be opened (logged).
    bool listen();
    bool isListening() const;

    // Sends the message to the running instance and waits for its answer, at most
    // timeoutMs in all (the instance may still be starting its server). On failure
    // the reason is in *error.
    bool send(const InstanceMessage& message, QString* error, int timeoutMs = kMessageTimeoutMs) const;

    // For a later start: hands the arguments over and gives the exit status, 0 when
    // the running instance answered, else 1 after a message on standard error.
    int handOver(const QStringList& arguments, const QString& workingDirectory) const;

    QString lockFilePath() const;
    QString socketPath() const;

    // The arguments of a start as a message: "file:" URIs become local paths,
    // other URIs are links, and everything else is a path made absolute against
    // workingDirectory.
    static InstanceMessage messageFromArguments(const QStringList& arguments,
                                                const QString& workingDirectory);

    // The wire form: one compact JSON object {"links": [...], "files": [...]} and a newline.
    static QByteArray encode(const InstanceMessage& message);
    // None, with the reason, unless the bytes are exactly one such object whose
    // two members are arrays of strings and whose files are absolute paths.
    static std::optional<InstanceMessage> decode(const QByteArray& bytes, QString* error);

Q_SIGNALS:
    void messageReceived(const platform::ui::InstanceMessage& message);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    void drop(QLocalSocket* socket, const QString& reason);

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_pending;
};

} // namespace platform::ui
