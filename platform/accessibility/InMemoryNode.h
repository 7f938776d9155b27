#pragma once

#include "platform/accessibility/Error.h"
#include "platform/accessibility/Value.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>
#include <optional>

namespace platform::ax {

// One element of an in-memory accessibility tree: typed attributes, children,
// settable flags, actions, and failures to simulate (an error or a delay per
// attribute, or a dead element). Built in code with the setters below or from
// a JSON fixture (InMemoryFixture); served through InMemoryBackend.
//
// Element-valued attributes refer to other nodes without owning them, so trees
// may point into themselves (an application's main window is also its child).
// AXChildren and AXParent follow the tree unless set explicitly.
class InMemoryNode : public std::enable_shared_from_this<InMemoryNode> {
public:
    static std::shared_ptr<InMemoryNode> make(const QString& role = QString());
    static std::shared_ptr<InMemoryNode> make(const QString& role, const QString& title);

    // Builder. Each returns this node, for chaining.
    InMemoryNode& setRole(const QString& role);
    InMemoryNode& setSubrole(const QString& subrole);
    InMemoryNode& setTitle(const QString& title);
    // Any value; element values must be elements of an in-memory backend (they
    // are kept as references to their nodes). A null value is an attribute that
    // is there but has no value (reads fail with noValue).
    InMemoryNode& set(const QString& attribute, const Value& value);
    InMemoryNode& setReference(const QString& attribute, const std::shared_ptr<InMemoryNode>& node);
    InMemoryNode& setReferences(const QString& attribute, const QList<std::shared_ptr<InMemoryNode>>& nodes);
    InMemoryNode& remove(const QString& attribute);
    // AXPosition and AXSize, top-left-origin screen coordinates.
    InMemoryNode& setFrame(const QRectF& frame);
    InMemoryNode& setSettable(const QString& attribute, bool settable = true);
    InMemoryNode& addAction(const QString& action, const QString& description);
    // Every call about the attribute fails with the error ("*": every call of
    // the element); Error::success clears it.
    InMemoryNode& setError(const QString& attribute, Error error);
    // The attribute answers after the given seconds ("*": every call). The delay
    // is simulated: a delay longer than the messaging timeout fails with
    // timedOut, a shorter one answers at once.
    InMemoryNode& setDelay(const QString& attribute, double seconds);
    // A dead element: every call fails with invalidElement.
    InMemoryNode& setInvalid(bool invalid = true);

    // Appends a child (taking it from any earlier parent) and returns it.
    std::shared_ptr<InMemoryNode> addChild(std::shared_ptr<InMemoryNode> child);
    // Appends a new child with a role (and a title when not empty).
    std::shared_ptr<InMemoryNode> addChild(const QString& role, const QString& title = QString());

    QList<std::shared_ptr<InMemoryNode>> children() const { return m_children; }
    std::shared_ptr<InMemoryNode> parent() const { return m_parent.lock(); }
    pid_t processIdentifier() const { return m_pid; }
    bool isInvalid() const { return m_invalid; }
    // The frame from AXPosition and AXSize, when both are points and sizes.
    std::optional<QRectF> frame() const;
    // A name for logs and failing tests: role, title or identifier.
    QString label() const;

    // Counts of calls made through elements, by attribute (action names,
    // attribute names and the like are counted under "AXActionNames" and
    // "AXAttributeNames"); totalCalls() adds all of them up.
    int readCount(const QString& attribute) const { return m_reads.value(attribute); }
    int totalCalls() const;
    void resetCounts() { m_reads.clear(); }

private:
    friend class InMemoryBackend;
    friend class InMemoryElement;

    struct Stored {
        Value value;  // never holds elements
        QList<std::weak_ptr<InMemoryNode>> references;
        enum class Kind { value, reference, references } kind = Kind::value;
    };

    InMemoryNode() = default;
    void setProcessIdentifierOfTree(pid_t pid);
    void countCall(const QString& key) { ++m_reads[key]; }

    QStringList m_order;
    QHash<QString, Stored> m_attributes;
    QStringList m_settable;
    QList<QPair<QString, QString>> m_actions;
    QHash<QString, Error> m_errors;
    QHash<QString, double> m_delays;
    bool m_invalid = false;
    QList<std::shared_ptr<InMemoryNode>> m_children;
    std::weak_ptr<InMemoryNode> m_parent;
    pid_t m_pid = 0;
    QHash<QString, int> m_reads;
};

using InMemoryNodePtr = std::shared_ptr<InMemoryNode>;

}  // namespace platform::ax
