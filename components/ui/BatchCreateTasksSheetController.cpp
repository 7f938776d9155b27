#include "components/ui/BatchCreateTasksSheetController.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ZelmorUI {

namespace {

QString translated(const char* text, const char* comment, int n = -1)
{
    return QCoreApplication::translate("BatchCreateTasksSheetController", text, comment, n);
}

QString timeText(double referenceSeconds)
{
    return QLocale().toString(
        ZelmorDatabase::dateTimeFromReferenceSeconds(referenceSeconds).toLocalTime().time(),
        QLocale::ShortFormat);
}

} // namespace

BatchCreateTasksSheetController::BatchCreateTasksSheetController(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
    std::vector<TaskActivityProposal> proposals, QObject* parent)
    : platform::ui::ViewController(parent), m_db(std::move(db)), m_proposals(std::move(proposals))
{
    setTitle(
        translated("Create Time Entries", "Title of the sheet that creates time entries from activities."));
    if (m_db) m_projects = TaskActivityEditorRequest::projectChoices(*m_db);
    setPreferredContentSize(QSize(560, 360));
}

BatchCreateTasksSheetController::~BatchCreateTasksSheetController() = default;

void BatchCreateTasksSheetController::setProjectID(size_t proposalIndex, std::optional<int64_t> projectID)
{
    if (proposalIndex >= m_proposals.size()) return;
    m_proposals[proposalIndex].projectID = projectID;
}

bool BatchCreateTasksSheetController::confirm()
{
    if (!m_db) return false;
    if (!BatchCreateTasksBehavior::write(*m_db, m_proposals)) return false;
    dismiss();
    return true;
}

void BatchCreateTasksSheetController::cancel()
{
    dismiss();
}

void BatchCreateTasksSheetController::viewDidDisappear()
{
    if (!presentingViewController()) deleteLater();
}

QWidget* BatchCreateTasksSheetController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    const int count = int(m_proposals.size());
    auto* heading = new QLabel(
        count == 0 ? translated("The activities of this range leave nothing to create: time entries already "
                                "cover them, or they are too short.",
                                "Shown in the sheet that creates time entries when it has none to offer.")
                   : translated("These %n time entries will be created from your activities.",
                                "Heading of the sheet that creates time entries from activities.", count));
    heading->setWordWrap(true);
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);

    auto* table = new QTableWidget(count, 3);
    m_table = table;
    table->setHorizontalHeaderLabels(
        {translated("Time", "Column of the start and end of a time entry to create."),
         translated("Title", "Column of the title of a time entry to create."),
         translated("Project", "Column of the project of a time entry to create.")});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < count; ++row) {
        const TaskActivityProposal& proposal = m_proposals[size_t(row)];
        table->setItem(row, 0,
                       new QTableWidgetItem(QStringLiteral("%1 – %2").arg(timeText(proposal.range.startDate),
                                                                          timeText(proposal.range.endDate))));
        table->setItem(row, 1, new QTableWidgetItem(proposal.title));
        auto* project = new QComboBox;
        project->addItem(translated("No Project", "Project menu entry for a time entry without project."),
                         QVariant());
        for (const auto& choice : m_projects) {
            project->addItem(choice.title, QVariant::fromValue(qint64(choice.id)));
            if (proposal.projectID == choice.id) project->setCurrentIndex(project->count() - 1);
        }
        connect(project, &QComboBox::currentIndexChanged, this, [this, project, row] {
            const QVariant id = project->currentData();
            setProjectID(size_t(row), id.isValid() ? std::optional<int64_t>(id.toLongLong()) : std::nullopt);
        });
        table->setCellWidget(row, 2, project);
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* create =
        buttons->addButton(translated("Create %n Time Entries",
                                      "Button of the sheet that creates the listed time entries.", count),
                           QDialogButtonBox::AcceptRole);
    create->setEnabled(count > 0);
    create->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { confirm(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
    layout->addWidget(buttons);
    return view;
}

} // namespace ZelmorUI
