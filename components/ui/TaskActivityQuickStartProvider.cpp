#include "components/ui/TaskActivityQuickStartProvider.h"

#include "components/ui/ActivityWriter.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace ZelmorUI {

namespace {

// Marks the items this provider inserted, so that the next opening replaces them.
const QString kMarker = QStringLiteral("TaskActivityQuickStartProvider");

bool isQuickStartItem(const platform::ui::MenuItem* item)
{
    return item->representedObject().toMap().value(QStringLiteral("owner")).toString() == kMarker;
}

} // namespace

TaskActivityQuickStartProvider& TaskActivityQuickStartProvider::sharedInstance()
{
    static TaskActivityQuickStartProvider* instance = new TaskActivityQuickStartProvider;
    return *instance;
}

TaskActivityQuickStartProvider::TaskActivityQuickStartProvider(ManagerProvider manager)
    : m_manager(std::move(manager))
{
    addAction(quickStartAction(), [this](QObject* sender) { startFromItem(sender); });
}

QString TaskActivityQuickStartProvider::quickStartAction()
{
    return QStringLiteral("startQuickStartTask:");
}

std::shared_ptr<OngoingTaskActivityManager> TaskActivityQuickStartProvider::manager() const
{
    if (m_manager) return m_manager();
    auto wrapper = DatabaseWrapper::sharedInstance();
    if (!wrapper || !wrapper->activityWriter()) return nullptr;
    return wrapper->activityWriter()->ongoingTaskActivityManager();
}

void TaskActivityQuickStartProvider::insertQuickStartMenuItemsInto(platform::ui::Menu& menu)
{
    for (auto* item : menu.items())
        if (isQuickStartItem(item)) menu.removeItem(item);

    auto running = manager();
    if (!running) return;
    const auto recent = running->recentDistinctActivities(maximumNumberOfItems);
    if (recent.empty()) return;

    int index = 0;
    if (auto* startItem = menu.itemWithAction(QStringLiteral("startTask:"));
        startItem && startItem->menu() == &menu)
        index = menu.indexOfItem(startItem) + 1;

    auto mark = [](platform::ui::MenuItem* item, QVariantMap object) {
        object.insert(QStringLiteral("owner"), kMarker);
        item->setRepresentedObject(object);
        return item;
    };
    auto* separator = mark(platform::ui::MenuItem::separatorItem(), {});
    menu.insertItem(separator, index++);
    for (const auto& entry : recent) {
        QVariantMap object;
        object.insert(QStringLiteral("title"), entry.title.value_or(QString()));
        if (entry.projectID) object.insert(QStringLiteral("projectID"), qint64(*entry.projectID));
        auto* item = new platform::ui::MenuItem(
            QCoreApplication::translate("TaskActivityQuickStartProvider", "Start “%1”",
                                        "Status menu item that starts a timer like a recent time entry.")
                .arg(entry.title.value_or(QString())),
            quickStartAction());
        item->setTarget(this);
        menu.insertItem(mark(item, object), index++);
    }
}

bool TaskActivityQuickStartProvider::validateMenuItem(platform::ui::MenuItem& item)
{
    return item.action() == quickStartAction() ? manager() != nullptr : true;
}

void TaskActivityQuickStartProvider::startFromItem(QObject* sender)
{
    auto* item = qobject_cast<platform::ui::MenuItem*>(sender);
    auto running = manager();
    if (!item || !running) return;
    const QVariantMap object = item->representedObject().toMap();
    TaskActivityEditorValues values;
    values.title = object.value(QStringLiteral("title")).toString();
    if (object.contains(QStringLiteral("projectID")))
        values.projectID = object.value(QStringLiteral("projectID")).toLongLong();
    running->startTaskActivity(values);
}

} // namespace ZelmorUI
