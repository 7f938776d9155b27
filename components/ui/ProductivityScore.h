#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace ZelmorUI {

// A productivity score runs from -1 (all time unproductive) to 1 (all productive).
// Values outside are clamped before they are shown.
double clampedProductivityScore(double productivityScore);

// The score as a whole percent in the current locale: 0.5 -> "50 %", -0.25 -> "−25 %".
// NaN gives an empty text.
QString format(double productivityScore);

// Red at -1 through a neutral grey at 0 to green at 1; NaN is neutral.
QColor colorForProductivityScore(double productivityScore);

// The score of a span of time: each second weighs with its project's score; time
// without a project, or in a project without a score, counts as 0 but still counts
// towards the whole. Time without any second has no score.
class ProductivityScoreSum {
public:
    // Unreadable or negative durations are left out; scores are clamped.
    void add(double seconds, std::optional<double> projectScore);
    void add(const ProductivityScoreSum& other);

    double seconds() const { return m_seconds; }
    std::optional<double> score() const;

private:
    double m_seconds = 0;
    double m_weighted = 0;
};

} // namespace ZelmorUI
