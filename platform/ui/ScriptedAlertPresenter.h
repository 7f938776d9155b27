#pragma once

#include "platform/ui/Alert.h"

#include <QList>

#include <deque>
#include <functional>
#include <optional>

namespace platform::ui {

// Answers alerts without showing them, from a script of answers, and keeps what
// was shown: the in-memory presenter that tests install.
class ScriptedAlertPresenter : public AlertPresenter {
public:
    struct Answer {
        int buttonIndex = 0;
        // None keeps the state the check box opened with.
        std::optional<bool> suppressionButtonChecked;
    };

    // Answers are used in order; when they run out, defaultAnswer applies.
    void enqueue(Answer answer) { m_answers.push_back(answer); }
    void setDefaultAnswer(Answer answer) { m_defaultAnswer = answer; }
    // Called for each alert, before it is answered.
    void setOnPresent(std::function<void(const Alert&)> callback) { m_onPresent = std::move(callback); }

    // Every alert shown so far, as it was when it opened.
    const QList<Alert>& shownAlerts() const { return m_shown; }
    void clear() { m_shown.clear(); }

    Result present(const Alert& alert) override;
    // Answered like present(), on the next turn of the event loop.
    void presentSheet(const Alert& alert, QWidget* window, std::function<void(Result)> done) override;
    // The window of each sheet, in order (null for an application-modal one).
    const QList<QWidget*>& sheetWindows() const { return m_sheetWindows; }

private:
    std::deque<Answer> m_answers;
    Answer m_defaultAnswer;
    QList<Alert> m_shown;
    QList<QWidget*> m_sheetWindows;
    std::function<void(const Alert&)> m_onPresent;
};

} // namespace platform::ui
