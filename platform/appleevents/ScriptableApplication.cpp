#include "platform/appleevents/ScriptableApplication.h"

namespace platform::appleevents {

ScriptableApplication::ScriptableApplication(const QString& identifier, pid_t processIdentifier)
    : m_identifier(identifier), m_pid(processIdentifier),
      m_root(ScriptableObject::create(ScriptingTerm(QStringLiteral("application"), fourCharCode("capp"))))
{
}

void ScriptableApplication::setCommandHandler(FourCharCode eventClass, FourCharCode eventId,
                                              CommandHandler handler)
{
    m_handlers.append({{eventClass, eventId}, std::move(handler)});
}

Reply ScriptableApplication::handle(const AppleEvent& event) const
{
    if (event.isGet()) {
        if (!event.directParameter) return Reply::failure(errors::parameterError);
        const auto specifier = event.directParameter->toObject();
        if (!specifier) return Reply::failure(errors::coercionFailed);
        return resolve(*specifier);
    }
    for (auto it = m_handlers.crbegin(); it != m_handlers.crend(); ++it) {
        if (it->first == std::pair{event.eventClass, event.eventId}) return it->second(event.directParameter);
    }
    return Reply::failure(errors::eventNotHandled);
}

Reply ScriptableApplication::resolve(const ObjectLocator& specifier) const
{
    ScriptableObject::Pointer current = m_root;
    ObjectLocator reached; // how the current object is known to the client
    const auto& steps = specifier.steps();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const ObjectLocator::Step& step = steps[i];
        const bool lastStep = i == steps.size() - 1;
        if (step.form == ObjectLocator::Form::Property) {
            const auto* property = current->property(step.term);
            if (!property) return Reply::failure(errors::noSuchObject);
            if (const auto* value = std::get_if<Value>(property)) {
                if (!lastStep) return Reply::failure(errors::noSuchObject);
                return Reply::success(*value);
            }
            current = std::get<ScriptableObject::Pointer>(*property);
            reached = current->reference().value_or(reached.property(step.term));
            continue;
        }
        const QList<ScriptableObject::Pointer> elements = current->elements(step.term);
        if (step.form == ObjectLocator::Form::Every) {
            if (!lastStep) return Reply::failure(errors::eventNotHandled);
            Value::List references;
            for (qsizetype n = 0; n < elements.size(); ++n) {
                references.append(Value::object(
                    elements[n]->reference().value_or(reached.elementAtIndex(step.term, n + 1))));
            }
            return Reply::success(Value::list(references));
        }
        qsizetype index = -1;
        if (step.form == ObjectLocator::Form::Index) {
            // Negative indexes count from the end, as the event protocol allows.
            index = step.index > 0 ? step.index - 1 : (step.index < 0 ? elements.size() + step.index : -1);
        } else if (step.form == ObjectLocator::Form::Last) {
            index = elements.size() - 1;
        } else if (step.form == ObjectLocator::Form::Name) {
            for (qsizetype n = 0; n < elements.size(); ++n) {
                if (elements[n]->name() == step.name) {
                    index = n;
                    break;
                }
            }
        }
        if (index < 0 || index >= elements.size()) return Reply::failure(errors::noSuchObject);
        current = elements[index];
        ObjectLocator next;
        switch (step.form) {
        case ObjectLocator::Form::Name:
            next = reached.elementNamed(step.term, step.name);
            break;
        case ObjectLocator::Form::Last:
            next = reached.lastElement(step.term);
            break;
        default:
            next = reached.elementAtIndex(step.term, step.index);
            break;
        }
        reached = current->reference().value_or(next);
    }
    return Reply::success(Value::object(reached));
}

QList<AppleEvent> ScriptableApplication::receivedEvents() const
{
    QMutexLocker locker(&m_mutex);
    return m_received;
}

void ScriptableApplication::recordEvent(const AppleEvent& event)
{
    QMutexLocker locker(&m_mutex);
    m_received.append(event);
}

} // namespace platform::appleevents
