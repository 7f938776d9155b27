// Feeds arbitrary text to the rule parser, as settings, pasteboards and backups
// hand it over. Whatever parses must serialise to a text that parses to the same
// rule, and evaluate without harm against a fixed activity.
#include "components/database/Predicate.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const ZelmorDatabase::Predicate predicate = ZelmorDatabase::Predicate::fromJSON(text);
        if (!(ZelmorDatabase::Predicate::fromJSON(predicate.toJSON()) == predicate)) std::abort();
        ZelmorDatabase::AppActivity activity;
        activity.bundleIdentifier = QStringLiteral("org.mozilla.firefox");
        activity.applicationName = QStringLiteral("Firefox");
        activity.windowTitle = QStringLiteral("Résumé — 東京 — Mozilla Firefox");
        activity.path = QStringLiteral("https://example.com/a/b?c=d");
        activity.pathComponents = {QStringLiteral("a"), QStringLiteral("b")};
        ZelmorDatabase::CompiledPredicate(predicate).evaluate(activity);
    } catch (const ZelmorDatabase::PredicateError&) {
    }
    return 0;
}
