#pragma once

#include "app/shell/DashboardSection.h"
#include "app/shell/views/WholeLength.h"

#include <QSize>
#include <QSizeF>

#include <vector>

// How the dashboard turns a card's sizing modes into a size. Lengths are
// logical pixels; a length goes to the device pixel grid by floor(x × scale) ÷
// scale, and a final size to whole logical pixels, never negative, NaN or infinite.

// availW and availH: what the section leaves for cards; spacing: between cards in
// a row; scale: device pixels per logical pixel (1 when not known).
QSize sizeForItem(const DashboardSection::Item& item, double availW, double availH, double spacing,
                  double scale);

// The height mode that applies at availW, conditions resolved; a part of mode.
const DashboardSection::Item::HeightSizingMode&
resolvedHeightMode(const DashboardSection::Item::HeightSizingMode& mode, double availW);

// The inset on all four edges of every section: none when the first card of the
// first section reaches the edges, else dashboardViewInset.
double sectionInset(const std::vector<DashboardSection>& sections, double dashboardViewInset);

// A section header's size from its preferred size: whole logical pixels, never negative.
QSize headerSize(QSizeF fittingSize);
// Zero without a header view.
QSize headerSize(const DashboardSection& section);
