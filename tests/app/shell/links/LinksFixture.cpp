#include "tests/app/shell/links/LinksFixture.h"

#include "app/preferences/PreferencesWindowControllerWithUndo.h"
#include "app/shell/MainWindowDateRange.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/GroupingListElement.h"
#include "platform/ui/PreferencesWindowController.h"

namespace linkstest {

LinksTest::LinksTest()
{
    wrapper = std::make_shared<ZelmorUI::DatabaseWrapper>(store.db);
    ZelmorUI::DatabaseWrapper::setSharedInstance(wrapper);
    fakes.database = wrapper;
    list = store.makeProjectList();
    MainWindowDateRange::dateRangeRequestedByURL() = false;
    relaunch();
}

LinksTest::~LinksTest()
{
    delegate.reset();
    drainEvents();
    ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
}

void LinksTest::relaunch(bool withWindow, bool withPicker)
{
    if (delegate) {
        delegate.reset();
        drainEvents();
    }
    ZelmorLegacy::MainAppPreferences::sharedInstance().setOnboardingHasCompleted(withWindow);
    AppDelegate::Seams seams = fakes.seams();
    seams.handleURLString = &GetURLCommand::handleURLString;
    delegate = std::make_unique<AppDelegate>(std::move(seams));
    fakes.delegate = delegate.get();
    application->setDelegate(delegate.get());
    launch();

    picker = withPicker ? std::make_unique<platform::ui::DateRangePickerView>() : nullptr;
    segment = std::make_unique<platform::ui::SegmentedControl>();
    segment->setSegmentCount(3);
    segment->setSelectedSegment(2);
    layoutsSelected.clear();
    segmentActions.clear();
    edited.clear();
    if (!window()) return;
    MainWindowController::LinkTargets targets;
    targets.dateRangePicker = [this] { return picker.get(); };
    targets.selectLayout = [this](int index) { layoutsSelected.append(index); };
    targets.activitiesModeSegment = [this] { return segment.get(); };
    targets.activitiesSegmentSelected = [this](platform::ui::SegmentedControl& sender) {
        segmentActions.append(sender.selectedSegment());
    };
    targets.editTaskActivity = [this](int64_t id) { edited.push_back(id); };
    targets.projectListController = [this] { return list.get(); };
    window()->setLinkTargets(std::move(targets));
}

QString LinksTest::shownPane() const
{
    if (!delegate->preferencesController().isWindowLoaded() ||
        !delegate->preferencesController().window()->isVisible())
        return {};
    const QString selected = delegate->preferencesController().selectedPaneIdentifier();
    for (platform::ui::ViewController* pane : delegate->preferencesControllerPanes())
        if (auto* preferencePane = dynamic_cast<platform::ui::PreferencePane*>(pane))
            if (preferencePane->preferenceIdentifier() == selected)
                return QString::fromLatin1(pane->metaObject()->className());
    return QStringLiteral("?");
}

QStringList LinksTest::selectedTitles() const
{
    QStringList titles;
    for (const int selected : list->outlineView()->selectedRowIndexes())
        if (const auto* element =
                static_cast<const ZelmorUI::GroupingListElement*>(list->outlineView()->itemAtRow(selected)))
            titles.append(element->title());
    return titles;
}

int LinksTest::row(const QString& title) const
{
    return list->outlineView()->rowForItem(store.project(title));
}

} // namespace linkstest
