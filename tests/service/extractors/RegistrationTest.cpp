#include "service/ZRAppleScriptInfoExtractorRegistry.h"
#include "service/extractors/ZRChromeInfoExtractor.h"
#include "service/extractors/ZRLegacySafariInfoExtractor.h"
#include "service/extractors/ZROutlookInfoExtractor.h"

#include "tests/service/extractors/ExtractorTestSupport.h"
#include "tests/support/TestSupport.h"

#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace extractortest;
using Registry = ZRAppleScriptInfoExtractorRegistry;

namespace {

const QString officeSwitch = QStringLiteral("ZROfficeInfoExtractor.enabled");
const QString chromeExtra = QStringLiteral("ZRChromeInfoExtractor_extraBundleIdentifier");

// Registration runs once per process, so each configuration is registered in a
// process of its own: arguments are the output file, the Office switch ("on",
// "off" or "unset"), the extra Chrome identifier ("-" for none) and the
// identifiers to look up.
ZELMOR_TEST_CHILD_MODE("register-extractors", [](const QStringList& args) {
    auto defaults = platform::UserDefaults::standard();
    if (args.value(1) == QLatin1String("unset"))
        defaults->remove(officeSwitch);
    else
        defaults->setBool(officeSwitch, args.value(1) == QLatin1String("on"));
    if (args.value(2) == QLatin1String("-"))
        defaults->remove(chromeExtra);
    else
        defaults->setString(chromeExtra, args.value(2));

    Registry::registerExtractors();
    QJsonObject classes;
    for (const QString& id : args.mid(3)) {
        const auto* extractor = Registry::extractorForBundleIdentifier(id);
        classes.insert(id, extractor ? extractor->className : QString());
    }
    QFile out(args.value(0));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    out.write(QJsonDocument(classes).toJson());
    return 0;
});

QHash<QString, QString> registered(const QString& office, const QString& extra, const QStringList& ids)
{
    const QString file = zelmor::test::testHome() + QStringLiteral("/registered.json");
    QFile::remove(file);
    EXPECT_EQ(
        zelmor::test::runChild(QStringLiteral("register-extractors"), QStringList{file, office, extra} + ids),
        0);
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QHash<QString, QString> result;
    const QJsonObject classes = QJsonDocument::fromJson(in.readAll()).object();
    for (auto it = classes.begin(); it != classes.end(); ++it)
        result.insert(it.key(), it.value().toString());
    return result;
}

const QHash<QString, QString> alwaysRegistered{
    {"com.google.Chrome", "ZRChromeInfoExtractor"},
    {"com.google.Chrome.canary", "ZRChromeInfoExtractor"},
    {"com.google.Chrome.beta", "ZRChromeInfoExtractor"},
    {"com.google.Chrome.dev", "ZRChromeInfoExtractor"},
    {"org.chromium.Chromium", "ZRChromeInfoExtractor"},
    {"com.vivaldi.Vivaldi", "ZRChromeInfoExtractor"},
    {"ru.yandex.desktop.yandex-browser", "ZRChromeInfoExtractor"},
    {"com.operasoftware.Opera", "ZRChromeInfoExtractor"},
    {"com.brave.Browser", "ZRChromeInfoExtractor"},
    {"com.ghostbrowser.gb1", "ZRChromeInfoExtractor"},
    {"com.microsoft.edgemac", "ZRChromeInfoExtractor"},
    {"com.microsoft.edgemac.Beta", "ZRChromeInfoExtractor"},
    {"com.microsoft.edgemac.Dev", "ZRChromeInfoExtractor"},
    {"com.bookry.wavebox", "ZRChromeInfoExtractor"},
    {"com.gener8.Browser", "ZRChromeInfoExtractor"},
    {"com.pushplaylabs.sidekick", "ZRChromeInfoExtractor"},
    {"company.thebrowser.Browser", "ZRChromeInfoExtractor"},
    {"company.thebrowser.browser", "ZRChromeInfoExtractor"},
    {"de.iridiumbrowser", "ZRChromeInfoExtractor"},
    {"com.apple.Safari", "ZRLegacySafariInfoExtractor"},
    {"com.apple.SafariTechnologyPreview", "ZRLegacySafariInfoExtractor"},
    {"com.kagi.kagimacOS", "ZROrionInfoExtractor"},
    {"com.kagi.kagimacOS.RC", "ZROrionInfoExtractor"},
    {"com.sigmaos.sigmaos.macos", "ZRSigmaOSInfoExtractor"},
    {"com.tinyspeck.slackmacgap", "ZRWindowTitleInfoExtractor"},
    {"com.apple.mail", "ZRMailInfoExtractor"},
    {"com.microsoft.Outlook", "ZROutlookInfoExtractor"},
    {"com.postbox-inc.postbox", "ZRPostboxInfoExtractor"},
    {"it.bloop.airmail2", "ZRAirmailInfoExtractor"},
    {"com.readdle.smartemail-Mac", "ZRSparkInfoExtractor"},
    {"com.devon-technologies.thinkpro2", "ZRDevonThinkInfoExtractor"},
    {"com.devon-technologies.think3", "ZRDevonThinkInfoExtractor"},
    {"com.red-sweater.marsedit", "ZRMarsEditInfoExtractor"},
    {"com.barebones.bbedit", "ZRBBEditInfoExtractor"},
    {"com.panic.Coda", "ZRCodaInfoExtractor"},
    {"com.panic.Coda2", "ZRCodaInfoExtractor"},
    {"com.apple.finder", "ZRFinderInfoExtractor"},
    {"com.ulyssesapp.mac", "ZRZelmorCustomInfoExtractor"},
    {"net.shinyfrog.bear", "ZRZelmorCustomInfoExtractor"},
};
const QStringList office{"com.microsoft.Excel", "com.microsoft.Powerpoint", "com.microsoft.Word"};

} // namespace

TEST(ExtractorRegistration, EveryIdentifierHasItsClass)
{
    const QStringList ids = QStringList(alwaysRegistered.keys()) + office +
                            QStringList{"org.example.Browser", "com.google.chrome", "com.apple.Mail"};
    struct Case {
        const char* office;
        const char* extra;
        bool officeRegistered{};
    } cases[] = {{"unset", "-", false}, {"off", "", false}, {"on", "org.example.Browser", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.office);
        const auto classes = registered(QString::fromLatin1(c.office), QString::fromLatin1(c.extra), ids);
        for (auto it = alwaysRegistered.begin(); it != alwaysRegistered.end(); ++it)
            EXPECT_EQ(classes.value(it.key()), it.value()) << it.key().toStdString();
        for (const QString& id : office)
            EXPECT_EQ(classes.value(id),
                      c.officeRegistered ? QStringLiteral("ZROfficeInfoExtractor") : QString())
                << id.toStdString();
        EXPECT_EQ(classes.value(QStringLiteral("org.example.Browser")),
                  QByteArray(c.extra).isEmpty() || QByteArray(c.extra) == "-"
                      ? QString()
                      : QStringLiteral("ZRChromeInfoExtractor"));
        // Identifiers are matched exactly.
        EXPECT_EQ(classes.value(QStringLiteral("com.google.chrome")), QString());
        EXPECT_EQ(classes.value(QStringLiteral("com.apple.Mail")), QString());
    }
}

// The registry records consent after every extractor but the Chromium family's,
// which records it itself.
class RegistryConsentTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        Registry::resetForTesting();
        Registry::addApplicationInfoExtractor(&ZRChromeInfoExtractor::extractorClass(), chrome);
        Registry::addApplicationInfoExtractor(&ZRLegacySafariInfoExtractor::extractorClass(), safari);
        Registry::addApplicationInfoExtractor(&ZROutlookInfoExtractor::extractorClass(), outlook);
    }
    void TearDown() override
    {
        EXPECT_TRUE(zelmor::test::waitUntil([] { return !Registry::isConsentQueryInFlight(); }));
        Registry::resetForTesting();
        ExtractorTest::TearDown();
    }
    Got request(const QString& id, const Sent& sent = {})
    {
        auto sample = activity(id, sent);
        Registry::callInfoExtractorForActivity(*sample);
        return got(*sample->details());
    }

    const QString chrome = QStringLiteral("com.google.Chrome");
    const QString safari = QStringLiteral("com.apple.Safari");
    const QString outlook = QStringLiteral("com.microsoft.Outlook");
};

TEST_F(RegistryConsentTest, ChromeWithoutWindowKeepsTheSentState)
{
    auto browser = application(chrome);
    browser->setAutomationConsent(ae::errors::wouldRequireConsent);
    EXPECT_EQ(request(chrome, {QStringLiteral("Example - Google Chrome")}),
              unchanged({QStringLiteral("Example")}));
    EXPECT_TRUE(backend->consentQueries().isEmpty());
}

TEST_F(RegistryConsentTest, OtherExtractorsThatGetNoObjectLeaveConsentToTheRegistry)
{
    auto browser = application(safari);
    browser->setAutomationConsent(ae::errors::wouldRequireConsent);
    EXPECT_EQ(request(safari).consent, ZRAutomationConsentState::requiresConsent);
    EXPECT_EQ(backend->consentQueries(), QStringList{safari});

    // Outlook with two selected messages sets nothing, and the registry answers for the consent.
    backend->removeApplication(targetPid);
    auto mail = application(outlook);
    mail->setAutomationConsent(ae::errors::notPermitted);
    const ae::ScriptingTerm incoming{QStringLiteral("incoming messages")};
    for (int i = 0; i < 2; ++i)
        mail->root()->addElement(incoming, object()->setProperty(QStringLiteral("subject"), string("Hello")));
    mail->root()->setProperty(QStringLiteral("selected objects"),
                              ae::Value::list({reference(applicationSpecifier.elementAtIndex(incoming, 1)),
                                               reference(applicationSpecifier.elementAtIndex(incoming, 2))}));
    const Got result = request(outlook);
    EXPECT_EQ(result.pathComponents, std::nullopt);
    EXPECT_EQ(result.consent, ZRAutomationConsentState::denied);

    // An extractor that got an object has already granted: no query.
    mail->root()->setProperty(QStringLiteral("selected objects"),
                              ae::Value::list({reference(applicationSpecifier.elementAtIndex(incoming, 1))}));
    EXPECT_EQ(request(outlook), (Got{{}, {}, QStringList{"Hello"}, granted}));
    EXPECT_EQ(backend->consentQueries().size(), 2);
}
