#include "platform/accessibility/InMemoryNode.h"

#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/Names.h"

namespace platform::ax {

std::shared_ptr<InMemoryNode> InMemoryNode::make(const QString& role)
{
    std::shared_ptr<InMemoryNode> node(new InMemoryNode());
    if (!role.isEmpty()) node->setRole(role);
    return node;
}

std::shared_ptr<InMemoryNode> InMemoryNode::make(const QString& role, const QString& title)
{
    auto node = make(role);
    if (!title.isEmpty()) node->setTitle(title);
    return node;
}

InMemoryNode& InMemoryNode::setRole(const QString& role)
{
    return set(kAXRoleAttribute, Value::string(role));
}

InMemoryNode& InMemoryNode::setSubrole(const QString& subrole)
{
    return set(kAXSubroleAttribute, Value::string(subrole));
}

InMemoryNode& InMemoryNode::setTitle(const QString& title)
{
    return set(kAXTitleAttribute, Value::string(title));
}

InMemoryNode& InMemoryNode::set(const QString& attribute, const Value& value)
{
    if (value.type() == Value::Type::element)
        return setReference(attribute, InMemoryBackend::nodeOf(*value.toElement()));
    if (value.type() == Value::Type::elementList) {
        QList<std::shared_ptr<InMemoryNode>> nodes;
        // The list is held here: a loop over *value.toElements() would walk a
        // destroyed temporary.
        const QList<Element> elements = value.toElements().value_or(QList<Element>());
        for (const Element& e : elements)
            nodes << InMemoryBackend::nodeOf(e);
        return setReferences(attribute, nodes);
    }
    if (!m_attributes.contains(attribute)) m_order << attribute;
    Stored stored;
    stored.value = value;
    m_attributes.insert(attribute, stored);
    return *this;
}

InMemoryNode& InMemoryNode::setReference(const QString& attribute, const std::shared_ptr<InMemoryNode>& node)
{
    if (!m_attributes.contains(attribute)) m_order << attribute;
    Stored stored;
    stored.kind = Stored::Kind::reference;
    stored.references << node;
    m_attributes.insert(attribute, stored);
    return *this;
}

InMemoryNode& InMemoryNode::setReferences(const QString& attribute,
                                          const QList<std::shared_ptr<InMemoryNode>>& nodes)
{
    if (!m_attributes.contains(attribute)) m_order << attribute;
    Stored stored;
    stored.kind = Stored::Kind::references;
    for (const auto& node : nodes)
        stored.references << node;
    m_attributes.insert(attribute, stored);
    return *this;
}

InMemoryNode& InMemoryNode::remove(const QString& attribute)
{
    m_attributes.remove(attribute);
    m_order.removeAll(attribute);
    return *this;
}

InMemoryNode& InMemoryNode::setFrame(const QRectF& frame)
{
    set(kAXPositionAttribute, Value::point(frame.topLeft()));
    return set(kAXSizeAttribute, Value::size(frame.size()));
}

InMemoryNode& InMemoryNode::setSettable(const QString& attribute, bool settable)
{
    m_settable.removeAll(attribute);
    if (settable) m_settable << attribute;
    return *this;
}

InMemoryNode& InMemoryNode::addAction(const QString& action, const QString& description)
{
    m_actions.append({action, description});
    return *this;
}

InMemoryNode& InMemoryNode::setError(const QString& attribute, Error error)
{
    if (error == Error::success)
        m_errors.remove(attribute);
    else
        m_errors.insert(attribute, error);
    return *this;
}

InMemoryNode& InMemoryNode::setDelay(const QString& attribute, double seconds)
{
    m_delays.insert(attribute, seconds);
    return *this;
}

InMemoryNode& InMemoryNode::setInvalid(bool invalid)
{
    m_invalid = invalid;
    return *this;
}

std::shared_ptr<InMemoryNode> InMemoryNode::addChild(std::shared_ptr<InMemoryNode> child)
{
    if (!child || child.get() == this) return child;
    if (const auto old = child->parent()) old->m_children.removeAll(child);
    child->m_parent = weak_from_this();
    child->setProcessIdentifierOfTree(m_pid);
    m_children << child;
    return child;
}

std::shared_ptr<InMemoryNode> InMemoryNode::addChild(const QString& role, const QString& title)
{
    return addChild(make(role, title));
}

std::optional<QRectF> InMemoryNode::frame() const
{
    const auto position = m_attributes.constFind(kAXPositionAttribute);
    const auto size = m_attributes.constFind(kAXSizeAttribute);
    if (position == m_attributes.cend() || size == m_attributes.cend()) return std::nullopt;
    const auto p = position->value.toPoint();
    const auto s = size->value.toSize();
    if (!p || !s) return std::nullopt;
    return QRectF(*p, *s);
}

QString InMemoryNode::label() const
{
    QStringList parts;
    for (const QString& attribute : {kAXRoleAttribute, kAXTitleAttribute, kAXIdentifierAttribute}) {
        const auto it = m_attributes.constFind(attribute);
        if (it != m_attributes.cend() && it->value.toString() && !it->value.toString()->isEmpty())
            parts << *it->value.toString();
    }
    return parts.isEmpty() ? QStringLiteral("(element)") : parts.join(QLatin1Char(' '));
}

int InMemoryNode::totalCalls() const
{
    int total = 0;
    for (const int count : m_reads)
        total += count;
    return total;
}

void InMemoryNode::setProcessIdentifierOfTree(pid_t pid)
{
    m_pid = pid;
    for (const auto& child : m_children)
        child->setProcessIdentifierOfTree(pid);
}

}  // namespace platform::ax
