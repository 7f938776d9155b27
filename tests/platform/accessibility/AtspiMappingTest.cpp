#include "platform/accessibility/AtspiMapping.h"

#include <gtest/gtest.h>

namespace atspi = platform::ax::atspi;

namespace {

std::string text(const atspi::AXRole& role)
{
    return (role.subrole.isEmpty() ? role.role : role.role + QLatin1Char('/') + role.subrole).toStdString();
}

atspi::RoleFacts facts(AtspiRole role, bool topLevel = false, bool multiLine = false, bool editable = false,
                       const QString& xmlRoles = {})
{
    atspi::RoleFacts f;
    f.role = role;
    f.topLevel = topLevel;
    f.multiLine = multiLine;
    f.editable = editable;
    f.xmlRoles = xmlRoles;
    return f;
}

} // namespace

// The choices that depend on more than AT-SPI's role; the Qt window of
// AtspiBackendTest shows the plain ones on a real application.
TEST(AtspiMapping, RolesFollowPlaceStatesAndWebRoles)
{
    struct Case {
        const char* what;
        atspi::RoleFacts facts;
        const char* expected;
    };
    const Case cases[] = {
        {"a top-level filler is a window", facts(ATSPI_ROLE_FILLER, true), "AXWindow/AXStandardWindow"},
        {"the same filler inside is a group", facts(ATSPI_ROLE_FILLER, false), "AXGroup"},
        {"a top-level dialog", facts(ATSPI_ROLE_DIALOG, true), "AXWindow/AXDialog"},
        {"a top-level alert is a dialog window", facts(ATSPI_ROLE_ALERT, true), "AXWindow/AXDialog"},
        {"a top-level popup menu is no window", facts(ATSPI_ROLE_POPUP_MENU, true), "AXMenu"},
        {"a top-level tooltip is no window", facts(ATSPI_ROLE_TOOL_TIP, true), "AXHelpTag"},
        {"single-line text", facts(ATSPI_ROLE_TEXT, false, false), "AXTextField"},
        {"multi-line text", facts(ATSPI_ROLE_TEXT, false, true), "AXTextArea"},
        {"a combo box one cannot type into", facts(ATSPI_ROLE_COMBO_BOX, false, false, false),
         "AXPopUpButton"},
        {"an editable combo box", facts(ATSPI_ROLE_COMBO_BOX, false, false, true), "AXComboBox"},
        {"a page of a browser", facts(ATSPI_ROLE_DOCUMENT_WEB), "AXWebArea"},
        {"a banner landmark", facts(ATSPI_ROLE_LANDMARK, false, false, false, QStringLiteral("banner")),
         "AXGroup/AXLandmarkBanner"},
        {"a tab panel exposed as a scroll pane",
         facts(ATSPI_ROLE_SCROLL_PANE, false, false, false, QStringLiteral("tabpanel")),
         "AXGroup/AXTabPanel"},
        {"a plain scroll pane", facts(ATSPI_ROLE_SCROLL_PANE), "AXScrollArea"},
        {"a timer", facts(ATSPI_ROLE_TIMER), "AXGroup/AXApplicationTimer"},
        {"the first of several web roles counts",
         facts(ATSPI_ROLE_SECTION, false, false, false, QStringLiteral(" timer log")),
         "AXGroup/AXApplicationTimer"},
        {"a web role without counterpart",
         facts(ATSPI_ROLE_SECTION, false, false, false, QStringLiteral("article")), "AXGroup"},
        {"a page tab", facts(ATSPI_ROLE_PAGE_TAB), "AXRadioButton/AXTabButton"},
        {"a role without counterpart", facts(ATSPI_ROLE_RULER), "AXUnknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(atspi::axRole(c.facts)), c.expected) << c.what;
}

TEST(AtspiMapping, PasswordsHaveNoValueAndActionsTheirCommonNames)
{
    const atspi::AXRole password = atspi::axRole(facts(ATSPI_ROLE_PASSWORD_TEXT));
    EXPECT_EQ(text(password), "AXTextField/AXSecureTextField");
    EXPECT_EQ(atspi::valueKind(password, ATSPI_ROLE_PASSWORD_TEXT), atspi::ValueKind::none);
    EXPECT_EQ(atspi::valueKind(atspi::axRole(facts(ATSPI_ROLE_TEXT)), ATSPI_ROLE_TEXT),
              atspi::ValueKind::text);
    EXPECT_EQ(atspi::valueKind(atspi::axRole(facts(ATSPI_ROLE_CHECK_BOX)), ATSPI_ROLE_CHECK_BOX),
              atspi::ValueKind::checked);
    EXPECT_EQ(atspi::valueKind(atspi::axRole(facts(ATSPI_ROLE_DOCUMENT_WEB)), ATSPI_ROLE_DOCUMENT_WEB),
              atspi::ValueKind::none);

    for (const char* name : {"Press", "click", "activate", "jump", "Toggle"})
        EXPECT_EQ(atspi::axAction(QString::fromLatin1(name)), QStringLiteral("AXPress")) << name;
    EXPECT_EQ(atspi::axAction(QStringLiteral("ShowMenu")), QStringLiteral("AXShowMenu"));
    EXPECT_EQ(atspi::axAction(QStringLiteral("SetFocus")), QStringLiteral("SetFocus"));
}
