#include "tracker/accessibility/AccessibilityNames.h"

#define ZELMOR_AX_NAME(function, text)                                                                       \
    const QString& function()                                                                                \
    {                                                                                                        \
        static const QString name = QStringLiteral(text);                                                    \
        return name;                                                                                         \
    }

namespace AccessibilityNames {

ZELMOR_AX_NAME(axHeadingRole, "AXHeading")
ZELMOR_AX_NAME(axLandmarkBannerRole, "AXLandmarkBanner")
ZELMOR_AX_NAME(axWebAreaRole, "AXWebArea")
ZELMOR_AX_NAME(axPopUpButtonRole, "AXPopUpButton")
ZELMOR_AX_NAME(axTextAttachmentRole, "AXTextAttachment")
ZELMOR_AX_NAME(axApplicationTimerRole, "AXApplicationTimer")
ZELMOR_AX_NAME(axTabPanelRole, "AXTabPanel")
ZELMOR_AX_NAME(axChildrenInNavigationOrderAttribute, "AXChildrenInNavigationOrder")
ZELMOR_AX_NAME(axFullScreenAttribute, "AXFullScreen")
ZELMOR_AX_NAME(axEnhancedUserInterfaceAttribute, "AXEnhancedUserInterface")
ZELMOR_AX_NAME(axManualAccessibilityAttribute, "AXManualAccessibility")
ZELMOR_AX_NAME(axDOMIdentifierAttribute, "AXDOMIdentifier")
ZELMOR_AX_NAME(axDOMClassListAttribute, "AXDOMClassList")

}  // namespace AccessibilityNames

#undef ZELMOR_AX_NAME
