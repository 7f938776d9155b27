#include "platform/accessibility/InMemoryBackend.h"

#include "platform/accessibility/Names.h"

namespace platform::ax {

// The element impl of the in-memory backend: a node, the application element of
// a process (resolved at each call, so it may be made before the application is
// registered), or the system-wide element.
class InMemoryElement final : public ElementImpl {
public:
    enum class Kind { node, application, systemWide };

    InMemoryElement(std::shared_ptr<InMemoryBackend> backend, Kind kind, InMemoryNodePtr node, pid_t pid)
        : m_backend(std::move(backend)), m_kind(kind), m_node(node), m_pid(pid)
    {
    }

    InMemoryNodePtr node() const
    {
        if (m_kind == Kind::application) return m_backend->applicationNode(m_pid);
        return m_node.lock();
    }

    Result<Value> attributeValue(const QString& attribute) override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) {
            if (attribute == kAXRoleAttribute)
                return Result<Value>::success(Value::string(kAXSystemWideRole));
            return Result<Value>::failed(Error::attributeUnsupported);
        }
        InMemoryNodePtr n;
        if (const Error e = enter(attribute, n); e != Error::success) return Result<Value>::failed(e);
        return read(*n, attribute);
    }

    Result<QStringList> attributeNames() override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) return Result<QStringList>::success({kAXRoleAttribute});
        InMemoryNodePtr n;
        if (const Error e = enter(QStringLiteral("AXAttributeNames"), n); e != Error::success)
            return Result<QStringList>::failed(e);
        QStringList names = n->m_order;
        if (n->parent() && !names.contains(kAXParentAttribute)) names << kAXParentAttribute;
        if (!n->m_children.isEmpty() && !names.contains(kAXChildrenAttribute)) names << kAXChildrenAttribute;
        return Result<QStringList>::success(names);
    }

    Result<qint64> attributeValueCount(const QString& attribute) override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) return Result<qint64>::failed(Error::attributeUnsupported);
        InMemoryNodePtr n;
        if (const Error e = enter(attribute, n, QStringLiteral("count:")); e != Error::success)
            return Result<qint64>::failed(e);
        const Result<Value> value = resolve(*n, attribute);
        if (!value.ok()) return Result<qint64>::failed(value.error);
        if (!value.value.isList()) return Result<qint64>::failed(Error::illegalArgument);
        return Result<qint64>::success(value.value.listCount());
    }

    Result<bool> isAttributeSettable(const QString& attribute) override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) return Result<bool>::success(false);
        InMemoryNodePtr n;
        if (const Error e = enter(attribute, n, QStringLiteral("settable:")); e != Error::success)
            return Result<bool>::failed(e);
        if (!hasAttribute(*n, attribute)) return Result<bool>::failed(Error::attributeUnsupported);
        return Result<bool>::success(n->m_settable.contains(attribute));
    }

    Error setAttributeValue(const QString& attribute, const Value& value) override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) return Error::attributeUnsupported;
        InMemoryNodePtr n;
        if (const Error e = enter(attribute, n, QStringLiteral("set:")); e != Error::success) return e;
        if (!n->m_settable.contains(attribute)) return Error::attributeUnsupported;
        n->set(attribute, value);
        m_backend->m_writes.append({n, attribute, value});
        return Error::success;
    }

    Result<QStringList> actionNames() override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) return Result<QStringList>::success({});
        InMemoryNodePtr n;
        if (const Error e = enter(QStringLiteral("AXActionNames"), n); e != Error::success)
            return Result<QStringList>::failed(e);
        QStringList names;
        for (const auto& [name, description] : n->m_actions)
            names << name;
        return Result<QStringList>::success(names);
    }

    Result<QString> actionDescription(const QString& action) override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) return Result<QString>::failed(Error::actionUnsupported);
        InMemoryNodePtr n;
        if (const Error e = enter(action, n, QStringLiteral("action:")); e != Error::success)
            return Result<QString>::failed(e);
        for (const auto& [name, description] : n->m_actions)
            if (name == action) return Result<QString>::success(description);
        return Result<QString>::failed(Error::actionUnsupported);
    }

    Error performAction(const QString& action) override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) return Error::actionUnsupported;
        InMemoryNodePtr n;
        if (const Error e = enter(action, n, QStringLiteral("perform:")); e != Error::success) return e;
        for (const auto& [name, description] : n->m_actions) {
            if (name == action) {
                m_backend->m_actions.append({n, action});
                return Error::success;
            }
        }
        return Error::actionUnsupported;
    }

    Result<pid_t> processIdentifier() override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) return Result<pid_t>::failed(Error::illegalArgument);
        if (m_kind == Kind::application) {
            if (!node()) return Result<pid_t>::failed(Error::invalidElement);
            return Result<pid_t>::success(m_pid);
        }
        const InMemoryNodePtr n = node();
        if (!n || n->m_invalid) return Result<pid_t>::failed(Error::invalidElement);
        return Result<pid_t>::success(n->m_pid);
    }

    Result<Element> elementAtPosition(float x, float y) override
    {
        std::lock_guard lock(m_backend->m_mutex);
        const QPointF point(x, y);
        QList<InMemoryNodePtr> roots;
        if (m_kind == Kind::systemWide) {
            roots = m_backend->m_applications.values();
        } else {
            InMemoryNodePtr n;
            if (const Error e = enter(QStringLiteral("AXElementAtPosition"), n); e != Error::success)
                return Result<Element>::failed(e);
            roots << n;
        }
        for (const InMemoryNodePtr& root : roots) {
            if (InMemoryNodePtr hit = hitTest(root, point))
                return Result<Element>::success(m_backend->element(hit));
        }
        return Result<Element>::failed(Error::noValue);
    }

    Error setMessagingTimeout(float seconds) override
    {
        std::lock_guard lock(m_backend->m_mutex);
        if (m_kind == Kind::systemWide) {
            m_backend->m_globalTimeout = seconds > 0 ? seconds : InMemoryBackend::defaultMessagingTimeout;
        } else {
            m_timeout = seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
        }
        return Error::success;
    }

    QString debugDescription() const override
    {
        switch (m_kind) {
        case Kind::systemWide:
            return QStringLiteral("<AXUIElement System Wide>");
        case Kind::application:
            return QStringLiteral("<AXUIElement Application {pid=%1}>").arg(m_pid);
        case Kind::node:
            break;
        }
        const InMemoryNodePtr n = m_node.lock();
        if (!n) return QStringLiteral("<AXUIElement (gone)>");
        return QStringLiteral("<AXUIElement {pid=%1}>").arg(n->m_pid);
    }

private:
    // Resolves the node, counts the call and applies the simulated failures.
    Error enter(const QString& attribute, InMemoryNodePtr& n, const QString& countPrefix = QString())
    {
        n = node();
        if (!n || n->m_invalid) return Error::invalidElement;
        n->countCall(countPrefix.isEmpty() ? attribute : QString(countPrefix + attribute));
        if (const auto it = n->m_errors.constFind(QStringLiteral("*")); it != n->m_errors.cend()) return *it;
        if (const auto it = n->m_errors.constFind(attribute); it != n->m_errors.cend()) return *it;
        const double delay =
            std::max(n->m_delays.value(attribute, 0.0), n->m_delays.value(QStringLiteral("*"), 0.0));
        if (delay > m_timeout.value_or(m_backend->m_globalTimeout)) return Error::timedOut;
        return Error::success;
    }

    static bool hasAttribute(const InMemoryNode& n, const QString& attribute)
    {
        if (n.m_attributes.contains(attribute)) return true;
        if (attribute == kAXChildrenAttribute) return true;
        return attribute == kAXParentAttribute && n.parent();
    }

    Result<Value> resolve(const InMemoryNode& n, const QString& attribute)
    {
        const auto it = n.m_attributes.constFind(attribute);
        if (it == n.m_attributes.cend()) {
            if (attribute == kAXChildrenAttribute) {
                QList<Element> children;
                for (const InMemoryNodePtr& child : n.m_children)
                    children << m_backend->element(child);
                return Result<Value>::success(Value::elements(children));
            }
            if (attribute == kAXParentAttribute) {
                if (const InMemoryNodePtr parent = n.parent())
                    return Result<Value>::success(Value::element(m_backend->element(parent)));
            }
            return Result<Value>::failed(Error::attributeUnsupported);
        }
        switch (it->kind) {
        case InMemoryNode::Stored::Kind::value:
            if (it->value.isNull()) return Result<Value>::failed(Error::noValue);
            return Result<Value>::success(it->value);
        case InMemoryNode::Stored::Kind::reference: {
            const InMemoryNodePtr target = it->references.value(0).lock();
            if (!target) return Result<Value>::failed(Error::noValue);
            return Result<Value>::success(Value::element(m_backend->element(target)));
        }
        case InMemoryNode::Stored::Kind::references: {
            QList<Element> elements;
            for (const auto& weak : it->references)
                if (const InMemoryNodePtr target = weak.lock()) elements << m_backend->element(target);
            return Result<Value>::success(Value::elements(elements));
        }
        }
        return Result<Value>::failed(Error::failure);
    }

    Result<Value> read(const InMemoryNode& n, const QString& attribute) { return resolve(n, attribute); }

    // The deepest node whose frame holds the point; nodes without a frame are
    // looked through. Earlier children win over later ones.
    static InMemoryNodePtr hitTest(const InMemoryNodePtr& n, const QPointF& point)
    {
        if (n->m_invalid) return nullptr;
        InMemoryNodePtr best;
        if (const std::optional<QRectF> frame = n->frame()) {
            const bool inside = point.x() >= frame->left() && point.x() < frame->right() &&
                                point.y() >= frame->top() && point.y() < frame->bottom();
            if (!inside) return nullptr;
            best = n;
        }
        for (const InMemoryNodePtr& child : n->m_children)
            if (InMemoryNodePtr hit = hitTest(child, point)) return hit;
        return best;
    }

    std::shared_ptr<InMemoryBackend> m_backend;
    Kind m_kind;
    std::weak_ptr<InMemoryNode> m_node;
    pid_t m_pid;
    std::optional<double> m_timeout;
};

std::shared_ptr<InMemoryBackend> InMemoryBackend::create()
{
    return std::shared_ptr<InMemoryBackend>(new InMemoryBackend());
}

std::shared_ptr<InMemoryBackend> InMemoryBackend::install()
{
    auto backend = create();
    setBackend(backend);
    return backend;
}

void InMemoryBackend::addApplication(pid_t processIdentifier, const InMemoryNodePtr& root)
{
    if (!root) return;
    std::lock_guard lock(m_mutex);
    if (!root->m_attributes.contains(kAXRoleAttribute)) root->setRole(kAXApplicationRole);
    root->setProcessIdentifierOfTree(processIdentifier);
    m_applications.insert(processIdentifier, root);
}

void InMemoryBackend::removeApplication(pid_t processIdentifier)
{
    std::lock_guard lock(m_mutex);
    m_applications.remove(processIdentifier);
}

InMemoryNodePtr InMemoryBackend::applicationNode(pid_t processIdentifier) const
{
    std::lock_guard lock(m_mutex);
    return m_applications.value(processIdentifier);
}

Element InMemoryBackend::element(const InMemoryNodePtr& node)
{
    if (!node) return Element();
    return Element(
        std::make_shared<InMemoryElement>(shared_from_this(), InMemoryElement::Kind::node, node, 0));
}

InMemoryNodePtr InMemoryBackend::nodeOf(const Element& element)
{
    if (const auto* impl = dynamic_cast<const InMemoryElement*>(element.impl())) return impl->node();
    return nullptr;
}

double InMemoryBackend::globalMessagingTimeout() const
{
    std::lock_guard lock(m_mutex);
    return m_globalTimeout;
}

QList<InMemoryBackend::Write> InMemoryBackend::writes() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

QList<InMemoryBackend::PerformedAction> InMemoryBackend::performedActions() const
{
    std::lock_guard lock(m_mutex);
    return m_actions;
}

void InMemoryBackend::clearLogs()
{
    std::lock_guard lock(m_mutex);
    m_writes.clear();
    m_actions.clear();
}

std::shared_ptr<ElementImpl> InMemoryBackend::createApplication(pid_t processIdentifier)
{
    return std::make_shared<InMemoryElement>(shared_from_this(), InMemoryElement::Kind::application, nullptr,
                                             processIdentifier);
}

std::shared_ptr<ElementImpl> InMemoryBackend::createSystemWide()
{
    return std::make_shared<InMemoryElement>(shared_from_this(), InMemoryElement::Kind::systemWide, nullptr,
                                             0);
}

}  // namespace platform::ax
