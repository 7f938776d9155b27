#include "service/CrashReporter.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <backward.hpp>
#pragma GCC diagnostic pop

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Prepared at start, so the handler only copies bytes.
char reportPath[4096];
char reportHeader[4096];
std::atomic<bool> running{false};

constexpr int handledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void handleSignal(int signalNumber, siginfo_t* info, void* context)
{
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        [[maybe_unused]] ssize_t written = ::write(fd, reportHeader, std::strlen(reportHeader));
        char line[64];
        const int length = std::snprintf(line, sizeof line, "signal: %d\n\n", signalNumber);
        if (length > 0) written = ::write(fd, line, size_t(length));
        if (FILE* file = ::fdopen(fd, "w")) {
            backward::StackTrace trace;
            trace.load_here(64, context, info ? info->si_addr : nullptr);
            backward::Printer printer;
            printer.snippet = false;
            printer.color_mode = backward::ColorMode::never;
            printer.address = true;
            printer.print(trace, file);
            std::fclose(file);
        } else {
            ::close(fd);
        }
    }
    // SA_RESETHAND put the default action back; let it end the program.
    ::raise(signalNumber);
}

} // namespace

bool CrashReporter::isAllowedByPrivacySwitch()
{
    const auto suite = platform::UserDefaults::suite(QString::fromLatin1(privacySwitchSuite));
    if (!suite) return true;
    return suite->boolValue(QString::fromLatin1(privacySwitchKey)).value_or(true);
}

bool CrashReporter::startIfAllowed(const Options& options)
{
    if (!isAllowedByPrivacySwitch()) {
        qCInfo(lcZelmor) << "Crash reports are switched off";
        return false;
    }
    return start(options);
}

QString CrashReporter::reportsDirectory()
{
    return platform::paths::stateDirectory() + QStringLiteral("/CrashReports");
}

bool CrashReporter::start(const Options& options)
{
    if (running.load()) return true;
    if (!platform::files::makePrivateDirectory(reportsDirectory())) return false;

    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QByteArray path =
        QString(reportsDirectory() + QLatin1Char('/') + program + QLatin1Char('-') +
                QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss")) +
                QStringLiteral(".crash"))
            .toUtf8();
    QString header = QStringLiteral("program: %1\nversion: %2\nenvironment: %3\n")
                         .arg(program, QCoreApplication::applicationVersion(), options.environment);
    for (auto it = options.tags.cbegin(); it != options.tags.cend(); ++it)
        header += QStringLiteral("tag %1: %2\n").arg(it.key(), it.value());
    const QByteArray headerBytes = header.toUtf8();
    if (path.size() >= qsizetype(sizeof reportPath) || headerBytes.size() >= qsizetype(sizeof reportHeader))
        return false;
    std::memcpy(reportPath, path.constData(), size_t(path.size()) + 1);
    std::memcpy(reportHeader, headerBytes.constData(), size_t(headerBytes.size()) + 1);

    // A stack of its own, so a stack overflow can still be reported.
    static std::vector<char> alternateStack(size_t(SIGSTKSZ) * 4);
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = handleSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
    running.store(true);
    return true;
}

bool CrashReporter::isRunning()
{
    return running.load();
}
