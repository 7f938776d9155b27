#pragma once

#include <QString>

// The accessibility names every backend answers to: attributes, roles and
// actions keep the names the rest of the system was written against, so a
// backend maps its own vocabulary onto these.
namespace platform::ax {

// Attributes
inline const QString kAXRoleAttribute = QStringLiteral("AXRole");
inline const QString kAXSubroleAttribute = QStringLiteral("AXSubrole");
inline const QString kAXRoleDescriptionAttribute = QStringLiteral("AXRoleDescription");
inline const QString kAXTitleAttribute = QStringLiteral("AXTitle");
inline const QString kAXValueAttribute = QStringLiteral("AXValue");
inline const QString kAXDescriptionAttribute = QStringLiteral("AXDescription");
inline const QString kAXHelpAttribute = QStringLiteral("AXHelp");
inline const QString kAXIdentifierAttribute = QStringLiteral("AXIdentifier");
inline const QString kAXDocumentAttribute = QStringLiteral("AXDocument");
inline const QString kAXChildrenAttribute = QStringLiteral("AXChildren");
inline const QString kAXParentAttribute = QStringLiteral("AXParent");
inline const QString kAXRowsAttribute = QStringLiteral("AXRows");
inline const QString kAXSelectedRowsAttribute = QStringLiteral("AXSelectedRows");
inline const QString kAXContentsAttribute = QStringLiteral("AXContents");
inline const QString kAXWindowsAttribute = QStringLiteral("AXWindows");
inline const QString kAXMainWindowAttribute = QStringLiteral("AXMainWindow");
inline const QString kAXFocusedWindowAttribute = QStringLiteral("AXFocusedWindow");
inline const QString kAXFocusedAttribute = QStringLiteral("AXFocused");
inline const QString kAXSelectedAttribute = QStringLiteral("AXSelected");
inline const QString kAXPositionAttribute = QStringLiteral("AXPosition");
inline const QString kAXSizeAttribute = QStringLiteral("AXSize");
inline const QString kAXMenuBarAttribute = QStringLiteral("AXMenuBar");
inline const QString kAXDisclosedByRowAttribute = QStringLiteral("AXDisclosedByRow");
// Ours, with no counterpart on the other platform: the document a window
// embeds (a browser's selected tab, an Electron window's page), as AT-SPI's
// "embeds" relation names it.
inline const QString kAXEmbeddedDocumentAttribute = QStringLiteral("AXEmbeddedDocument");

// Roles
inline const QString kAXApplicationRole = QStringLiteral("AXApplication");
inline const QString kAXSystemWideRole = QStringLiteral("AXSystemWide");
inline const QString kAXWindowRole = QStringLiteral("AXWindow");
inline const QString kAXSheetRole = QStringLiteral("AXSheet");
inline const QString kAXScrollAreaRole = QStringLiteral("AXScrollArea");
inline const QString kAXGroupRole = QStringLiteral("AXGroup");
inline const QString kAXToolbarRole = QStringLiteral("AXToolbar");
inline const QString kAXButtonRole = QStringLiteral("AXButton");
inline const QString kAXStaticTextRole = QStringLiteral("AXStaticText");
inline const QString kAXTextFieldRole = QStringLiteral("AXTextField");
inline const QString kAXComboBoxRole = QStringLiteral("AXComboBox");
inline const QString kAXSplitGroupRole = QStringLiteral("AXSplitGroup");
inline const QString kAXOutlineRole = QStringLiteral("AXOutline");
inline const QString kAXTableRole = QStringLiteral("AXTable");
inline const QString kAXRowRole = QStringLiteral("AXRow");
inline const QString kAXCellRole = QStringLiteral("AXCell");

// Actions
inline const QString kAXPressAction = QStringLiteral("AXPress");
inline const QString kAXRaiseAction = QStringLiteral("AXRaise");

} // namespace platform::ax
