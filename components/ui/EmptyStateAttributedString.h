#pragma once

#include "platform/ui/AttributedString.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>

#include <optional>

namespace ZelmorUI {

// The text an empty page shows: a heading, a message under it and an optional
// link at its end, centred and in one colour.
platform::ui::AttributedString emptyStateAttributedString(const QString& title, const QString& message,
                                                          const QColor& color, const QFont& titleFont,
                                                          const QFont& messageFont,
                                                          const std::optional<QString>& extraLinkText = {},
                                                          const std::optional<QUrl>& extraLinkURL = {},
                                                          const std::optional<QFont>& extraLinkFont = {});

// "No Data": the heading of an empty page.
QString noDataHeading();
// What an empty range means while the tracker is collecting.
QString noActivitiesInCurrentDateRangeMessage();

} // namespace ZelmorUI
