#include "platform/xpc/IncomingCall.h"

#include <QDBusError>

#include <atomic>

namespace platform::xpc {

struct IncomingCall::State {
    QDBusConnection connection;
    QDBusMessage message;
    std::function<void()> onAnswered;
    std::atomic<bool> answered{false};

    State(const QDBusConnection& c, const QDBusMessage& m, std::function<void()> done)
        : connection(c), message(m), onAnswered(std::move(done))
    {
    }

    bool send(const QDBusMessage& answer)
    {
        if (answered.exchange(true)) return false;
        connection.send(answer);
        if (onAnswered) onAnswered();
        return true;
    }

    ~State()
    {
        send(message.createErrorReply(QDBusError::Failed,
                                      QStringLiteral("The request ended without an answer")));
    }
};

IncomingCall::IncomingCall(const QDBusConnection& connection, const QDBusMessage& message,
                           std::function<void()> onAnswered)
    : m_state(std::make_shared<State>(connection, message, std::move(onAnswered)))
{
}

const QVariantList IncomingCall::arguments() const
{
    return m_state->message.arguments();
}

QString IncomingCall::sender() const
{
    return m_state->message.service();
}

QString IncomingCall::member() const
{
    return m_state->message.member();
}

bool IncomingCall::reply(const QVariantList& outArguments) const
{
    return m_state->send(m_state->message.createReply(outArguments));
}

bool IncomingCall::replyWithError(const QString& errorName, const QString& errorMessage) const
{
    return m_state->send(m_state->message.createErrorReply(errorName, errorMessage));
}

bool IncomingCall::isAnswered() const
{
    return m_state->answered.load();
}

} // namespace platform::xpc
