#include "platform/ui/ScriptedAlertPresenter.h"

namespace platform::ui {

AlertPresenter::Result ScriptedAlertPresenter::present(const Alert& alert)
{
    m_shown.append(alert);
    if (m_onPresent) m_onPresent(alert);
    Answer answer = m_defaultAnswer;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    return {answer.buttonIndex, answer.suppressionButtonChecked.value_or(alert.suppressionButtonChecked)};
}

void ScriptedAlertPresenter::presentSheet(const Alert& alert, QWidget* window,
                                          std::function<void(Result)> done)
{
    m_sheetWindows.append(window);
    AlertPresenter::presentSheet(alert, window, std::move(done));
}

} // namespace platform::ui
