#pragma once

#include "platform/accessibility/Backend.h"
#include "platform/accessibility/InMemoryNode.h"

#include <QList>
#include <QMap>

#include <memory>
#include <mutex>

namespace platform::ax {

// A backend over in-memory trees, for tests: applications are registered by
// process identifier, each with the root node that stands for its application
// element. Writes and performed actions are logged; nodes count the calls made
// to them.
//
// Element calls may come from any thread; building and changing trees is for
// the test's own thread while no call is running.
class InMemoryBackend : public Backend, public std::enable_shared_from_this<InMemoryBackend> {
public:
    static std::shared_ptr<InMemoryBackend> create();
    // Creates a backend and makes it the current one.
    static std::shared_ptr<InMemoryBackend> install();

    // The root's role defaults to AXApplication when it has none.
    void addApplication(pid_t processIdentifier, const InMemoryNodePtr& root);
    void removeApplication(pid_t processIdentifier);
    InMemoryNodePtr applicationNode(pid_t processIdentifier) const;

    // An element handle onto a node (registered or not).
    Element element(const InMemoryNodePtr& node);
    // The node behind an element of an in-memory backend; null for others.
    static InMemoryNodePtr nodeOf(const Element& element);

    // The timeout set on the system-wide element; 6 seconds by default.
    double globalMessagingTimeout() const;

    struct Write {
        InMemoryNodePtr node;
        QString attribute;
        Value value;
    };
    QList<Write> writes() const;
    struct PerformedAction {
        InMemoryNodePtr node;
        QString action;
    };
    QList<PerformedAction> performedActions() const;
    void clearLogs();

    std::shared_ptr<ElementImpl> createApplication(pid_t processIdentifier) override;
    std::shared_ptr<ElementImpl> createSystemWide() override;

private:
    friend class InMemoryElement;
    InMemoryBackend() = default;

    static constexpr double defaultMessagingTimeout = 6.0;

    mutable std::recursive_mutex m_mutex;
    QMap<pid_t, InMemoryNodePtr> m_applications;
    double m_globalTimeout = defaultMessagingTimeout;
    QList<Write> m_writes;
    QList<PerformedAction> m_actions;
};

}  // namespace platform::ax
