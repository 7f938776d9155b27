#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

namespace ZelmorUI {

// The main application's look in one place: fonts, colours, spacings and sizes,
// derived from the desktop's palette and font each time they are asked for, so a
// theme change shows on the next use. Sizes are in device-independent pixels,
// font sizes in points.
class Appearance : public QObject {
    Q_OBJECT
public:
    // The ratio card widths and timeline fractions are built from.
    static constexpr double goldenRatio = 1.6180339887498948;
    // Shorter totals than this (seconds) are drawn without their own colour.
    static constexpr double minimumTotalTimeToColorItem = 60;

    struct Fonts {
        double systemSize;           // the desktop's font size
        double infoLabelSize;        // explanations under controls
        double onboardingNormalSize; // body of onboarding texts
        double onboardingSubheadingSize;
        double onboardingHeadingSize;
        QFont system; // the desktop's font
        QFont systemSemibold;
        QFont small;                    // secondary text in settings panels
        QFont labelMedium;              // medium-weight labels
        QFont infoLabel;                // explanations under controls
        QFont preferencesText;          // running text in the preferences window
        QFont dashboardItemTitle;       // card titles
        QFont dashboardItemTitleOption; // the choosable part of a card title
        QFont noDataTitle;              // heading of an empty page
        QFont noDataSubtitle;
        QFont noDataLink;
        QFont smallChartNoData; // "no data" inside a small chart
        QFont smallChartLabel;
        QFont chartValue;        // values printed on charts
        QFont overviewBigMetric; // the large number of a metric tile
        QFont overviewSmallMetric;
        QFont overviewSmallMetricExtra;
        QFont overviewMetricSmallExplanation;
        QFont popoverDateTitle;
        QFont shareableImageTitle;
        QFont shareableImageSubtitle;
    };

    struct Colors {
        // Integer hues of colourable items (projects) run over 0…255, a full turn.
        static constexpr int maximumHue = 255;
        // Top-level project colour schemes (the raw "topLevelProjectColorScheme");
        // any other value draws as vivid.
        enum class ProjectColorScheme : qint64 { vivid = 0, muted = 1 };
        // The colour of a colourable item of an integer hue in a top-level scheme;
        // none for a hue outside 0…255.
        static std::optional<QColor> forColorable(int withIntegerHue, qint64 colorScheme);

        QColor label;       // primary text
        QColor brightLabel; // secondary text, lighter than label
        QColor link;
        QColor textChangingOnSelection; // text that turns light on a selected row
        QColor brightTextChangingOnSelection;
        QColor chartLabel;
        QColor chartContents;     // the default fill of chart elements
        QColor chartNoData;       // the placeholder fill of an empty chart
        QColor otherInChart;      // the "other" slice of a chart
        QColor unassignedProject; // time not assigned to a project
        QColor mutedGrid;         // grid lines of embedded lists
        QColor mediumShadow;
        QColor cardHeaderUnderline;
        QColor mainViewNoData; // text of an empty page
        QColor overviewBigMetric;
        QColor overviewSmallMetric;
        QColor overviewSmallMetricExtra;
        QColor shareableImageTitle;
        QColor shareableImageSubtitle;
        QColor windowBackground; // behind the main window's content
        QColor cardBackground;   // cards and solid panels
        QColor separator;
    };

    struct Spacing {
        double metricPadding; // between the parts of a metric tile
        double popoverSmall;  // inside popovers
        double popoverMedium;
        double popoverBetweenGroups;
        double colorDotTimelineDetailYOffset;
        double tableViewInset;           // left inset of table rows
        QMargins systemPreferenceInsets; // around each preference pane's content
    };

    struct Size {
        double dashboardViewInset; // around the dashboard
        double dashboardItemInset; // inside a card
        double dashboardItemTitleInset;
        double activityListRowHeight;
        double groupingListRowHeight; // sidebar rows
        double systemScrollerDimension;
        double pieChartIconSmall;
        double pieChartIconMedium;
        double pieChartIconLarge;
        double colorDotTimelineDetail;
    };

    struct Shadow {
        QColor color;
        QPointF offset;
        double blurRadius;
    };

    static Fonts fonts();
    static Colors colors();
    static Spacing spacing();
    static Size size();
    // The shadow under a scroll view's content that scrolls past its edge.
    static Shadow scrollViewOverflow();

    // Whether the widget (or, without one, the application) is shown in a
    // high-contrast theme: text and background far apart, as such themes make them.
    static bool hasHighContrastAppearance(const QWidget* widget = nullptr);

    // The notification posted on the default centre after the desktop's palette or
    // font changed.
    static QString appearanceChangedNotification() { return QStringLiteral("ZelmorUIAppearanceChanged"); }

    // Starts posting appearanceChangedNotification; done once by the application.
    static Appearance& shared();

Q_SIGNALS:
    void appearanceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Appearance();
};

} // namespace ZelmorUI
