#pragma once

#include <QString>

// Accessibility names of the toolkit beyond the ones every backend knows
// (platform/accessibility/Names.h). Each is made once, on first use, and kept
// for the life of the process.
namespace AccessibilityNames {

const QString& axHeadingRole();
const QString& axLandmarkBannerRole();
const QString& axWebAreaRole();
const QString& axPopUpButtonRole();
const QString& axTextAttachmentRole();
const QString& axApplicationTimerRole();
const QString& axTabPanelRole();
const QString& axChildrenInNavigationOrderAttribute();
const QString& axFullScreenAttribute();
const QString& axEnhancedUserInterfaceAttribute();
const QString& axManualAccessibilityAttribute();
const QString& axDOMIdentifierAttribute();
const QString& axDOMClassListAttribute();

}  // namespace AccessibilityNames
