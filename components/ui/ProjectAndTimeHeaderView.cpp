#include "components/ui/ProjectAndTimeHeaderView.h"

#include "components/database/DurationFormatter.h"
#include "components/ui/Appearance.h"
#include "components/ui/DescribeProjects.h"
#include "components/ui/GroupingListElement.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/rx/Schedulers.h"
#include "platform/ui/ViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ZelmorUI {

ProjectAndTimeHeaderView::ProjectAndTimeHeaderView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProjectAndTimeHeaderView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_totalLabel = new QLabel(this);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setWeight(QFont::DemiBold);
    m_totalLabel->setFont(big);
    m_projectsLabel = new QLabel(this);
    m_projectsLabel->setObjectName(QStringLiteral("projectsLabel"));
    m_projectsLabel->setFont(Appearance::fonts().small);
    m_projectsLabel->setTextFormat(Qt::PlainText);
    m_projectsLabel->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(m_totalLabel);
    texts->addWidget(m_projectsLabel);
    row->addLayout(texts, 1);

    m_accessoryLayout = new QHBoxLayout;
    m_accessoryLayout->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_accessoryLayout, 0);
    m_lastSizeHint = sizeHint();
}

ProjectAndTimeHeaderView::~ProjectAndTimeHeaderView()
{
    m_disposeBag.dispose();
    // The page owns its accessory view; give it back rather than destroy it.
    if (m_accessoryView && m_accessoryView->parentWidget() == this) m_accessoryView->setParent(nullptr);
}

void ProjectAndTimeHeaderView::prepare(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>,
    platform::rx::Observable<Total> totalVisibleDuration, platform::rx::Observable<Elements> selectedProjects,
    platform::rx::Observable<ZelmorDatabase::DateRangeHolder>,
    platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>>,
    platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>,
    platform::rx::Observable<bool> batchCreateTaskPreviewEnabledObservable,
    platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>> batchCreateTaskPreviewObservable,
    platform::rx::Observable<QPointer<QWidget>> accessoryViewObservable,
    platform::ui::ViewController* hostingViewController, platform::OperationQueue*)
{
    m_hostingViewController = hostingViewController;
    const auto main = platform::rx::Schedulers::main();
    m_disposeBag.insert(totalVisibleDuration.observeOn(main).subscribe(
        this, [](ProjectAndTimeHeaderView& self, const Total& total) { self.setTotal(total); }));
    m_disposeBag.insert(selectedProjects.observeOn(main).subscribe(
        this, [](ProjectAndTimeHeaderView& self, const Elements& elements) {
            self.setSelectedProjects(elements);
        }));
    m_disposeBag.insert(batchCreateTaskPreviewEnabledObservable.observeOn(main).subscribe(
        this, [](ProjectAndTimeHeaderView& self, bool enabled) {
            self.m_previewEnabled = enabled;
            self.updatePreview();
        }));
    m_disposeBag.insert(batchCreateTaskPreviewObservable.observeOn(main).subscribe(
        this,
        [](ProjectAndTimeHeaderView& self, const std::vector<ZelmorDatabase::DateRangeHolder>& preview) {
            self.m_latestPreview = preview;
            self.updatePreview();
        }));
    m_disposeBag.insert(accessoryViewObservable.observeOn(main).subscribe(
        this,
        [](ProjectAndTimeHeaderView& self, const QPointer<QWidget>& view) { self.setAccessoryView(view); }));
}

QString ProjectAndTimeHeaderView::totalText() const
{
    return m_totalLabel->text();
}

QString ProjectAndTimeHeaderView::projectsText() const
{
    return m_projectsLabel->text();
}

void ProjectAndTimeHeaderView::setTotal(const Total& total)
{
    m_totalLabel->setText(total.duration
                              ? ZelmorDatabase::DurationFormatter::format(
                                    ZelmorDatabase::DurationFormatter::Style::full, *total.duration)
                              : QString());
}

void ProjectAndTimeHeaderView::setSelectedProjects(const Elements& elements)
{
    std::vector<const GroupingListElement*> raw;
    raw.reserve(elements.size());
    for (const auto& element : elements)
        raw.push_back(element.get());
    m_projectsLabel->setText(describeProjects(raw, false).value_or(QString()));
}

void ProjectAndTimeHeaderView::setAccessoryView(QWidget* view)
{
    if (view == m_accessoryView) return;
    if (m_accessoryView && m_accessoryView->parentWidget() == this) {
        m_accessoryLayout->removeWidget(m_accessoryView);
        m_accessoryView->hide();
        m_accessoryView->setParent(nullptr);
    }
    m_accessoryView = view;
    if (view) {
        m_accessoryLayout->addWidget(view, 0, Qt::AlignVCenter);
        view->show();
    }
}

void ProjectAndTimeHeaderView::updatePreview()
{
    m_preview = m_previewEnabled ? m_latestPreview : std::vector<ZelmorDatabase::DateRangeHolder>();
}

bool ProjectAndTimeHeaderView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) postIfSizeChanged();
    return handled;
}

void ProjectAndTimeHeaderView::postIfSizeChanged()
{
    const QSize hint = sizeHint();
    if (hint == m_lastSizeHint) return;
    m_lastSizeHint = hint;
    platform::NotificationCenter::defaultCenter().post({sizeChangedNotification(), this, {}});
}

} // namespace ZelmorUI
