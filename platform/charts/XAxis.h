#pragma once

#include "platform/charts/Axis.h"

namespace platform::charts {

// The horizontal axis of bar charts. Labels stand at the multiples of the
// granularity (1 while the granularity is off) and are thinned where they would
// overlap.
class XAxis : public Axis {
public:
    enum class LabelPosition { Top, Bottom, BothSided, TopInside, BottomInside };

    LabelPosition labelPosition() const { return m_labelPosition; }
    void setLabelPosition(LabelPosition position) { m_labelPosition = position; }

    // Labels wrap at word boundaries within the room between two labels.
    bool isWordWrapEnabled() const { return m_wordWrap; }
    void setWordWrapEnabled(bool enabled) { m_wordWrap = enabled; }

    // The first and the last label are moved inside the chart instead of clipped.
    bool avoidFirstLastClipping() const { return m_avoidFirstLastClipping; }
    void setAvoidFirstLastClipping(bool avoid) { m_avoidFirstLastClipping = avoid; }

    // Setting the granularity also switches it on.
    double granularity() const { return m_granularity; }
    void setGranularity(double granularity);
    bool isGranularityEnabled() const { return m_granularityEnabled; }
    void setGranularityEnabled(bool enabled) { m_granularityEnabled = enabled; }
    // The step between labels before thinning: the granularity when it is on and
    // usable, else 1.
    double labelStep() const;

private:
    LabelPosition m_labelPosition = LabelPosition::Top;
    bool m_wordWrap = false;
    bool m_avoidFirstLastClipping = false;
    double m_granularity = 1;
    bool m_granularityEnabled = false;
};

} // namespace platform::charts
