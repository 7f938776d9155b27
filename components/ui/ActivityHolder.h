#pragma once

#include <QStringList>

#include <optional>
#include <vector>

namespace platform::ui {
class Pasteboard;
}

namespace ZelmorUI {

class ActivityListDisplayable;

// What an activity list shows: a tree of rows (a flat list is a tree of one
// level). Items are rows; null stands for the invisible root. Main thread.
class ActivityHolder {
public:
    using Item = const ActivityListDisplayable*;

    virtual ~ActivityHolder() = default;

    virtual int numberOfChildren(Item item) const = 0;
    // The stored children of the item; valid until the holder delivers new data.
    virtual const std::vector<Item>& children(Item item) const = 0;
    virtual bool isItemExpandable(Item item) const = 0;
    // Puts the rows on the pasteboard; false when nothing was written.
    virtual bool writeItems(const std::vector<Item>& items, platform::ui::Pasteboard& pasteboard) const = 0;
    // The identifiers of the columns to show; none leaves the columns as they are.
    virtual std::optional<QStringList> visibleColumns() const = 0;

protected:
    static const std::vector<Item>& noItems();
};

// The rows as text, one line each: title, duration and date range separated by
// tabs; tabs, line breaks and backslashes inside a text are escaped.
QString plainTextForItems(const std::vector<ActivityHolder::Item>& items);
// Escapes a text for one tab-separated field.
QString escapedForTabSeparatedLine(const QString& text);

} // namespace ZelmorUI
