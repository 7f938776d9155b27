#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>

struct sqlite3_vfs;

// A SQLite VFS over the default one that behaves like a disk whose power can be
// cut: it passes everything through, remembers each file's content as of its last
// sync, and at the chosen write "cuts the power": that write and all later writes,
// syncs, truncations and deletions fail without reaching the disk. restoreDurable()
// then puts every file back as it was at its last sync (a file never synced goes)
// and drops the shared-memory index, which lives in memory only — what a reboot
// leaves. Installed as the default VFS while it exists; one at a time.
class PowerCutVfs {
public:
    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // 0: never cut. Counting starts again at each arm().
    void arm(int cutAtWrite);
    bool hasCut() const;
    int writes() const;
    int syncs() const;

    // Call once every connection is closed.
    void restoreDurable();

    // Called by the file methods.
    struct File;
    bool beforeMutation(bool isWrite);
    void noteOpened(const QString& path, const QByteArray& content);
    void noteSynced(const QString& path, const QByteArray& content);
    void noteDeleted(const QString& path);

private:
    sqlite3_vfs* m_vfs;
    sqlite3_vfs* m_previousDefault;
    mutable std::mutex m_mutex;
    int m_cutAt = 0;
    int m_writes = 0;
    int m_syncs = 0;
    bool m_cut = false;
    QHash<QString, QByteArray> m_durable; // by path; absent: not durable
    QHash<QString, bool> m_seen;
};
