#include "app/shell/SearchFieldAlignedBy1px.h"

SearchFieldAlignedBy1px::SearchFieldAlignedBy1px(QWidget* parent) : QLineEdit(parent)
{
    setClearButtonEnabled(true);
}
