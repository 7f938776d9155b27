#include "components/ui/SampleDataGeneratorConfig.h"

namespace ZelmorUI {

const SampleDataGeneratorConfig& sampleDataGeneratorConfig()
{
    static const SampleDataGeneratorConfig config;
    return config;
}

} // namespace ZelmorUI
