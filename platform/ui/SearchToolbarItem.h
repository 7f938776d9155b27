#pragma once

#include "platform/ui/ToolbarItem.h"

class QLineEdit;

namespace platform::ui {

// A toolbar item holding a search field (with a clear button) as its view.
class SearchToolbarItem : public ToolbarItem {
    Q_OBJECT

public:
    explicit SearchToolbarItem(const QString& identifier, QObject* parent = nullptr);

    QLineEdit* searchField() const { return m_searchField; }

    // The widest the field grows; 0 for no limit.
    int preferredWidthForSearchField() const { return m_preferredWidth; }
    void setPreferredWidthForSearchField(int width);

private:
    QLineEdit* m_searchField = nullptr;
    int m_preferredWidth = 0;
};

} // namespace platform::ui
