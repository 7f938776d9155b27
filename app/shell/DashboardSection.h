#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <variant>
#include <vector>

// A page's dashboard described as a value: sections of cards and how each card
// sizes. Views and controllers are shared, never owned, and compare by identity;
// lengths are logical pixels and compare as doubles (a NaN is unequal to all).
struct DashboardSection {
    struct Item {
        // A card with a title row above the controller's view.
        struct ViewController {
            QPointer<platform::ui::ViewController> controller;
            bool operator==(const ViewController&) const = default;
        };
        // The view alone, filling the cell.
        struct SimpleView {
            QPointer<QWidget> view;
            bool operator==(const SimpleView&) const = default;
        };
        using Kind = std::variant<ViewController, SimpleView>;

        struct FractionAndMinWidth {
            double fraction = 0;
            double plusConstant = 0;
            double requiredTotalWidth = 0;
            bool operator==(const FractionAndMinWidth&) const = default;
        };

        struct WidthSizingMode {
            struct Fixed {
                double width = 0;
                bool operator==(const Fixed&) const = default;
            };
            struct Fill {
                double minWidth = 0;
                double maxWidth = 0;
                int maxItems = 1;
                bool operator==(const Fill&) const = default;
            };
            struct ConditionalFractions {
                std::vector<FractionAndMinWidth> fractions;
                bool operator==(const ConditionalFractions&) const = default;
            };
            std::variant<Fixed, Fill, ConditionalFractions> mode;
            bool operator==(const WidthSizingMode&) const = default;
        };

        struct MinTotalWidthAndMode;
        struct HeightSizingMode {
            struct Fixed {
                double height = 0;
                bool operator==(const Fixed&) const = default;
            };
            struct FractionOfContainer {
                double fraction = 0;
                double plusConstant = 0;
                std::optional<double> min;
                std::optional<double> max;
                bool operator==(const FractionOfContainer&) const = default;
            };
            struct ConditionalOnWidth {
                std::vector<MinTotalWidthAndMode> entries;
                bool operator==(const ConditionalOnWidth&) const;
            };
            std::variant<Fixed, FractionOfContainer, ConditionalOnWidth> mode;
            bool operator==(const HeightSizingMode&) const = default;
        };

        struct MinTotalWidthAndMode {
            double minTotalWidth = 0;
            HeightSizingMode mode;
            bool operator==(const MinTotalWidthAndMode&) const = default;
        };

        Kind kind;
        WidthSizingMode width;
        HeightSizingMode height;
        bool isFullWidth = false;
        bool operator==(const Item&) const = default;
    };

    std::vector<Item> items;
    QPointer<QWidget> header;
    bool operator==(const DashboardSection&) const = default;
};

inline bool DashboardSection::Item::HeightSizingMode::ConditionalOnWidth::operator==(
    const ConditionalOnWidth& other) const
{
    return entries == other.entries;
}
