// Feeds arbitrary bytes to the readers of the activity lists' pasteboard formats,
// as a drop from any program hands them over. Whatever one reader accepts must
// encode to bytes that read back to the same value.
#include "components/ui/ActivityPasteboard.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using ZelmorUI::ActivityPasteboard;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto activities = ActivityPasteboard::readActivities(bytes))
        if (ActivityPasteboard::readActivities(ActivityPasteboard::encodeActivities(*activities)) !=
            activities)
            std::abort();
    if (const auto predicate = ActivityPasteboard::readPredicate(bytes))
        if (ActivityPasteboard::readPredicate(ActivityPasteboard::encodePredicate(*predicate)) != predicate)
            std::abort();
    if (const auto text = ActivityPasteboard::readPlainText(bytes))
        if (text->toUtf8() != bytes) std::abort();
    ActivityPasteboard::readUrlList(bytes);
    return 0;
}
