#pragma once

#include "shared/ZRActivity.h"

#include "platform/appleevents/Backend.h"
#include "platform/appleevents/InMemoryBackend.h"
#include "platform/appleevents/ScriptableApplication.h"
#include "platform/appleevents/ScriptableObject.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace extractortest {

namespace ae = platform::appleevents;
using Object = ae::ScriptableObject::Pointer;
using namespace std::chrono_literals;

// Events time out this soon in these tests; a fake that answers later than this
// stands for an application that hangs.
inline constexpr std::chrono::milliseconds eventTimeout = 60ms;
inline constexpr pid_t targetPid = 4321;

inline Object object(const ae::ScriptingTerm& objectClass = {})
{
    return ae::ScriptableObject::create(objectClass);
}
inline ae::ScriptingTerm code(const char (&text)[5])
{
    return ae::ScriptingTerm::withCode(ae::fourCharCode(text));
}
inline ae::Value string(const char* text)
{
    return ae::Value::string(QString::fromUtf8(text));
}
inline ae::Value reference(const ae::ObjectLocator& specifier)
{
    return ae::Value::object(specifier);
}
inline const ae::ObjectLocator applicationSpecifier{};

// The sent details of a sample; only what a case sets.
struct Sent {
    std::optional<QString> windowTitle{};
    std::optional<QString> documentPath{};
    std::optional<QStringList> pathComponents{};
};

// What the details read after the extractor ran.
struct Got {
    std::optional<QString> windowTitle{};
    std::optional<QString> documentPath{};
    std::optional<QStringList> pathComponents{};
    ZRAutomationConsentState consent = ZRAutomationConsentState::unknown;
    bool privateActivity = false;
    std::optional<QString> documentTitle{};
};

inline Got got(const ZRActivityDetails& details)
{
    return {details.windowTitle(),       details.documentPath(),
            details.pathComponents(),    details.automationConsentState(),
            details.isPrivateActivity(), details.documentTitle()};
}

inline void PrintTo(const Got& g, std::ostream* os)
{
    auto text = [](const std::optional<QString>& s) -> std::string {
        if (!s) return "absent";
        // Appended piecewise: GCC 12's optimiser warns (-Wrestrict, a false positive)
        // about `"\"" + std::string + "\""` in Release builds.
        std::string quoted(1, '"');
        quoted += s->toStdString();
        quoted += '"';
        return quoted;
    };
    *os << "{title " << text(g.windowTitle) << ", path " << text(g.documentPath) << ", components ";
    if (g.pathComponents)
        *os << "[" << g.pathComponents->join(QStringLiteral(" | ")).toStdString() << "]";
    else
        *os << "absent";
    *os << ", consent " << qint64(g.consent) << ", private " << g.privateActivity << ", documentTitle "
        << text(g.documentTitle) << "}";
}

inline bool operator==(const Got& a, const Got& b)
{
    return a.windowTitle == b.windowTitle && a.documentPath == b.documentPath &&
           a.pathComponents == b.pathComponents && a.consent == b.consent &&
           a.privateActivity == b.privateActivity && a.documentTitle == b.documentTitle;
}

inline constexpr auto granted = ZRAutomationConsentState::granted;
inline constexpr auto unknown = ZRAutomationConsentState::unknown;

// A fresh in-memory backend per test, with short time-outs.
class ExtractorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousTimeout = ae::defaultTimeout();
        ae::setBackend(backend);
        ae::setDefaultTimeout(eventTimeout);
    }
    void TearDown() override
    {
        ae::setBackend(nullptr);
        ae::setDefaultTimeout(previousTimeout);
    }

    // A running application; the test builds its object model under root().
    std::shared_ptr<ae::ScriptableApplication> application(const QString& identifier, pid_t pid = targetPid)
    {
        auto scriptable = std::make_shared<ae::ScriptableApplication>(identifier, pid);
        backend->addApplication(scriptable);
        return scriptable;
    }

    // A sample of the application with the given bundle identifier and sent details.
    std::unique_ptr<ZRActivity> activity(const QString& bundleIdentifier, const Sent& sent = {},
                                         pid_t pid = targetPid)
    {
        platform::workspace::RunningApplication running;
        running.processIdentifier = pid;
        running.bundleIdentifier = bundleIdentifier;
        running.localizedName = bundleIdentifier;
        auto sample = std::make_unique<ZRActivity>(platform::workspace::makeRunningApplication(running));
        sample->details()->setWindowTitle(sent.windowTitle);
        sample->details()->setDocumentPath(sent.documentPath);
        sample->details()->setPathComponents(sent.pathComponents);
        return sample;
    }

    // Runs an extractor on a sample and returns what its details read.
    template <typename Extractor>
    Got run(const QString& bundleIdentifier, const Sent& sent = {}, pid_t pid = targetPid)
    {
        auto sample = activity(bundleIdentifier, sent, pid);
        Extractor::writeDetailsForActivity(*sample);
        return got(*sample->details());
    }

    std::shared_ptr<ae::InMemoryBackend> backend = std::make_shared<ae::InMemoryBackend>();
    std::chrono::milliseconds previousTimeout{};
};

// What the details read when nothing but the sent values are there.
inline Got unchanged(const Sent& sent)
{
    ZRActivityDetails details;
    details.setWindowTitle(sent.windowTitle);
    details.setDocumentPath(sent.documentPath);
    details.setPathComponents(sent.pathComponents);
    return got(details);
}

} // namespace extractortest
