#include "components/ui/NotClippingView.h"

namespace ZelmorUI {

NotClippingView::NotClippingView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

} // namespace ZelmorUI
