#include "platform/ui/SearchToolbarItem.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace platform::ui {

SearchToolbarItem::SearchToolbarItem(const QString& identifier, QObject* parent)
    : ToolbarItem(identifier, parent)
{
    m_searchField = new QLineEdit;
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(QCoreApplication::translate(
        "platform::ui::SearchToolbarItem", "Search", "Placeholder of a toolbar's search field."));
    setView(m_searchField);
}

void SearchToolbarItem::setPreferredWidthForSearchField(int width)
{
    m_preferredWidth = qMax(0, width);
    m_searchField->setMaximumWidth(m_preferredWidth > 0 ? m_preferredWidth : QWIDGETSIZE_MAX);
    m_searchField->setMinimumWidth(m_preferredWidth > 0 ? qMin(m_preferredWidth, 80) : 0);
}

} // namespace platform::ui
