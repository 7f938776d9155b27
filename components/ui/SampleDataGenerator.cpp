#include "components/ui/SampleDataGenerator.h"

#include "components/database/ReferenceDate.h"
#include "components/database/StoreSchema.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::DatabaseMutator;

namespace {

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("SampleDataGenerator", text, comment);
}

class SampleProjectsSource : public SampleDataSource {
public:
    void generateSampleData(DatabaseMutator& mutator, SampleDataContext& context) override
    {
        struct Entry {
            const char* key;
            const char* parentKey;
            QString title;
            const char* color;
            double score;
        };
        const Entry entries[] = {
            {"work", nullptr, tr("Work", "Name of a sample project."), "#4a90d9", 1.0},
            {"website", "work", tr("Client Website", "Name of a sample project."), "#50c878", 1.0},
            {"tools", "work", tr("Internal Tools", "Name of a sample project."), "#f5a623", 1.0},
            {"meetings", "work", tr("Meetings", "Name of a sample project."), "#9b59b6", 0.5},
            {"learning", nullptr, tr("Learning", "Name of a sample project."), "#1abc9c", 0.5},
            {"personal", nullptr, tr("Personal", "Name of a sample project."), "#e74c3c", -1.0},
        };
        for (const Entry& e : entries) {
            std::optional<int64_t> parent;
            if (e.parentKey) parent = context.projectIDs.value(QString::fromLatin1(e.parentKey));
            const auto project = mutator.insertProject(
                std::nullopt, e.title, parent, QString::fromLatin1(e.color), e.score, true, std::nullopt, {});
            context.projectIDs.insert(QString::fromLatin1(e.key), project.id);
        }
    }
};

// What one kind of sample activity looks like.
struct ActivityTemplate {
    const char* bundleIdentifier;
    const char* applicationName;
    const char* windowTitle;
    const char* path;
    const char* documentTitle;
    QStringList pathComponents;
    const char* projectKey; // nullptr: unassigned
    int weight;
};

const QList<ActivityTemplate>& activityTemplates()
{
    static const QList<ActivityTemplate> templates{
        {"org.kde.kate",
         "Kate",
         "index.html — client-website — Kate",
         "/home/sample/Projects/client-website/index.html",
         "index.html",
         {QStringLiteral("Projects"), QStringLiteral("client-website")},
         "website",
         8},
        {"org.kde.kate",
         "Kate",
         "styles.css — client-website — Kate",
         "/home/sample/Projects/client-website/styles.css",
         "styles.css",
         {QStringLiteral("Projects"), QStringLiteral("client-website")},
         "website",
         5},
        {"firefox",
         "Firefox",
         "Landing page preview — Mozilla Firefox",
         "http://localhost:8080/",
         "Landing page preview",
         {},
         "website",
         4},
        {"org.gnome.Terminal",
         "Terminal",
         "sample@laptop: ~/Projects/build-scripts",
         nullptr,
         nullptr,
         {QStringLiteral("Projects"), QStringLiteral("build-scripts")},
         "tools",
         5},
        {"org.kde.kate",
         "Kate",
         "deploy.sh — build-scripts — Kate",
         "/home/sample/Projects/build-scripts/deploy.sh",
         "deploy.sh",
         {QStringLiteral("Projects"), QStringLiteral("build-scripts")},
         "tools",
         4},
        {"thunderbird",
         "Thunderbird",
         "Inbox - sample@example.com - Mozilla Thunderbird",
         nullptr,
         "Inbox",
         {QStringLiteral("sample@example.com"), QStringLiteral("Inbox")},
         "work",
         4},
        {"chromium",
         "Chromium",
         "Weekly planning - Meeting - Chromium",
         "https://meet.example.com/weekly-planning",
         "Weekly planning",
         {},
         "meetings",
         3},
        {"libreoffice-writer",
         "LibreOffice Writer",
         "Project proposal.odt - LibreOffice Writer",
         "/home/sample/Documents/Project proposal.odt",
         "Project proposal.odt",
         {QStringLiteral("Documents")},
         "work",
         3},
        {"org.gnome.Evince",
         "Document Viewer",
         "SQL basics.pdf",
         "/home/sample/Books/SQL basics.pdf",
         "SQL basics.pdf",
         {QStringLiteral("Books")},
         "learning",
         2},
        {"firefox",
         "Firefox",
         "News — Mozilla Firefox",
         "https://news.example.org/",
         "News",
         {},
         "personal",
         2},
        {"org.gnome.Nautilus",
         "Files",
         "Downloads",
         "/home/sample/Downloads",
         "Downloads",
         {QStringLiteral("Downloads")},
         nullptr,
         1},
    };
    return templates;
}

// The working days of the week that ends with `now`'s day: 09:00-12:30 and 13:30-17:30.
template <typename F> void forEachWorkingBlock(const QDateTime& now, F&& block)
{
    const QDate today = now.date();
    for (int daysAgo = 6; daysAgo >= 0; --daysAgo) {
        const QDate day = today.addDays(-daysAgo);
        if (day.dayOfWeek() >= 6) continue;
        block(day, QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(12, 30)));
        block(day, QDateTime(day, QTime(13, 30)), QDateTime(day, QTime(17, 30)));
    }
}

class SampleActivitiesSource : public SampleDataSource {
public:
    void generateSampleData(DatabaseMutator& mutator, SampleDataContext& context) override
    {
        const auto& templates = activityTemplates();
        int totalWeight = 0;
        for (const auto& t : templates)
            totalWeight += t.weight;
        // A fixed seed: the same week every time, so sample screens look alike.
        QRandomGenerator random(2001);
        const double now = ZelmorDatabase::referenceSecondsFromDateTime(context.now);

        forEachWorkingBlock(context.now, [&](const QDate&, const QDateTime& from, const QDateTime& to) {
            double t = ZelmorDatabase::referenceSecondsFromDateTime(from);
            const double blockEnd = std::min(ZelmorDatabase::referenceSecondsFromDateTime(to), now);
            while (t < blockEnd) {
                int pick = int(random.bounded(totalWeight));
                const ActivityTemplate* chosen = &templates.front();
                for (const auto& candidate : templates) {
                    if (pick < candidate.weight) {
                        chosen = &candidate;
                        break;
                    }
                    pick -= candidate.weight;
                }
                const double length = 30 + random.bounded(12 * 60);
                ZelmorDatabase::AppActivity a;
                a.startDate = t;
                a.endDate = std::min(t + length, blockEnd);
                a.bundleIdentifier = QString::fromLatin1(chosen->bundleIdentifier);
                a.applicationName = QString::fromUtf8(chosen->applicationName);
                a.windowTitle = QString::fromUtf8(chosen->windowTitle);
                if (chosen->path) a.path = QString::fromUtf8(chosen->path);
                if (chosen->documentTitle) a.documentTitle = QString::fromUtf8(chosen->documentTitle);
                a.pathComponents = chosen->pathComponents;
                a.deviceID = context.deviceID;
                if (chosen->projectKey &&
                    context.projectIDs.contains(QString::fromLatin1(chosen->projectKey)))
                    a.projectID = context.projectIDs.value(QString::fromLatin1(chosen->projectKey));
                a.isSample = true;
                if (a.endDate > a.startDate) mutator.insertAppActivity(a);
                t = a.endDate + random.bounded(90); // short pauses between
            }
        });
    }
};

class SampleTimeEntriesSource : public SampleDataSource {
public:
    void generateSampleData(DatabaseMutator& mutator, SampleDataContext& context) override
    {
        struct Entry {
            QTime start;
            QTime end;
            QString title;
            const char* projectKey;
        };
        const Entry entries[] = {
            {QTime(9, 30), QTime(9, 45), tr("Daily stand-up", "Title of a sample time entry."), "meetings"},
            {QTime(10, 0), QTime(12, 0), tr("Landing page layout", "Title of a sample time entry."),
             "website"},
            {QTime(14, 0), QTime(15, 30), tr("Deployment script review", "Title of a sample time entry."),
             "tools"},
        };
        const double now = ZelmorDatabase::referenceSecondsFromDateTime(context.now);
        QDate lastDay;
        forEachWorkingBlock(context.now, [&](const QDate& day, const QDateTime&, const QDateTime&) {
            if (day == lastDay) return; // two blocks a day, one set of entries
            lastDay = day;
            for (const Entry& e : entries) {
                ZelmorDatabase::TaskActivity entry;
                entry.startDate = ZelmorDatabase::referenceSecondsFromDateTime(QDateTime(day, e.start));
                entry.endDate = ZelmorDatabase::referenceSecondsFromDateTime(QDateTime(day, e.end));
                if (*entry.endDate > now) continue;
                entry.title = e.title;
                if (context.projectIDs.contains(QString::fromLatin1(e.projectKey)))
                    entry.projectID = context.projectIDs.value(QString::fromLatin1(e.projectKey));
                entry.deviceID = context.deviceID;
                entry.isSample = true;
                mutator.insertTaskActivity(entry);
            }
        });
    }
};

} // namespace

SampleDataSources SampleDataGenerator::defaultSampleDataSources()
{
    return {std::make_shared<SampleProjectsSource>(), std::make_shared<SampleActivitiesSource>(),
            std::make_shared<SampleTimeEntriesSource>()};
}

bool SampleDataGenerator::generateSampleDataIfNeeded(ZelmorDatabase::PotentiallyMutableDatabase& db,
                                                     const SampleDataSources& sources, const QDateTime& now)
{
    namespace schema = ZelmorDatabase::StoreSchema;
    bool generated = false;
    db.mutate([&](DatabaseMutator& mutator) {
        mutator.disableUndo(); // not the user's change
        if (mutator.metadataValue(schema::kSampleDataStateKey)) return; // decided before
        if (mutator.hasUserData()) {
            mutator.setMetadataValue(schema::kSampleDataStateKey, QStringLiteral("skipped"));
            return;
        }
        SampleDataContext context;
        context.now = now.toLocalTime();
        context.deviceID = mutator.currentDevice().id;
        for (const auto& source : sources)
            if (source) source->generateSampleData(mutator, context);
        mutator.setMetadataValue(schema::kSampleDataStateKey, QStringLiteral("generated"));
        generated = true;
    });
    return generated;
}

bool SampleDataGenerator::removeSampleActivitiesIfPresent(DatabaseMutator& mutator)
{
    namespace schema = ZelmorDatabase::StoreSchema;
    if (mutator.metadataValue(schema::kSampleDataStateKey) != QStringLiteral("generated")) return false;
    mutator.statement("DELETE FROM app_activities WHERE is_sample = 1").exec();
    mutator.statement("DELETE FROM task_activities WHERE is_sample = 1").exec();
    mutator.setMetadataValue(schema::kSampleDataStateKey, QStringLiteral("removed"));
    return true;
}

} // namespace ZelmorUI
