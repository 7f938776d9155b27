#pragma once

#include <QString>

namespace platform::charts {

class Entry;
class Viewport;

// Text of a value label. The chart passes its viewport when it draws the label
// itself; callers that want the text for something else pass none.
class ValueFormatter {
public:
    virtual ~ValueFormatter() = default;
    virtual QString text(double value, const Entry& entry, int dataSetIndex,
                         const Viewport* viewport) const = 0;
};

} // namespace platform::charts
