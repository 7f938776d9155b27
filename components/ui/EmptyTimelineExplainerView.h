#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace ZelmorUI {

class EmptyTimelineExplainerViewDelegate {
public:
    virtual ~EmptyTimelineExplainerViewDelegate() = default;
    // The user chose not to see the hint again.
    virtual void explainerPreferenceDidChange() = 0;
};

// Stands in for the timeline while the selected range spans more than one day:
// says why there is no timeline and offers to stop saying so.
class EmptyTimelineExplainerView : public QWidget {
    Q_OBJECT

public:
    explicit EmptyTimelineExplainerView(QWidget* parent = nullptr);

    EmptyTimelineExplainerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(EmptyTimelineExplainerViewDelegate* delegate) { m_delegate = delegate; }

    QLabel* messageLabel() const { return m_message; }
    QPushButton* dontShowAgainButton() const { return m_dontShowAgain; }

private:
    EmptyTimelineExplainerViewDelegate* m_delegate = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_dontShowAgain = nullptr;
};

} // namespace ZelmorUI
