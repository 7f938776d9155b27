#pragma once

#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/InMemoryNode.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace platform::ax {

// Applications and their accessibility trees read from a JSON fixture; the
// format is described in tests/fixtures/accessibility/README.md. Loading checks
// the whole file (unknown keys, bad values and references to unknown ids are
// errors) so a typo in a fixture fails loudly instead of testing nothing.
class InMemoryFixture {
public:
    struct Application {
        pid_t processIdentifier = 0;
        QString bundleIdentifier;  // may be empty
        QString localizedName;    // may be empty
        InMemoryNodePtr root;
    };

    static std::optional<InMemoryFixture> fromJson(const QByteArray& json, QString* errorMessage = nullptr);
    static std::optional<InMemoryFixture> load(const QString& path, QString* errorMessage = nullptr);

    const QList<Application>& applications() const { return m_applications; }
    // A node by the id it has in the file; null when there is none.
    InMemoryNodePtr node(const QString& id) const { return m_nodes.value(id); }

    // Registers every application with the backend.
    void registerWith(InMemoryBackend& backend) const;

private:
    QList<Application> m_applications;
    QHash<QString, InMemoryNodePtr> m_nodes;
};

}  // namespace platform::ax
