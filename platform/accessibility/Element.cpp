#include "platform/accessibility/Element.h"

#include "platform/accessibility/Backend.h"
#include "platform/accessibility/Value.h"

#include <mutex>

namespace platform::ax {

ElementImpl::~ElementImpl() = default;
Backend::~Backend() = default;

namespace {

// Stands in while no accessibility backend is available.
class DisabledElement final : public ElementImpl {
public:
    Result<Value> attributeValue(const QString&) override
    {
        return Result<Value>::failed(Error::apiDisabled);
    }
    Result<QStringList> attributeNames() override { return Result<QStringList>::failed(Error::apiDisabled); }
    Result<qint64> attributeValueCount(const QString&) override
    {
        return Result<qint64>::failed(Error::apiDisabled);
    }
    Result<bool> isAttributeSettable(const QString&) override
    {
        return Result<bool>::failed(Error::apiDisabled);
    }
    Error setAttributeValue(const QString&, const Value&) override { return Error::apiDisabled; }
    Result<QStringList> actionNames() override { return Result<QStringList>::failed(Error::apiDisabled); }
    Result<QString> actionDescription(const QString&) override
    {
        return Result<QString>::failed(Error::apiDisabled);
    }
    Error performAction(const QString&) override { return Error::apiDisabled; }
    Result<pid_t> processIdentifier() override { return Result<pid_t>::failed(Error::apiDisabled); }
    Result<Element> elementAtPosition(float, float) override
    {
        return Result<Element>::failed(Error::apiDisabled);
    }
    Error setMessagingTimeout(float) override { return Error::apiDisabled; }
    QString debugDescription() const override { return QStringLiteral("<AXUIElement (disabled)>"); }
};

class DisabledBackend final : public Backend {
public:
    std::shared_ptr<ElementImpl> createApplication(pid_t) override
    {
        return std::make_shared<DisabledElement>();
    }
    std::shared_ptr<ElementImpl> createSystemWide() override { return std::make_shared<DisabledElement>(); }
};

std::mutex& backendMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Backend>& backendSlot()
{
    static std::shared_ptr<Backend> backend = std::make_shared<DisabledBackend>();
    return backend;
}

}  // namespace

std::shared_ptr<Backend> currentBackend()
{
    std::lock_guard lock(backendMutex());
    return backendSlot();
}

void setBackend(std::shared_ptr<Backend> backend)
{
    std::lock_guard lock(backendMutex());
    backendSlot() = backend ? std::move(backend) : std::make_shared<DisabledBackend>();
}

Element::Element(std::shared_ptr<ElementImpl> impl) : m_impl(std::move(impl)) {}

Element Element::application(pid_t processIdentifier)
{
    return Element(currentBackend()->createApplication(processIdentifier));
}

Element Element::systemWide()
{
    return Element(currentBackend()->createSystemWide());
}

Result<Value> Element::attributeValue(const QString& attribute) const
{
    if (!m_impl) return Result<Value>::failed(Error::invalidElement);
    if (attribute.isEmpty()) return Result<Value>::failed(Error::illegalArgument);
    return m_impl->attributeValue(attribute);
}

Result<QStringList> Element::attributeNames() const
{
    if (!m_impl) return Result<QStringList>::failed(Error::invalidElement);
    return m_impl->attributeNames();
}

Result<qint64> Element::attributeValueCount(const QString& attribute) const
{
    if (!m_impl) return Result<qint64>::failed(Error::invalidElement);
    if (attribute.isEmpty()) return Result<qint64>::failed(Error::illegalArgument);
    return m_impl->attributeValueCount(attribute);
}

Result<bool> Element::isAttributeSettable(const QString& attribute) const
{
    if (!m_impl) return Result<bool>::failed(Error::invalidElement);
    if (attribute.isEmpty()) return Result<bool>::failed(Error::illegalArgument);
    return m_impl->isAttributeSettable(attribute);
}

Error Element::setAttributeValue(const QString& attribute, const Value& value) const
{
    if (!m_impl) return Error::invalidElement;
    if (attribute.isEmpty()) return Error::illegalArgument;
    switch (value.type()) {
    case Value::Type::string:
    case Value::Type::number:
    case Value::Type::point:
    case Value::Type::size:
    case Value::Type::rect:
    case Value::Type::range:
        return m_impl->setAttributeValue(attribute, value);
    default:
        return Error::illegalArgument;
    }
}

Result<QStringList> Element::actionNames() const
{
    if (!m_impl) return Result<QStringList>::failed(Error::invalidElement);
    return m_impl->actionNames();
}

Result<QString> Element::actionDescription(const QString& action) const
{
    if (!m_impl) return Result<QString>::failed(Error::invalidElement);
    if (action.isEmpty()) return Result<QString>::failed(Error::illegalArgument);
    return m_impl->actionDescription(action);
}

Error Element::performAction(const QString& action) const
{
    if (!m_impl) return Error::invalidElement;
    if (action.isEmpty()) return Error::illegalArgument;
    return m_impl->performAction(action);
}

Result<pid_t> Element::processIdentifier() const
{
    if (!m_impl) return Result<pid_t>::failed(Error::invalidElement);
    return m_impl->processIdentifier();
}

Result<Element> Element::elementAtPosition(float x, float y) const
{
    if (!m_impl) return Result<Element>::failed(Error::invalidElement);
    return m_impl->elementAtPosition(x, y);
}

Error Element::setMessagingTimeout(float seconds) const
{
    if (!m_impl) return Error::invalidElement;
    if (seconds < 0) return Error::illegalArgument;
    return m_impl->setMessagingTimeout(seconds);
}

QString Element::debugDescription() const
{
    if (!m_impl) return QStringLiteral("(null)");
    return m_impl->debugDescription();
}

}  // namespace platform::ax
