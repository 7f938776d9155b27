#include "components/ui/Appearance.h"

#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include <cmath>

namespace ZelmorUI {

namespace {

QFont sized(QFont font, double points, QFont::Weight weight = QFont::Normal)
{
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

QColor mixed(const QColor& a, const QColor& b, double amountOfB)
{
    return QColor::fromRgbF(float(a.redF() * (1 - amountOfB) + b.redF() * amountOfB),
                            float(a.greenF() * (1 - amountOfB) + b.greenF() * amountOfB),
                            float(a.blueF() * (1 - amountOfB) + b.blueF() * amountOfB));
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor& color)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

Appearance::Appearance()
{
    if (qApp) qApp->installEventFilter(this);
}

Appearance& Appearance::shared()
{
    static Appearance* instance = new Appearance();
    return *instance;
}

bool Appearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && (event->type() == QEvent::ApplicationPaletteChange ||
                            event->type() == QEvent::ApplicationFontChange)) {
        Q_EMIT appearanceChanged();
        platform::NotificationCenter::defaultCenter().post(appearanceChangedNotification());
    }
    return QObject::eventFilter(watched, event);
}

Appearance::Fonts Appearance::fonts()
{
    const QFont base = QApplication::font();
    const double system = base.pointSizeF() > 0 ? base.pointSizeF() : 10;
    Fonts f;
    f.systemSize = system;
    f.infoLabelSize = system - 1;
    f.onboardingNormalSize = system + 2;
    f.onboardingSubheadingSize = system + 4;
    f.onboardingHeadingSize = system * goldenRatio + 4;
    f.system = sized(base, system);
    f.systemSemibold = sized(base, system, QFont::DemiBold);
    f.small = sized(base, system - 1);
    f.labelMedium = sized(base, system, QFont::Medium);
    f.infoLabel = sized(base, f.infoLabelSize);
    f.preferencesText = sized(base, system);
    f.dashboardItemTitle = sized(base, system + 1, QFont::DemiBold);
    f.dashboardItemTitleOption = sized(base, system + 1, QFont::Normal);
    f.noDataTitle = sized(base, system * goldenRatio, QFont::DemiBold);
    f.noDataSubtitle = sized(base, system + 1);
    f.noDataLink = sized(base, system + 1);
    f.smallChartNoData = sized(base, system - 1);
    f.smallChartLabel = sized(base, system - 2);
    f.chartValue = sized(base, system - 1, QFont::Medium);
    f.overviewBigMetric = sized(base, system * goldenRatio * goldenRatio, QFont::DemiBold);
    f.overviewSmallMetric = sized(base, system * goldenRatio, QFont::Medium);
    f.overviewSmallMetricExtra = sized(base, system - 1);
    f.overviewMetricSmallExplanation = sized(base, system - 2);
    f.popoverDateTitle = sized(base, system + 1, QFont::DemiBold);
    f.shareableImageTitle = sized(base, system * goldenRatio, QFont::Bold);
    f.shareableImageSubtitle = sized(base, system + 1);
    return f;
}

Appearance::Colors Appearance::colors()
{
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    const QColor highlight = palette.color(QPalette::Highlight);
    Colors c;
    c.label = text;
    c.brightLabel = mixed(text, window, 0.4);
    c.link = palette.color(QPalette::Link);
    c.textChangingOnSelection = text;
    c.brightTextChangingOnSelection = c.brightLabel;
    c.chartLabel = mixed(text, window, 0.3);
    c.chartContents = highlight;
    c.chartNoData = mixed(window, text, 0.12);
    c.otherInChart = mixed(window, text, 0.35);
    c.unassignedProject = mixed(window, text, 0.45);
    c.mutedGrid = mixed(base, text, 0.08);
    c.mediumShadow = withAlpha(QColor(Qt::black), 0.25);
    c.cardHeaderUnderline = mixed(base, text, 0.15);
    c.mainViewNoData = c.brightLabel;
    c.overviewBigMetric = text;
    c.overviewSmallMetric = text;
    c.overviewSmallMetricExtra = c.brightLabel;
    c.shareableImageTitle = text;
    c.shareableImageSubtitle = c.brightLabel;
    c.windowBackground = window;
    c.cardBackground = base;
    c.separator = mixed(window, text, 0.2);
    return c;
}

Appearance::Spacing Appearance::spacing()
{
    return Spacing{8, 6, 10, 16, 2, 10, QMargins(20, 20, 20, 20)};
}

Appearance::Size Appearance::size()
{
    return Size{16, 12, 10, 22, 24, 12, 16, 24, 32, 8};
}

Appearance::Shadow Appearance::scrollViewOverflow()
{
    return Shadow{colors().mediumShadow, QPointF(0, 1), 4};
}

bool Appearance::hasHighContrastAppearance(const QWidget* widget)
{
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    // High-contrast themes draw text and window in (nearly) pure black and white;
    // ordinary light and dark themes keep the window a shade off.
    if (qEnvironmentVariable("GTK_THEME").contains(QLatin1String("contrast"), Qt::CaseInsensitive))
        return true;
    return contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window)) >= 20 &&
           contrast(palette.color(QPalette::Text), palette.color(QPalette::Base)) >= 20;
}

std::optional<QColor> Appearance::Colors::forColorable(int withIntegerHue, qint64 colorScheme)
{
    if (withIntegerHue < 0 || withIntegerHue > maximumHue) return std::nullopt;
    const double hue = double(withIntegerHue) / (maximumHue + 1);
    if (colorScheme == qint64(ProjectColorScheme::muted)) return QColor::fromHsvF(hue, 0.36, 0.86).toRgb();
    return QColor::fromHsvF(hue, 0.68, 0.90).toRgb();
}

} // namespace ZelmorUI
