#pragma once

#include <QString>

#include <optional>

namespace platform::ui {

// How rows are to be ordered by one key; a list of them, most significant first.
struct SortDescriptor {
    QString key;
    bool ascending = true;

    bool operator==(const SortDescriptor&) const = default;
    SortDescriptor reversed() const { return {key, !ascending}; }
};

// One column of an OutlineView, known by its identifier.
struct TableColumn {
    QString identifier;
    QString title;
    int width = 100;
    int minWidth = 10;
    int maxWidth = 100000;
    bool hidden = false;
    // Clicking the header of a column with a prototype sorts by it (again: reversed).
    std::optional<SortDescriptor> sortDescriptorPrototype;
};

} // namespace platform::ui
