#pragma once

namespace ZelmorDatabase {

// Features of the stored records that every copy of the store has to understand
// before a record may use them.
enum class FeatureLevel {
    // Time entries carry where they came from (provenance metadata).
    zelmor2022_5PropertyBags,
};

// Whether records may use the feature. The store here is never shared with an
// older copy, so every level it knows is allowed.
bool featureLevelAllowed(FeatureLevel level);

} // namespace ZelmorDatabase
