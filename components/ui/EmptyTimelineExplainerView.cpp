#include "components/ui/EmptyTimelineExplainerView.h"

#include "components/legacy/MainAppPreferences.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ZelmorUI {

EmptyTimelineExplainerView::EmptyTimelineExplainerView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    m_message = new QLabel(
        QCoreApplication::translate(
            "EmptyTimelineExplainerView", "The timeline is available when a single day is selected.",
            "Hint shown in place of the timeline while the selected date range spans several days."),
        this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_dontShowAgain = new QPushButton(
        QCoreApplication::translate("EmptyTimelineExplainerView", "Don't show again",
                                    "Button that hides the hint about the missing timeline for good."),
        this);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_dontShowAgain);
    connect(m_dontShowAgain, &QPushButton::clicked, this, [this] {
        ZelmorLegacy::MainAppPreferences::sharedInstance().setShouldHideHintAboutMissingTimeline(true);
        if (m_delegate) m_delegate->explainerPreferenceDidChange();
    });
}

} // namespace ZelmorUI

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_EmptyTimelineExplainerView.cpp"
