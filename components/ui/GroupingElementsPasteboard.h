#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::ui {
class Pasteboard;
}

namespace ZelmorUI {

// Dragged sidebar elements: a CBOR map {"version": 1, "elements": [{"kind":
// "project" | "filter", "id": <64-bit integer>}, ...]}. Only the kinds and ids
// travel; everything else is looked up in the store by the receiver.
class GroupingElementsPasteboard {
public:
    static const QString type; // "application/x-zelmor-grouping-elements"
    static constexpr int version = 1;
    static constexpr qsizetype maximumSize = 256 * 1024;
    static constexpr int maximumElementCount = 10000;

    struct Entry {
        enum class Kind { project, filter };
        Kind kind = Kind::project;
        int64_t id = 0;
        bool operator==(const Entry&) const = default;
    };

    static QByteArray encode(const std::vector<Entry>& entries);
    // Strict: the size cap, exactly the keys above, the version, known kinds,
    // integer ids, at least one and at most maximumElementCount entries. Anything
    // wrong refuses the whole payload.
    static std::optional<std::vector<Entry>> decode(const QByteArray& bytes);

    // Registers the type with the pasteboard (idempotent).
    static void registerType();
    static bool write(const std::vector<Entry>& entries, platform::ui::Pasteboard& pasteboard);
    static std::optional<std::vector<Entry>> read(const platform::ui::Pasteboard& pasteboard);
};

} // namespace ZelmorUI
