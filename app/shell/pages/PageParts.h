#pragma once

#include "app/shell/DashboardSection.h"

#include <QIcon>
#include <QString>

// Pieces the page shells share.

// A page's row icon by its asset name ("chart.pie_16_regular_medium"): the
// symbol before the first "_" at the size that follows it, looked up as every
// other symbol is; a null icon when neither the theme nor our drawings have it.
QIcon pageIcon(const QString& assetName);

// A card that fills the dashboard: as wide and as high as the page, without the
// section's insets.
DashboardSection::Item fullPageItem(DashboardSection::Item::Kind kind);
