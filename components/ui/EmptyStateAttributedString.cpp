#include "components/ui/EmptyStateAttributedString.h"

#include <QCoreApplication>

namespace ZelmorUI {

platform::ui::AttributedString emptyStateAttributedString(const QString& title, const QString& message,
                                                          const QColor& color, const QFont& titleFont,
                                                          const QFont& messageFont,
                                                          const std::optional<QString>& extraLinkText,
                                                          const std::optional<QUrl>& extraLinkURL,
                                                          const std::optional<QFont>& extraLinkFont)
{
    platform::ui::ParagraphStyle centred;
    centred.alignment = Qt::AlignHCenter;
    platform::ui::TextAttributes common;
    common.foregroundColor = color;
    common.paragraphStyle = centred;

    platform::ui::TextAttributes heading = common;
    heading.font = titleFont;
    platform::ui::AttributedString text(title, heading);
    platform::ui::TextAttributes body = common;
    body.font = messageFont;
    text.append(message, body);
    if (extraLinkText && !extraLinkText->isEmpty()) {
        platform::ui::TextAttributes link = common;
        link.font = extraLinkFont.value_or(messageFont);
        link.link = extraLinkURL;
        text.append(*extraLinkText, link);
    }
    return text;
}

QString noDataHeading()
{
    return QCoreApplication::translate("ZelmorUI", "No Data", "Heading of a page that has nothing to show.");
}

QString noActivitiesInCurrentDateRangeMessage()
{
    return QCoreApplication::translate("ZelmorUI",
                                       "Zelmor has not recorded any activities in this time range yet.",
                                       "Message of a page whose date range holds no recorded activities.");
}

} // namespace ZelmorUI
