#include "components/ui/SymbolImage.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace ZelmorUI {

namespace {

const QHash<QString, QStringList>& symbolTable()
{
    // Freedesktop icon-naming names first, then names common themes add.
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("gearshape"), {QStringLiteral("preferences-system"), QStringLiteral("configure")}},
        {QStringLiteral("gearshape.2"),
         {QStringLiteral("preferences-other"), QStringLiteral("preferences-system")}},
        {QStringLiteral("eye.circle"),
         {QStringLiteral("view-visible"), QStringLiteral("preferences-desktop-accessibility")}},
        {QStringLiteral("calendar"),
         {QStringLiteral("x-office-calendar"), QStringLiteral("office-calendar")}},
        {QStringLiteral("list.bullet.rectangle"),
         {QStringLiteral("view-list"), QStringLiteral("view-list-details")}},
        {QStringLiteral("nosign"), {QStringLiteral("action-unavailable"), QStringLiteral("dialog-cancel")}},
        {QStringLiteral("cloud"), {QStringLiteral("folder-cloud"), QStringLiteral("weather-overcast")}},
        {QStringLiteral("folder.badge.plus"), {QStringLiteral("folder-new")}},
        {QStringLiteral("play.fill"), {QStringLiteral("media-playback-start")}},
        {QStringLiteral("stop.fill"), {QStringLiteral("media-playback-stop")}},
        {QStringLiteral("pause.fill"), {QStringLiteral("media-playback-pause")}},
        {QStringLiteral("plus"), {QStringLiteral("list-add")}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash"), QStringLiteral("edit-delete")}},
        {QStringLiteral("magnifyingglass"), {QStringLiteral("edit-find"), QStringLiteral("system-search")}},
        {QStringLiteral("sidebar.left"), {QStringLiteral("sidebar-show"), QStringLiteral("view-sidetree")}},
        {QStringLiteral("printer"), {QStringLiteral("document-print")}},
        {QStringLiteral("square.and.arrow.up"),
         {QStringLiteral("document-export"), QStringLiteral("document-send")}},
        {QStringLiteral("questionmark.circle"),
         {QStringLiteral("help-contents"), QStringLiteral("help-about")}},
        // The main window's pages.
        {QStringLiteral("waveform.path.ecg"),
         {QStringLiteral("utilities-system-monitor"), QStringLiteral("view-list-details")}},
        {QStringLiteral("chart.pie"),
         {QStringLiteral("office-chart-pie"), QStringLiteral("x-office-spreadsheet")}},
        {QStringLiteral("doc.plaintext"),
         {QStringLiteral("text-x-generic"), QStringLiteral("x-office-document")}},
        {QStringLiteral("person.2"), {QStringLiteral("system-users"), QStringLiteral("user-identity")}},
    };
    return table;
}

QIcon padded(const QIcon& icon, int side)
{
    QPixmap square(side, side);
    square.fill(Qt::transparent);
    const QPixmap inner = icon.pixmap(side, side);
    QPainter painter(&square);
    painter.drawPixmap((side - inner.width()) / 2, (side - inner.height()) / 2, inner);
    return QIcon(square);
}

} // namespace

QStringList SymbolImage::themeNames(const QString& symbolName)
{
    return symbolTable().value(symbolName);
}

std::optional<QIcon> SymbolImage::named(const QString& name)
{
    // Only plain names reach the resource path.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return std::nullopt;
    const QString path = QStringLiteral(":/zelmor/icons/%1.svg").arg(name);
    if (!QFile::exists(path)) return std::nullopt;
    return QIcon(path);
}

QIcon SymbolImage::placeholderIcon()
{
    return named(QStringLiteral("placeholder")).value_or(QIcon());
}

std::optional<QIcon> SymbolImage::fromSystemSymbolName(const QString& name,
                                                       const QString& accessibilityDescription,
                                                       std::optional<double> pointSize, QFont::Weight,
                                                       CustomSymbolScale scale, bool wrapWithFixedSize,
                                                       const std::function<std::optional<QIcon>()>& fallback)
{
    Q_UNUSED(accessibilityDescription) // a QIcon carries none; the control showing it does
    std::optional<QIcon> icon;
    for (const QString& themeName : themeNames(name)) {
        if (QIcon::hasThemeIcon(themeName)) {
            icon = QIcon::fromTheme(themeName);
            break;
        }
    }
    if (!icon) icon = named(name);
    if (!icon) return fallback ? fallback() : std::nullopt;
    if (pointSize && *pointSize > 0) {
        const double factor = scale == CustomSymbolScale::small   ? 0.8
                              : scale == CustomSymbolScale::large ? 1.2
                                                                  : 1.0;
        const int side = int(*pointSize * factor + 0.5);
        if (wrapWithFixedSize) return padded(*icon, side);
        QIcon sized;
        sized.addPixmap(icon->pixmap(side, side));
        return sized;
    }
    return icon;
}

} // namespace ZelmorUI
