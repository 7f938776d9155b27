#include "platform/ui/ScriptedSavePanelPresenter.h"

#include <QTimer>

namespace platform::ui {

void ScriptedSavePanelPresenter::present(const SavePanel& panel, QWidget* window, SavePanel::Completion done)
{
    m_shown.append({panel, window});
    Answer answer;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    QTimer::singleShot(0, [answer, done] { done(answer.response, answer.path); });
}

} // namespace platform::ui
