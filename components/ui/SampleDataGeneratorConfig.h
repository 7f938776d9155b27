#pragma once

namespace ZelmorUI {

// Which kinds of sample data a new store receives besides projects, activities
// and time entries.
struct SampleDataGeneratorConfig {
    // One sample integration of each kind that is on.
    struct Integrations {
        bool reminders = true;
        bool screenTime = true;
        bool callHistory = true;
        bool webManaged = true;
    };
    Integrations integrations;
};

// The configuration the programs use.
const SampleDataGeneratorConfig& sampleDataGeneratorConfig();

} // namespace ZelmorUI
