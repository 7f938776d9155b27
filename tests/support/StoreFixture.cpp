#include "tests/support/StoreFixture.h"

#include "components/database/Predicate.h"

#include <QRandomGenerator>
#include <QStringList>

#include <map>

namespace zelmor::test {

using namespace ZelmorDatabase;

namespace {

constexpr double kDay = 86400;
constexpr int kActivitiesPerDay = 400000 / 365;
constexpr int kEntriesPerYear = 2500;

const QStringList& words()
{
    static const QStringList list{
        QStringLiteral("Budget"),   QStringLiteral("Roadmap"),    QStringLiteral("Release"),
        QStringLiteral("Invoice"),  QStringLiteral("会議"),       QStringLiteral("設計書"),
        QStringLiteral("Отчёт"),    QStringLiteral("Договор"),    QStringLiteral("تقرير"),
        QStringLiteral("Σχέδιο"),   QStringLiteral("Prüfung"),    QStringLiteral("Café"),
        QStringLiteral("회의록"),   QStringLiteral("Backlog"),    QStringLiteral("Design"),
        QStringLiteral("Research"), QStringLiteral("Support"),    QStringLiteral("Hiring"),
        QStringLiteral("Travel"),   QStringLiteral("Onboarding"),
    };
    return list;
}

QString applicationID(int index)
{
    static const QStringList known{QStringLiteral("firefox"),
                                   QStringLiteral("org.kde.kate"),
                                   QStringLiteral("org.gnome.Terminal"),
                                   QStringLiteral("thunderbird"),
                                   QStringLiteral("chromium"),
                                   QStringLiteral("org.libreoffice.LibreOffice")};
    return index < known.size() ? known[index] : QStringLiteral("org.example.App%1").arg(index);
}

} // namespace

StoreFixture generateStoreFixture(PotentiallyMutableDatabase& db, const StoreFixtureOptions& options)
{
    const int days = options.span == StoreFixtureOptions::Span::day     ? 1
                     : options.span == StoreFixtureOptions::Span::month ? 30
                                                                        : 365;
    QRandomGenerator random(options.seed);
    StoreFixture fixture;
    fixture.range = {options.startDate, options.startDate + days * kDay};

    db.mutate([&](DatabaseMutator& m) {
        m.disableUndo();
        std::vector<int64_t> devices;
        devices.push_back(m.currentDevice().id);
        auto& other = m.statement("INSERT INTO devices (uuid, name, created_at) VALUES (?, 'Laptop', 0)");
        other.bind(1, QStringLiteral("fixture-device-%1").arg(options.seed).toStdString());
        other.exec();
        devices.push_back(m.connection().getLastInsertRowid());

        for (int t = 0; t < 2; ++t) {
            TeamMembership team;
            team.teamUUID = QStringLiteral("fixture-team-%1-%2").arg(options.seed).arg(t);
            team.teamName = t == 0 ? QStringLiteral("Studio") : QStringLiteral("チーム");
            team.permissions = TeamMembership::Permission(TeamMembership::Permission::modifyProjects).bit();
            team.sharedOperations =
                TeamMembership::ScopeableOperation(TeamMembership::ScopeableOperation::ruleOrder).bit();
            fixture.teams.push_back(m.insertTeamMembership(team));
        }

        // Roots with three children each and two grandchildren per child: ten a
        // root; the last two roots belong to the teams.
        const int roots = std::max(1, (options.projectCount + 9) / 10);
        int made = 0;
        auto make = [&](std::optional<int64_t> space,
                        std::optional<int64_t> parent) -> std::optional<int64_t> {
            if (made >= options.projectCount) return std::nullopt;
            const QString word = words()[made % words().size()];
            const QString title = QStringLiteral("%1 %2").arg(word).arg(made);
            std::optional<QString> rule;
            if (made % 2 == 0)
                rule = Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                             QStringLiteral("%1 %2 ").arg(word).arg(made), {true, false})
                           .toJSON();
            const QString color =
                QStringLiteral("#%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0'));
            const Project p = m.insertProject(space, title, parent, color, 1.0, false, rule, {});
            fixture.projectIDs.push_back(p.id);
            ++made;
            return p.id;
        };
        for (int r = 0; r < roots && made < options.projectCount; ++r) {
            const std::optional<int64_t> space =
                r >= roots - 2 && roots > 2 ? std::optional<int64_t>(fixture.teams[size_t(roots - 1 - r)].id)
                                            : std::nullopt;
            const auto root = make(space, std::nullopt);
            for (int c = 0; c < 3; ++c) {
                const auto child = make(space, root);
                if (!child) break;
                for (int g = 0; g < 2; ++g)
                    make(space, child);
            }
        }

        for (int day = 0; day < days; ++day) {
            double time = options.startDate + day * kDay + 8 * 3600;
            for (int i = 0; i < kActivitiesPerDay; ++i) {
                AppActivity a;
                const int app = int(random.bounded(80));
                const int project = int(random.bounded(std::max(1, made)));
                a.startDate = time;
                a.endDate = time + 2 + random.bounded(40);
                a.bundleIdentifier = applicationID(app);
                a.applicationName = QStringLiteral("App %1").arg(app);
                a.windowTitle = QStringLiteral("%1 %2 — %3")
                                    .arg(words()[project % words().size()])
                                    .arg(project)
                                    .arg(words()[random.bounded(words().size())]);
                if (app % 3 == 0) a.path = QStringLiteral("https://example.com/%1/%2").arg(app).arg(i % 97);
                a.deviceID = devices[size_t(i % 2)];
                m.insertAppActivity(a);
                time = a.endDate + random.bounded(3);
                ++fixture.appActivityCount;
            }
        }

        const int entries = std::max(1, kEntriesPerYear * days / 365);
        for (int i = 0; i < entries; ++i) {
            TaskActivity t;
            t.startDate = options.startDate + random.bounded(days * 86400);
            t.endDate = t.startDate + 600 + random.bounded(3600);
            t.title = words()[random.bounded(words().size())];
            if (made > 0) t.projectID = fixture.projectIDs[random.bounded(made)];
            t.deviceID = devices[0];
            m.insertTaskActivity(t);
            ++fixture.taskActivityCount;
        }
    });
    return fixture;
}

SeededStore& seededYearStore(uint32_t seed)
{
    static std::map<uint32_t, std::unique_ptr<SeededStore>> stores;
    auto& store = stores[seed];
    if (!store) {
        store = std::make_unique<SeededStore>();
        store->db = ZelmorDatabase::PotentiallyMutableDatabase::open(store->dir.path() +
                                                                     QStringLiteral("/Zelmor.sqlite"));
        StoreFixtureOptions options;
        options.span = StoreFixtureOptions::Span::year;
        options.seed = seed;
        store->fixture = generateStoreFixture(*store->db, options);
    }
    return *store;
}

} // namespace zelmor::test
