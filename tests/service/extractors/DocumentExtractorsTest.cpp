#include "service/extractors/ZRBBEditInfoExtractor.h"
#include "service/extractors/ZRCodaInfoExtractor.h"
#include "service/extractors/ZRDevonThinkInfoExtractor.h"
#include "service/extractors/ZRFinderInfoExtractor.h"
#include "service/extractors/ZRMarsEditInfoExtractor.h"
#include "service/extractors/ZROfficeInfoExtractor.h"

#include "tests/service/extractors/ExtractorTestSupport.h"
#include "tests/support/TestSupport.h"

#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace extractortest;

TEST_F(ExtractorTest, OfficeIsRegisteredOnlyWhenSwitchedOn)
{
    const QString key = QStringLiteral("ZROfficeInfoExtractor.enabled");
    auto defaults = platform::UserDefaults::standard();
    EXPECT_TRUE(ZROfficeInfoExtractor::bundleIdentifiers().isEmpty());
    defaults->setBool(key, false);
    EXPECT_TRUE(ZROfficeInfoExtractor::bundleIdentifiers().isEmpty());
    defaults->setString(key, QStringLiteral("true"));
    EXPECT_TRUE(ZROfficeInfoExtractor::bundleIdentifiers().isEmpty());
    defaults->setBool(key, true);
    EXPECT_EQ(ZROfficeInfoExtractor::bundleIdentifiers(),
              QStringList({"com.microsoft.Excel", "com.microsoft.Powerpoint", "com.microsoft.Word"}));
}

TEST_F(ExtractorTest, OfficeActiveDocumentsFullName)
{
    struct Case {
        const char* name;
        QString bundleIdentifier{};
        Sent sent{};
        ae::Value fullName{};
        Got expected{};
        bool asked = true;
    } cases[] = {
        {"Word",
         QStringLiteral("com.microsoft.Word"),
         {},
         string("/Users/ann/Report.docx"),
         {{}, QStringLiteral("/Users/ann/Report.docx"), {}, granted}},
        {"Excel",
         QStringLiteral("com.microsoft.Excel"),
         {},
         string("/Users/ann/Budget.xlsx"),
         {{}, QStringLiteral("/Users/ann/Budget.xlsx"), {}, granted}},
        {"PowerPoint",
         QStringLiteral("com.microsoft.Powerpoint"),
         {},
         string("/Users/ann/Pitch.pptx"),
         {{}, QStringLiteral("/Users/ann/Pitch.pptx"), {}, granted}},
        {"a sent address that is no file is replaced",
         QStringLiteral("com.microsoft.Word"),
         {std::nullopt, QStringLiteral("https://share.example/Report.docx")},
         string("/Users/ann/Report.docx"),
         {{}, QStringLiteral("/Users/ann/Report.docx"), {}, granted}},
        {"a sent path stays",
         QStringLiteral("com.microsoft.Word"),
         {std::nullopt, QStringLiteral("/Users/ann/Sent.docx")},
         string("/Users/ann/Report.docx"),
         unchanged({std::nullopt, QStringLiteral("/Users/ann/Sent.docx")}),
         false},
        {"a sent file URL stays",
         QStringLiteral("com.microsoft.Excel"),
         {std::nullopt, QStringLiteral("file:///Users/ann/Sent.xlsx")},
         string("/Users/ann/Budget.xlsx"),
         unchanged({std::nullopt, QStringLiteral("file:///Users/ann/Sent.xlsx")}),
         false},
        {"an empty name", QStringLiteral("com.microsoft.Word"), {}, string(""), unchanged({})},
        {"a name of the wrong type",
         QStringLiteral("com.microsoft.Word"),
         {},
         ae::Value::number(1),
         unchanged({})},
        {"another identifier",
         QStringLiteral("com.microsoft.Outlook"),
         {},
         string("/x"),
         unchanged({}),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto app = application(c.bundleIdentifier);
        // Each application answers only its own codes; the others hold a decoy.
        const auto decoy = string("/Users/ann/wrong application");
        const bool word = c.bundleIdentifier == QLatin1String("com.microsoft.Word");
        const bool excel = c.bundleIdentifier == QLatin1String("com.microsoft.Excel");
        const bool powerPoint = c.bundleIdentifier == QLatin1String("com.microsoft.Powerpoint");
        app->root()->setProperty(code("1003"),
                                 object()->setProperty(code("1500"), word ? c.fullName : decoy));
        app->root()->setProperty(code("1172"),
                                 object()->setProperty(code("1773"), excel ? c.fullName : decoy));
        app->root()->setProperty(code("AAPr"),
                                 object()->setProperty(code("fNam"), powerPoint ? c.fullName : decoy));
        EXPECT_EQ(run<ZROfficeInfoExtractor>(c.bundleIdentifier, c.sent), c.expected);
        EXPECT_EQ(app->receivedEvents().isEmpty(), !c.asked);
    }
}

TEST_F(ExtractorTest, DevonThinkDatabaseGroupsAndRecord)
{
    const QString devonThink = QStringLiteral("com.devon-technologies.think3");
    struct Case {
        const char* name;
        std::optional<ae::Value> database{};
        std::optional<ae::Value> location{};
        std::optional<ae::Value> recordName{};
        std::optional<QStringList> path{};
    } cases[] = {
        {"everything", string("Research"), string("/Inbox/Papers/"), string("Paper.pdf"),
         QStringList{"Research", "Inbox", "Papers", "Paper.pdf"}},
        {"empty parts of the location are dropped", string("Research"), string("//Inbox///Papers"),
         string("Paper.pdf"), QStringList{"Research", "Inbox", "Papers", "Paper.pdf"}},
        {"the top of the database", string("Research"), string("/"), string("Paper.pdf"),
         QStringList{"Research", "Paper.pdf"}},
        {"no record", string("Research"), std::nullopt, std::nullopt, QStringList{"Research"}},
        {"values of the wrong type", ae::Value::number(1), ae::Value::list({string("Inbox")}),
         string("Paper.pdf"), QStringList{"Paper.pdf"}},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto app = application(devonThink);
        if (c.database)
            app->root()->setProperty(code("DTcu"),
                                     object()->setProperty(QStringLiteral("name"), *c.database));
        if (c.location || c.recordName) {
            auto record = object();
            if (c.location) record->setProperty(code("DTlo"), *c.location);
            if (c.recordName) record->setProperty(QStringLiteral("name"), *c.recordName);
            app->root()->setProperty(code("DTdr"), record);
        }
        // Consent as soon as DEVONthink runs.
        EXPECT_EQ(run<ZRDevonThinkInfoExtractor>(devonThink), (Got{{}, {}, c.path, granted}));
    }
    backend->removeApplication(targetPid);
    EXPECT_EQ(run<ZRDevonThinkInfoExtractor>(devonThink), unchanged({}));
    auto app = application(devonThink);
    app->root()->setProperty(code("DTcu"), object()->setName(QStringLiteral("Research")));
    app->setResponseDelay(eventTimeout * 3);
    EXPECT_EQ(run<ZRDevonThinkInfoExtractor>(devonThink, {std::nullopt, std::nullopt, QStringList{"sent"}}),
              (Got{{}, {}, QStringList{"sent"}, granted}));
}

TEST_F(ExtractorTest, MarsEditAlwaysSetsItsList)
{
    const QString marsEdit = QStringLiteral("com.red-sweater.marsedit");
    struct Case {
        const char* name;
        std::optional<ae::Value> blog{};
        std::optional<ae::Value> postTitle{};
        Got expected{};
    } cases[] = {
        {"blog and post",
         string("Field notes"),
         string("Spring"),
         {{}, {}, QStringList{"Field notes", "Spring"}, granted}},
        {"an empty post title",
         string("Field notes"),
         string(""),
         {{}, {}, QStringList{"Field notes", ""}, granted}},
        {"no blog selected", std::nullopt, string("Spring"), {{}, {}, QStringList{"Spring"}, granted}},
        {"a title of the wrong type",
         string("Field notes"),
         ae::Value::number(3),
         {{}, {}, QStringList{"Field notes"}, granted}},
        {"nothing selected", std::nullopt, std::nullopt, {{}, {}, QStringList{}, unknown}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto app = application(marsEdit);
        if (c.blog)
            app->root()->setProperty(QStringLiteral("selected blog"),
                                     object()->setProperty(QStringLiteral("name"), *c.blog));
        if (c.postTitle)
            app->root()->setProperty(QStringLiteral("selected post"),
                                     object()->setProperty(code("Titl"), *c.postTitle));
        EXPECT_EQ(run<ZRMarsEditInfoExtractor>(marsEdit, {std::nullopt, std::nullopt, QStringList{"sent"}}),
                  c.expected);
    }
    // A MarsEdit that hangs answers nothing, so the list is empty; one that has quit changes nothing.
    auto app = application(marsEdit, targetPid + 1);
    app->setResponseDelay(eventTimeout * 3);
    EXPECT_EQ(run<ZRMarsEditInfoExtractor>(marsEdit, {}, targetPid + 1),
              (Got{{}, {}, QStringList{}, unknown}));
    backend->removeApplication(targetPid);
    EXPECT_EQ(run<ZRMarsEditInfoExtractor>(marsEdit, {std::nullopt, std::nullopt, QStringList{"sent"}}),
              unchanged({std::nullopt, std::nullopt, QStringList{"sent"}}));
}

TEST_F(ExtractorTest, BBEditAndCodaDocumentPaths)
{
    struct Case {
        const char* name;
        QString bundleIdentifier{};
        std::optional<ae::Value> answer{}; // none: no window or document
        Sent sent{};
        Got expected{};
    } cases[] = {
        {"BBEdit's active document",
         QStringLiteral("com.barebones.bbedit"),
         string("file:///Users/ann/notes.txt"),
         {},
         {{}, QStringLiteral("file:///Users/ann/notes.txt"), {}, granted}},
        {"BBEdit leaves a sent path",
         QStringLiteral("com.barebones.bbedit"),
         string("file:///Users/ann/notes.txt"),
         {std::nullopt, QStringLiteral("/Users/ann/sent.txt")},
         unchanged({std::nullopt, QStringLiteral("/Users/ann/sent.txt")})},
        {"BBEdit with an unsaved document",
         QStringLiteral("com.barebones.bbedit"),
         ae::Value(),
         {},
         unchanged({})},
        {"BBEdit without a window", QStringLiteral("com.barebones.bbedit"), std::nullopt, {}, unchanged({})},
        {"Coda's current editor",
         QStringLiteral("com.panic.Coda2"),
         string("/Users/ann/site/index.html"),
         {},
         {{}, QStringLiteral("/Users/ann/site/index.html"), {}, granted}},
        {"Coda replaces a sent path",
         QStringLiteral("com.panic.Coda"),
         string("/Users/ann/site/index.html"),
         {std::nullopt, QStringLiteral("/Users/ann/sent.html")},
         {{}, QStringLiteral("/Users/ann/site/index.html"), {}, granted}},
        {"Coda with an empty path", QStringLiteral("com.panic.Coda"), string(""), {}, {{}, {}, {}, granted}},
        {"Coda with a path of the wrong type",
         QStringLiteral("com.panic.Coda"),
         ae::Value::number(0),
         {},
         unchanged({})},
        {"Coda without a document", QStringLiteral("com.panic.Coda"), std::nullopt, {}, unchanged({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto app = application(c.bundleIdentifier);
        const bool bbedit = c.bundleIdentifier == QLatin1String("com.barebones.bbedit");
        if (c.answer) {
            if (bbedit)
                app->root()->addElement(
                    QStringLiteral("windows"),
                    object()->setProperty(code("ADoc"),
                                          object()->setProperty(QStringLiteral("URL"), *c.answer)));
            else
                app->root()->addElement(
                    QStringLiteral("documents"),
                    object()->setProperty(QStringLiteral("current editor"),
                                          object()->setProperty(QStringLiteral("file path"), *c.answer)));
        }
        const Got result = bbedit ? run<ZRBBEditInfoExtractor>(c.bundleIdentifier, c.sent)
                                  : run<ZRCodaInfoExtractor>(c.bundleIdentifier, c.sent);
        EXPECT_EQ(result, c.expected);
        if (bbedit && c.sent.documentPath) {
            EXPECT_TRUE(app->receivedEvents().isEmpty());
        }
    }
    for (const char* id : {"com.barebones.bbedit", "com.panic.Coda"}) {
        backend->removeApplication(targetPid);
        auto app = application(QString::fromLatin1(id));
        app->setResponseDelay(eventTimeout * 3);
        const Got result = QByteArray(id) == "com.barebones.bbedit"
                               ? run<ZRBBEditInfoExtractor>(QString::fromLatin1(id))
                               : run<ZRCodaInfoExtractor>(QString::fromLatin1(id));
        EXPECT_EQ(result, unchanged({})) << id;
    }
}

namespace {

// Finder's references to folders name each folder from the disk down.
ae::ObjectLocator folderReference(const QStringList& names)
{
    ae::ObjectLocator reference = applicationSpecifier.property(QStringLiteral("startup disk"));
    for (const QString& name : names)
        reference = reference.elementNamed(QStringLiteral("folders"), name);
    return reference;
}

} // namespace

TEST_F(ExtractorTest, FinderTargetAndTheDesktopRule)
{
    // The Desktop folder comes from the system's search path: here a localised one.
    const QString desktop = zelmor::test::testHome() + QStringLiteral("/Schreibtisch");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(configHome.isEmpty());
    QDir().mkpath(configHome);
    QFile dirs(configHome + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QByteArray("XDG_DESKTOP_DIR=\"") + desktop.toUtf8() + "\"\n");
    dirs.close();
    const QString desktopURL = QUrl::fromLocalFile(desktop + QLatin1Char('/')).toString();
    const QStringList desktopFolders{"Users", "ann", "Schreibtisch"};

    const QString documentsURL = QStringLiteral("file:///Users/ann/Documents/");
    struct Case {
        const char* name;
        std::optional<ae::Value> targetURL{};   // none: no Finder window
        std::optional<QStringList> insertion{}; // none: not an object
        std::optional<QString> title{};
        Got expected{};
    } cases[] = {
        {"the front window's folder",
         string("file:///Users/ann/Documents/"),
         QStringList{"Users", "ann", "Documents"},
         QStringLiteral("Documents"),
         {QStringLiteral("Documents"), documentsURL, {}, granted}},
        {"the Desktop in front of another folder's window",
         string("file:///Users/ann/Documents/"),
         desktopFolders,
         QStringLiteral("Documents"),
         {QStringLiteral("Documents"), desktopURL, {}, granted}},
        {"a window on the Desktop folder itself",
         string("file:///Users/ann/Schreibtisch"),
         desktopFolders,
         {},
         {{}, QStringLiteral("file:///Users/ann/Schreibtisch"), {}, granted}},
        {"no Finder window: the Desktop", std::nullopt, desktopFolders, {}, {{}, desktopURL, {}, unknown}},
        {"a folder named like the Desktop inside another",
         string("file:///Users/ann/Documents/"),
         QStringList{"Users", "ann", "Schreibtisch", "Old"},
         {},
         {{}, documentsURL, {}, granted}},
        {"an insertion location that is no object",
         string("file:///Users/ann/Documents/"),
         std::nullopt,
         {},
         {{}, documentsURL, {}, granted}},
        {"a target of the wrong type", ae::Value::number(1), QStringList{"Users"}, {}, unchanged({})},
        {"AirDrop", string("file:///Users/ann/Documents/"), desktopFolders, QStringLiteral("AirDrop"),
         unchanged({QStringLiteral("AirDrop")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto finder = application(QStringLiteral("com.apple.finder"));
        if (c.targetURL) {
            finder->root()->addElement(
                QStringLiteral("Finder windows"),
                object()->setProperty(QStringLiteral("target"),
                                      object()->setProperty(QStringLiteral("URL"), *c.targetURL)));
        }
        if (c.insertion)
            finder->root()->setProperty(QStringLiteral("insertion location"),
                                        object()->setReference(folderReference(*c.insertion)));
        else
            finder->root()->setProperty(QStringLiteral("insertion location"), string("Desktop"));
        EXPECT_EQ(run<ZRFinderInfoExtractor>(QStringLiteral("com.apple.finder"), {c.title}), c.expected);
        if (c.title == QLatin1String("AirDrop")) {
            EXPECT_TRUE(finder->receivedEvents().isEmpty());
        }
    }

    backend->removeApplication(targetPid);
    auto finder = application(QStringLiteral("com.apple.finder"));
    finder->root()->setProperty(QStringLiteral("insertion location"),
                                object()->setReference(folderReference(desktopFolders)));
    finder->setResponseDelay(eventTimeout * 3);
    const Sent sent{std::nullopt, QStringLiteral("/Users/ann/sent")};
    EXPECT_EQ(run<ZRFinderInfoExtractor>(QStringLiteral("com.apple.finder"), sent), unchanged(sent));
}
