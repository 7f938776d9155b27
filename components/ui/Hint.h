#pragma once

#include "components/database/TaskActivity.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace ZelmorUI {

// Where a tip points: a view and a rectangle in its coordinates.
struct HintAnchor {
    QPointer<QWidget> view;
    QRect rect;
};

// A tip shown once its turn comes, pointing at a control. The view getter is
// asked when the tip is about to show; a tip whose getter answers none (or a view
// that is gone) is dropped.
class Hint {
public:
    using ViewGetter = std::function<std::optional<HintAnchor>()>;

    // "Click a suggestion in the timeline to create a time entry from it."
    static Hint clickTaskSuggestions();
    // Dragging an activity onto a project assigns it.
    static Hint dragElementOntoProject();
    // Dragging with Alt makes a rule instead.
    static Hint optionDragElementOntoProject();
    // Warns that the dragged activity already lies inside the given time entries;
    // none when there are none.
    static std::optional<Hint> makeDraggedAppActivityIsAssociatedWithTaskWarning(
        const QList<ZelmorDatabase::TaskActivity>& associatedTaskActivities);

    const QString& identifier() const { return m_identifier; }
    const QString& text() const { return m_text; }
    // How often the tip is shown at most, over the application's whole life.
    int maximumShowCount() const { return m_maximumShowCount; }

    // Queues the tip on the shared queue.
    void enqueue(ViewGetter viewGetter) const;

private:
    Hint(QString identifier, QString text, int maximumShowCount);

    QString m_identifier;
    QString m_text;
    int m_maximumShowCount;
};

} // namespace ZelmorUI
