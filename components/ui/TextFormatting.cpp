#include "components/ui/TextFormatting.h"

namespace ZelmorUI {

platform::ui::AttributedString format(const QString& mainText, const QString& extraText,
                                      const QColor& mainTextColor, const QColor& extraTextColor)
{
    platform::ui::TextAttributes main;
    main.foregroundColor = mainTextColor;
    platform::ui::TextAttributes extra;
    extra.foregroundColor = extraTextColor;
    platform::ui::AttributedString result(mainText, main);
    if (!extraText.isEmpty()) result.append(extraText, extra);
    return result;
}

} // namespace ZelmorUI
