#pragma once

#include <QString>

namespace ZelmorUI {

// What a chart says in place of its data.
struct GraphEmptyMessage {
    // "No Data": the range holds nothing the chart measures.
    static QString noData();
};

} // namespace ZelmorUI
