#include "components/ui/SampleCategories.h"

#include "components/database/ApplicationList.h"
#include "components/database/Predicate.h"

#include "components/legacy/MainAppPreferences.h"

#include <QCoreApplication>

namespace ZelmorUI {

using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::Predicate;
using Field = Predicate::Field;
using Op = Predicate::Operator;

namespace {

const QString kProjectsKey = QStringLiteral("SampleCategories.sampleProjectsCreated");
const QString kFiltersKey = QStringLiteral("SampleCategories.sampleFiltersCreated");
const QString kSearchKey = QStringLiteral("AppDelegate.searchForExistingSampleEntities");

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("SampleCategories", text, comment);
}

Predicate anyApplication(const QStringList& identifiers)
{
    std::vector<Predicate> any;
    for (const QString& id : identifiers)
        any.push_back(Predicate::comparison(Field::application, Op::equals, id, {true, false}));
    return Predicate::anyOf(std::move(any));
}

// Desktop-entry, Flatpak and Snap ids of Linux, and the bundle ids of records
// made on a Mac.
const QStringList& communicationApplications()
{
    static const QStringList ids{
        QStringLiteral("thunderbird"),
        QStringLiteral("org.mozilla.Thunderbird"),
        QStringLiteral("org.gnome.Evolution"),
        QStringLiteral("org.kde.kmail2"),
        QStringLiteral("org.gnome.Geary"),
        QStringLiteral("slack"),
        QStringLiteral("com.slack.Slack"),
        QStringLiteral("signal-desktop"),
        QStringLiteral("org.signal.Signal"),
        QStringLiteral("org.telegram.desktop"),
        QStringLiteral("telegram-desktop"),
        QStringLiteral("element-desktop"),
        QStringLiteral("im.riot.Riot"),
        QStringLiteral("discord"),
        QStringLiteral("com.discordapp.Discord"),
        QStringLiteral("zoom"),
        QStringLiteral("us.zoom.Zoom"),
        QStringLiteral("teams-for-linux"),
        QStringLiteral("com.apple.mail"),
        QStringLiteral("com.tinyspeck.slackmacgap"),
        QStringLiteral("com.microsoft.teams2"),
        QStringLiteral("us.zoom.xos"),
    };
    return ids;
}

const QStringList& developmentApplications()
{
    static const QStringList ids{
        QStringLiteral("code"),
        QStringLiteral("com.visualstudio.code"),
        QStringLiteral("code_code"),
        QStringLiteral("codium"),
        QStringLiteral("com.vscodium.codium"),
        QStringLiteral("org.kde.kate"),
        QStringLiteral("org.gnome.gedit"),
        QStringLiteral("org.gnome.TextEditor"),
        QStringLiteral("org.gnome.Builder"),
        QStringLiteral("org.kde.kdevelop"),
        QStringLiteral("org.qt-project.qtcreator"),
        QStringLiteral("jetbrains-idea"),
        QStringLiteral("com.jetbrains.IntelliJ-IDEA-Community"),
        QStringLiteral("emacs"),
        QStringLiteral("org.gnome.Terminal"),
        QStringLiteral("org.gnome.Console"),
        QStringLiteral("org.kde.konsole"),
        QStringLiteral("xterm"),
        QStringLiteral("com.microsoft.VSCode"),
        QStringLiteral("com.apple.dt.Xcode"),
        QStringLiteral("com.apple.Terminal"),
        QStringLiteral("com.googlecode.iterm2"),
    };
    return ids;
}

const QStringList& meetingApplications()
{
    static const QStringList ids{QStringLiteral("zoom"), QStringLiteral("us.zoom.Zoom"),
                                 QStringLiteral("teams-for-linux"), QStringLiteral("us.zoom.xos"),
                                 QStringLiteral("com.microsoft.teams2")};
    return ids;
}

bool getFlag(const QString& key)
{
    return ZelmorLegacy::MainAppPreferences::sharedInstance().getBool(key).value_or(false);
}

template <typename Exists, typename Create, typename Set>
void createOnce(ZelmorDatabase::PotentiallyMutableDatabase& db, bool created, Exists exists, Create create,
                Set set)
{
    if (created) return;
    if (!getFlag(kSearchKey) && exists()) {
        set(true);
        return;
    }
    if (db.mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
            m.disableUndo();
            create(m);
        }))
        set(true);
}

} // namespace

bool SampleCategories::sampleProjectsCreated()
{
    return getFlag(kProjectsKey);
}

void SampleCategories::setSampleProjectsCreated(bool created)
{
    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(created, kProjectsKey);
}

bool SampleCategories::sampleFiltersCreated()
{
    return getFlag(kFiltersKey);
}

void SampleCategories::setSampleFiltersCreated(bool created)
{
    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(created, kFiltersKey);
}

void SampleCategories::createSampleProjects(DatabaseMutator& m)
{
    const std::pair<QString, Predicate> projects[] = {
        {tr("Communication", "Name of a sample project for mail and chat applications."),
         anyApplication(communicationApplications())},
        {tr("Development", "Name of a sample project for editors and terminals."),
         anyApplication(developmentApplications())},
        {tr("Web Browsing", "Name of a sample project for web browsers."),
         anyApplication(ZelmorDatabase::ApplicationList::webBrowsing().bundleIdentifiers)},
    };
    const char* colors[] = {"#4a90d9", "#50c878", "#f5a623"};
    int i = 0;
    for (const auto& [title, rule] : projects)
        m.insertProject(std::nullopt, title, std::nullopt, QString::fromLatin1(colors[i++]), 1.0, true,
                        rule.toJSON(), {});
}

void SampleCategories::createSampleFilters(DatabaseMutator& m)
{
    m.insertFilter(tr("Meetings", "Name of a sample filter for meeting applications."),
                   anyApplication(meetingApplications()).toJSON(), true, {});
    m.insertFilter(
        tr("Web Pages", "Name of a sample filter for activities with a web address."),
        Predicate::comparison(Field::pathOrURL, Op::beginsWith, QStringLiteral("http"), {true, false})
            .toJSON(),
        true, {});
}

void SampleCategories::createSampleEntitiesIfNeeded(ZelmorDatabase::PotentiallyMutableDatabase& db)
{
    auto exists = [&](const char* sql) {
        return db.read([&](SQLite::Database& c) { return c.execAndGet(sql).getInt() != 0; });
    };
    createOnce(
        db, sampleProjectsCreated(),
        [&] {
            return exists(
                "SELECT EXISTS (SELECT 1 FROM projects WHERE is_sample = 1 AND deleted_at IS NULL)");
        },
        createSampleProjects, setSampleProjectsCreated);
    createOnce(
        db, sampleFiltersCreated(),
        [&] {
            return exists("SELECT EXISTS (SELECT 1 FROM filters WHERE is_sample = 1 AND deleted_at IS NULL)");
        },
        createSampleFilters, setSampleFiltersCreated);
}

} // namespace ZelmorUI
