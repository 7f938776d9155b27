#pragma once

namespace ZelmorUI {

// The application's icon: the desktop's icon of our desktop entry, else a
// drawing of our own.
class DynamicAppIcon {
public:
    static DynamicAppIcon& sharedInstance();

    // Sets the icon every window of the application shows.
    void startUpdating();

private:
    DynamicAppIcon() = default;
};

} // namespace ZelmorUI
