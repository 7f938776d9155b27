#include "service/ZRAppleScriptInfoExtractorRegistry.h"
#include "service/ZRZelmorCustomInfoExtractor.h"
#include "shared/ZRActivity.h"

#include "tests/service/FakeWorkspace.h"
#include "tests/support/TestSupport.h"

#include "platform/appleevents/InMemoryBackend.h"
#include "platform/foundation/DispatchSemaphore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using namespace platform::appleevents;
using namespace std::chrono_literals;
using Registry = ZRAppleScriptInfoExtractorRegistry;

namespace {

const FourCharCode getPaths = fourCharCode("Gpat");

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray plistWith(const QByteArray& valueXml)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "  <key>CFBundleIdentifier</key><string>org.example.App</string>\n"
           "  "
           "<key>LSItems</key><array><string>ZLMRSupportsAppleEventsBasedTracking</string><true/></array>\n" +
           (valueXml.isEmpty() ? QByteArray()
                               : "  <key>ZLMRSupportsAppleEventsBasedTracking</key>" + valueXml + "\n") +
           "</dict>\n</plist>\n";
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Registry::resetForTesting();
        ZRZelmorCustomInfoExtractor::load();
        setBackend(backend);
        setDefaultTimeout(500ms);
        ServiceWorkspace::setShared(workspace);
    }
    void TearDown() override
    {
        EXPECT_TRUE(zelmor::test::waitUntil([] { return !Registry::isConsentQueryInFlight(); }, 5000));
        setBackend(nullptr);
        ServiceWorkspace::setShared(nullptr);
        Registry::resetForTesting();
    }

    // A running application that answers the get-paths event with the given value.
    std::shared_ptr<ScriptableApplication> scriptable(const QString& id, pid_t pid, const Value& answer)
    {
        auto app = std::make_shared<ScriptableApplication>(id, pid);
        for (const FourCharCode eventClass : {fourCharCode("Zlmr"), fourCharCode("Ulys")})
            app->setCommandHandler(eventClass, getPaths,
                                   [answer](const auto&) { return Reply::success(answer); });
        backend->addApplication(app);
        return app;
    }

    std::unique_ptr<ZRActivity> activity(const QString& id, pid_t pid, const QString& executable = {})
    {
        return std::make_unique<ZRActivity>(workspace->addApplication(pid, id, executable));
    }

    QString home() const { return zelmor::test::testHome(); }

    std::shared_ptr<InMemoryBackend> backend = std::make_shared<InMemoryBackend>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
};

const Value notesPath =
    Value::list({Value::string(QStringLiteral("Notes")), Value::string(QStringLiteral("Draft"))});

} // namespace

TEST(BundleWalk, FindsTheBundleWithinTwentyOneURLs)
{
    auto deep = [](int folders) {
        QString path = QStringLiteral("/Applications/Deep.app");
        for (int i = 0; i < folders; ++i)
            path += QStringLiteral("/d%1").arg(i);
        return QUrl::fromLocalFile(path + QStringLiteral("/deep"));
    };
    struct Case {
        QUrl executable;
        std::optional<QUrl> bundle;
    } cases[] = {
        // The usual place: the fourth URL.
        {QUrl::fromLocalFile(QStringLiteral("/Applications/Bear.app/Contents/MacOS/Bear")),
         QUrl::fromLocalFile(QStringLiteral("/Applications/Bear.app"))},
        {QUrl::fromLocalFile(QStringLiteral("/opt/Bear.app")),
         QUrl::fromLocalFile(QStringLiteral("/opt/Bear.app"))},
        {deep(19), QUrl::fromLocalFile(QStringLiteral("/Applications/Deep.app"))}, // the 21st URL
        {deep(20), std::nullopt},                                                  // would be the 22nd
        {QUrl::fromLocalFile(QStringLiteral("/usr/bin/gedit")), std::nullopt},     // reaches "/"
        {QUrl(QStringLiteral("../Other.app/Contents/MacOS/Other")), std::nullopt},
        {QUrl(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Registry::bundleURLFromExecutable(c.executable), c.bundle)
            << c.executable.toString().toStdString();
}

TEST_F(RegistryTest, OptedInBundleFromTheWalkWithoutAskingTheWorkspace)
{
    const QString bundle = home() + QStringLiteral("/Apps/Writer.app");
    writeFile(bundle + QStringLiteral("/Contents/Info.plist"), plistWith("<true/>"));
    writeFile(bundle + QStringLiteral("/Contents/MacOS/writer"), "");
    const auto app = scriptable(QStringLiteral("org.example.Writer"), 31, notesPath);

    auto sample =
        activity(QStringLiteral("org.example.Writer"), 31, bundle + QStringLiteral("/Contents/MacOS/writer"));
    Registry::callInfoExtractorForActivity(*sample);

    EXPECT_EQ(workspace->urlLookups, 0);
    EXPECT_EQ(sample->details()->pathComponents(), QStringList({"Notes", "Draft"}));
    EXPECT_EQ(sample->details()->automationConsentState(), ZRAutomationConsentState::granted);
    EXPECT_FALSE(sample->details()->noInfoExtractorFound());
    EXPECT_EQ(Registry::extractorForBundleIdentifier(QStringLiteral("org.example.Writer")),
              &ZRZelmorCustomInfoExtractor::extractorClass());
}

TEST_F(RegistryTest, DeepExecutableGoesToTheWorkspace)
{
    QString executable = home() + QStringLiteral("/Apps/Deep.app");
    writeFile(executable + QStringLiteral("/Contents/Info.plist"), plistWith("<true/>"));
    for (int i = 0; i < 20; ++i)
        executable += QStringLiteral("/d%1").arg(i);
    executable += QStringLiteral("/deep");
    // The workspace knows the application by a desktop entry that has not opted in.
    const QString entry = home() + QStringLiteral("/applications/org.example.Deep.desktop");
    writeFile(entry, "[Desktop Entry]\nType=Application\nName=Deep\nExec=deep\n");
    workspace->urls.insert(QStringLiteral("org.example.Deep"), QUrl::fromLocalFile(entry));
    const auto app = scriptable(QStringLiteral("org.example.Deep"), 32, notesPath);

    auto sample = activity(QStringLiteral("org.example.Deep"), 32, executable);
    Registry::callInfoExtractorForActivity(*sample);

    EXPECT_EQ(workspace->urlLookups, 1);
    EXPECT_TRUE(sample->details()->noInfoExtractorFound());
    EXPECT_TRUE(app->receivedEvents().isEmpty());

    // No bundle anywhere, or one that is not a local file: no extractor either.
    workspace->urls.insert(QStringLiteral("org.example.Web"),
                           QUrl(QStringLiteral("https://example.org/Web.app")));
    for (const char* id : {"org.example.Nowhere", "org.example.Web"}) {
        auto other = activity(QString::fromLatin1(id), 33);
        Registry::callInfoExtractorForActivity(*other);
        EXPECT_TRUE(other->details()->noInfoExtractorFound()) << id;
    }
}

TEST_F(RegistryTest, OptInNeedsTrueOrTheNumberOne)
{
    struct Case {
        const char* file; // "plist" or "desktop"
        QByteArray value; // plist element or desktop-entry text; empty: key absent
        bool optedIn;
    } cases[] = {
        {"plist", "<true/>", true},
        {"plist", "<integer>1</integer>", true},
        {"plist", "<real>1.0</real>", true},
        {"plist", "<string>1</string>", false},
        {"plist", "<string>true</string>", false},
        {"plist", "<false/>", false},
        {"plist", "<integer>2</integer>", false},
        {"plist", "", false},
        {"desktop", "true", true},
        {"desktop", "1", true},
        {"desktop", "yes", false},
        {"desktop", "false", false},
        {"desktop", "0", false},
        {"desktop", "", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString id = QStringLiteral("org.example.App%1").arg(++n);
        const pid_t pid = 100 + n;
        QString executable;
        if (QByteArray(c.file) == "plist") {
            const QString bundle = home() + QStringLiteral("/Apps/App%1.app").arg(n);
            writeFile(bundle + QStringLiteral("/Contents/Info.plist"), plistWith(c.value));
            executable = bundle + QStringLiteral("/Contents/MacOS/app");
        } else {
            const QString entry = home() + QStringLiteral("/applications/%1.desktop").arg(id);
            writeFile(entry,
                      "[Desktop Entry]\nType=Application\nName=App\nExec=app %U\n" +
                          (c.value.isEmpty() ? QByteArray()
                                             : "X-ZLMRSupportsAppleEventsBasedTracking=" + c.value + "\n") +
                          "[Desktop Action New]\nX-ZLMRSupportsAppleEventsBasedTracking=true\n");
            workspace->urls.insert(id, QUrl::fromLocalFile(entry));
        }
        scriptable(id, pid, Value::string(QStringLiteral("/home/me/doc.txt")));
        auto sample = activity(id, pid, executable);
        Registry::callInfoExtractorForActivity(*sample);
        const auto* details = sample->details();
        EXPECT_EQ(details->noInfoExtractorFound(), !c.optedIn) << c.file << " " << c.value.constData();
        EXPECT_EQ(details->documentPath().has_value(), c.optedIn) << c.file << " " << c.value.constData();
    }
}

TEST_F(RegistryTest, ProbesAnApplicationOnlyOnce)
{
    const QString entry = home() + QStringLiteral("/applications/org.example.Late.desktop");
    writeFile(entry, "[Desktop Entry]\nType=Application\nName=Late\nExec=late\n");
    workspace->urls.insert(QStringLiteral("org.example.Late"), QUrl::fromLocalFile(entry));
    const auto app = scriptable(QStringLiteral("org.example.Late"), 40, notesPath);

    auto first = activity(QStringLiteral("org.example.Late"), 40);
    Registry::callInfoExtractorForActivity(*first);
    EXPECT_TRUE(first->details()->noInfoExtractorFound());

    // Opting in now takes effect only in a new service process.
    writeFile(entry, "[Desktop Entry]\nType=Application\nName=Late\nExec=late\n"
                     "X-ZLMRSupportsAppleEventsBasedTracking=true\n");
    auto second = activity(QStringLiteral("org.example.Late"), 40);
    second->details()->setWindowTitle(QStringLiteral("Kept"));
    Registry::callInfoExtractorForActivity(*second);
    EXPECT_TRUE(second->details()->noInfoExtractorFound());
    EXPECT_EQ(second->details()->windowTitle(), QStringLiteral("Kept"));
    EXPECT_EQ(workspace->urlLookups, 1);
    EXPECT_TRUE(app->receivedEvents().isEmpty());
    EXPECT_TRUE(backend->consentQueries().isEmpty());
}

TEST_F(RegistryTest, UlyssesGetsItsOwnEventClass)
{
    struct Case {
        const char* id;
        const char* eventClass;
    } cases[] = {
        {"com.ulyssesapp.mac", "Ulys"},
        {"com.soulmen.ulysses-plonix", "Ulys"},
        {"net.shinyfrog.bear", "Zlmr"},
    };
    pid_t pid = 50;
    for (const auto& c : cases) {
        const auto app = scriptable(QString::fromLatin1(c.id), ++pid, notesPath);
        auto sample = activity(QString::fromLatin1(c.id), pid);
        Registry::callInfoExtractorForActivity(*sample);
        ASSERT_EQ(app->receivedEvents().size(), 1) << c.id;
        EXPECT_EQ(fourCharCodeToString(app->receivedEvents().front().eventClass),
                  QString::fromLatin1(c.eventClass));
        EXPECT_EQ(app->receivedEvents().front().eventId, getPaths);
        EXPECT_FALSE(app->receivedEvents().front().directParameter);
        EXPECT_EQ(sample->details()->pathComponents(), QStringList({"Notes", "Draft"}));
        EXPECT_EQ(sample->details()->automationConsentState(), ZRAutomationConsentState::granted);
    }
    // Consent came from the answers; no query was needed.
    EXPECT_TRUE(backend->consentQueries().isEmpty());
}

TEST_F(RegistryTest, GetPathsAnswers)
{
    struct Case {
        const char* name;
        Value answer;
        std::optional<QStringList> pathComponents;
        std::optional<QString> documentPath;
    } cases[] = {
        {"list of strings", notesPath, QStringList{"Notes", "Draft"}, std::nullopt},
        {"string", Value::string(QStringLiteral("/home/me/a.md")), std::nullopt,
         QStringLiteral("/home/me/a.md")},
        {"empty string", Value::string(QString()), std::nullopt, std::nullopt},
        {"empty list", Value::list({}), std::nullopt, std::nullopt},
        {"list of numbers", Value::list({Value::number(1)}), std::nullopt, std::nullopt},
        {"mixed list", Value::list({Value::string(QStringLiteral("a")), Value::number(1)}), std::nullopt,
         std::nullopt},
        {"number", Value::number(4), std::nullopt, std::nullopt},
    };
    pid_t pid = 60;
    for (const auto& c : cases) {
        scriptable(QStringLiteral("net.shinyfrog.bear"), ++pid, c.answer);
        auto sample = activity(QStringLiteral("net.shinyfrog.bear"), pid);
        Registry::callInfoExtractorForActivity(*sample);
        EXPECT_EQ(sample->details()->pathComponents(), c.pathComponents) << c.name;
        EXPECT_EQ(sample->details()->documentPath(), c.documentPath) << c.name;
        // Any answer means the application let itself be automated.
        EXPECT_EQ(sample->details()->automationConsentState(), ZRAutomationConsentState::granted) << c.name;
        backend->removeApplication(pid);
    }
}

TEST_F(RegistryTest, WithoutAnAnswerTheConsentQueryDecides)
{
    // Answers too late: the fields stay, and the consent query gives the state.
    const auto slow = scriptable(QStringLiteral("net.shinyfrog.bear"), 70, notesPath);
    slow->setResponseDelay(1s);
    slow->setAutomationConsent(errors::notPermitted);
    setDefaultTimeout(50ms);
    auto sample = activity(QStringLiteral("net.shinyfrog.bear"), 70);
    sample->details()->setDocumentPath(QStringLiteral("/kept"));
    Registry::callInfoExtractorForActivity(*sample);
    EXPECT_EQ(sample->details()->documentPath(), QStringLiteral("/kept"));
    EXPECT_FALSE(sample->details()->pathComponents());
    EXPECT_EQ(sample->details()->automationConsentState(), ZRAutomationConsentState::denied);

    // Not running: nothing is sent, and the query reports the failure.
    auto gone = activity(QStringLiteral("com.ulyssesapp.mac"), 71);
    Registry::callInfoExtractorForActivity(*gone);
    EXPECT_EQ(gone->details()->automationConsentState(), ZRAutomationConsentState::failed);
    EXPECT_FALSE(gone->details()->noInfoExtractorFound());
}

TEST_F(RegistryTest, ConsentMapping)
{
    struct Case {
        int status;
        ZRAutomationConsentState state;
    } cases[] = {
        {errors::noError, ZRAutomationConsentState::granted},
        {errors::wouldRequireConsent, ZRAutomationConsentState::requiresConsent},
        {errors::notPermitted, ZRAutomationConsentState::denied},
        {errors::processNotFound, ZRAutomationConsentState::failed},
        {errors::parameterError, ZRAutomationConsentState::failed},
    };
    auto app = std::make_shared<ScriptableApplication>(QStringLiteral("org.example.Target"), 80);
    backend->addApplication(app);
    for (const auto& c : cases) {
        app->setAutomationConsent(c.status);
        EXPECT_EQ(Registry::automationConsentForBundleIdentifier(QStringLiteral("org.example.Target"), false),
                  c.state)
            << c.status;
    }
    // Not running, and no target descriptor for an empty identifier.
    EXPECT_EQ(Registry::automationConsentForBundleIdentifier(QStringLiteral("org.example.Absent"), false),
              ZRAutomationConsentState::failed);
    EXPECT_EQ(Registry::automationConsentForBundleIdentifier(QString(), false),
              ZRAutomationConsentState::failed);
    EXPECT_EQ(backend->consentQueries().size(), 6); // the empty identifier never reached the backend

    // Recorded only over the unknown state.
    auto sample = activity(QStringLiteral("org.example.Target"), 80);
    sample->details()->setAutomationConsentState(ZRAutomationConsentState::denied);
    Registry::recordAutomationConsentForActivity(*sample);
    EXPECT_EQ(sample->details()->automationConsentState(), ZRAutomationConsentState::denied);
    EXPECT_EQ(backend->consentQueries().size(), 6);
}

TEST_F(RegistryTest, SlowConsentTimesOutThenBlocksFurtherQueries)
{
    backend->addApplication(
        std::make_shared<ScriptableApplication>(QStringLiteral("org.example.Target"), 90));
    auto release = std::make_shared<platform::DispatchSemaphore>();
    backend->setConsentQueryHook([release](const QString&) { release->wait(); });

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Registry::automationConsentForBundleIdentifier(QStringLiteral("org.example.Target"), false),
              ZRAutomationConsentState::timedOut);
    EXPECT_GE(timer.elapsed(), 100);
    EXPECT_TRUE(Registry::isConsentQueryInFlight());

    // While the first query runs, others answer at once, without asking.
    EXPECT_EQ(Registry::automationConsentForBundleIdentifier(QStringLiteral("org.example.Target"), false),
              ZRAutomationConsentState::unknown);
    EXPECT_EQ(backend->consentQueries().size(), 1);

    backend->setConsentQueryHook({});
    release->signal();
    ASSERT_TRUE(zelmor::test::waitUntil([] { return !Registry::isConsentQueryInFlight(); }));
    EXPECT_EQ(Registry::automationConsentForBundleIdentifier(QStringLiteral("org.example.Target"), false),
              ZRAutomationConsentState::granted);
}

namespace {
int recordingCalls = 0;
void recordCall(ZRActivity&)
{
    ++recordingCalls;
}
const ZRAppleScriptInfoExtractor chromeLike{QStringLiteral("ZRChromeInfoExtractor"), &recordCall};
const ZRAppleScriptInfoExtractor otherExtractor{QStringLiteral("ZROtherInfoExtractor"), &recordCall};
const ZRAppleScriptInfoExtractor noMethod{QStringLiteral("ZRBrokenInfoExtractor"), nullptr};
} // namespace

TEST_F(RegistryTest, RegistrationAndWhoRecordsConsent)
{
    Registry::addApplicationInfoExtractor(nullptr, QStringLiteral("org.example.A"));
    Registry::addApplicationInfoExtractor(&noMethod, QStringLiteral("org.example.A"));
    Registry::addApplicationInfoExtractor(&otherExtractor, QString());
    EXPECT_EQ(Registry::extractorForBundleIdentifier(QStringLiteral("org.example.A")), nullptr);
    EXPECT_EQ(Registry::extractorForBundleIdentifier(QString()), nullptr);

    Registry::addApplicationInfoExtractor(&otherExtractor, QStringLiteral("org.example.A"));
    Registry::addApplicationInfoExtractor(&chromeLike, QStringLiteral("org.example.A"));
    EXPECT_EQ(Registry::extractorForBundleIdentifier(QStringLiteral("org.example.A")), &chromeLike);
    Registry::addApplicationInfoExtractor(&otherExtractor, QStringLiteral("org.example.B"));

    backend->addApplication(std::make_shared<ScriptableApplication>(QStringLiteral("org.example.A"), 95));
    backend->addApplication(std::make_shared<ScriptableApplication>(QStringLiteral("org.example.B"), 96));
    recordingCalls = 0;
    auto chrome = activity(QStringLiteral("org.example.A"), 95);
    Registry::callInfoExtractorForActivity(*chrome);
    EXPECT_EQ(chrome->details()->automationConsentState(), ZRAutomationConsentState::unknown);
    auto other = activity(QStringLiteral("org.example.B"), 96);
    Registry::callInfoExtractorForActivity(*other);
    EXPECT_EQ(other->details()->automationConsentState(), ZRAutomationConsentState::granted);
    EXPECT_EQ(recordingCalls, 2);
    EXPECT_EQ(backend->consentQueries(), QStringList{"org.example.B"});

    // Without a bundle identifier nothing happens at all.
    auto anonymous =
        std::make_unique<ZRActivity>(platform::workspace::makeRunningApplication({97, {}, {}, {}, {}}));
    Registry::callInfoExtractorForActivity(*anonymous);
    EXPECT_EQ(*anonymous->details(), ZRActivityDetails());
}
