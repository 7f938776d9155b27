#include "components/ui/SymbolImage.h"

#include <gtest/gtest.h>

using ZelmorUI::SymbolImage;

TEST(SymbolImage, OwnDrawingsThemeNamesAndFallback)
{
    // Offscreen tests have no icon theme: our own drawings answer.
    const auto gear = SymbolImage::fromSystemSymbolName("gearshape", "General");
    ASSERT_TRUE(gear);
    EXPECT_FALSE(gear->pixmap(16, 16).isNull());
    EXPECT_TRUE(SymbolImage::themeNames("calendar").contains("x-office-calendar"));

    bool fallbackAsked = false;
    const auto none = SymbolImage::fromSystemSymbolName("no.such.symbol", {}, 22, QFont::Medium,
                                                        SymbolImage::CustomSymbolScale::large, false, [&] {
                                                            fallbackAsked = true;
                                                            return std::optional<QIcon>();
                                                        });
    EXPECT_TRUE(fallbackAsked);
    EXPECT_FALSE(none);
    EXPECT_FALSE(SymbolImage::fromSystemSymbolName("no.such.symbol"));

    const auto fixed = SymbolImage::fromSystemSymbolName("nosign", {}, 20, QFont::Normal,
                                                         SymbolImage::CustomSymbolScale::medium, true);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->availableSizes().value(0), QSize(20, 20));

    EXPECT_FALSE(SymbolImage::placeholderIcon().isNull());
    EXPECT_FALSE(SymbolImage::named("../placeholder"));
}
