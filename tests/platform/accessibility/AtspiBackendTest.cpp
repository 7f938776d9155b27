#include "AtspiTestDesktop.h"

#include "platform/accessibility/AtspiBackend.h"
#include "platform/accessibility/Element.h"
#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/InMemoryFixture.h"
#include "platform/accessibility/Names.h"
#include "platform/accessibility/Value.h"
#include "tests/support/TestSupport.h"
#include "tracker/accessibility/AccessibilityDumper.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <signal.h>

using platform::ax::Element;
using platform::ax::Error;
using platform::ax::Value;
namespace ax = platform::ax;

namespace {

const QString windowTitle = QStringLiteral("Zelmor Test Window");

// The window the tests read: a label, a text field, a button and a text area.
// Pressing the button changes the window's title.
ZELMOR_TEST_CHILD_MODE("atspi-window", [](const QStringList&) {
    QWidget window;
    window.setWindowTitle(windowTitle);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Name:")));
    auto* field = new QLineEdit(QStringLiteral("Ada Lovelace"));
    field->setAccessibleDescription(QStringLiteral("The person's name"));
    layout->addWidget(field);
    auto* button = new QPushButton(QStringLiteral("Save"));
    QObject::connect(button, &QPushButton::clicked, &window,
                     [&window] { window.setWindowTitle(windowTitle + QStringLiteral(" (saved)")); });
    layout->addWidget(button);
    auto* notes = new QTextEdit();
    notes->setPlainText(QStringLiteral("First line\nSecond line"));
    layout->addWidget(notes);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    return QApplication::exec();
});

// One line per element: role, subrole, title, description, value; then its
// children, indented. Empty texts count as none, as the toolkit reads them.
QString describe(const Element& element, int depth = 0)
{
    auto text = [&](const QString& attribute) {
        const auto value = element.attributeValue(attribute);
        return value.ok() ? value.value.toString().value_or(QString()) : QString();
    };
    QStringList parts{text(ax::kAXRoleAttribute)};
    const QString subrole = text(ax::kAXSubroleAttribute);
    if (!subrole.isEmpty()) parts << subrole;
    for (const auto& [key, attribute] :
         {std::pair{"title", ax::kAXTitleAttribute}, std::pair{"description", ax::kAXDescriptionAttribute}}) {
        const QString value = text(attribute);
        if (!value.isEmpty()) parts << QStringLiteral("%1='%2'").arg(QLatin1String(key), value);
    }
    const auto value = element.attributeValue(ax::kAXValueAttribute);
    if (value.ok() && value.value.type() == Value::Type::string && !value.value.toString()->isEmpty())
        parts << QStringLiteral("value='%1'").arg(*value.value.toString());
    else if (value.ok() && value.value.type() == Value::Type::number)
        parts << QStringLiteral("value=%1").arg(value.value.toNumber()->value);
    QString result = QString(depth * 2, QLatin1Char(' ')) + parts.join(QLatin1Char(' ')) + QLatin1Char('\n');
    const auto children = element.attributeValue(ax::kAXChildrenAttribute);
    for (const Element& child :
         children.ok() ? children.value.toElements().value_or(QList<Element>()) : QList<Element>())
        result += describe(child, depth + 1);
    return result;
}

// The same window as the in-memory backend holds it.
const char* const windowFixture = R"({
  "applications": [{
    "pid": 4100,
    "root": {
      "role": "AXApplication", "title": "test_platform_accessibility",
      "attributes": {"AXMainWindow": {"ref": "window"}, "AXFocusedWindow": {"ref": "window"},
                     "AXWindows": {"refs": ["window"]}},
      "children": [{
        "id": "window", "role": "AXWindow", "subrole": "AXStandardWindow", "title": "Zelmor Test Window",
        "children": [
          {"role": "AXStaticText", "title": "Name:", "attributes": {"AXValue": "Name:"}},
          {"id": "field", "role": "AXTextField",
           "attributes": {"AXDescription": "The person's name", "AXValue": "Ada Lovelace"}},
          {"id": "button", "role": "AXButton", "title": "Save",
           "actions": {"AXPress": "Triggers the action", "SetFocus": "Sets the focus"}},
          {"role": "AXTextArea", "attributes": {"AXValue": "First line\nSecond line"},
           "children": [
             {"role": "AXGroup"},
             {"role": "AXGroup", "children": [{"role": "AXScrollBar", "attributes": {"AXValue": 0}}]},
             {"role": "AXGroup", "children": [{"role": "AXScrollBar", "attributes": {"AXValue": 0}}]}
           ]}
        ]
      }]
    }
  }]
})";

// The test window as a process of the test desktop, read through the AT-SPI
// backend once it shows.
class AtspiWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& desktop = zelmor::test::AtspiTestDesktop::instance();
        if (!desktop.isReady()) GTEST_SKIP() << desktop.problem().toStdString();
        ASSERT_TRUE(ax::installDefaultBackend());
        window.setProcessEnvironment(desktop.applicationEnvironment());
        zelmor::test::startChild(window, QStringLiteral("atspi-window"));
        ASSERT_TRUE(window.waitForStarted());
        application = Element::application(pid_t(window.processId()));
        ASSERT_TRUE(zelmor::test::waitUntil(
            [&] { return application.attributeValue(ax::kAXMainWindowAttribute).ok(); }, 15000))
            << "the window did not show on the accessibility bus";
    }

    void TearDown() override
    {
        if (window.state() != QProcess::NotRunning) {
            window.kill();
            window.waitForFinished();
        }
        Element::systemWide().setMessagingTimeout(0);
        ax::setBackend(nullptr);
    }

    static Element element(const Element& of, const QString& attribute)
    {
        return of.attributeValue(attribute).value.toElement().value_or(Element());
    }
    static QString string(const Element& of, const QString& attribute)
    {
        return of.attributeValue(attribute).value.toString().value_or(QString());
    }
    // Children picked by index, one level after another.
    static Element descendant(const Element& of, std::initializer_list<int> path)
    {
        Element current = of;
        for (int index : path)
            current = current.attributeValue(ax::kAXChildrenAttribute)
                          .value.toElements()
                          .value_or(QList<Element>())
                          .value(index);
        return current;
    }

    // The in-memory twin of the window.
    static std::shared_ptr<ax::InMemoryBackend> inMemoryTwin(Element& application)
    {
        QString error;
        const auto fixture = ax::InMemoryFixture::fromJson(QByteArray(windowFixture), &error);
        EXPECT_TRUE(fixture) << error.toStdString();
        auto backend = ax::InMemoryBackend::create();
        if (!fixture) return backend;
        fixture->registerWith(*backend);
        application = Element(backend->createApplication(4100));
        return backend;
    }

    QProcess window;
    Element application;
};

} // namespace

TEST_F(AtspiWindowTest, GivesTheAnswersOfTheSameTreeInMemory)
{
    Element twinApplication;
    const auto twin = inMemoryTwin(twinApplication);

    for (const Element* app : {&application, &twinApplication}) {
        SCOPED_TRACE(app == &application ? "AT-SPI" : "in memory");
        EXPECT_EQ(string(*app, ax::kAXRoleAttribute), ax::kAXApplicationRole);
        EXPECT_EQ(string(*app, ax::kAXTitleAttribute), QStringLiteral("test_platform_accessibility"));
        const Element main = element(*app, ax::kAXMainWindowAttribute);
        EXPECT_EQ(string(main, ax::kAXTitleAttribute), windowTitle);
        EXPECT_EQ(string(element(*app, ax::kAXFocusedWindowAttribute), ax::kAXTitleAttribute), windowTitle);
        const auto windows = app->attributeValue(ax::kAXWindowsAttribute).value.toElements();
        ASSERT_TRUE(windows.has_value());
        ASSERT_EQ(windows->size(), 1);
        EXPECT_EQ(string(windows->first(), ax::kAXTitleAttribute), windowTitle);

        const Element field = descendant(main, {1});
        EXPECT_EQ(string(field, ax::kAXRoleAttribute), ax::kAXTextFieldRole);
        EXPECT_EQ(string(field, ax::kAXValueAttribute), QStringLiteral("Ada Lovelace"));
        EXPECT_EQ(string(field, ax::kAXDescriptionAttribute), QStringLiteral("The person's name"));
        EXPECT_EQ(string(element(field, ax::kAXParentAttribute), ax::kAXTitleAttribute), windowTitle);

        const Element button = descendant(main, {2});
        EXPECT_EQ(string(button, ax::kAXRoleAttribute), ax::kAXButtonRole);
        EXPECT_EQ(string(button, ax::kAXTitleAttribute), QStringLiteral("Save"));
        EXPECT_EQ(button.actionNames().value, (QStringList{ax::kAXPressAction, QStringLiteral("SetFocus")}));
        EXPECT_EQ(button.actionDescription(ax::kAXPressAction).value, QStringLiteral("Triggers the action"));
    }

    // The whole tree, line for line.
    EXPECT_EQ(describe(element(application, ax::kAXMainWindowAttribute)).toStdString(),
              describe(element(twinApplication, ax::kAXMainWindowAttribute)).toStdString());
}

TEST_F(AtspiWindowTest, ReadsGeometryProcessAndActsOnTheButton)
{
    const Element main = element(application, ax::kAXMainWindowAttribute);
    EXPECT_EQ(main.processIdentifier().value, pid_t(window.processId()));
    EXPECT_EQ(application.processIdentifier().value, pid_t(window.processId()));
    EXPECT_EQ(main.attributeValue(ax::kAXSizeAttribute).value.toSize(), QSizeF(400, 300));
    const auto position = main.attributeValue(ax::kAXPositionAttribute);
    EXPECT_EQ(position.error, Error::success);
    EXPECT_EQ(position.value.type(), Value::Type::point);
    EXPECT_EQ(main.attributeValueCount(ax::kAXChildrenAttribute).value, 4);
    // Nothing is written through AT-SPI.
    EXPECT_EQ(main.isAttributeSettable(ax::kAXTitleAttribute).value, false);
    EXPECT_EQ(main.setAttributeValue(ax::kAXTitleAttribute, Value::string(QStringLiteral("x"))),
              Error::attributeUnsupported);
    EXPECT_EQ(main.attributeValue(QStringLiteral("AXEnhancedUserInterface")).error,
              Error::attributeUnsupported);
    EXPECT_EQ(main.attributeValue(QStringLiteral("AXFullScreen")).error, Error::attributeUnsupported);

    // The element at a point of the window is the innermost one there.
    const QSizeF size = *main.attributeValue(ax::kAXSizeAttribute).value.toSize();
    const Element button = descendant(main, {2});
    const QPointF buttonAt = *button.attributeValue(ax::kAXPositionAttribute).value.toPoint();
    const auto hit = application.elementAtPosition(float(buttonAt.x() + 5), float(buttonAt.y() + 5));
    ASSERT_EQ(hit.error, Error::success);
    EXPECT_EQ(string(hit.value, ax::kAXTitleAttribute), QStringLiteral("Save"));
    EXPECT_EQ(application.elementAtPosition(float(size.width() + 50), float(size.height() + 50)).error,
              Error::noValue);

    ASSERT_EQ(button.performAction(ax::kAXPressAction), Error::success);
    EXPECT_TRUE(zelmor::test::waitUntil(
        [&] { return string(main, ax::kAXTitleAttribute) == windowTitle + QStringLiteral(" (saved)"); },
        5000));
    EXPECT_EQ(button.performAction(QStringLiteral("AXShowMenu")), Error::actionUnsupported);
}

TEST_F(AtspiWindowTest, WindowDumpIsThatOfTheSameTreeInMemory)
{
    Element twinApplication;
    const auto twin = inMemoryTwin(twinApplication);
    auto dump = [](const Element& app) {
        QString text;
        QTextStream out(&text);
        AccessibilityDumper::dumpWindow(element(app, ax::kAXMainWindowAttribute),
                                        QStringLiteral("Main Window"), out);
        out.flush();
        return text.toStdString();
    };
    const std::string viaAtspi = dump(application);
    EXPECT_NE(viaAtspi.find("role='AXTextField' label='The person's name' value='Ada Lovelace'"),
              std::string::npos);
    EXPECT_EQ(viaAtspi, dump(twinApplication));
}

TEST_F(AtspiWindowTest, StoppedApplicationTimesOutAndEndedOneIsInvalid)
{
    Element::systemWide().setMessagingTimeout(0.5f);
    const Element main = element(application, ax::kAXMainWindowAttribute);
    const Element field = descendant(main, {1});
    ASSERT_EQ(string(field, ax::kAXValueAttribute), QStringLiteral("Ada Lovelace"));

    zelmor::test::signalProcess(window.processId(), SIGSTOP);
    EXPECT_EQ(field.attributeValue(ax::kAXValueAttribute).error, Error::timedOut);
    EXPECT_EQ(main.attributeValue(ax::kAXChildrenAttribute).error, Error::timedOut);
    zelmor::test::signalProcess(window.processId(), SIGCONT);
    EXPECT_TRUE(zelmor::test::waitUntil(
        [&] { return string(field, ax::kAXValueAttribute) == QStringLiteral("Ada Lovelace"); }, 5000));

    window.kill();
    window.waitForFinished();
    EXPECT_TRUE(zelmor::test::waitUntil(
        [&] { return field.attributeValue(ax::kAXValueAttribute).error == Error::invalidElement; }, 5000));
    EXPECT_EQ(main.attributeValue(ax::kAXTitleAttribute).error, Error::invalidElement);
    EXPECT_EQ(application.attributeValue(ax::kAXWindowsAttribute).error, Error::invalidElement);
    EXPECT_EQ(Element::application(pid_t(window.processId())).attributeValue(ax::kAXRoleAttribute).error,
              Error::invalidElement);
}

ZELMOR_TEST_CHILD_MODE("atspi-no-bus", [](const QStringList&) {
    // A session without an accessibility bus.
    zelmor::test::PrivateBus bus;
    if (!bus.isValid()) return 2;
    bus.becomeSessionBus();
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    const auto inMemory = ax::InMemoryBackend::install();
    if (ax::installDefaultBackend()) return 3;
    return ax::currentBackend() == inMemory ? 0 : 4;
});

TEST(AtspiBackend, WithoutAccessibilityBusTheBackendStays)
{
    EXPECT_EQ(zelmor::test::runChild(QStringLiteral("atspi-no-bus")), 0);
}

TEST(AtspiBackend, ProcessWithoutAccessibilityIsNoApplication)
{
    auto& desktop = zelmor::test::AtspiTestDesktop::instance();
    if (!desktop.isReady()) GTEST_SKIP() << desktop.problem().toStdString();
    const auto backend = ax::AtspiBackend::connect();
    ASSERT_TRUE(backend);
    // This process shows nothing on the accessibility bus.
    const Element self(backend->createApplication(pid_t(QCoreApplication::applicationPid())));
    EXPECT_EQ(self.attributeValue(ax::kAXRoleAttribute).error, Error::invalidElement);
    const Element systemWide(backend->createSystemWide());
    EXPECT_EQ(systemWide.attributeValue(ax::kAXRoleAttribute).value.toString(), ax::kAXSystemWideRole);
}

TEST_F(AtspiWindowTest, ReadsOnWhenTheAccessibilityBusComesBack)
{
    Element::systemWide().setMessagingTimeout(1.5f);
    ASSERT_EQ(string(element(application, ax::kAXMainWindowAttribute), ax::kAXTitleAttribute), windowTitle);

    auto& desktop = zelmor::test::AtspiTestDesktop::instance();
    ASSERT_TRUE(desktop.restartAccessibilityBus());
    // The old elements went with the old bus; an application on the new bus
    // is read through the same backend.
    EXPECT_FALSE(application.attributeValue(ax::kAXMainWindowAttribute).ok());
    QProcess second;
    second.setProcessEnvironment(desktop.applicationEnvironment());
    zelmor::test::startChild(second, QStringLiteral("atspi-window"));
    ASSERT_TRUE(second.waitForStarted());
    const pid_t pid = pid_t(second.processId());
    EXPECT_TRUE(zelmor::test::waitUntil(
        [&] {
            return string(element(Element::application(pid), ax::kAXMainWindowAttribute),
                          ax::kAXTitleAttribute) == windowTitle;
        },
        20000))
        << "no application was read on the new accessibility bus";
    second.kill();
    second.waitForFinished();
}
