#pragma once

#include <QString>

#include <memory>

namespace platform {
class UserDefaults;
}

namespace ZelmorUI {

// Counters that decide whether a tip is still worth showing, kept in the main
// application's preferences.
class HintCriteria {
public:
    static int numberOfDropsOntoGroupingItem();
    static void setNumberOfDropsOntoGroupingItem(int value);
    static int numberOfOptionDropsOntoGroupingItem();
    static void setNumberOfOptionDropsOntoGroupingItem(int value);

    // How often a tip has been shown.
    static int shownCount(const QString& hintIdentifier);
    static void setShownCount(const QString& hintIdentifier, int value);

    // The preferences the counters live in; the standard ones unless set.
    static void setUserDefaults(std::shared_ptr<platform::UserDefaults> defaults);
    static std::shared_ptr<platform::UserDefaults> userDefaults();
};

} // namespace ZelmorUI
