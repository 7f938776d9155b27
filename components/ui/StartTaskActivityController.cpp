#include "components/ui/StartTaskActivityController.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/TaskActivityEditorForm.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

namespace ZelmorUI {

std::unique_ptr<platform::ui::Popover> StartTaskActivityController::presentForSendingNotification(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, const QRect& relativeTo, QWidget* of,
    platform::ui::PopoverEdge preferredEdge, std::optional<int64_t> suggestedProjectID,
    std::optional<QString> suggestedTitle)
{
    if (!of) return nullptr;
    auto popover = std::make_unique<platform::ui::Popover>();
    popover->setBehavior(platform::ui::Popover::Behavior::applicationDefined);
    popover->setAnimates(ZelmorLegacy::MainAppPreferences::sharedInstance().popoverAnimationsEnabled());
    auto* controller = new StartTaskActivityController(std::move(db), suggestedProjectID,
                                                       std::move(suggestedTitle), popover.get());
    controller->m_popover = popover.get();
    popover->setContentViewController(controller);
    popover->show(relativeTo, of, preferredEdge);
    return popover;
}

StartTaskActivityController::StartTaskActivityController(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, std::optional<int64_t> suggestedProjectID,
    std::optional<QString> suggestedTitle, QObject* parent)
    : platform::ui::ViewController(parent), m_db(std::move(db)), m_suggestedProjectID(suggestedProjectID),
      m_suggestedTitle(std::move(suggestedTitle))
{
}

StartTaskActivityController::~StartTaskActivityController() = default;

TaskActivityEditorRequest StartTaskActivityController::editorRequest() const
{
    TaskActivityEditorRequest request;
    request.kind = TaskActivityEditorRequest::Kind::startTimer;
    request.windowTitle = TaskActivityEditorForm::defaultHeading(request.kind);
    request.values.title = m_suggestedTitle.value_or(QString());
    request.values.start = platform::Clock::current().now();
    if (m_db) request.projects = TaskActivityEditorRequest::projectChoices(*m_db);
    // A suggestion that is not among the choices (deleted, archived) is left out.
    for (const auto& choice : request.projects)
        if (choice.id == m_suggestedProjectID) request.values.projectID = m_suggestedProjectID;
    return request;
}

bool StartTaskActivityController::confirm(const TaskActivityEditorValues& values)
{
    const bool posted = OngoingTaskActivityManager::requestStart(values);
    if (!posted) qCWarning(lcZelmor) << "The request to start a timer could not be sent to the tracker";
    if (m_popover) m_popover->close();
    return posted;
}

void StartTaskActivityController::cancel()
{
    if (m_popover) m_popover->close();
}

QWidget* StartTaskActivityController::loadView()
{
    auto* form = new TaskActivityEditorForm;
    m_form = form;
    connect(form, &TaskActivityEditorForm::confirmed, this,
            [this](const TaskActivityEditorValues& values) { confirm(values); });
    connect(form, &TaskActivityEditorForm::cancelled, this, [this] { cancel(); });
    form->setRequest(editorRequest());
    return form;
}

} // namespace ZelmorUI
