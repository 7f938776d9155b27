#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantList>

#include <functional>
#include <memory>

namespace platform::xpc {

// One method call received by a listener, answered later. The answer goes out
// exactly once: the first reply() or replyWithError() sends it, later ones are
// ignored, and a call dropped without an answer gets an error reply. Copies share
// the call; any thread may answer.
class IncomingCall {
public:
    IncomingCall(const QDBusConnection& connection, const QDBusMessage& message,
                 std::function<void()> onAnswered = {});

    const QVariantList arguments() const;
    QString sender() const;
    QString member() const;

    // True when this sent the answer, false when the call was already answered.
    bool reply(const QVariantList& outArguments) const;
    bool replyWithError(const QString& errorName, const QString& errorMessage) const;
    bool isAnswered() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform::xpc
