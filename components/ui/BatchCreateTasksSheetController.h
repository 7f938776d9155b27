#pragma once

#include "components/ui/BatchCreateTasksBehavior.h"
#include "components/ui/TaskActivityEditor.h"

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// The sheet of the batch creation: the time entries it would make, each with its
// span, title and a project to choose. Confirming writes them all in one
// transaction and closes the sheet; cancelling writes nothing. The sheet deletes
// itself once closed.
class BatchCreateTasksSheetController : public platform::ui::ViewController {
    Q_OBJECT

public:
    BatchCreateTasksSheetController(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                    std::vector<TaskActivityProposal> proposals, QObject* parent = nullptr);
    ~BatchCreateTasksSheetController() override;

    // The proposals with the projects chosen so far.
    const std::vector<TaskActivityProposal>& proposals() const { return m_proposals; }
    // Chooses the project of one proposal (none: no project); out of range: nothing.
    void setProjectID(size_t proposalIndex, std::optional<int64_t> projectID);

    // What the buttons do. confirm() answers whether the entries were written;
    // the sheet stays open when the store refused them (the store said why).
    bool confirm();
    void cancel();

protected:
    QWidget* loadView() override;
    void viewDidDisappear() override;

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::vector<TaskActivityProposal> m_proposals;
    QList<TaskActivityEditorRequest::ProjectChoice> m_projects;
    QPointer<QTableWidget> m_table;
};

} // namespace ZelmorUI
