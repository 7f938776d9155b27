#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <optional>

namespace platform::xpc {

// A client's connection to a named service on the session bus. The first call
// starts the service when the bus knows how to (an activation file). Answers
// arrive asynchronously on the thread this object lives on, which must run an
// event loop; each completion runs exactly once, unless this object is destroyed
// first, which drops it.
class ServiceConnection : public QObject {
    Q_OBJECT

public:
    struct Result {
        QVariantList arguments; // the reply's arguments, on success
        QString errorName;      // empty on success
        QString errorMessage;
        bool isError() const { return !errorName.isEmpty(); }
    };
    struct DetailsResult {
        std::optional<QByteArray> details; // the coded details, on success
        QString errorName;
        QString errorMessage;
    };

    ServiceConnection(const QString& serviceName, const QString& objectPath, const QString& interfaceName,
                      const QDBusConnection& connection = QDBusConnection::sessionBus(),
                      QObject* parent = nullptr);
    // The detail service (DetailServiceNames.h).
    static ServiceConnection*
    toDetailService(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                    QObject* parent = nullptr);

    void call(const QString& method, const QVariantList& arguments, std::chrono::milliseconds timeout,
              std::function<void(const Result&)> completion);

    // getDetails(ay, i) -> ay of the detail service. A reply of another form
    // counts as an error (InvalidSignature); so does no reply within the time-out.
    void getDetails(const QByteArray& encodedDetails, qint32 processIdentifier,
                    std::chrono::milliseconds timeout, std::function<void(const DetailsResult&)> completion);

private:
    QString m_serviceName;
    QString m_objectPath;
    QString m_interfaceName;
    QDBusConnection m_connection;
};

} // namespace platform::xpc
