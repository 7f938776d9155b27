#include "tracker/accessibility/AccessibilityDumper.h"
#include "platform/foundation/AtomicFile.h"

#include "platform/accessibility/Names.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/Workspace.h"
#include "tracker/accessibility/AXNodeToolbox.h"
#include "tracker/accessibility/AXUIElement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

using platform::ax::Element;

namespace {

std::mutex& overrideMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<QString>& documentsOverride()
{
    static std::optional<QString> directory;
    return directory;
}

// Prints one item, ending it with a line feed.
void print(QTextStream& out, const QString& item)
{
    out << item << '\n';
}

void notFound(QTextStream& out, const QString& name)
{
    print(out, QString(QStringLiteral("Application '") + name + QStringLiteral("' not found.")));
}

} // namespace

int AccessibilityDumper::dumpWindowsForApplicationWithBundleIdentifier(const QString& bundleIdentifier)
{
    QTextStream out(stdout);
    const int status = dumpApplicationWindows(bundleIdentifier, out);
    out.flush();
    return status;
}

int AccessibilityDumper::dumpIconForApplicationWithPossibleBundleIdentifier(
    const QString& possibleBundleIdentifier)
{
    QTextStream out(stdout);
    const int status = dumpApplicationIcon(possibleBundleIdentifier, out);
    out.flush();
    return status;
}

void AccessibilityDumper::dumpWindow(const std::optional<Element>& window, const QString& name,
                                     QTextStream& out)
{
    if (!window || window->isNull()) return;
    print(out, QString(QStringLiteral("\n\n") + name + QLatin1Char(':')));
    print(out, AXUIElement::treeDescription(*window));
    const auto areas = AXUIElement::webAreas(*window, nullptr, QPointF(60, 60));
    for (qsizetype k = 0; k < areas.size(); ++k) {
        print(out, QString(QStringLiteral("\n\n") + name + QStringLiteral(" web area #") +
                           QString::number(k) + QLatin1Char(':')));
        print(out, AXUIElement::treeDescription(areas[k]));
    }
}

int AccessibilityDumper::dumpApplicationWindows(const QString& bundleIdentifier, QTextStream& out)
{
    const auto running =
        platform::workspace::Workspace::shared().runningApplicationsWithBundleIdentifier(bundleIdentifier);
    if (running.isEmpty()) {
        notFound(out, bundleIdentifier);
        return 0;
    }
    const Element application = Element::application(running.first()->processIdentifier);
    AXUIElement::enableAdvancedAccessibility(application, bundleIdentifier, true);

    const auto mainWindow = AXUIElement::asElement(
        AXNodeToolbox::valueOfAttribute(platform::ax::kAXMainWindowAttribute, application));
    dumpWindow(mainWindow, QStringLiteral("Main Window"), out);

    const auto focusedWindow = AXUIElement::asElement(
        AXNodeToolbox::valueOfAttribute(platform::ax::kAXFocusedWindowAttribute, application));
    const auto mainIdentifier = mainWindow ? AXUIElement::identifier(*mainWindow) : std::nullopt;
    const auto focusedIdentifier = focusedWindow ? AXUIElement::identifier(*focusedWindow) : std::nullopt;
    if (mainIdentifier && focusedIdentifier && *mainIdentifier == *focusedIdentifier)
        print(out, QStringLiteral("\n\nFocused Window: Same as Main Window"));
    else
        dumpWindow(focusedWindow, QStringLiteral("Focused Window"), out);

    const auto windows = AXUIElement::windows(application);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const auto windowIdentifier = AXUIElement::identifier(windows[i]);
        if (windowIdentifier && ((mainIdentifier && *windowIdentifier == *mainIdentifier) ||
                                 (focusedIdentifier && *windowIdentifier == *focusedIdentifier)))
            continue;
        dumpWindow(windows[i], QString(QStringLiteral("Window ") + QString::number(i)), out);
    }
    return 0;
}

int AccessibilityDumper::dumpApplicationIcon(const QString& possibleBundleIdentifier, QTextStream& out)
{
    const auto& workspace = platform::workspace::Workspace::shared();
    std::optional<QString> path;
    if (const auto url = workspace.urlForApplicationWithBundleIdentifier(possibleBundleIdentifier))
        path = url->toLocalFile();
    if (!path) path = workspace.fullPathForApplication(possibleBundleIdentifier);
    if (!path) {
        notFound(out, possibleBundleIdentifier);
        return 0;
    }
    const auto bundle = platform::workspace::Workspace::bundleAtPath(*path);
    if (!bundle || bundle->identifier().isEmpty() || bundle->localizedName().isEmpty()) {
        notFound(out, possibleBundleIdentifier);
        return 0;
    }
    const QString identifier = bundle->identifier();
    const QString name = bundle->localizedName();
    const auto iconName = bundle->icon();
    if (!iconName || iconName->isEmpty()) {
        print(out, QString(QStringLiteral("Application icon path for '") + identifier +
                           QStringLiteral("' not found.")));
        return 0;
    }
    const auto iconPath = bundle->iconFilePath();
    if (!iconPath) {
        print(out, QString(QStringLiteral("Application icon for '") + identifier +
                           QStringLiteral("' not found at '") + *iconName + QStringLiteral("'.")));
        return 0;
    }

    const QString documents = documentsDirectory();
    if (documents.isEmpty()) {
        print(out, QStringLiteral("Cannot copy the application icon: there is no Documents folder."));
        return 1;
    }
    const QString folder = QDir(documents).filePath(QStringLiteral("Zelmor/AppIcons"));
    if (!QDir().mkpath(folder)) {
        print(out, QString(QStringLiteral("Cannot create the folder '") + folder + QStringLiteral("'.")));
        return 1;
    }
    // The file is named after the application; its extension stays the icon's own.
    const QString suffix = QFileInfo(*iconPath).suffix();
    const QString fileName =
        safeFileName(QString(identifier + QLatin1Char(' ') + name +
                             (suffix.isEmpty() ? QString() : QString(QLatin1Char('.') + suffix))));
    const QString destination = QDir(folder).filePath(fileName);
    if (QFileInfo(destination).absolutePath() != QFileInfo(folder).absoluteFilePath()) {
        print(out, QString(QStringLiteral("Cannot copy the application icon to '") + destination +
                           QStringLiteral("'.")));
        return 1;
    }

    QFile source(*iconPath);
    std::optional<QString> failure;
    if (!source.open(QIODevice::ReadOnly))
        failure = source.errorString();
    else
        failure = platform::writeFileAtomically(destination, source.readAll());
    if (failure) {
        const QString reason = *failure;
        print(out, QString(QStringLiteral("Cannot copy the application icon '") + *iconPath +
                           QStringLiteral("' to '") + destination + QStringLiteral("': ") + reason));
        return 1;
    }
    return 0;
}

QString AccessibilityDumper::documentsDirectory()
{
    {
        std::lock_guard lock(overrideMutex());
        if (documentsOverride()) return *documentsOverride();
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void AccessibilityDumper::setDocumentsDirectoryOverride(std::optional<QString> directory)
{
    std::lock_guard lock(overrideMutex());
    documentsOverride() = std::move(directory);
}

QString AccessibilityDumper::safeFileName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            name += QLatin1Char('_');
        else
            name += c;
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QString(QStringLiteral("_") + name);
    // Keep the end (the extension) and cut the middle when too long for a file name.
    while (name.toUtf8().size() > 255)
        name.remove(name.size() / 2, 1);
    return name;
}
