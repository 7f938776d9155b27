#include "platform/foundation/PrivateFiles.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/SupportRequests.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using zelmor::test::fileMode;

namespace {

// A umask that would leave everything readable by everyone.
class OpenUmask {
public:
    OpenUmask() : m_previous(::umask(0)) {}
    ~OpenUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

// What the programs keep describes the user's day: files 0600 in folders 0700,
// whatever the umask, also when an earlier version left the store readable.
TEST(PrivateFiles, EverythingTheProgramsKeepIsThisUsersOnly)
{
    OpenUmask umask;
    // An older store, readable by all, must become private when opened.
    const QString storePath = ZelmorUI::DatabaseWrapper::defaultStorePath();
    {
        auto first = ZelmorUI::DatabaseWrapper::open(storePath);
        first->db()->mutate([](ZelmorDatabase::DatabaseMutator&) {});
    }
    ::chmod(QFile::encodeName(storePath).constData(), 0644);

    auto wrapper = ZelmorUI::DatabaseWrapper::open(storePath);
    wrapper->db()->mutate([](ZelmorDatabase::DatabaseMutator&) {});
    const QString backup = wrapper->createAutomaticBackup();
    ASSERT_FALSE(backup.isEmpty());

    platform::log::install(QStringLiteral("PrivateFilesTest"));
    qCInfo(lcZelmor) << "a line";

    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("PrivateFilesTest.event"));
    ZelmorLegacy::AnalyticsWrapper::flush();

    ZelmorUI::SupportRequests requests(ZelmorUI::SupportRequests::defaultDirectory());
    const auto request =
        requests.createRequest(QStringLiteral("body"), std::nullopt,
                               {{QStringLiteral("log.txt"), QByteArray("text")}}, std::nullopt);
    ASSERT_TRUE(request);

    const struct {
        QString path;
        int mode;
    } expected[] = {
        {platform::paths::dataDirectory(), 0700},
        {storePath, 0600},
        {storePath + QStringLiteral("-wal"), 0600},
        {wrapper->backupsDirectory(), 0700},
        {backup, 0600},
        {platform::paths::stateDirectory(), 0700},
        {platform::log::logFilePath(), 0600},
        {ZelmorLegacy::AnalyticsWrapper::logFilePath(), 0600},
        {ZelmorUI::SupportRequests::defaultDirectory(), 0700},
        {*request, 0700},
        {*request + QStringLiteral("/request.json"), 0600},
        {*request + QStringLiteral("/log.txt"), 0600},
        {platform::paths::configDirectory(), 0700},
    };
    for (const auto& item : expected)
        EXPECT_EQ(fileMode(item.path), item.mode) << item.path.toStdString();
}

TEST(PrivateFiles, ExistingFoldersAndFilesAreTightened)
{
    OpenUmask umask;
    const QString folder = zelmor::test::testHome() + QStringLiteral("/open/nested");
    ASSERT_TRUE(platform::files::makePrivateDirectory(folder));
    EXPECT_EQ(fileMode(folder), 0700);
    EXPECT_EQ(fileMode(QFileInfo(folder).absolutePath()), 0700);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(platform::files::makePrivateDirectory(folder));
    EXPECT_EQ(fileMode(folder), 0700);

    const QString file = folder + QStringLiteral("/file");
    ASSERT_TRUE(platform::files::writePrivateFile(file, "one"));
    EXPECT_EQ(fileMode(file), 0600);
    ::chmod(QFile::encodeName(file).constData(), 0666);
    ASSERT_TRUE(platform::files::makePrivateFile(file));
    EXPECT_EQ(fileMode(file), 0600);
    QFile content(file);
    ASSERT_TRUE(content.open(QIODevice::ReadOnly));
    EXPECT_EQ(content.readAll(), QByteArray("one")) << "making a file private keeps what it holds";
}
