#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ZelmorDatabase {

// An application that recorded activities name: its desktop-entry id (or
// bundle identifier on records made on a Mac), display name, program and colour.
struct Application {
    int32_t id = 0;
    QString identifier;
    std::optional<QString> name;
    std::optional<QString> executable;
    std::optional<QString> color; // "#rrggbb"

    bool operator==(const Application&) const = default;
};

} // namespace ZelmorDatabase
