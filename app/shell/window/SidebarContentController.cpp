#include "app/shell/window/SidebarContentController.h"

#include "app/lists/GroupingListViewController.h"
#include "app/shell/ScrollEventForwardingView.h"
#include "app/shell/SidebarItem.h"
#include "app/shell/TopLayoutGuideAlignedView.h"
#include "app/shell/TruncatingLabel.h"
#include "app/shell/views/OverflowIndicatingScrollView.h"
#include "app/shell/window/SidebarContentControllerDelegate.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OutlineView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QString hideItemAction = QStringLiteral("hideItem:");

// The height of a medium sidebar row.
constexpr int rowHeight = 28;

// The cell of one row: the icon, centred and not scaled in its fixed width, then
// the title, cut in the middle when it does not fit.
class SidebarRowView : public QWidget {
public:
    SidebarRowView(const SidebarItem& item, int iconWidth)
    {
        auto* stack = new QHBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0); // the horizontal margin of the row
        stack->setSpacing(6);
        stack->setAlignment(Qt::AlignVCenter);

        m_imageView = new QLabel(this);
        m_imageView->setAlignment(Qt::AlignCenter);
        m_imageView->setScaledContents(false);
        m_imageView->setFixedWidth(iconWidth);
        const QIcon icon = item.tabBarIcon();
        if (!icon.isNull())
            m_imageView->setPixmap(icon.pixmap(naturalIconSize(icon, iconWidth), devicePixelRatioF()));
        stack->addWidget(m_imageView, 0, Qt::AlignVCenter);

        m_textField = new TruncatingLabel(Qt::ElideMiddle, this);
        m_textField->setText(item.title());
        m_textField->setAutoFillBackground(false);
        m_textField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        stack->addWidget(m_textField, 1, Qt::AlignVCenter);

        // Clicks, the wheel and tool tips go to the list.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(false);
    }

    bool isTitleTruncated() const { return m_textField->isTruncated(); }

private:
    // Not scaled: the largest size the icon has that fits the row, else the
    // 16 points the page images are drawn for.
    static QSize naturalIconSize(const QIcon& icon, int iconWidth)
    {
        QSize best;
        for (const QSize& size : icon.availableSizes())
            if (size.width() <= iconWidth && size.height() <= iconWidth && size.width() > best.width())
                best = size;
        return best.isValid() ? best : QSize(16, 16);
    }

    QLabel* m_imageView = nullptr;
    TruncatingLabel* m_textField = nullptr;
};

} // namespace

QString SidebarContentController::descriptionColumnIdentifier()
{
    return QStringLiteral("Description");
}

SidebarContentController::SidebarContentController(QObject* parent)
    : ViewController(parent), m_tableView(new platform::ui::OutlineView)
{
    // A source list: no header, no focus, no tree decoration, the window's
    // background under the rows, one page at most.
    m_tableView->addTableColumn({descriptionColumnIdentifier(), {}, 100, 10, 100000, false, std::nullopt});
    m_tableView->setHeaderVisible(false);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setRootIsDecorated(false);
    m_tableView->setItemsExpandable(false);
    m_tableView->setIndentation(0);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setDragEnabled(false);
    m_tableView->setAcceptDrops(false);
    m_tableView->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tableView->setTextElideMode(Qt::ElideMiddle);
    m_tableView->setIconSize(QSize(iconWidth, iconWidth));
    m_tableView->viewport()->setAutoFillBackground(false);
    m_tableView->setAutoFillBackground(false);
    m_tableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The selection is a tint under the row, its text stays as it is.
    QPalette palette = m_tableView->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        QColor tint = palette.color(group, QPalette::Highlight);
        tint.setAlpha(70);
        palette.setColor(group, QPalette::Highlight, tint);
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::WindowText));
    }
    m_tableView->setPalette(palette);

    // The list never scrolls: the wheel over it moves the project list below.
    m_tableView->viewport()->installEventFilter(this);
    connect(m_tableView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SidebarContentController::keepCurrentRowOnSelection);

    addAction(hideItemAction, [this](QObject* sender) { hideItem(sender); });
}

SidebarContentController::~SidebarContentController()
{
    releaseExtraViewController();
    if (m_tableView) {
        m_tableView->setMenu(nullptr);
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
        // Still outside the view when the view never loaded.
        if (!m_tableView->parent()) delete m_tableView.data();
    }
}

QWidget* SidebarContentController::loadView()
{
    // A column that fills its view edge to edge.
    const auto column = [](QWidget* view) {
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    };
    // Wheel scrolling over the page list, or beside it, moves the project list.
    auto* root = new ScrollEventForwardingView;
    m_scrollEventForwardingView = root;
    // The rows start below the toolbar, the pane reaches up under it.
    auto* aligned = new TopLayoutGuideAlignedView;
    column(root)->addWidget(aligned);
    m_topLayoutGuideAlignedView = aligned;
    auto* stackHost = new QWidget;
    column(aligned)->addWidget(stackHost);
    m_stackView = column(stackHost);
    return root;
}

void SidebarContentController::viewDidLoad()
{
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    if (m_stackView) {
        m_stackView->addWidget(m_tableView);
        // The extra view, once there, takes the height the rows leave.
        m_stackView->addStretch(1);
    }
    m_menu = std::make_unique<platform::ui::Menu>();
    m_menu->setDelegate(this);
    m_tableView->setMenu(m_menu.get());
    installRowViews();
    fitTableHeight();
}

bool SidebarContentController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && m_tableView && watched == m_tableView->viewport() &&
        m_scrollEventForwardingView) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QWheelEvent forwarded(m_scrollEventForwardingView->mapFromGlobal(wheel->globalPosition()),
                              wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                              wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(m_scrollEventForwardingView, &forwarded);
        return true;
    }
    return ViewController::eventFilter(watched, event);
}

void SidebarContentController::keepCurrentRowOnSelection()
{
    // When several proposed rows came down to one, the keyboard goes on from the
    // row that is selected, not from where the proposal ended.
    const QList<int> selected = m_tableView->selectedRowIndexes();
    if (selected.size() != 1) return;
    const QModelIndex wanted = m_tableView->model()->index(selected.first(), 0);
    if (m_tableView->selectionModel()->currentIndex() != wanted)
        m_tableView->selectionModel()->setCurrentIndex(wanted, QItemSelectionModel::NoUpdate);
}

void SidebarContentController::setDelegate(SidebarContentControllerDelegate* delegate)
{
    m_delegate.reset(delegate);
}

void SidebarContentController::setItems(QList<SidebarItem*> items)
{
    m_items = std::move(items);
    m_tableView->reloadData();
    installRowViews();
    fitTableHeight();
    m_tableView->sizeLastColumnToFit();
    m_tableView->selectRowIndexes({0}, false);
}

void SidebarContentController::installRowViews()
{
    if (m_tableView->dataSource() != this) return;
    // A reload drops the old cells; every row gets a new one.
    const int rows = m_tableView->numberOfRows();
    for (int row = 0; row < rows; ++row)
        m_tableView->setIndexWidget(m_tableView->model()->index(row, 0), viewForRow(row));
}

void SidebarContentController::fitTableHeight()
{
    // The list never scrolls: it is as tall as its rows, and the project list
    // below takes the rest.
    m_tableView->setFixedHeight(qMax(0, m_tableView->numberOfRows()) * rowHeight);
}

void SidebarContentController::setExtraViewController(platform::ui::ViewController* controller)
{
    if (controller == m_extraViewController) return;
    releaseExtraViewController();
    m_extraViewController = controller;
    if (controller) {
        if (m_stackView) {
            // In place of the stretch: the extra view takes the height the rows leave.
            if (m_stackView->count() > 0 && m_stackView->itemAt(m_stackView->count() - 1)->spacerItem())
                delete m_stackView->takeAt(m_stackView->count() - 1);
            m_stackView->addWidget(controller->view(), 1);
            controller->view()->show();
        }
        addChildViewController(controller);
    } else if (m_stackView &&
               !(m_stackView->count() > 0 && m_stackView->itemAt(m_stackView->count() - 1)->spacerItem())) {
        m_stackView->addStretch(1);
    }
    if (m_scrollEventForwardingView) {
        auto* list = qobject_cast<GroupingListViewController*>(controller);
        m_scrollEventForwardingView->setScrollEventTarget(list ? list->scrollView() : nullptr);
    }
}

void SidebarContentController::releaseExtraViewController()
{
    platform::ui::ViewController* previous = m_extraViewController;
    m_extraViewController = nullptr;
    if (!previous) return;
    // The view is the extra controller's: given back, never deleted with the sidebar.
    if (previous->isViewLoaded()) {
        QWidget* view = previous->view();
        if (m_stackView) m_stackView->removeWidget(view);
        view->setParent(nullptr);
    }
    if (previous->parentViewController() == this) removeChildViewController(previous);
}

SidebarItem* SidebarContentController::itemAtRow(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

SidebarItem* SidebarContentController::clickedItem() const
{
    return itemAtRow(m_tableView->clickedRow());
}

QWidget* SidebarContentController::viewForRow(int row) const
{
    const SidebarItem* item = itemAtRow(row);
    return item ? new SidebarRowView(*item, iconWidth) : nullptr;
}

int SidebarContentController::numberOfChildren(platform::ui::OutlineView&, platform::ui::OutlineItem item)
{
    return item ? 0 : static_cast<int>(m_items.size());
}

platform::ui::OutlineItem SidebarContentController::child(platform::ui::OutlineView&, int index,
                                                          platform::ui::OutlineItem item)
{
    return item ? nullptr : itemAtRow(index);
}

QVariant SidebarContentController::objectValue(platform::ui::OutlineView&, const QString&,
                                               platform::ui::OutlineItem item, int role)
{
    // The row's own view shows the icon and title; assistive technologies read the
    // title, and a title cut short shows whole as the row's tool tip.
    const auto* sidebarItem = static_cast<const SidebarItem*>(item);
    if (!sidebarItem) return {};
    if (role == Qt::AccessibleTextRole) return sidebarItem->title();
    if (role == Qt::ToolTipRole) {
        const int row = m_tableView->rowForItem(item);
        const auto* rowView = row < 0 ? nullptr
                                      : dynamic_cast<const SidebarRowView*>(
                                            m_tableView->indexWidget(m_tableView->model()->index(row, 0)));
        if (rowView && rowView->isTitleTruncated()) return sidebarItem->title();
    }
    return {};
}

QList<int> SidebarContentController::selectionIndexesForProposedSelection(platform::ui::OutlineView&,
                                                                          const QList<int>& proposed)
{
    if (m_items.isEmpty()) return {};
    if (proposed.isEmpty()) return proposed;
    return {*std::min_element(proposed.begin(), proposed.end())};
}

void SidebarContentController::selectionDidChange(platform::ui::OutlineView& view)
{
    keepCurrentRowOnSelection();
    SidebarItem* item = itemAtRow(view.selectedRow());
    if (!item) return;
    if (SidebarContentControllerDelegate* delegate = m_delegate.get()) delegate->didSelectItem(*item);
}

void SidebarContentController::menuNeedsUpdate(platform::ui::Menu& menu)
{
    menu.removeAllItems();
    if (!clickedItem()) return;
    platform::ui::MenuItem* hide = menu.addItem(
        QCoreApplication::translate(
            "SidebarContentController", "Hide",
            "Context menu item for removing (i.e. no longer showing) an element from the sidebar."),
        hideItemAction);
    // The list never holds the focus, so the chain from the focus would miss it:
    // the command goes to the list that showed the menu.
    hide->setTarget(this);
}

bool SidebarContentController::validateMenuItem(platform::ui::MenuItem& item)
{
    if (item.action() != hideItemAction) return true;
    const SidebarItem* clicked = clickedItem();
    return clicked && clicked->canBeHidden();
}

void SidebarContentController::hideItem(QObject*)
{
    // The flag again: the menu may have been validated for another row.
    SidebarItem* clicked = clickedItem();
    if (!clicked || !clicked->canBeHidden()) return;
    if (SidebarContentControllerDelegate* delegate = m_delegate.get())
        delegate->requestedToHideItem(*clicked);
}
