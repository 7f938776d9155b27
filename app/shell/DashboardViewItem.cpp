#include "app/shell/DashboardViewItem.h"

#include "app/shell/DashboardElement.h"
#include "app/shell/DashboardSizing.h"
#include "app/shell/PinToSuperview.h"
#include "app/shell/TailTruncatingLabel.h"
#include "components/ui/Appearance.h"
#include "components/ui/SolidBackgroundView.h"
#include "components/ui/TextFieldWithLinkSupport.h"

#include <QEvent>
#include <QVBoxLayout>

#include <cmath>

DashboardViewItem::DashboardViewItem(QObject* parent)
    : DashboardViewItem(ZelmorUI::Appearance::size().dashboardItemInset,
                        ZelmorUI::Appearance::size().dashboardItemTitleInset, parent)
{
}

DashboardViewItem::DashboardViewItem(double itemInset, double titleInset, QObject* parent)
    : ViewController(parent), m_itemInset(itemInset), m_titleInset(titleInset)
{
}

DashboardViewItem::~DashboardViewItem()
{
    tearDown();
}

QWidget* DashboardViewItem::loadView()
{
    auto* card = new QWidget;
    m_mainStack = new QVBoxLayout(card);
    m_mainStack->setSpacing(0);
    m_titleRow = new QWidget(card);
    m_titleLabel = new TailTruncatingLabel(m_titleRow);
    m_titleLabel->hide();
    m_titleRow->hide(); // shown only while it has content
    return card;
}

void DashboardViewItem::viewDidLoad()
{
    ZelmorUI::convertToLabelStyle(m_titleLabel);
    m_titleLabel->setWordWrap(false); // one line, cut at the end
    m_titleLabel->setFont(ZelmorUI::Appearance::fonts().dashboardItemTitle);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, ZelmorUI::Appearance::colors().label);
    m_titleLabel->setPalette(palette);
    // Long titles give way to the row's width; the height never does.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // The row: its views from the leading to the trailing end over a 1-pixel underline.
    m_titleStack = new QHBoxLayout(m_titleRow);
    const int t = wholeLength(m_titleInset);
    m_titleStack->setContentsMargins(t, 0, t, t);
    m_titleRow->setMinimumHeight(t + 18);
    // A plain child rather than a member of the row, so rebuilding the row keeps it.
    auto* underline = ZelmorUI::SolidBackgroundView::separator(
        ZelmorUI::Appearance::colors().cardHeaderUnderline, 1, Qt::Horizontal);
    underline->setParent(m_titleRow);
    underline->setGeometry(0, m_titleRow->height() - 1, m_titleRow->width(), 1);
    m_underline = underline;
    m_titleRow->installEventFilter(this);
    install();
}

bool DashboardViewItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleRow && event->type() == QEvent::Resize && m_underline)
        m_underline->setGeometry(0, m_titleRow->height() - 1, m_titleRow->width(), 1);
    return ViewController::eventFilter(watched, event);
}

void DashboardViewItem::setContents(std::optional<DashboardSection::Item::Kind> contents)
{
    m_contents = std::move(contents);
    if (isViewLoaded())
        install();
    else
        view(); // loads, and installs from viewDidLoad
}

void DashboardViewItem::emptyStack(QBoxLayout* stack)
{
    while (QLayoutItem* item = stack->takeAt(0)) {
        QWidget* widget = item->widget();
        delete item;
        if (!widget) continue;
        if (widget == m_titleLabel || widget == m_titleRow)
            widget->hide();
        else if (widget->parentWidget() == view() || widget->parentWidget() == m_titleRow)
            widget->setParent(nullptr); // a page's view: given back, never deleted with the card
    }
}

void DashboardViewItem::tearDown()
{
    QObject::disconnect(m_titleSubscription);
    for (ViewController* child : childViewControllers())
        removeChildViewController(child);
    m_shown = nullptr;
    if (!m_mainStack || !m_titleStack) return;
    emptyStack(m_mainStack);
    emptyStack(m_titleStack);
}

void DashboardViewItem::install()
{
    if (!m_mainStack || !m_titleStack) return;
    const int i = wholeLength(m_itemInset);
    const int side = m_isFullWidth ? 0 : i; // the top inset stays for full-width cards
    m_mainStack->setContentsMargins(side, i, side, side);
    tearDown();
    if (!m_contents) return;
    const auto* kind = std::get_if<DashboardSection::Item::ViewController>(&*m_contents);
    if (!kind || !kind->controller) return;
    ViewController* controller = kind->controller;
    m_shown = controller;
    m_titleSubscription = connect(controller, &ViewController::titleChanged, this, [this] { install(); });

    const auto* element = dynamic_cast<const DashboardElement*>(controller);
    if (element && element->titleView()) {
        m_titleStack->addWidget(element->titleView());
        element->titleView()->show();
    } else if (!controller->title().isEmpty() && !m_isFullWidth) {
        m_titleLabel->setText(controller->title());
        m_titleStack->addWidget(m_titleLabel);
        m_titleLabel->show();
    }
    if (element && element->accessoryView()) {
        m_titleStack->addStretch();
        m_titleStack->addWidget(element->accessoryView());
        element->accessoryView()->show();
    }
    if (m_titleStack->count() > 0) {
        m_mainStack->addWidget(m_titleRow);
        m_titleRow->show();
    }
    m_mainStack->addWidget(controller->view(), 1);
    controller->view()->show();
    addChildViewController(controller);
}
