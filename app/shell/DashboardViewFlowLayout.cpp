#include "app/shell/DashboardViewFlowLayout.h"

#include "app/shell/DashboardSizing.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

DashboardViewFlowLayout::DashboardViewFlowLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DashboardViewFlowLayout::~DashboardViewFlowLayout()
{
    clear();
}

void DashboardViewFlowLayout::clear()
{
    for (const Section& section : m_items) {
        delete section.header;
        for (QLayoutItem* card : section.cards)
            delete card;
    }
    m_items.clear();
}

void DashboardViewFlowLayout::setSections(std::vector<DashboardSection> sections,
                                          const std::vector<SectionWidgets>& widgets)
{
    clear();
    m_sections = std::move(sections);
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        Section section;
        const SectionWidgets none;
        const SectionWidgets& given = i < widgets.size() ? widgets[i] : none;
        if (given.header) {
            addChildWidget(given.header);
            section.header = new QWidgetItem(given.header);
        }
        for (QWidget* card : given.cards) {
            addChildWidget(card);
            section.cards.push_back(new QWidgetItem(card));
        }
        m_items.push_back(std::move(section));
    }
    invalidate();
}

void DashboardViewFlowLayout::setSectionInset(double inset)
{
    m_sectionInset = std::isfinite(inset) && inset > 0 ? inset : 0;
    invalidate();
}

void DashboardViewFlowLayout::setViewportHeight(int height)
{
    m_viewportHeight = std::max(height, 0);
    invalidate();
}

void DashboardViewFlowLayout::setScale(double scale)
{
    m_scale = std::isfinite(scale) && scale > 0 ? scale : 1;
    invalidate();
}

void DashboardViewFlowLayout::addItem(QLayoutItem* item)
{
    // Items come only through setSections; one added otherwise joins as a card
    // without a model and is never placed.
    if (m_items.empty()) m_items.emplace_back();
    m_items.back().cards.push_back(item);
}

// A card taken out (its widget left the dashboard) leaves an empty slot, so
// that every other card keeps its item.
int DashboardViewFlowLayout::count() const
{
    int total = 0;
    for (const Section& section : m_items) {
        total += section.header ? 1 : 0;
        total += static_cast<int>(std::count_if(section.cards.begin(), section.cards.end(),
                                                [](const QLayoutItem* card) { return card != nullptr; }));
    }
    return total;
}

QLayoutItem* DashboardViewFlowLayout::itemAt(int index) const
{
    QLayoutItem* const* slot = const_cast<DashboardViewFlowLayout*>(this)->slotAt(index);
    return slot ? *slot : nullptr;
}

QLayoutItem* DashboardViewFlowLayout::takeAt(int index)
{
    QLayoutItem** slot = slotAt(index);
    return slot ? std::exchange(*slot, nullptr) : nullptr;
}

QLayoutItem** DashboardViewFlowLayout::slotAt(int index)
{
    if (index < 0) return nullptr;
    for (Section& section : m_items) {
        if (section.header && index-- == 0) return &section.header;
        for (QLayoutItem*& card : section.cards) {
            if (card && index-- == 0) return &card;
        }
    }
    return nullptr;
}

QSize DashboardViewFlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize DashboardViewFlowLayout::minimumSize() const
{
    return QSize(0, 0);
}

int DashboardViewFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void DashboardViewFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    m_bounds = rect; // QRect is whole pixels already
    arrange(rect, true);
}

int DashboardViewFlowLayout::arrange(const QRect& rect, bool apply) const
{
    const int inset = wholeLength(m_sectionInset);
    const double availW = rect.width() - 2 * m_sectionInset;
    int y = rect.top();
    for (std::size_t s = 0; s < m_sections.size() && s < m_items.size(); ++s) {
        const DashboardSection& model = m_sections[s];
        const Section& section = m_items[s];
        const int headerHeight = headerSize(model).height();
        if (section.header && model.header) {
            if (apply) section.header->setGeometry(QRect(rect.left(), y, rect.width(), headerHeight));
            y += headerHeight;
        }
        y += inset;
        const double availH = m_viewportHeight - 2 * m_sectionInset - headerHeight;
        const int left = rect.left() + inset;
        const int right = rect.left() + rect.width() - inset;
        int x = left;
        int rowHeight = 0;
        for (std::size_t i = 0; i < model.items.size() && i < section.cards.size(); ++i) {
            if (!section.cards[i]) continue;
            const QSize size = sizeForItem(model.items[i], availW, availH, 0, m_scale);
            if (x > left && x + size.width() > right) {
                y += rowHeight;
                x = left;
                rowHeight = 0;
            }
            if (apply) section.cards[i]->setGeometry(QRect(QPoint(x, y), size));
            x += size.width();
            rowHeight = std::max(rowHeight, size.height());
        }
        y += rowHeight + inset;
    }
    return y - rect.top();
}
