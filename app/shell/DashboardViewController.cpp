#include "app/shell/DashboardViewController.h"

#include "app/shell/DashboardSizing.h"
#include "app/shell/DashboardViewFlowLayout.h"
#include "app/shell/DashboardViewItem.h"
#include "app/shell/TrivialCollectionViewItem.h"
#include "components/ui/Appearance.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

DashboardViewController::DashboardViewController(QObject* parent)
    : DashboardViewController(ZelmorUI::Appearance::size().dashboardViewInset,
                              ZelmorUI::Appearance::size().dashboardItemInset,
                              ZelmorUI::Appearance::size().dashboardItemTitleInset, parent)
{
}

DashboardViewController::DashboardViewController(double dashboardViewInset, double itemInset,
                                                 double titleInset, QObject* parent)
    : ViewController(parent), m_dashboardViewInset(dashboardViewInset), m_itemInset(itemInset),
      m_titleInset(titleInset)
{
}

DashboardViewController::~DashboardViewController()
{
    releaseCards();
}

QWidget* DashboardViewController::loadView()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    m_document = new QWidget;
    m_flow = new DashboardViewFlowLayout(m_document);
    m_flow->setSectionInset(sectionInset(m_sections, m_dashboardViewInset));
    scroll->setWidget(m_document);
    scroll->viewport()->installEventFilter(this);
    return scroll;
}

QScrollArea* DashboardViewController::scrollArea() const
{
    return isViewLoaded() ? qobject_cast<QScrollArea*>(const_cast<DashboardViewController*>(this)->view())
                          : nullptr;
}

void DashboardViewController::setScaleProvider(std::function<double()> provider)
{
    m_scaleProvider = std::move(provider);
    if (m_flow) updateMeasures();
}

double DashboardViewController::scale() const
{
    if (m_scaleProvider) return m_scaleProvider();
    const QWindow* window = m_document ? m_document->window()->windowHandle() : nullptr;
    return window && window->screen() ? window->screen()->devicePixelRatio() : 1;
}

void DashboardViewController::updateMeasures()
{
    const QScrollArea* scroll = scrollArea();
    m_flow->setViewportHeight(scroll ? scroll->viewport()->height() : 0);
    m_flow->setScale(scale());
}

bool DashboardViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (m_flow && event->type() == QEvent::Resize) updateMeasures();
    return ViewController::eventFilter(watched, event);
}

void DashboardViewController::releaseCards()
{
    // Headers are the pages' views: out of the document before the rebuild.
    for (const DashboardSection& section : m_sections) {
        if (section.header && m_document && section.header->parentWidget() == m_document)
            section.header->setParent(nullptr);
    }
    m_cards.clear(); // each card gives its contents back as it goes
}

void DashboardViewController::setSections(std::vector<DashboardSection> sections)
{
    view();
    releaseCards();
    m_sections = std::move(sections);
    std::vector<DashboardViewFlowLayout::SectionWidgets> widgets;
    for (const DashboardSection& section : m_sections) {
        DashboardViewFlowLayout::SectionWidgets sectionWidgets{section.header, {}};
        if (section.header) section.header->show();
        for (const DashboardSection::Item& item : section.items) {
            if (const auto* simple = std::get_if<DashboardSection::Item::SimpleView>(&item.kind)) {
                auto cell = std::make_unique<TrivialCollectionViewItem>();
                cell->setRepresentedObject(simple->view);
                m_cards.push_back(std::move(cell));
            } else {
                auto card = std::make_unique<DashboardViewItem>(m_itemInset, m_titleInset);
                card->setFullWidth(item.isFullWidth);
                card->setContents(item.kind);
                m_cards.push_back(std::move(card));
            }
            sectionWidgets.cards.push_back(m_cards.back()->view());
            m_cards.back()->view()->show();
        }
        widgets.push_back(std::move(sectionWidgets));
    }
    m_flow->setSections(m_sections, widgets);
    m_flow->setSectionInset(sectionInset(m_sections, m_dashboardViewInset));
    updateMeasures();
}
