#include "BrowserExtractorTestSupport.h"
#include "FirefoxTestSupport.h"

#include "tracker/extractors/FirefoxInfoExtractor.h"
#include "tracker/extractors/FirefoxSessionFile.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRandomGenerator>

#include <sys/resource.h>

namespace {

using namespace firefox_test;
using Kind = FirefoxWindowMatch::Kind;

QByteArray withDeclaredLength(QByteArray container, quint32 length)
{
    for (int i = 0; i < 4; ++i)
        container[8 + i] = char((length >> (8 * i)) & 0xFF);
    return container;
}

TEST(FirefoxSessionFileTest, DecodesTheContainer)
{
    const QByteArray content =
        json(session(1, {sessionWindow(1, {tab({entry("https://a.example/", "A")})})}));
    const QByteArray good = container(content);
    EXPECT_EQ(FirefoxSessionFile::decode(good), content);
    EXPECT_EQ(FirefoxSessionFile::decode(container(QByteArray())), QByteArray());

    QByteArray repetitive(1 << 20, 'x');
    EXPECT_EQ(FirefoxSessionFile::decode(container(repetitive)), repetitive);
}

TEST(FirefoxSessionFileTest, BrokenContainersGiveNothing)
{
    const QByteArray content =
        json(session(1, {sessionWindow(1, {tab({entry("https://a.example/", "A")})})}));
    const QByteArray good = container(content);
    QByteArray wrongMagic = good;
    wrongMagic[6] = '1';
    QByteArray noZero = good;
    noZero[7] = ' ';
    QByteArray damagedBlock = good;
    for (qsizetype i = FirefoxSessionFile::headerLength; i < damagedBlock.size(); ++i)
        damagedBlock[i] = char(0xFF);
    const quint32 length = quint32(content.size());
    const QByteArray tinyBlock =
        QByteArray("mozLz40", 8) + QByteArray("\xff\xff\xff\x7f", 4) + QByteArray(1, '\0');

    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"too short", good.left(5)},
        {"header only", good.left(12)},
        {"wrong magic", wrongMagic},
        {"magic without its zero byte", noZero},
        {"plain JSON", content},
        {"declared one byte longer", withDeclaredLength(good, length + 1)},
        {"declared one byte shorter", withDeclaredLength(good, length - 1)},
        {"declared zero", withDeclaredLength(good, 0)},
        {"truncated block", good.left(good.size() - 3)},
        {"damaged block", damagedBlock},
        // Refused before anything is allocated for them.
        {"2 GiB over a one-byte block", tinyBlock},
        {"2^31 declared", withDeclaredLength(good, 0x80000000u)},
        {"4 GiB declared", withDeclaredLength(good, 0xFFFFFFFFu)},
        {"more than the block can produce",
         withDeclaredLength(good, quint32((good.size() - 12) * FirefoxSessionFile::maximumExpansion + 1))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirefoxSessionFile::decode(c.data), std::nullopt) << c.name;
}

// Decodes small real payloads whose headers claim sizes of a gigabyte and more, in a
// process that may not map more than 256 MB beyond what it holds: a decoder that
// allocated the claimed size would die here instead of refusing the file.
ZELMOR_TEST_CHILD_MODE("firefox-decode-hostile-lengths-with-little-memory", [](const QStringList&) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 2;
    qint64 mappedKiB = -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) mappedKiB = line.mid(7).trimmed().split(' ').first().toLongLong();
    if (mappedKiB <= 0) return 2;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0) return 3;
    limit.rlim_cur = rlim_t(mappedKiB) * 1024 + (rlim_t(256) << 20);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 3;

    const QByteArray content =
        json(session(1, {sessionWindow(1, {tab({entry("https://a.example/", "A")})})}));
    const QByteArray good = container(content);
    int accepted = 0;
    for (const quint32 claimed : {0x7FFFFFFFu, 0x60000000u, 0x40000000u})
        if (FirefoxSessionFile::decode(withDeclaredLength(good, claimed))) ++accepted;
    if (!FirefoxSessionFile::decode(good)) return 4;
    return accepted == 0 ? 0 : 5;
});

TEST(FirefoxSessionFileTest, AHugeClaimedLengthIsRefusedBeforeAnythingIsAllocated)
{
    EXPECT_EQ(zelmor::test::runChild(QStringLiteral("firefox-decode-hostile-lengths-with-little-memory")), 0);
}

TEST(FirefoxSessionFileTest, RandomBytesBehindTheMagicNeverCrash)
{
    // A seeded sweep of garbage blocks with plausible declared lengths.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 2000; ++round) {
        QByteArray data("mozLz40", 8);
        const quint32 blockLength = random.bounded(1, 64);
        const quint32 declared = random.bounded(0u, blockLength * 300);
        for (int i = 0; i < 4; ++i)
            data.append(char((declared >> (8 * i)) & 0xFF));
        for (quint32 i = 0; i < blockLength; ++i)
            data.append(char(random.bounded(256)));
        const auto decoded = FirefoxSessionFile::decode(data);
        if (decoded) {
            EXPECT_EQ(quint32(decoded->size()), declared);
        }
    }
}

TEST(FirefoxSessionFileTest, MatchingOneWindow)
{
    const QJsonObject front = sessionWindow(
        2, {
               tab({entry("https://old.example/", "Old"), entry("https://one.example/", "One")}),
               tab({entry("https://two.example/", "Two")}),
               tab({entry("https://earlier.example/", "Earlier"), entry("https://three.example/", "Three")}),
               tab({entry(nullptr, "Nameless")}),
               tab({entry(nullptr, "Twin")}),
               tab({entry("https://twin.example/", "Twin")}),
           });
    const struct {
        std::optional<QString> title;
        FirefoxWindowMatch expected;
    } cases[] = {
        {text("Two"), {Kind::selectedTab, text("https://two.example/")}},
        {std::nullopt, {Kind::untitled, text("https://two.example/")}},
        {text("One"), {Kind::otherTab, text("https://one.example/")}},
        {text("Three"), {Kind::otherTab, text("https://three.example/")}},
        // Earlier history entries of a tab are never consulted.
        {text("Old"), {Kind::noMatch, text("https://two.example/")}},
        {text("Earlier"), {Kind::noMatch, text("https://two.example/")}},
        // A titled entry without address is passed over for a later one.
        {text("Nameless"), {Kind::noMatch, text("https://two.example/")}},
        {text("Twin"), {Kind::otherTab, text("https://twin.example/")}},
        // Whole strings, no case folding or trimming.
        {text("two"), {Kind::noMatch, text("https://two.example/")}},
        {text("Two "), {Kind::noMatch, text("https://two.example/")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirefoxInfoExtractor::match(front, c.title), c.expected)
            << c.title.value_or("(none)").toStdString();

    // Composed and decomposed forms of the same title are equal.
    const QJsonObject accented = sessionWindow(1, {tab({entry("https://cafe.example/", "Cafe\xcc\x81")})});
    EXPECT_EQ(FirefoxInfoExtractor::match(accented, QString::fromUtf8("Caf\xc3\xa9")),
              (FirefoxWindowMatch{Kind::selectedTab, text("https://cafe.example/")}));
}

TEST(FirefoxSessionFileTest, CurrentAndLastEntries)
{
    EXPECT_EQ(FirefoxInfoExtractor::lastEntry(tab({entry("a", "A"), entry("b", "B")})), entry("b", "B"));
    EXPECT_EQ(FirefoxInfoExtractor::lastEntry(tab({})), std::nullopt);
    EXPECT_EQ(FirefoxInfoExtractor::lastEntry(
                  QJsonObject{{QStringLiteral("entries"), QJsonArray{entry("a", "A"), 3}}}),
              std::nullopt);
    EXPECT_EQ(FirefoxInfoExtractor::lastEntry(QJsonObject{{QStringLiteral("entries"), QStringLiteral("a")}}),
              std::nullopt);

    const QJsonArray tabs{tab({entry("a", "A")}), QStringLiteral("not a tab")};
    EXPECT_EQ(FirefoxInfoExtractor::currentEntryOfSelectedTab(sessionWindow(1, tabs)), entry("a", "A"));
    EXPECT_EQ(FirefoxInfoExtractor::currentEntryOfSelectedTab(sessionWindow(2, tabs)), std::nullopt);
    EXPECT_EQ(FirefoxInfoExtractor::currentEntryOfSelectedTab(sessionWindow(0, tabs)), std::nullopt);
    EXPECT_EQ(FirefoxInfoExtractor::currentEntryOfSelectedTab(sessionWindow(3, tabs)), std::nullopt);
    EXPECT_EQ(FirefoxInfoExtractor::currentEntryOfSelectedTab(
                  QJsonObject{{QStringLiteral("selected"), 1.5}, {QStringLiteral("tabs"), tabs}}),
              std::nullopt);
    EXPECT_EQ(FirefoxInfoExtractor::currentEntryOfSelectedTab(QJsonObject{{QStringLiteral("tabs"), tabs}}),
              std::nullopt);
}

TEST(FirefoxSessionFileTest, AddressOfTheFrontWindowInTheSession)
{
    const QJsonObject first = sessionWindow(1, {tab({entry("https://first.example/", "First")}),
                                                tab({entry("https://shared.example/1", "Shared")})});
    const QJsonObject second = sessionWindow(1, {tab({entry("https://second.example/", "Second")}),
                                                 tab({entry("https://shared.example/2", "Shared")})});
    const QJsonObject titleWithoutAddress = sessionWindow(1, {tab({entry(nullptr, "Lost")})});
    const QJsonObject lostElsewhere = sessionWindow(1, {tab({entry("https://found.example/", "Lost")})});
    const struct {
        const char* name;
        QJsonObject session;
        std::optional<QString> title;
        std::optional<QString> expected;
    } cases[] = {
        {"selected tab", session(2, {first, second}), text("Second"), text("https://second.example/")},
        {"untitled", session(2, {first, second}), std::nullopt, text("https://second.example/")},
        {"other tab of the front window first", session(2, {first, second}), text("Shared"),
         text("https://shared.example/2")},
        {"another window", session(2, {first, second}), text("First"), text("https://first.example/")},
        {"nowhere", session(2, {first, second}), text("Nothing"), std::nullopt},
        {"selected window 0", session(0, {first, second}), text("First"), std::nullopt},
        {"selected window beyond the list", session(3, {first, second}), text("First"), std::nullopt},
        {"front window not an object", session(1, {QStringLiteral("x"), second}), text("Second"),
         std::nullopt},
        {"other windows that are no objects are skipped", session(2, {3, second, first}), text("First"),
         text("https://first.example/")},
        {"title without address, found nowhere else", session(1, {titleWithoutAddress}), text("Lost"),
         std::nullopt},
        {"title without address, found in another window", session(1, {titleWithoutAddress, lostElsewhere}),
         text("Lost"), text("https://found.example/")},
        {"untitled without address", session(1, {titleWithoutAddress, lostElsewhere}), std::nullopt,
         std::nullopt},
        {"empty session", QJsonObject(), std::nullopt, std::nullopt},
        {"windows not a list",
         QJsonObject{{QStringLiteral("selectedWindow"), 1}, {QStringLiteral("windows"), first}}, std::nullopt,
         std::nullopt},
        {"selected window not a number",
         QJsonObject{{QStringLiteral("selectedWindow"), QStringLiteral("1")},
                     {QStringLiteral("windows"), QJsonArray{first}}},
         std::nullopt, std::nullopt},
        {"selected window not whole",
         QJsonObject{{QStringLiteral("selectedWindow"), 1.5}, {QStringLiteral("windows"), QJsonArray{first}}},
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirefoxInfoExtractor::url(c.session, c.title), c.expected) << c.name;
}

class FirefoxSessionFilesTest : public BrowserExtractorTest {
protected:
    void SetUp() override
    {
        BrowserExtractorTest::SetUp();
        FirefoxInfoExtractor::resetProcessWideSettingsForTesting();
    }

    static QByteArray page(const char* url, const char* title)
    {
        return json(session(1, {sessionWindow(1, {tab({entry(url, title)})})}));
    }

    std::optional<QString> addressFor(const char* bundleIdentifier, std::optional<QString> title)
    {
        return FirefoxInfoExtractor::urlFromSessionFiles(QString::fromUtf8(bundleIdentifier), title);
    }

    TemporaryHome home;
    const QDateTime now = QDateTime::currentDateTime();
};

TEST_F(FirefoxSessionFilesTest, ProfileFoldersBelowTheHomeFolder)
{
    const QString h = home.path();
    EXPECT_EQ(
        FirefoxInfoExtractor::profilesFolders(),
        (QStringList{QString(h + QStringLiteral("/Library/Application Support/Firefox/Profiles")),
                     QString(h + QStringLiteral("/.config/mozilla/firefox")),
                     QString(h + QStringLiteral("/.mozilla/firefox")),
                     QString(h + QStringLiteral("/.var/app/org.mozilla.firefox/config/mozilla/firefox")),
                     QString(h + QStringLiteral("/.var/app/org.mozilla.firefox/.mozilla/firefox")),
                     QString(h + QStringLiteral("/snap/firefox/common/.mozilla/firefox")),
                     QString(h + QStringLiteral("/.librewolf")),
                     QString(h + QStringLiteral("/.var/app/io.gitlab.librewolf-community/.librewolf"))}));
}

TEST_F(FirefoxSessionFilesTest, CandidatesNewestFirst)
{
    const QString a = home.write(QStringLiteral("a"), "a", now.addSecs(-30));
    const QString b = home.write(QStringLiteral("b"), "b", now.addSecs(-10));
    const QString c = home.write(QStringLiteral("c"), "c", now.addSecs(-30));
    const QString d = home.write(QStringLiteral("d"), "d", now.addSecs(-20));
    const QString missing = QDir(home.path()).filePath(QStringLiteral("missing"));
    EXPECT_EQ(FirefoxInfoExtractor::sessionFileCandidates({a, missing, b, c, d}), (QStringList{b, d, a, c}));
    EXPECT_EQ(FirefoxInfoExtractor::sessionFileCandidates({c, a}), (QStringList{c, a}));
}

TEST_F(FirefoxSessionFilesTest, NewestFileWithTheTitleGivesTheAddressWhateverItsProfileOrKind)
{
    // Flatpak profile, compressed, newest, without the page; a macOS-place
    // plain file next; the Linux profile's compressed file oldest.
    home.write(
        QStringLiteral(
            ".var/app/org.mozilla.firefox/.mozilla/firefox/f1.default/sessionstore-backups/recovery.jsonlz4"),
        container(page("https://newest.example/", "Other page")), now.addSecs(-10));
    home.write(
        QStringLiteral(
            "Library/Application Support/Firefox/Profiles/m1.default/sessionstore-backups/recovery.js"),
        page("https://middle.example/", "Page"), now.addSecs(-20));
    home.write(QStringLiteral(".mozilla/firefox/l1.default-release/sessionstore-backups/recovery.jsonlz4"),
               container(page("https://oldest.example/", "Page")), now.addSecs(-30));
    home.write(QStringLiteral(
                   "snap/firefox/common/.mozilla/firefox/s1.default/sessionstore-backups/recovery.jsonlz4"),
               container(page("https://snap.example/", "Snap page")), now.addSecs(-40));

    EXPECT_EQ(addressFor("org.mozilla.firefox", text("Page")), QStringLiteral("https://middle.example/"));
    EXPECT_EQ(addressFor("org.mozilla.firefox", text("Other page")),
              QStringLiteral("https://newest.example/"));
    EXPECT_EQ(addressFor("firefox-esr", text("Snap page")), QStringLiteral("https://snap.example/"));
    // Without a title the newest file's front page.
    EXPECT_EQ(addressFor("org.mozilla.firefox", std::nullopt), QStringLiteral("https://newest.example/"));
    EXPECT_EQ(addressFor("org.mozilla.firefox", text("Nothing")), std::nullopt);
}

TEST_F(FirefoxSessionFilesTest, BrokenAndHostileFilesAreSkipped)
{
    const QByteArray content = page("https://broken.example/", "Page");
    const QByteArray good = container(content);
    const QByteArray hostile =
        QByteArray("mozLz40", 8) + QByteArray("\xff\xff\xff\x7f", 4) + QByteArray(1, '\0');
    const struct {
        const char* kind;
        QByteArray data;
    } broken[] = {
        {"jsonlz4", good.left(12)},
        {"jsonlz4", QByteArray("mozLz41", 8) + good.mid(8)},
        {"jsonlz4", withDeclaredLength(good, quint32(content.size() + 7))},
        {"jsonlz4", hostile},
        {"jsonlz4", container("{\"selectedWindow\": 1, \"windows\": [")},
        {"jsonlz4", container("[1, 2, 3]")},
        {"js", good},
        {"js", "not json at all"},
        {"js", QByteArray()},
    };
    int second = 0;
    for (const auto& b : broken) {
        home.write(QStringLiteral(".mozilla/firefox/p%1.default/sessionstore-backups/recovery.%2")
                       .arg(second)
                       .arg(QLatin1String(b.kind)),
                   b.data, now.addSecs(-second));
        ++second;
    }
    EXPECT_EQ(addressFor("firefox", text("Page")), std::nullopt);

    home.write(QStringLiteral(".mozilla/firefox/old.default/sessionstore-backups/recovery.jsonlz4"),
               container(page("https://good.example/", "Page")), now.addSecs(-3600));
    EXPECT_EQ(addressFor("firefox", text("Page")), QStringLiteral("https://good.example/"));
}

TEST_F(FirefoxSessionFilesTest, DeveloperEditionKeepsToItsOwnProfiles)
{
    home.write(
        QStringLiteral(".mozilla/firefox/d1.dev-edition-default/sessionstore-backups/recovery.jsonlz4"),
        container(page("https://dev.example/", "Page")), now.addSecs(-10));
    home.write(QStringLiteral(".mozilla/firefox/r1.default-release/sessionstore-backups/recovery.jsonlz4"),
               container(page("https://release.example/", "Page")), now.addSecs(-20));
    EXPECT_EQ(addressFor("org.mozilla.firefoxdeveloperedition", text("Page")),
              QStringLiteral("https://dev.example/"));
    EXPECT_EQ(addressFor("org.mozilla.firefox", text("Page")), QStringLiteral("https://release.example/"));
    EXPECT_EQ(FirefoxInfoExtractor::urlFromSessionFiles(std::nullopt, text("Page")),
              QStringLiteral("https://release.example/"));
}

TEST_F(FirefoxSessionFilesTest, WithoutWindowsTheSessionFileGivesTheAddress)
{
    home.write(QStringLiteral(".mozilla/firefox/r1.default-release/sessionstore-backups/recovery.jsonlz4"),
               container(page("https://release.example/", "Page")), now);

    auto activity = sampleWithoutWindowList(5300, text("Page"));
    FirefoxInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("https://release.example/"));

    // Nothing found: the document path keeps what it had.
    auto other = sampleWithoutWindowList(5300, text("Another title"));
    other->details()->setDocumentPath(QStringLiteral("/kept"));
    FirefoxInfoExtractor::writeDetailsForActivity(*other);
    EXPECT_EQ(other->details()->documentPath(), QStringLiteral("/kept"));
}

TEST_F(FirefoxSessionFilesTest, ARealisticLinuxProfile)
{
    QFile fixture(QStringLiteral(ZELMOR_FIXTURES_DIR "/browsers/firefox-session.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray content = fixture.readAll();
    home.write(QStringLiteral(".mozilla/firefox/installs.ini"),
               "[4F96D1932A9F858E]\nDefault=k3x9.default-release\n", now);
    home.write(QStringLiteral(".mozilla/firefox/profiles.ini"), "[Profile0]\nPath=k3x9.default-release\n",
               now);
    home.write(QStringLiteral(".mozilla/firefox/k3x9.default-release/sessionstore-backups/recovery.jsonlz4"),
               container(content), now.addSecs(-5));
    home.write(QStringLiteral(".mozilla/firefox/k3x9.default-release/sessionstore-backups/recovery.baklz4"),
               container(content), now);

    EXPECT_EQ(addressFor("firefox-esr", text("Release notes \u2014 Debian")),
              QStringLiteral("https://www.debian.org/releases/bookworm/releasenotes"));
    EXPECT_EQ(addressFor("firefox-esr", text("Firefox Privacy Notice \u2014 Mozilla")),
              QStringLiteral("https://www.mozilla.org/en-US/privacy/firefox/"));
    EXPECT_EQ(addressFor("firefox-esr", std::nullopt),
              QStringLiteral("https://www.debian.org/releases/bookworm/releasenotes"));
}

} // namespace

TEST_F(FirefoxSessionFilesTest, ProfilesAreThoseTheirListsNameWhereThereAreLists)
{
    const QString elsewhere = QDir(home.path()).filePath(QStringLiteral("elsewhere/own.profile"));
    home.write(QStringLiteral(".config/mozilla/firefox/profiles.ini"),
               "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default-release\nIsRelative=1\n"
               "Path=r1.default-release\n\n[Profile1]\nName=own\nIsRelative=0\nPath=" +
                   elsewhere.toUtf8() + "\n",
               now);
    home.write(QStringLiteral(".config/mozilla/firefox/installs.ini"),
               "[4F96D1932A9F858E]\nDefault=i1.install\n", now);
    home.write(
        QStringLiteral(".config/mozilla/firefox/r1.default-release/sessionstore-backups/recovery.jsonlz4"),
        container(page("https://listed.example/", "Listed")), now.addSecs(-10));
    home.write(QStringLiteral("elsewhere/own.profile/sessionstore-backups/recovery.jsonlz4"),
               container(page("https://absolute.example/", "Absolute")), now.addSecs(-20));
    home.write(QStringLiteral(".config/mozilla/firefox/i1.install/sessionstore-backups/recovery.js"),
               page("https://install.example/", "Install"), now.addSecs(-30));
    // A folder the lists do not name is no profile.
    home.write(QStringLiteral(".config/mozilla/firefox/stray/sessionstore-backups/recovery.js"),
               page("https://stray.example/", "Stray"), now);
    // LibreWolf's place, listed the same way.
    home.write(QStringLiteral(".librewolf/profiles.ini"), "[Profile0]\nPath=w1.default\n", now);
    home.write(QStringLiteral(".librewolf/w1.default/sessionstore-backups/recovery.jsonlz4"),
               container(page("https://wolf.example/", "Wolf")), now.addSecs(-40));

    EXPECT_EQ(addressFor("firefox-esr", text("Listed")), QStringLiteral("https://listed.example/"));
    EXPECT_EQ(addressFor("firefox-esr", text("Absolute")), QStringLiteral("https://absolute.example/"));
    EXPECT_EQ(addressFor("firefox-esr", text("Install")), QStringLiteral("https://install.example/"));
    EXPECT_EQ(addressFor("firefox-esr", text("Stray")), std::nullopt);
    EXPECT_EQ(addressFor("librewolf", text("Wolf")), QStringLiteral("https://wolf.example/"));
}

TEST_F(FirefoxSessionFilesTest, LinuxWindowTitlesMatchWithoutTheBrowsersName)
{
    const QJsonObject document =
        session(1, {sessionWindow(1, {tab({entry("https://page.example/", "Page")})})});
    const struct {
        const char* title;
        bool found;
    } cases[] = {
        {"Page \u2014 Mozilla Firefox", true},
        {"Page - Mozilla Firefox", true},
        {"Page \u2014 Mozilla Firefox Private Browsing", true},
        {"Page \u2014 Firefox Developer Edition", true},
        {"Page \u2014 LibreWolf", true},
        {"Page", true},
        {"Page \u2014 Another Browser", false},
        {"Page Mozilla Firefox", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirefoxInfoExtractor::url(document, QString::fromUtf8(c.title)).has_value(), c.found)
            << c.title;
    }
}

TEST_F(FirefoxSessionFilesTest, AnUnchangedFileIsNotReadAgain)
{
    const QString path = QStringLiteral(".mozilla/firefox/c1.default/sessionstore-backups/recovery.jsonlz4");
    const QByteArray first = container(page("https://one.example/", "Page"));
    const QByteArray second = container(page("https://two.example/", "Page"));
    ASSERT_EQ(first.size(), second.size());
    const QDateTime written = now.addSecs(-60);
    home.write(path, first, written);
    EXPECT_EQ(addressFor("firefox", text("Page")), QStringLiteral("https://one.example/"));

    // Same size and time: the decoded session is used; a new time reads it anew.
    home.write(path, second, written);
    EXPECT_EQ(addressFor("firefox", text("Page")), QStringLiteral("https://one.example/"));
    home.write(path, second, written.addSecs(1));
    EXPECT_EQ(addressFor("firefox", text("Page")), QStringLiteral("https://two.example/"));
    // A file that became broken is not taken for its former self.
    home.write(path, QByteArray("mozLz40", 8) + QByteArray(8, '\x01'), written.addSecs(2));
    EXPECT_EQ(addressFor("firefox", text("Page")), std::nullopt);
}
