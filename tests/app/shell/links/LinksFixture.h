#pragma once

#include "app/lists/GroupingListViewController.h"
#include "app/shell/links/GetURLCommand.h"

#include "tests/app/AppDelegateTestSupport.h"
#include "tests/app/lists/SidebarFixture.h"

#include "components/ui/DatabaseWrapper.h"
#include "platform/ui/DateRangePickerView.h"
#include "platform/ui/SegmentedControl.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

namespace linkstest {

// A launched delegate whose links go through the real dispatch, with a main
// window whose content parts are fakes: a date-range picker, a page selector, a
// grouping-mode control, a time-entry editor and the sidebar's project list over
// the sidebar's test store (shared as the store of the process).
struct LinksTest : apptest::AppDelegateTest {
    LinksTest();
    ~LinksTest() override;

    // A fresh delegate through launch; `window` false: no main window (onboarding
    // shows instead), `picker` false: the window has no date-range picker.
    void relaunch(bool window = true, bool picker = true);
    MainWindowController* window() const { return delegate ? delegate->mainWindowController() : nullptr; }

    // The class of the preference pane shown, "" while the window is not shown.
    QString shownPane() const;
    QStringList selectedTitles() const;
    int row(const QString& title) const;

    sidebartest::SidebarFixture store;
    std::shared_ptr<ZelmorUI::DatabaseWrapper> wrapper;
    std::unique_ptr<GroupingListViewController> list;
    std::unique_ptr<platform::ui::DateRangePickerView> picker;
    std::unique_ptr<platform::ui::SegmentedControl> segment;
    QList<int> layoutsSelected;
    QList<int> segmentActions;
    std::vector<int64_t> edited;
};

} // namespace linkstest
