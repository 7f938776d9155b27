#include "service/ApplicationBundle.h"

#include "platform/workspace/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// Top-level keys of an XML property list whose values are Booleans, numbers or strings.
QVariantMap readPropertyList(const QString& path)
{
    QVariantMap result;
    QFile file(path);
    if (file.size() > 4 * 1024 * 1024 || !file.open(QIODevice::ReadOnly)) return result;
    QXmlStreamReader xml(&file);
    int depth = 0; // nesting below the top-level dict
    bool inTopDict = false;
    QString key;
    while (!xml.atEnd() && !xml.hasError()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (!inTopDict) {
                if (name == QLatin1String("dict")) inTopDict = true;
                continue;
            }
            if (depth > 0) {
                ++depth;
                continue;
            }
            if (name == QLatin1String("key")) {
                key = xml.readElementText();
            } else if (name == QLatin1String("true") || name == QLatin1String("false")) {
                if (!key.isEmpty()) result.insert(key, name == QLatin1String("true"));
                xml.skipCurrentElement();
                key.clear();
            } else if (name == QLatin1String("integer") || name == QLatin1String("real") ||
                       name == QLatin1String("string")) {
                const bool isString = name == QLatin1String("string");
                const bool isInteger = name == QLatin1String("integer");
                const QString text = xml.readElementText().trimmed();
                bool ok = true;
                QVariant value =
                    isString ? QVariant(text)
                             : (isInteger ? QVariant(text.toLongLong(&ok)) : QVariant(text.toDouble(&ok)));
                if (!key.isEmpty() && ok) result.insert(key, value);
                key.clear();
            } else {
                // Arrays, dicts, data and dates are not read; skip them whole.
                ++depth;
                key.clear();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth > 0) --depth;
        }
    }
    if (xml.hasError()) return {};
    return result;
}

QVariant desktopValue(const QString& text)
{
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    bool ok = false;
    const qlonglong integer = text.toLongLong(&ok);
    if (ok) return integer;
    const double real = text.toDouble(&ok);
    if (ok) return real;
    return text;
}

} // namespace

std::optional<ApplicationBundle> ApplicationBundle::open(const QUrl& url)
{
    if (!url.isLocalFile()) return std::nullopt;
    const QFileInfo info(url.toLocalFile());
    ApplicationBundle bundle;
    if (info.isDir() && info.fileName().endsWith(QLatin1String(".app"))) {
        bundle.m_info = readPropertyList(info.filePath() + QStringLiteral("/Contents/Info.plist"));
        return bundle;
    }
    if (info.isFile() && info.fileName().endsWith(QLatin1String(".desktop"))) {
        bundle.m_entry = platform::workspace::DesktopEntry::load(info.filePath());
        if (!bundle.m_entry) return std::nullopt;
        return bundle;
    }
    return std::nullopt;
}

QVariant ApplicationBundle::objectForInfoDictionaryKey(const QString& key) const
{
    if (m_entry) {
        const auto text = m_entry->value(QString(QStringLiteral("X-") + key));
        return text ? desktopValue(*text) : QVariant();
    }
    return m_info.value(key);
}
