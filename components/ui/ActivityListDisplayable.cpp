#include "components/ui/ActivityListDisplayable.h"

namespace ZelmorUI {

std::vector<PasteboardWritableWrappable> ActivityListDisplayable::pasteboardObjects() const
{
    std::vector<PasteboardWritableWrappable> objects;
    for (ActivityWrapper& activity : activities())
        objects.emplace_back(std::move(activity));
    return objects;
}

} // namespace ZelmorUI
