#include "platform/accessibility/AtspiMapping.h"

#include "platform/accessibility/Names.h"

#include <QHash>

namespace platform::ax::atspi {

namespace {

struct RoleEntry {
    AtspiRole atspi;
    const char* role;
    const char* subrole;
};

// AT-SPI roles onto roles and subroles. Roles not listed are "AXUnknown".
//
// - Frame, window, dialog: windows; dialogs (and alerts and file choosers at
//   the top level) get the dialog subrole, as on the other platform.
// - Panel, filler, grouping, section and the other plain containers are
//   groups: the other platform has one role for all of them.
// - Push buttons are buttons; toggle buttons are check boxes with the toggle
//   subrole, which is how the other platform exposes an on/off button.
// - Label and static text are static text (their text is the value, see
//   ValueKind).
// - Text and entry are text fields, multi-line text is a text area (decided
//   by the multi-line state in axRole); password text is a secure text field,
//   whose value is never read.
// - Document web (and the older document frame, and mail documents, which
//   mail readers render with a web engine) are web areas: that is what
//   browsers' pages are on the other platform, and what the extractors look for.
// - Table is a table; tree and tree table are outlines (the other platform's
//   name for a table with disclosure); table row and tree item are rows;
//   table cells are cells.
// - A combo box that cannot be typed into is a pop-up button (decided by the
//   editable state in axRole), one that can is a combo box.
// - Page tabs are radio buttons with the tab-button subrole inside a tab group,
//   as the other platform builds tab views.
// - Scroll panes are scroll areas, unless the web content says it is a tab
//   panel (see the xml-roles table).
// - Lists are lists and their items groups, as web lists are there.
// - Timers are groups with the timer subrole, as web timers are there.
const RoleEntry roleTable[] = {
    {ATSPI_ROLE_APPLICATION, "AXApplication", nullptr},
    {ATSPI_ROLE_FRAME, "AXWindow", "AXStandardWindow"},
    {ATSPI_ROLE_WINDOW, "AXWindow", "AXStandardWindow"},
    {ATSPI_ROLE_DIALOG, "AXWindow", "AXDialog"},
    {ATSPI_ROLE_FILE_CHOOSER, "AXWindow", "AXDialog"},
    {ATSPI_ROLE_PANEL, "AXGroup", nullptr},
    {ATSPI_ROLE_FILLER, "AXGroup", nullptr},
    {ATSPI_ROLE_GROUPING, "AXGroup", nullptr},
    {ATSPI_ROLE_SECTION, "AXGroup", nullptr},
    {ATSPI_ROLE_FORM, "AXGroup", nullptr},
    {ATSPI_ROLE_ARTICLE, "AXGroup", nullptr},
    {ATSPI_ROLE_BLOCK_QUOTE, "AXGroup", nullptr},
    {ATSPI_ROLE_PARAGRAPH, "AXGroup", nullptr},
    {ATSPI_ROLE_HEADER, "AXGroup", nullptr},
    {ATSPI_ROLE_FOOTER, "AXGroup", nullptr},
    {ATSPI_ROLE_LANDMARK, "AXGroup", nullptr},
    {ATSPI_ROLE_INTERNAL_FRAME, "AXGroup", nullptr},
    {ATSPI_ROLE_HTML_CONTAINER, "AXGroup", nullptr},
    {ATSPI_ROLE_VIEWPORT, "AXGroup", nullptr},
    {ATSPI_ROLE_ROOT_PANE, "AXGroup", nullptr},
    {ATSPI_ROLE_LAYERED_PANE, "AXGroup", nullptr},
    {ATSPI_ROLE_OPTION_PANE, "AXGroup", nullptr},
    {ATSPI_ROLE_STATUS_BAR, "AXGroup", nullptr},
    {ATSPI_ROLE_INFO_BAR, "AXGroup", nullptr},
    {ATSPI_ROLE_NOTIFICATION, "AXGroup", nullptr},
    {ATSPI_ROLE_ALERT, "AXGroup", nullptr},
    {ATSPI_ROLE_LOG, "AXGroup", nullptr},
    {ATSPI_ROLE_MARQUEE, "AXGroup", nullptr},
    {ATSPI_ROLE_TIMER, "AXGroup", "AXApplicationTimer"},
    {ATSPI_ROLE_PUSH_BUTTON, "AXButton", nullptr},
    {ATSPI_ROLE_PUSH_BUTTON_MENU, "AXMenuButton", nullptr},
    {ATSPI_ROLE_TOGGLE_BUTTON, "AXCheckBox", "AXToggle"},
    {ATSPI_ROLE_CHECK_BOX, "AXCheckBox", nullptr},
    {ATSPI_ROLE_RADIO_BUTTON, "AXRadioButton", nullptr},
    {ATSPI_ROLE_LABEL, "AXStaticText", nullptr},
    {ATSPI_ROLE_STATIC, "AXStaticText", nullptr},
    {ATSPI_ROLE_CAPTION, "AXStaticText", nullptr},
    {ATSPI_ROLE_ACCELERATOR_LABEL, "AXStaticText", nullptr},
    {ATSPI_ROLE_TEXT, "AXTextField", nullptr},
    {ATSPI_ROLE_ENTRY, "AXTextField", nullptr},
    {ATSPI_ROLE_PASSWORD_TEXT, "AXTextField", "AXSecureTextField"},
    {ATSPI_ROLE_DOCUMENT_WEB, "AXWebArea", nullptr},
    {ATSPI_ROLE_DOCUMENT_FRAME, "AXWebArea", nullptr},
    {ATSPI_ROLE_DOCUMENT_EMAIL, "AXWebArea", nullptr},
    {ATSPI_ROLE_DOCUMENT_TEXT, "AXTextArea", nullptr},
    {ATSPI_ROLE_COMBO_BOX, "AXPopUpButton", nullptr},
    {ATSPI_ROLE_SPIN_BUTTON, "AXIncrementor", nullptr},
    {ATSPI_ROLE_TABLE, "AXTable", nullptr},
    {ATSPI_ROLE_TREE, "AXOutline", nullptr},
    {ATSPI_ROLE_TREE_TABLE, "AXOutline", nullptr},
    {ATSPI_ROLE_TABLE_ROW, "AXRow", nullptr},
    {ATSPI_ROLE_TREE_ITEM, "AXRow", nullptr},
    {ATSPI_ROLE_TABLE_CELL, "AXCell", nullptr},
    {ATSPI_ROLE_COLUMN_HEADER, "AXCell", nullptr},
    {ATSPI_ROLE_TABLE_COLUMN_HEADER, "AXCell", nullptr},
    {ATSPI_ROLE_ROW_HEADER, "AXCell", nullptr},
    {ATSPI_ROLE_TABLE_ROW_HEADER, "AXCell", nullptr},
    {ATSPI_ROLE_LIST, "AXList", nullptr},
    {ATSPI_ROLE_LIST_BOX, "AXList", nullptr},
    {ATSPI_ROLE_LIST_ITEM, "AXGroup", nullptr},
    {ATSPI_ROLE_SCROLL_PANE, "AXScrollArea", nullptr},
    {ATSPI_ROLE_SCROLL_BAR, "AXScrollBar", nullptr},
    {ATSPI_ROLE_SPLIT_PANE, "AXSplitGroup", nullptr},
    {ATSPI_ROLE_SLIDER, "AXSlider", nullptr},
    {ATSPI_ROLE_PROGRESS_BAR, "AXProgressIndicator", nullptr},
    {ATSPI_ROLE_LEVEL_BAR, "AXLevelIndicator", nullptr},
    {ATSPI_ROLE_TOOL_BAR, "AXToolbar", nullptr},
    {ATSPI_ROLE_MENU_BAR, "AXMenuBar", nullptr},
    {ATSPI_ROLE_MENU, "AXMenu", nullptr},
    {ATSPI_ROLE_POPUP_MENU, "AXMenu", nullptr},
    {ATSPI_ROLE_MENU_ITEM, "AXMenuItem", nullptr},
    {ATSPI_ROLE_CHECK_MENU_ITEM, "AXMenuItem", nullptr},
    {ATSPI_ROLE_RADIO_MENU_ITEM, "AXMenuItem", nullptr},
    {ATSPI_ROLE_TEAROFF_MENU_ITEM, "AXMenuItem", nullptr},
    {ATSPI_ROLE_PAGE_TAB_LIST, "AXTabGroup", nullptr},
    {ATSPI_ROLE_PAGE_TAB, "AXRadioButton", "AXTabButton"},
    {ATSPI_ROLE_LINK, "AXLink", nullptr},
    {ATSPI_ROLE_IMAGE, "AXImage", nullptr},
    {ATSPI_ROLE_ICON, "AXImage", nullptr},
    {ATSPI_ROLE_HEADING, "AXHeading", nullptr},
    {ATSPI_ROLE_TOOL_TIP, "AXHelpTag", nullptr},
};

// The first ARIA role of web content onto a subrole; an element with one of
// these is a group whatever its AT-SPI role (browsers expose a tab panel as a
// scroll pane, a banner as a landmark), as web content is on the other platform.
const QHash<QString, QString>& xmlRoleSubroles()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("banner"), QStringLiteral("AXLandmarkBanner")},
        {QStringLiteral("navigation"), QStringLiteral("AXLandmarkNavigation")},
        {QStringLiteral("main"), QStringLiteral("AXLandmarkMain")},
        {QStringLiteral("complementary"), QStringLiteral("AXLandmarkComplementary")},
        {QStringLiteral("contentinfo"), QStringLiteral("AXLandmarkContentInfo")},
        {QStringLiteral("search"), QStringLiteral("AXLandmarkSearch")},
        {QStringLiteral("region"), QStringLiteral("AXLandmarkRegion")},
        {QStringLiteral("tabpanel"), QStringLiteral("AXTabPanel")},
        {QStringLiteral("timer"), QStringLiteral("AXApplicationTimer")},
        {QStringLiteral("alert"), QStringLiteral("AXApplicationAlert")},
        {QStringLiteral("status"), QStringLiteral("AXApplicationStatus")},
        {QStringLiteral("log"), QStringLiteral("AXApplicationLog")},
        {QStringLiteral("dialog"), QStringLiteral("AXApplicationDialog")},
    };
    return table;
}

const QHash<int, const RoleEntry*>& roleIndex()
{
    static const QHash<int, const RoleEntry*> index = [] {
        QHash<int, const RoleEntry*> result;
        for (const RoleEntry& entry : roleTable)
            result.insert(entry.atspi, &entry);
        return result;
    }();
    return index;
}

bool isMenuOrTip(AtspiRole role)
{
    switch (role) {
    case ATSPI_ROLE_MENU:
    case ATSPI_ROLE_POPUP_MENU:
    case ATSPI_ROLE_MENU_BAR:
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_TOOL_TIP:
        return true;
    default:
        return false;
    }
}

} // namespace

AXRole axRole(const RoleFacts& facts)
{
    // Applications list their top-level windows as their children, with
    // whatever role the toolkit gives them (a bare top-level widget of Qt is a
    // filler), so the place decides, not the role. Popup menus and tooltips
    // are top-level too but are no windows there.
    if (facts.topLevel && !isMenuOrTip(facts.role) && facts.role != ATSPI_ROLE_APPLICATION) {
        const bool dialog = facts.role == ATSPI_ROLE_DIALOG || facts.role == ATSPI_ROLE_FILE_CHOOSER ||
                            facts.role == ATSPI_ROLE_ALERT;
        return {kAXWindowRole, dialog ? QStringLiteral("AXDialog") : QStringLiteral("AXStandardWindow")};
    }
    const QString firstXmlRole = facts.xmlRoles.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const QString xmlSubrole = xmlRoleSubroles().value(firstXmlRole);
    if (!xmlSubrole.isEmpty()) return {kAXGroupRole, xmlSubrole};

    switch (facts.role) {
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_ENTRY:
        if (facts.multiLine) return {QStringLiteral("AXTextArea"), {}};
        break;
    case ATSPI_ROLE_COMBO_BOX:
        if (facts.editable) return {kAXComboBoxRole, {}};
        break;
    default:
        break;
    }
    const RoleEntry* entry = roleIndex().value(facts.role);
    if (!entry) return {QStringLiteral("AXUnknown"), {}};
    return {QString::fromLatin1(entry->role),
            entry->subrole ? QString::fromLatin1(entry->subrole) : QString()};
}

bool roleNeedsStates(AtspiRole role)
{
    return role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_ENTRY || role == ATSPI_ROLE_COMBO_BOX;
}

bool roleNeedsObjectAttributes(AtspiRole role)
{
    // The AT-SPI roles browsers give to the ARIA roles of xmlRoleSubroles().
    switch (role) {
    case ATSPI_ROLE_LANDMARK:
    case ATSPI_ROLE_SCROLL_PANE:
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_TIMER:
    case ATSPI_ROLE_ALERT:
    case ATSPI_ROLE_NOTIFICATION:
    case ATSPI_ROLE_STATUS_BAR:
    case ATSPI_ROLE_LOG:
    case ATSPI_ROLE_DIALOG:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_HEADER:
    case ATSPI_ROLE_FOOTER:
        return true;
    default:
        return false;
    }
}

const QList<AttributeMapping>& attributeTable()
{
    // - AXTitle is the name and AXDescription the description; both are always
    //   there (AT-SPI has them on every element, possibly empty).
    // - AXValue depends on the role (ValueKind).
    // - AXIdentifier is the toolkit's accessible id (a widget's or DOM
    //   element's id where the toolkit sets it); AXDOMIdentifier and
    //   AXDOMClassList are the "id" and "class" object attributes browsers set.
    // - AXDocument and AXURL are both the document's URL ("DocURL", else "URI")
    //   on elements with the document interface: the extractors read AXURL of
    //   web areas, the sampler AXDocument. A window's is that of the document
    //   it embeds (a browser's selected tab, the "embeds" relation) where it
    //   has one; its own only when that is no browser interface document.
    //   AXEmbeddedDocument is that embedded document itself.
    // - AXChildrenInNavigationOrder is AXChildren: AT-SPI children are in the
    //   order of the document, which is the order of navigation.
    // - AXFocusedWindow is the application's active window; AXMainWindow the
    //   same, or, when no window is active (the window manager has not told the
    //   toolkit yet), its first window on screen: there the main window does
    //   not depend on focus either.
    // - AXContents of a scroll area is its children without the scroll bars.
    // - AXDisclosedByRow is the target of the node-child-of relation.
    // - AXEnhancedUserInterface of an application is the desktop's
    //   accessibility switch, the only one there is: browser engines, Electron
    //   and Qt build their trees while it is on. It is the one attribute written.
    // - States are Booleans where AT-SPI has the state; it has none for full
    //   screen, so AXFullScreen is not answered and the size decides. A
    //   window's AXMain is its active state, as AXMainWindow goes by it.
    static const QList<AttributeMapping> table{
        {kAXRoleAttribute, Source::role},
        {kAXSubroleAttribute, Source::subrole},
        {kAXRoleDescriptionAttribute, Source::roleDescription},
        {kAXTitleAttribute, Source::name},
        {kAXDescriptionAttribute, Source::description},
        {kAXValueAttribute, Source::value},
        {kAXIdentifierAttribute, Source::accessibleId},
        {QStringLiteral("AXDOMIdentifier"), Source::domId},
        {QStringLiteral("AXDOMClassList"), Source::domClasses},
        {kAXDocumentAttribute, Source::documentUrl},
        {QStringLiteral("AXURL"), Source::documentUrl},
        {kAXParentAttribute, Source::parent},
        {kAXChildrenAttribute, Source::children},
        {QStringLiteral("AXChildrenInNavigationOrder"), Source::children},
        {kAXWindowsAttribute, Source::windows},
        {kAXMainWindowAttribute, Source::mainWindow},
        {kAXFocusedWindowAttribute, Source::activeWindow},
        {kAXPositionAttribute, Source::position},
        {kAXSizeAttribute, Source::size},
        {kAXRowsAttribute, Source::rows},
        {kAXSelectedRowsAttribute, Source::selectedRows},
        {kAXContentsAttribute, Source::contents},
        {kAXDisclosedByRowAttribute, Source::disclosedByRow},
        {QStringLiteral("AXEnhancedUserInterface"), Source::desktopAccessibility},
        {kAXEmbeddedDocumentAttribute, Source::embeddedDocument, ATSPI_STATE_INVALID, ATSPI_STATE_INVALID,
         true},
        {kAXFocusedAttribute, Source::state, ATSPI_STATE_FOCUSED, ATSPI_STATE_FOCUSABLE},
        {kAXSelectedAttribute, Source::state, ATSPI_STATE_SELECTED, ATSPI_STATE_SELECTABLE},
        {QStringLiteral("AXEnabled"), Source::state, ATSPI_STATE_ENABLED},
        {QStringLiteral("AXExpanded"), Source::state, ATSPI_STATE_EXPANDED, ATSPI_STATE_EXPANDABLE},
        {QStringLiteral("AXModal"), Source::state, ATSPI_STATE_MODAL, ATSPI_STATE_INVALID, true},
        {QStringLiteral("AXMinimized"), Source::state, ATSPI_STATE_ICONIFIED, ATSPI_STATE_INVALID, true},
        {QStringLiteral("AXMain"), Source::state, ATSPI_STATE_ACTIVE, ATSPI_STATE_INVALID, true},
    };
    return table;
}

const AttributeMapping* attributeMapping(const QString& attribute)
{
    static const QHash<QString, const AttributeMapping*> index = [] {
        QHash<QString, const AttributeMapping*> result;
        for (const AttributeMapping& mapping : attributeTable())
            result.insert(mapping.attribute, &mapping);
        return result;
    }();
    return index.value(attribute);
}

ValueKind valueKind(const AXRole& role, AtspiRole atspiRole)
{
    // A password's text is never read, whatever the toolkit would give.
    if (atspiRole == ATSPI_ROLE_PASSWORD_TEXT) return ValueKind::none;
    if (role.role == kAXTextFieldRole || role.role == QLatin1String("AXTextArea") ||
        role.role == kAXStaticTextRole || role.role == kAXComboBoxRole)
        return ValueKind::text;
    if (role.role == QLatin1String("AXSlider") || role.role == QLatin1String("AXProgressIndicator") ||
        role.role == QLatin1String("AXLevelIndicator") || role.role == QLatin1String("AXIncrementor") ||
        role.role == QLatin1String("AXScrollBar"))
        return ValueKind::number;
    // Check boxes, toggles and radio buttons: 1 when checked, 0 when not.
    if (role.role == QLatin1String("AXCheckBox") || role.role == QLatin1String("AXRadioButton"))
        return ValueKind::checked;
    return ValueKind::none;
}

QString axAction(const QString& atspiAction)
{
    static const QHash<QString, QString> table{
        // Toolkits name the default action of buttons, links and items differently.
        {QStringLiteral("press"), kAXPressAction},
        {QStringLiteral("click"), kAXPressAction},
        {QStringLiteral("activate"), kAXPressAction},
        {QStringLiteral("jump"), kAXPressAction},
        {QStringLiteral("toggle"), kAXPressAction},
        {QStringLiteral("showmenu"), QStringLiteral("AXShowMenu")},
        {QStringLiteral("show menu"), QStringLiteral("AXShowMenu")},
        {QStringLiteral("increase"), QStringLiteral("AXIncrement")},
        {QStringLiteral("decrease"), QStringLiteral("AXDecrement")},
    };
    return table.value(atspiAction.toLower(), atspiAction);
}

} // namespace platform::ax::atspi
