#include "components/ui/Hint.h"

#include "components/ui/HintQueue.h"

#include <QCoreApplication>
#include <QLocale>

namespace ZelmorUI {

namespace {
const char* const kContext = "Hint";
}

Hint::Hint(QString identifier, QString text, int maximumShowCount)
    : m_identifier(std::move(identifier)), m_text(std::move(text)), m_maximumShowCount(maximumShowCount)
{
}

Hint Hint::clickTaskSuggestions()
{
    return Hint(QStringLiteral("clickTaskSuggestions"),
                QCoreApplication::translate(
                    kContext, "Click a suggestion in the timeline to turn it into a time entry.",
                    "Tip pointing at the timeline's time entry suggestions."),
                3);
}

Hint Hint::dragElementOntoProject()
{
    return Hint(QStringLiteral("dragElementOntoProject"),
                QCoreApplication::translate(kContext, "Drag an activity onto a project to assign it.",
                                            "Tip pointing at the activity list."),
                3);
}

Hint Hint::optionDragElementOntoProject()
{
    return Hint(QStringLiteral("optionDragElementOntoProject"),
                QCoreApplication::translate(
                    kContext,
                    "Hold Alt while dropping to make a rule that assigns such activities from now on.",
                    "Tip after an activity was dropped onto a project in the sidebar."),
                3);
}

std::optional<Hint> Hint::makeDraggedAppActivityIsAssociatedWithTaskWarning(
    const QList<ZelmorDatabase::TaskActivity>& associatedTaskActivities)
{
    if (associatedTaskActivities.isEmpty()) return std::nullopt;
    QStringList titles;
    for (const auto& entry : associatedTaskActivities) {
        const QString title = entry.title.value_or(QString()).trimmed();
        if (!title.isEmpty()) titles << QStringLiteral("“%1”").arg(title);
    }
    const QString text =
        titles.isEmpty()
            ? QCoreApplication::translate(
                  kContext, "This activity lies inside a time entry, which keeps its own project.",
                  "Warning tip after dropping an activity that lies inside time entries.")
            : QCoreApplication::translate(kContext,
                                          "This activity lies inside %1, which keeps its own project.",
                                          "Warning tip after dropping an activity that lies inside time "
                                          "entries; %1 lists their titles.")
                  .arg(QLocale().createSeparatedList(titles));
    // Each drop earns its own warning: it names the entries concerned.
    return Hint(QStringLiteral("draggedAppActivityIsAssociatedWithTask"), text, 1000000);
}

void Hint::enqueue(ViewGetter viewGetter) const
{
    HintQueue::shared().enqueue(*this, std::move(viewGetter));
}

} // namespace ZelmorUI
