#include "app/shell/window/MainWindowToolbarItems.h"

#include "app/shell/MainWindowToolbar.h"
#include "components/ui/SymbolImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/SearchToolbarItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/TrackingSeparatorToolbarItem.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSizePolicy>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int symbolPointSize = 22;
constexpr int compactIconSize = 16;
constexpr int searchFieldWidth = 200;

// Sends the action to the target, through the application when there is one so
// that the toolbar validates its items again afterwards.
void send(const QString& action, platform::ui::Responder* target, QObject* sender)
{
    if (auto* application = platform::ui::Application::shared())
        application->sendAction(action, target, sender);
    else if (target)
        target->perform(action, sender);
}

} // namespace

MainWindowToolbarItems::MainWindowToolbarItems() = default;
MainWindowToolbarItems::~MainWindowToolbarItems() = default;

void MainWindowToolbarItems::make(const Inputs& inputs)
{
    m_separatorIdentifier = inputs.separatorIdentifier;

    m_newProjectItem.reset();
    const std::optional<QIcon> image = ZelmorUI::SymbolImage::fromSystemSymbolName(
        QStringLiteral("folder.badge.plus"), {}, symbolPointSize, QFont::Medium,
        ZelmorUI::SymbolImage::CustomSymbolScale(2), false, [] { return std::optional<QIcon>(); });
    if (image) {
        m_newProjectItem =
            std::make_unique<platform::ui::ToolbarItem>(MainWindowToolbar::newProjectItemIdentifier());
        m_newProjectItem->setVisibilityPriority(1);
        const QString label = QCoreApplication::translate("MainWindowController", "New Project",
                                                          "Title for the button to create a new project.");
        m_newProjectItem->setLabel(label);
        m_newProjectItem->setToolTip(label);
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("newProjectButton"));
        button->setIcon(*image);
        const int iconSide = inputs.useCompactToolbarStyle ? compactIconSize : symbolPointSize;
        button->setIconSize(QSize(iconSide, iconSide));
        button->setAutoRaise(true);
        if (inputs.hideToolbarButtonLabels) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setText(QString());
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setText(label);
        }
        button->setToolTip(label);
        // Grows with room to spare, never shrinks below its content.
        button->setSizePolicy(QSizePolicy::Minimum, button->sizePolicy().verticalPolicy());
        QObject::connect(button, &QToolButton::clicked, button, [target = inputs.target, button] {
            send(QStringLiteral("addProject:"), target, button);
        });
        m_newProjectItem->setView(button);
        m_newProjectButton = button;
    }

    m_separatorItem.reset();
    if (inputs.sidebarSplitView)
        m_separatorItem = std::make_unique<platform::ui::TrackingSeparatorToolbarItem>(
            inputs.separatorIdentifier, inputs.sidebarSplitView, 0);

    m_searchItem =
        std::make_unique<platform::ui::SearchToolbarItem>(MainWindowToolbar::customSearchItemIdentifier());
    m_searchItem->setPreferredWidthForSearchField(searchFieldWidth);
    QLineEdit* field = m_searchItem->searchField();
    // Gives way before the other items when the toolbar is short of room.
    field->setSizePolicy(QSizePolicy::Preferred, field->sizePolicy().verticalPolicy());
    field->setMaximumWidth(searchFieldWidth);
}

platform::ui::ToolbarItem* MainWindowToolbarItems::newProjectItem() const
{
    return m_newProjectItem.get();
}

platform::ui::TrackingSeparatorToolbarItem* MainWindowToolbarItems::leftSidebarTrackingSeparatorItem() const
{
    return m_separatorItem.get();
}

platform::ui::SearchToolbarItem* MainWindowToolbarItems::searchItem() const
{
    return m_searchItem.get();
}

QLineEdit* MainWindowToolbarItems::searchField() const
{
    return m_searchItem ? m_searchItem->searchField() : nullptr;
}

QToolButton* MainWindowToolbarItems::newProjectButton() const
{
    return m_newProjectButton;
}

platform::ui::ToolbarItem* MainWindowToolbarItems::itemForItemIdentifier(const QString& identifier) const
{
    if (identifier == MainWindowToolbar::newProjectItemIdentifier()) return m_newProjectItem.get();
    if (!m_separatorIdentifier.isEmpty() && identifier == m_separatorIdentifier) return m_separatorItem.get();
    if (identifier == MainWindowToolbar::customSearchItemIdentifier()) return m_searchItem.get();
    return nullptr;
}

bool MainWindowToolbarItems::validateToolbarItem(const QString& identifier, bool hasContentView,
                                                 std::optional<bool> timelineDisplayState)
{
    if (identifier != timelineOrientationToggleItemIdentifier()) return true;
    return !hasContentView || timelineDisplayState.has_value();
}

void MainWindowToolbarItems::applyCompactStyle(platform::ui::Toolbar& toolbar)
{
    toolbar.qToolBar()->setIconSize(QSize(compactIconSize, compactIconSize));
}
