#include "app/shell/window/MainWindowInterface.h"

#include "app/shell/CustomizedDateRangePickerView.h"
#include "app/shell/window/MainWindowContentViewController.h"
#include "app/shell/window/SidebarViewController.h"
#include "components/ui/SymbolImage.h"
#include "platform/ui/ToolbarItem.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QToolButton>

namespace {

const char* const context = "MainWindowController";

} // namespace

MainWindowInterface::MainWindowInterface(QObject* parent)
    : QObject(parent), m_contentViewController(std::make_unique<MainWindowContentViewController>()),
      m_sidebarViewController(std::make_unique<SidebarViewController>())
{
    m_sidebarViewController->assemble(m_contentViewController.get());

    // A fixed gap at the leading end, above the sidebar until the toolbar's
    // rebuild puts the tracking separator there.
    m_leftSpacerItem = std::make_unique<platform::ui::ToolbarItem>(leftSpacerItemIdentifier());
    auto* spacer = new QWidget;
    spacer->setFixedWidth(8);
    m_leftSpacerItem->setView(spacer);

    m_dateRangePickerItem = std::make_unique<platform::ui::ToolbarItem>(dateRangePickerItemIdentifier());
    m_dateRangePickerItem->setPaletteLabel(QCoreApplication::translate(
        context, "Date Range", "Label of the toolbar item that picks the date range."));
    m_dateRangePicker = new CustomizedDateRangePickerView;
    m_dateRangePicker->setObjectName(QStringLiteral("dateRangePicker"));
    m_dateRangePickerItem->setView(m_dateRangePicker);

    m_addTaskActivityItem = makeButtonItem(
        addTaskActivityItemIdentifier(),
        QCoreApplication::translate(context, "Add Time Entry", "Button to add a new time entry."),
        QStringLiteral("plus"), QStringLiteral("addTaskActivity:"), m_addTaskActivityButton);
    m_startTaskActivityItem = makeButtonItem(
        startTaskActivityItemIdentifier(),
        QCoreApplication::translate(context, "Start Timer", "Button to start a new timer."),
        QStringLiteral("play.fill"), QStringLiteral("startTaskActivity:"), m_startTaskActivityButton);
    // The device button's controller gives it its menu and title.
    m_deviceSelectionItem =
        makeButtonItem(deviceSelectionItemIdentifier(),
                       QCoreApplication::translate(
                           context, "Devices", "Label of the toolbar button that picks the devices shown."),
                       QString(), QString(), m_deviceSelectionButton);
    m_deviceSelectionButton->setPopupMode(QToolButton::InstantPopup);
    m_showFiltersItem =
        makeButtonItem(showFiltersItemIdentifier(),
                       QCoreApplication::translate(context, "Filters",
                                                   "Label of the toolbar button that opens the filter list."),
                       QStringLiteral("line.3.horizontal.decrease.circle"), QStringLiteral("showFilters:"),
                       m_showFiltersButton);

    m_toggleTimelineOrientationItem =
        std::make_unique<platform::ui::ToolbarItem>(toggleTimelineOrientationItemIdentifier());
    m_toggleTimelineOrientationItem->setLabel(QCoreApplication::translate(
        context, "Orientation",
        "Label of the toolbar button that turns the timeline between its orientations."));
    m_toggleTimelineOrientationItem->setToolTip(m_toggleTimelineOrientationItem->label());
    m_toggleTimelineOrientationItem->setAction(QStringLiteral("toggleTimelineOrientation:"));

    m_searchFieldItem = std::make_unique<platform::ui::ToolbarItem>(searchFieldItemIdentifier());
    m_searchFieldItem->setPaletteLabel(
        QCoreApplication::translate(context, "Search", "Label of the toolbar's search field."));
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(m_searchFieldItem->paletteLabel());
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMaximumWidth(200);
    m_searchFieldItem->setView(m_searchField);

    // Shown only while the window's queue is busy.
    m_progressIndicatorItem = std::make_unique<platform::ui::ToolbarItem>(progressIndicatorItemIdentifier());
    m_progressIndicator = new QProgressBar;
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMaximumWidth(48);
    m_progressIndicator->setVisible(false);
    m_progressIndicatorItem->setView(m_progressIndicator);

    m_toolbar = std::make_unique<platform::ui::Toolbar>(toolbarIdentifier());
    m_toolbar->setDelegate(this);
}

MainWindowInterface::~MainWindowInterface()
{
    // The toolbar lets its items go before they are destroyed.
    m_toolbar.reset();
}

std::unique_ptr<platform::ui::ToolbarItem>
MainWindowInterface::makeButtonItem(const QString& identifier, const QString& label, const QString& symbol,
                                    const QString& action, QPointer<QToolButton>& button)
{
    auto item = std::make_unique<platform::ui::ToolbarItem>(identifier);
    // The button shows the title itself.
    item->setPaletteLabel(label);
    item->setToolTip(label);
    item->setAction(action);
    auto* view = new QToolButton;
    view->setText(label);
    view->setToolTip(label);
    view->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    view->setAutoRaise(true);
    if (!symbol.isEmpty())
        if (auto icon = ZelmorUI::SymbolImage::fromSystemSymbolName(symbol)) view->setIcon(*icon);
    if (!action.isEmpty())
        connect(view, &QToolButton::clicked, item.get(), [raw = item.get()] { raw->sendAction(); });
    item->setView(view);
    button = view;
    return item;
}

QMainWindow* MainWindowInterface::window()
{
    if (m_window) return m_window;
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("MainWindow"));
    window->setWindowTitle(QStringLiteral("Zelmor"));
    window->setUnifiedTitleAndToolBarOnMac(true);
    QToolBar* bar = m_toolbar->qToolBar();
    bar->setMovable(false);
    window->addToolBar(Qt::TopToolBarArea, bar);
    window->resize(1100, 720);
    m_window = window;
    return window;
}

platform::ui::ToolbarItem* MainWindowInterface::itemForItemIdentifier(platform::ui::Toolbar&,
                                                                      const QString& identifier, bool)
{
    for (platform::ui::ToolbarItem* item :
         {m_leftSpacerItem.get(), m_dateRangePickerItem.get(), m_addTaskActivityItem.get(),
          m_startTaskActivityItem.get(), m_deviceSelectionItem.get(), m_showFiltersItem.get(),
          m_toggleTimelineOrientationItem.get(), m_searchFieldItem.get(), m_progressIndicatorItem.get()})
        if (item->itemIdentifier() == identifier) return item;
    return m_extraItemFactory ? m_extraItemFactory(identifier) : nullptr;
}

QStringList MainWindowInterface::defaultItemIdentifiers(platform::ui::Toolbar&)
{
    return {leftSpacerItemIdentifier(),        platform::ui::ToolbarItem::flexibleSpaceIdentifier(),
            dateRangePickerItemIdentifier(),   addTaskActivityItemIdentifier(),
            startTaskActivityItemIdentifier(), deviceSelectionItemIdentifier(),
            showFiltersItemIdentifier(),       toggleTimelineOrientationItemIdentifier(),
            searchFieldItemIdentifier(),       progressIndicatorItemIdentifier()};
}
