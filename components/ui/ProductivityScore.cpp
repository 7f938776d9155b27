#include "components/ui/ProductivityScore.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ZelmorUI {

namespace {

const QColor neutral(142, 142, 147);
const QColor unproductive(224, 68, 58);
const QColor productive(52, 168, 83);

QColor mix(const QColor& from, const QColor& to, double fraction)
{
    const auto channel = [fraction](int a, int b) { return int(std::lround(a + (b - a) * fraction)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double clampedProductivityScore(double productivityScore)
{
    if (std::isnan(productivityScore)) return productivityScore;
    return std::clamp(productivityScore, -1.0, 1.0);
}

QString format(double productivityScore)
{
    if (std::isnan(productivityScore)) return {};
    const QLocale locale;
    const long percent = std::lround(clampedProductivityScore(productivityScore) * 100);
    QString number = locale.toString(qlonglong(std::labs(percent)));
    if (percent < 0) {
        // The typographic minus where the locale writes the ASCII one.
        QString sign = locale.negativeSign();
        if (sign == QLatin1String("-")) sign = QString(QChar(0x2212));
        number.prepend(sign);
    }
    return QCoreApplication::translate("ProductivityScore", "%1 %",
                                       "A productivity score as a percentage, e.g. '50 %'.")
        .arg(number);
}

QColor colorForProductivityScore(double productivityScore)
{
    if (std::isnan(productivityScore)) return neutral;
    const double score = clampedProductivityScore(productivityScore);
    return score < 0 ? mix(neutral, unproductive, -score) : mix(neutral, productive, score);
}

void ProductivityScoreSum::add(double seconds, std::optional<double> projectScore)
{
    if (!std::isfinite(seconds) || seconds <= 0) return;
    m_seconds += seconds;
    if (projectScore && !std::isnan(*projectScore))
        m_weighted += seconds * clampedProductivityScore(*projectScore);
}

void ProductivityScoreSum::add(const ProductivityScoreSum& other)
{
    m_seconds += other.m_seconds;
    m_weighted += other.m_weighted;
}

std::optional<double> ProductivityScoreSum::score() const
{
    if (!(m_seconds > 0)) return std::nullopt;
    return clampedProductivityScore(m_weighted / m_seconds);
}

} // namespace ZelmorUI
