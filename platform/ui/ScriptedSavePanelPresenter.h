#pragma once

#include "platform/ui/SavePanel.h"

#include <QList>

#include <deque>

class QWidget;

namespace platform::ui {

// Answers save panels from a script, on the next turn of the event loop, and keeps
// what was shown: the presenter tests install.
class ScriptedSavePanelPresenter : public SavePanelPresenter {
public:
    struct Answer {
        SavePanel::Response response = SavePanel::Response::cancel;
        QString path;
    };
    struct Shown {
        SavePanel panel;
        QWidget* window = nullptr;
    };

    // Used in order; when they run out, the panel is cancelled.
    void enqueue(Answer answer) { m_answers.push_back(std::move(answer)); }
    const QList<Shown>& shownPanels() const { return m_shown; }

    void present(const SavePanel& panel, QWidget* window, SavePanel::Completion done) override;

private:
    std::deque<Answer> m_answers;
    QList<Shown> m_shown;
};

} // namespace platform::ui
