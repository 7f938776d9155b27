#pragma once

#include "components/ui/TaskActivityEditor.h"
#include "components/ui/TaskActivityEditorForm.h"

#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// Starts a timer from the main application: a popover with the title and the
// project (and the start, now unless changed). Confirming asks the tracker to
// start the timer (OngoingTaskActivityManager::requestStart); this process never
// writes the running entry itself.
class StartTaskActivityController : public platform::ui::ViewController {
    Q_OBJECT

public:
    // Shows the popover and hands it to the caller, who keeps it (dropping it
    // closes it). It closes itself once confirmed or cancelled. None without an
    // anchor view.
    static std::unique_ptr<platform::ui::Popover> presentForSendingNotification(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, const QRect& relativeTo, QWidget* of,
        platform::ui::PopoverEdge preferredEdge, std::optional<int64_t> suggestedProjectID,
        std::optional<QString> suggestedTitle);

    StartTaskActivityController(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                std::optional<int64_t> suggestedProjectID,
                                std::optional<QString> suggestedTitle, QObject* parent = nullptr);
    ~StartTaskActivityController() override;

    // The values the popover opens with: the suggestions and now.
    TaskActivityEditorRequest editorRequest() const;
    // What the buttons do: confirm posts the start request and closes the popover;
    // cancel only closes it. False when the request could not be posted.
    bool confirm(const TaskActivityEditorValues& values);
    void cancel();

    TaskActivityEditorForm* form() const { return m_form; }

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::optional<int64_t> m_suggestedProjectID;
    std::optional<QString> m_suggestedTitle;
    QPointer<platform::ui::Popover> m_popover;
    QPointer<TaskActivityEditorForm> m_form;
};

} // namespace ZelmorUI
