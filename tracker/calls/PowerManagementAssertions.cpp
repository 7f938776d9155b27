#include "tracker/calls/PowerManagementAssertions.h"

#include "components/database/StringExtensions.h"
#include "components/legacy/HelperPreferences.h"
#include "components/legacy/StringFunctions.h"
#include "components/legacy/ZRHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/power/Backend.h"
#include "platform/power/Names.h"
#include "platform/power/ValueDescription.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/Workspace.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace keys = platform::power::keys;

namespace {

const QString nilText = QStringLiteral("(nil)");

QString timeStamp(const QDateTime& date)
{
    return QString(date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000"));
}

bool isIntegerType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A 32-bit process id, when the value is an integer in range.
std::optional<qint32> processIdentifier(const QVariant& value)
{
    if (!isIntegerType(value)) return std::nullopt;
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint32>::max())) return std::nullopt;
        return qint32(number);
    }
    const qlonglong number = value.toLongLong();
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(number);
}

std::optional<QString> text(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<QSet<QString>> textSet(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    QSet<QString> set;
    for (const QVariant& element : value.toList()) {
        if (element.typeId() != QMetaType::QString) return std::nullopt;
        set.insert(element.toString());
    }
    return set;
}

// The dictionary as a list of processes with their assertion dictionaries, in
// ascending process order; none when it is not keyed by process ids with lists
// of dictionaries as values.
std::optional<QList<std::pair<qint32, QList<QVariantMap>>>> processes(const QVariant& dictionary)
{
    if (dictionary.typeId() != QMetaType::QVariantMap) return std::nullopt;
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,10}$"));
    QList<std::pair<qint32, QList<QVariantMap>>> result;
    const QVariantMap map = dictionary.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!decimal.match(it.key()).hasMatch()) return std::nullopt;
        bool ok = false;
        const qint32 pid = it.key().toInt(&ok);
        if (!ok) return std::nullopt;
        if (it.value().typeId() != QMetaType::QVariantList) return std::nullopt;
        QList<QVariantMap> assertions;
        for (const QVariant& element : it.value().toList()) {
            if (element.typeId() != QMetaType::QVariantMap) return std::nullopt;
            assertions.append(element.toMap());
        }
        result.append({pid, assertions});
    }
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return result;
}

QString sortedList(const QSet<qint32>& pids)
{
    QList<qint32> sorted(pids.begin(), pids.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    for (const qint32 pid : sorted)
        texts.append(QString::number(pid));
    return QString(QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']'));
}

// A text as a quoted literal, the way a list of texts prints.
QString quotedLiteral(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"':
            escaped += QStringLiteral("\\\"");
            break;
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        default:
            escaped += c;
        }
    }
    return QString(QLatin1Char('"') + escaped + QLatin1Char('"'));
}

std::optional<QString> displayName(const QString& name)
{
    if (name.isEmpty()) return std::nullopt;
    return ZelmorDatabase::removingInvisibleControlCharacters(name);
}

// The installed application whose program lies at the path: the desktop entry
// that names this very file (after links), else one whose program has the same
// file name, as the workspace matches running processes.
std::optional<platform::workspace::DesktopEntry> applicationForExecutable(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString fileName = QFileInfo(path).fileName();
    if (fileName.isEmpty()) return std::nullopt;
    const QList<platform::workspace::DesktopEntry> entries = platform::workspace::DesktopEntry::all();
    for (const auto& entry : entries) {
        const QString program = entry.executable();
        if (program.isEmpty()) continue;
        const QString resolved =
            QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
        if (resolved.isEmpty()) continue;
        if (resolved == path ||
            (!canonical.isEmpty() && QFileInfo(resolved).canonicalFilePath() == canonical))
            return entry;
    }
    for (const auto& entry : entries) {
        if (QFileInfo(entry.executable()).fileName() == fileName) return entry;
    }
    return std::nullopt;
}

void writeToStandardOutput(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

const QSet<QString>& PowerManagementAssertions::meetingRelatedAssertionTypes()
{
    static const QSet<QString> types{QStringLiteral("PreventUserIdleSystemSleep"),
                                     QStringLiteral("PreventUserIdleDisplaySleep")};
    return types;
}

const QSet<QString>& PowerManagementAssertions::audioInResources()
{
    static const QSet<QString> resources{QStringLiteral("audio-in"),
                                         QStringLiteral("BuiltInMicrophoneDevice")};
    return resources;
}

const QSet<QString>& PowerManagementAssertions::audioOutResources()
{
    static const QSet<QString> resources{QStringLiteral("audio-out"), QStringLiteral("BuiltInSpeakerDevice")};
    return resources;
}

bool PowerManagementAssertions::suppressUSBAudioDevices()
{
    static const bool suppress =
        ZelmorLegacy::HelperPreferences::sharedInstance()
            .getBool(QStringLiteral("PowerManagementAssertions_suppressUSBAudioDevices"))
            .value_or(false);
    return suppress;
}

bool PowerManagementAssertions::treatWebRTCLikeAudioInAndOutAssertions()
{
    static const bool treat =
        ZelmorLegacy::HelperPreferences::sharedInstance()
            .getBool(QStringLiteral("PowerManagementAssertions_treatWebRTCLikeAudioInAndOutAssertions"))
            .value_or(false);
    return treat;
}

bool PowerManagementAssertions::dumpRecordedAssertions()
{
    static const bool dump = [] {
        const auto defaults = platform::UserDefaults::standard();
        return defaults &&
               defaults->boolValue(QStringLiteral("PowerManagementAssertions_dumpRecordedAssertions"))
                   .value_or(false);
    }();
    return dump;
}

PowerManagementAssertions::AlternativeApplicationInfo
PowerManagementAssertions::alternativeApplicationInfo(qint32 pid)
{
    const std::optional<QString> path = ZelmorLegacy::ZRHelper::getPathForProcess(pid);
    if (!path) return {};
    const std::optional<platform::workspace::DesktopEntry> entry = applicationForExecutable(*path);
    if (!entry) return {};
    AlternativeApplicationInfo info;
    if (!entry->identifier().isEmpty()) info.bundleIdentifier = entry->identifier();
    info.localizedName = displayName(entry->localizedName());
    return info;
}

PowerManagementAssertions::PIDAndRunningApplication::PIDAndRunningApplication(
    qint32 pid, const QSet<qint32>& pidsOfAppsWithAudioInAssertion)
    : pid(pid)
{
    application = platform::workspace::Workspace::shared().runningApplicationWithProcessIdentifier(pid);
    if (application) {
        bundleIdentifier = application->bundleIdentifier;
        if (const std::optional<QString> name = displayName(application->localizedName)) {
            applicationName = name;
            if (!bundleIdentifier) bundleIdentifier = alternativeApplicationInfo(pid).bundleIdentifier;
        } else if (!bundleIdentifier) {
            const AlternativeApplicationInfo alternative = alternativeApplicationInfo(pid);
            bundleIdentifier = alternative.bundleIdentifier;
            applicationName = alternative.localizedName;
        }
    } else {
        const AlternativeApplicationInfo alternative = alternativeApplicationInfo(pid);
        bundleIdentifier = alternative.bundleIdentifier;
        applicationName = alternative.localizedName;
    }
    // Helper processes carry the application's name with these additions.
    if (applicationName) {
        applicationName =
            ZelmorLegacy::removingSuffixIfPresent(*applicationName, QStringLiteral(" (Renderer)"));
        applicationName = ZelmorLegacy::removingSuffixIfPresent(*applicationName, QStringLiteral(" Helper"));
    }
    audioInAndOutAssertionsHaveBeenRecordedSeparately = pidsOfAppsWithAudioInAssertion.contains(pid);
}

QString PowerManagementAssertions::Assertion::description() const
{
    QStringList parts{QString(QStringLiteral("pid: ") + QString::number(pid))};
    if (processName) parts.append(QString(QStringLiteral("processName: ") + *processName));
    if (type) parts.append(QString(QStringLiteral("type: ") + *type));
    if (name) parts.append(QString(QStringLiteral("name: ") + *name));
    if (startedAt) parts.append(QString(QStringLiteral("startedAt: ") + timeStamp(*startedAt)));
    if (resourcesUsed) {
        QStringList resources(resourcesUsed->begin(), resourcesUsed->end());
        resources.sort();
        for (QString& resource : resources)
            resource = quotedLiteral(resource);
        parts.append(QString(QStringLiteral("resourcesUsed: [") + resources.join(QStringLiteral(", ")) +
                             QLatin1Char(']')));
    }
    return QString(QStringLiteral("Assertion(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

QString PowerManagementAssertions::PIDAndRunningApplication::description() const
{
    QStringList parts{QString(QStringLiteral("pid: ") + QString::number(pid))};
    if (applicationName) parts.append(QString(QStringLiteral("applicationName: ") + *applicationName));
    if (bundleIdentifier) parts.append(QString(QStringLiteral("bundleIdentifier: ") + *bundleIdentifier));
    if (application) parts.append(QString(QStringLiteral("application: ") + application->description()));
    parts.append(QString(QStringLiteral("audioInAndOutSeparate: ") +
                         (audioInAndOutAssertionsHaveBeenRecordedSeparately ? QStringLiteral("true")
                                                                            : QStringLiteral("false"))));
    return QString(QStringLiteral("PIDAndRunningApplication(") + parts.join(QStringLiteral(", ")) +
                   QLatin1Char(')'));
}

QString PowerManagementAssertions::description() const
{
    QStringList assertionEntries;
    for (const Assertion& assertion : assertions)
        assertionEntries.append(QString(QStringLiteral("\t\t") + assertion.description()));
    QStringList applicationEntries;
    for (const PIDAndRunningApplication& app : appsWithMeetingRelatedPMAssertions)
        applicationEntries.append(QString(QStringLiteral("\t\t") + app.description()));
    return QStringList{
        QStringLiteral("PowerManagementAssertions"),
        QString(QStringLiteral("\tassertions:\n") + assertionEntries.join(QLatin1Char('\n'))),
        QString(QStringLiteral("\tpidsOfAppsWithAudioOutAssertion: ") +
                sortedList(pidsOfAppsWithAudioOutAssertion)),
        QString(QStringLiteral("\tpidsOfAppsWithAudioInAssertion: ") +
                sortedList(pidsOfAppsWithAudioInAssertion)),
        QString(QStringLiteral("\tpidsOfAppsWithBothAssertions: ") +
                sortedList(pidsOfAppsWithBothAssertions)),
        QString(QStringLiteral("\tappsWithMeetingRelatedPMAssertions:\n") +
                applicationEntries.join(QLatin1Char('\n'))),
    }
        .join(QLatin1Char('\n'));
}

PowerManagementAssertions::PowerManagementAssertions(const Logger& logger)
{
    const platform::power::AssertionsReading reading = platform::power::copyAssertionsByProcess();
    if (reading.status != platform::power::AssertionsReading::Status::success || !reading.assertionsByProcess)
        return;
    const auto listed = processes(*reading.assertionsByProcess);
    if (!listed) return;

    const QDateTime now = platform::Clock::current().now();
    const double maximumAge = ZelmorLegacy::HelperPreferences::sharedInstance()
                                  .getDouble(QStringLiteral("RunningCallDetector_maximumPMAssertionAge"))
                                  .value_or(14400.0);
    const QString webRTCName = QStringLiteral("WebRTC has active PeerConnections");

    for (const auto& [listingPid, dictionaries] : *listed) {
        for (const QVariantMap& dictionary : dictionaries) {
            if (dictionary.isEmpty()) continue;

            const QVariant level = dictionary.value(keys::assertLevel);
            if (!isIntegerType(level) || level.toLongLong() != 255) continue;

            const std::optional<QString> type = text(dictionary, keys::assertType);
            if (!type || !meetingRelatedAssertionTypes().contains(*type)) {
                const std::optional<QString> trueType = text(dictionary, keys::assertionTrueType);
                if (!trueType || !meetingRelatedAssertionTypes().contains(*trueType)) continue;
            }

            const std::optional<QString> name = text(dictionary, keys::assertName);
            if (suppressUSBAudioDevices() && name && name->contains(QStringLiteral("USBAudio"))) continue;

            Assertion assertion;
            assertion.pid =
                processIdentifier(dictionary.value(keys::assertionOnBehalfOfPID)).value_or(listingPid);
            assertion.processName = text(dictionary, keys::processName);
            assertion.type = type;
            assertion.name = name;
            const QVariant started = dictionary.value(keys::assertStartWhen);
            if (started.typeId() == QMetaType::QDateTime && started.toDateTime().isValid())
                assertion.startedAt = started.toDateTime();
            assertion.resourcesUsed = textSet(dictionary, keys::resourcesUsed);

            if (assertion.startedAt && double(assertion.startedAt->msecsTo(now)) / 1000.0 >= maximumAge)
                continue;

            assertions.append(assertion);
            if (!assertion.resourcesUsed) continue;
            if (treatWebRTCLikeAudioInAndOutAssertions() && name && name->contains(webRTCName)) {
                pidsOfAppsWithAudioInAssertion.insert(assertion.pid);
                pidsOfAppsWithAudioOutAssertion.insert(assertion.pid);
                continue;
            }
            const bool input = std::any_of(assertion.resourcesUsed->begin(), assertion.resourcesUsed->end(),
                                           [](const QString& r) { return audioInResources().contains(r); });
            const bool output = std::any_of(assertion.resourcesUsed->begin(), assertion.resourcesUsed->end(),
                                            [](const QString& r) { return audioOutResources().contains(r); });
            if (input && output) {
                pidsOfAppsWithBothAssertions.insert(assertion.pid);
            } else if (input) {
                pidsOfAppsWithAudioInAssertion.insert(assertion.pid);
            } else if (output) {
                pidsOfAppsWithAudioOutAssertion.insert(assertion.pid);
            }
        }
    }

    const QSet<qint32> withInput = pidsOfAppsWithAudioInAssertion + pidsOfAppsWithBothAssertions;
    const QSet<qint32> withOutput = pidsOfAppsWithAudioOutAssertion + pidsOfAppsWithBothAssertions;
    QList<qint32> meetingPids;
    for (const qint32 pid : withInput) {
        if (withOutput.contains(pid)) meetingPids.append(pid);
    }
    std::sort(meetingPids.begin(), meetingPids.end());
    for (const qint32 pid : meetingPids)
        appsWithMeetingRelatedPMAssertions.append(
            PIDAndRunningApplication(pid, pidsOfAppsWithAudioInAssertion));

    Logger log = logger;
    if (!log && dumpRecordedAssertions()) log = writeToStandardOutput;
    if (!log) return;

    log(QStringLiteral("PowerManagementAssertions.pmAssertionsDictionary:"));
    log(platform::power::valueDescription(*reading.assertionsByProcess));
    log(QString(QLatin1Char('\n') + description()));
    log(QStringLiteral("\nInfo for *all* processes found in the assertions dictionary:\n"));

    QSet<qint32> everyPid;
    for (const auto& [listingPid, dictionaries] : *listed) {
        everyPid.insert(listingPid);
        for (const QVariantMap& dictionary : dictionaries) {
            if (const auto onBehalf = processIdentifier(dictionary.value(keys::assertionOnBehalfOfPID)))
                everyPid.insert(*onBehalf);
        }
    }
    QList<qint32> sortedPids(everyPid.begin(), everyPid.end());
    std::sort(sortedPids.begin(), sortedPids.end());
    for (const qint32 pid : sortedPids) {
        const auto app =
            platform::workspace::Workspace::shared().runningApplicationWithProcessIdentifier(pid);
        const AlternativeApplicationInfo alternative = alternativeApplicationInfo(pid);
        const QString bundleIdentifier = app && app->bundleIdentifier ? *app->bundleIdentifier : nilText;
        const QString localizedName = app && !app->localizedName.isEmpty() ? app->localizedName : nilText;
        const QString executable = app && app->executableURL ? app->executableURL->toLocalFile() : nilText;
        log(QString(QStringLiteral("PID: ") + QString::number(pid)));
        log(QString(QStringLiteral("bundleIdentifier: ") + bundleIdentifier));
        log(QString(QStringLiteral("localizedName: ") + localizedName));
        log(QString(QStringLiteral("executableURL: ") + executable));
        log(QString(QStringLiteral("alternativeBundleIdentifier: ") +
                    alternative.bundleIdentifier.value_or(nilText)));
        log(QString(QStringLiteral("alternativeLocalizedName: ") +
                    alternative.localizedName.value_or(nilText)));
        log(QString());
    }
}
