#include "components/ui/ConfirmDeletion.h"

#include "components/database/PotentiallyMutableDatabase.h"

#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QLocale>

namespace ZelmorUI {

using ZelmorDatabase::BatchDeletable;

namespace {

QString messageFor(const std::vector<BatchDeletable>& deletables)
{
    const bool allProjects = std::all_of(deletables.begin(), deletables.end(), [](const BatchDeletable& d) {
        return d.kind == BatchDeletable::Kind::project;
    });
    if (deletables.size() == 1) {
        return allProjects
                   ? QCoreApplication::translate("confirmDeletion", "Delete the project “%1”?",
                                                 "Deletion question for one project; %1 is its title.")
                         .arg(deletables.front().title)
                   : QCoreApplication::translate("confirmDeletion", "Delete the filter “%1”?",
                                                 "Deletion question for one filter; %1 is its title.")
                         .arg(deletables.front().title);
    }
    QStringList titles;
    for (const BatchDeletable& d : deletables)
        titles << QStringLiteral("“%1”").arg(d.title);
    return QCoreApplication::translate(
               "confirmDeletion", "Delete %n items: %1?",
               "Deletion question for several projects or filters; %1 lists their titles.",
               int(deletables.size()))
        .arg(QLocale().createSeparatedList(titles));
}

} // namespace

void confirmDeletion(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QWidget* window,
                     std::vector<BatchDeletable> deletables, std::function<void(bool)> done)
{
    if (!db || deletables.empty()) {
        if (done) done(false);
        return;
    }
    platform::ui::Alert alert;
    alert.alertStyle = platform::ui::Alert::Style::warning;
    alert.messageText = messageFor(deletables);
    const bool hasProjects = std::any_of(deletables.begin(), deletables.end(), [](const BatchDeletable& d) {
        return d.kind == BatchDeletable::Kind::project;
    });
    alert.informativeText =
        hasProjects
            ? QCoreApplication::translate(
                  "confirmDeletion",
                  "Sub-projects are deleted too. Their activities and time entries stay, without a project. "
                  "You can undo this.",
                  "Explanation below the question whether to delete projects.")
            : QCoreApplication::translate("confirmDeletion", "You can undo this.",
                                          "Explanation below the question whether to delete filters.");
    alert.addButton(
        QCoreApplication::translate("confirmDeletion", "Delete", "Button that confirms a deletion."));
    alert.addButton(
        QCoreApplication::translate("confirmDeletion", "Cancel", "Button that keeps what would be deleted."));
    alert.beginSheetModal(window, [db, deletables = std::move(deletables), done](int response,
                                                                                 const platform::ui::Alert&) {
        bool deleted = false;
        if (response == platform::ui::Alert::firstButtonReturn)
            deleted =
                db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& mutator) {
                    return BatchDeletable::deleteAll(mutator, deletables) > 0;
                });
        if (done) done(deleted);
    });
}

} // namespace ZelmorUI
