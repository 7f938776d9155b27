#pragma once

#include <QString>

#include <cstdint>

namespace ZelmorDatabase {

// A computer that recorded activities; `uuid` is its global identifier.
struct Device {
    int64_t id = 0;
    QString uuid;
    QString name;
    double createdAt = 0;

    bool operator==(const Device&) const = default;
};

}  // namespace ZelmorDatabase
