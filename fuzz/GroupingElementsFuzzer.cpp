// Feeds arbitrary bytes to the reader of dragged sidebar elements, as a drop from
// any program hands them over. Whatever it accepts must encode to bytes that read
// back to the same entries.
#include "components/ui/GroupingElementsPasteboard.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto entries = ZelmorUI::GroupingElementsPasteboard::decode(bytes);
    if (!entries) return 0;
    if (entries->empty() ||
        entries->size() > size_t(ZelmorUI::GroupingElementsPasteboard::maximumElementCount))
        std::abort();
    if (ZelmorUI::GroupingElementsPasteboard::decode(
            ZelmorUI::GroupingElementsPasteboard::encode(*entries)) != entries)
        std::abort();
    return 0;
}
