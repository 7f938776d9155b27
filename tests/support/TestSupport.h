#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace zelmor::test {

// A test program can run itself as a second process: register a child mode by
// name (at static-initialisation time, see ZELMOR_TEST_CHILD_MODE) and start it
// with startChild(). The child shares the parent's ZELMOR_HOME and XDG folders.
using ChildMain = std::function<int(const QStringList& arguments)>;

bool registerChildMode(const QString& name, ChildMain main);

// Starts this test program in the given child mode; the caller waits on the process.
// Standard output and error of the child are forwarded to the parent's.
void startChild(QProcess& process, const QString& mode, const QStringList& arguments = {});

// Runs a child to completion and returns its exit code (-1 when it did not finish
// within timeoutMs or crashed).
int runChild(const QString& mode, const QStringList& arguments = {}, int timeoutMs = 30000);

// The temporary folder this test process uses as ZELMOR_HOME.
QString testHome();

// The permission bits of a file or folder (st_mode & 07777), or -1 when it cannot be read.
int fileMode(const QString& path);

// The temporary folder that holds everything of this test process (and its
// children): ZELMOR_HOME, HOME and every XDG folder lie inside it.
QString testRoot();

// Removes a folder and everything in it, but only inside testRoot(): anything else
// (the real home of whoever runs the tests, a typo) fails the test and is left alone.
bool removeFolderInsideTestRoot(const QString& path);

// Spins the Qt event loop until predicate() holds or timeoutMs passes.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

// Sends a signal to one process. A pid of 0 or below (a QProcess that already
// ended answers 0) is refused: kill() would signal the whole process group, the
// test runner included.
bool signalProcess(qint64 pid, int signal);

} // namespace zelmor::test

#define ZELMOR_TEST_CONCAT_INNER(a, b) a##b
#define ZELMOR_TEST_CONCAT(a, b) ZELMOR_TEST_CONCAT_INNER(a, b)
// ZELMOR_TEST_CHILD_MODE("name", [](const QStringList& args) { ...; return 0; });
#define ZELMOR_TEST_CHILD_MODE(name, ...)                                                                    \
    static const bool ZELMOR_TEST_CONCAT(zelmorChildMode_, __LINE__) =                                       \
        ::zelmor::test::registerChildMode(QStringLiteral(name), __VA_ARGS__)
