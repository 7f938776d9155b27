#include "components/database/FeatureLevel.h"

namespace ZelmorDatabase {

bool featureLevelAllowed(FeatureLevel level)
{
    switch (level) {
    case FeatureLevel::zelmor2022_5PropertyBags:
        return true;
    }
    return false;
}

} // namespace ZelmorDatabase
