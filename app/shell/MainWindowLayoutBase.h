#pragma once

#include "app/shell/MainWindowLayout.h"
#include "platform/rx/BehaviorRelay.h"

// Common base of the pages: holds the page's active flag. Every activate and
// deactivate emits, also when the value does not change.
class MainWindowLayoutBase : public MainWindowLayout {
public:
    using MainWindowLayout::MainWindowLayout;

    const platform::rx::BehaviorRelay<bool>& active() const { return m_active; }

    void activate() override { m_active.accept(true); }
    void deactivate() override { m_active.accept(false); }

private:
    platform::rx::BehaviorRelay<bool> m_active{false};
};
