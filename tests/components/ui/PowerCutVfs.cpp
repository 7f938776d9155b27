#include "tests/components/ui/PowerCutVfs.h"

#include <QFile>

#include <sqlite3.h>

#include <cstring>
#include <new>

namespace {

PowerCutVfs* g_owner = nullptr;

sqlite3_vfs* realVfs(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

} // namespace

struct PowerCutVfs::File {
    sqlite3_file base;
    sqlite3_file* real; // right after this struct, szOsFile of the default VFS
    QString* path;      // null for files without a name
};

namespace {

using File = PowerCutVfs::File;

File* asFile(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f);
}

QByteArray readAll(sqlite3_file* real)
{
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || size <= 0) return {};
    QByteArray content(qsizetype(size), Qt::Uninitialized);
    if (real->pMethods->xRead(real, content.data(), int(size), 0) != SQLITE_OK) return {};
    return content;
}

int fileClose(sqlite3_file* f)
{
    File* file = asFile(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->path;
    file->path = nullptr;
    return rc;
}

int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    File* file = asFile(f);
    return file->real->pMethods->xRead(file->real, buffer, amount, offset);
}

int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    File* file = asFile(f);
    if (file->path && !g_owner->beforeMutation(true)) return SQLITE_IOERR_WRITE;
    return file->real->pMethods->xWrite(file->real, buffer, amount, offset);
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    File* file = asFile(f);
    if (file->path && !g_owner->beforeMutation(false)) return SQLITE_IOERR_TRUNCATE;
    return file->real->pMethods->xTruncate(file->real, size);
}

int fileSync(sqlite3_file* f, int flags)
{
    File* file = asFile(f);
    if (file->path && !g_owner->beforeMutation(false)) return SQLITE_IOERR_FSYNC;
    const int rc = file->real->pMethods->xSync(file->real, flags);
    if (rc == SQLITE_OK && file->path) g_owner->noteSynced(*file->path, readAll(file->real));
    return rc;
}

int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return asFile(f)->real->pMethods->xFileSize(asFile(f)->real, size);
}

int fileLock(sqlite3_file* f, int level)
{
    return asFile(f)->real->pMethods->xLock(asFile(f)->real, level);
}

int fileUnlock(sqlite3_file* f, int level)
{
    return asFile(f)->real->pMethods->xUnlock(asFile(f)->real, level);
}

int fileCheckReservedLock(sqlite3_file* f, int* out)
{
    return asFile(f)->real->pMethods->xCheckReservedLock(asFile(f)->real, out);
}

int fileControl(sqlite3_file* f, int op, void* arg)
{
    return asFile(f)->real->pMethods->xFileControl(asFile(f)->real, op, arg);
}

int fileSectorSize(sqlite3_file* f)
{
    return asFile(f)->real->pMethods->xSectorSize(asFile(f)->real);
}

int fileDeviceCharacteristics(sqlite3_file* f)
{
    return asFile(f)->real->pMethods->xDeviceCharacteristics(asFile(f)->real);
}

int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return asFile(f)->real->pMethods->xShmMap(asFile(f)->real, region, size, extend, out);
}

int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return asFile(f)->real->pMethods->xShmLock(asFile(f)->real, offset, n, flags);
}

void fileShmBarrier(sqlite3_file* f)
{
    asFile(f)->real->pMethods->xShmBarrier(asFile(f)->real);
}

int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return asFile(f)->real->pMethods->xShmUnmap(asFile(f)->real, deleteFlag);
}

// No memory-mapped pages: every read goes through xRead.
int fileFetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    return SQLITE_OK;
}

int fileUnfetch(sqlite3_file*, sqlite3_int64, void*)
{
    return SQLITE_OK;
}

const sqlite3_io_methods fileMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = asFile(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = nullptr;
    const int rc = realVfs(vfs)->xOpen(realVfs(vfs), name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        f->pMethods = nullptr;
        return rc;
    }
    if (name && !(flags & SQLITE_OPEN_DELETEONCLOSE)) {
        file->path = new QString(QFile::decodeName(name));
        g_owner->noteOpened(*file->path, readAll(file->real));
    }
    f->pMethods = &fileMethods;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDirectory)
{
    if (!g_owner->beforeMutation(false)) return SQLITE_IOERR_DELETE;
    const int rc = realVfs(vfs)->xDelete(realVfs(vfs), name, syncDirectory);
    if (rc == SQLITE_OK) g_owner->noteDeleted(QFile::decodeName(name));
    return rc;
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, out);
}

int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}

void* vfsDlOpen(sqlite3_vfs* vfs, const char* name)
{
    return realVfs(vfs)->xDlOpen(realVfs(vfs), name);
}

void vfsDlError(sqlite3_vfs* vfs, int size, char* out)
{
    realVfs(vfs)->xDlError(realVfs(vfs), size, out);
}

void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
{
    return realVfs(vfs)->xDlSym(realVfs(vfs), handle, symbol);
}

void vfsDlClose(sqlite3_vfs* vfs, void* handle)
{
    realVfs(vfs)->xDlClose(realVfs(vfs), handle);
}

int vfsRandomness(sqlite3_vfs* vfs, int size, char* out)
{
    return realVfs(vfs)->xRandomness(realVfs(vfs), size, out);
}

int vfsSleep(sqlite3_vfs* vfs, int microseconds)
{
    return realVfs(vfs)->xSleep(realVfs(vfs), microseconds);
}

int vfsCurrentTime(sqlite3_vfs* vfs, double* out)
{
    return realVfs(vfs)->xCurrentTime(realVfs(vfs), out);
}

int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    return realVfs(vfs)->xGetLastError ? realVfs(vfs)->xGetLastError(realVfs(vfs), size, out) : 0;
}

int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    return realVfs(vfs)->xCurrentTimeInt64(realVfs(vfs), out);
}

} // namespace

PowerCutVfs::PowerCutVfs() : m_vfs(new sqlite3_vfs), m_previousDefault(sqlite3_vfs_find(nullptr))
{
    g_owner = this;
    std::memset(m_vfs, 0, sizeof *m_vfs);
    m_vfs->iVersion = 2;
    m_vfs->szOsFile = int(sizeof(File)) + m_previousDefault->szOsFile;
    m_vfs->mxPathname = m_previousDefault->mxPathname;
    m_vfs->zName = "zelmor-power-cut";
    m_vfs->pAppData = m_previousDefault;
    m_vfs->xOpen = vfsOpen;
    m_vfs->xDelete = vfsDelete;
    m_vfs->xAccess = vfsAccess;
    m_vfs->xFullPathname = vfsFullPathname;
    m_vfs->xDlOpen = vfsDlOpen;
    m_vfs->xDlError = vfsDlError;
    m_vfs->xDlSym = vfsDlSym;
    m_vfs->xDlClose = vfsDlClose;
    m_vfs->xRandomness = vfsRandomness;
    m_vfs->xSleep = vfsSleep;
    m_vfs->xCurrentTime = vfsCurrentTime;
    m_vfs->xGetLastError = vfsGetLastError;
    m_vfs->xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(m_vfs, 1);
}

PowerCutVfs::~PowerCutVfs()
{
    sqlite3_vfs_unregister(m_vfs);
    sqlite3_vfs_register(m_previousDefault, 1);
    delete m_vfs;
    g_owner = nullptr;
}

void PowerCutVfs::arm(int cutAtWrite)
{
    std::lock_guard lock(m_mutex);
    m_cutAt = cutAtWrite;
    m_writes = 0;
    m_syncs = 0;
    m_cut = false;
}

bool PowerCutVfs::hasCut() const
{
    std::lock_guard lock(m_mutex);
    return m_cut;
}

int PowerCutVfs::writes() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

int PowerCutVfs::syncs() const
{
    std::lock_guard lock(m_mutex);
    return m_syncs;
}

bool PowerCutVfs::beforeMutation(bool isWrite)
{
    std::lock_guard lock(m_mutex);
    if (m_cut) return false;
    if (!isWrite) return true;
    ++m_writes;
    if (m_cutAt > 0 && m_writes >= m_cutAt) {
        m_cut = true;
        return false;
    }
    return true;
}

void PowerCutVfs::noteOpened(const QString& path, const QByteArray& content)
{
    std::lock_guard lock(m_mutex);
    if (m_seen.contains(path)) return;
    m_seen.insert(path, true);
    // What was on the disk before this VFS saw the file counts as durable.
    if (QFile::exists(path) && !m_cut) m_durable.insert(path, content);
}

void PowerCutVfs::noteSynced(const QString& path, const QByteArray& content)
{
    std::lock_guard lock(m_mutex);
    ++m_syncs;
    m_durable.insert(path, content);
}

void PowerCutVfs::noteDeleted(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_durable.remove(path);
    m_seen.insert(path, true);
}

void PowerCutVfs::restoreDurable()
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it) {
        const QString& path = it.key();
        QFile::remove(path + QStringLiteral("-shm"));
        if (!m_durable.contains(path)) {
            QFile::remove(path);
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(m_durable.value(path));
    }
    m_seen.clear();
    m_durable.clear();
}
