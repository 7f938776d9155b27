#include "app/shell/FlippedView.h"

FlippedView::FlippedView(QWidget* parent) : QWidget(parent) {}
