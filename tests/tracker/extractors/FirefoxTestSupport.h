#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <lz4.h>

#include <optional>

namespace firefox_test {

// The session container: magic, declared length (the real one unless given), lz4 block.
inline QByteArray container(const QByteArray& content, std::optional<quint32> declaredLength = std::nullopt)
{
    QByteArray block(LZ4_compressBound(int(content.size())), '\0');
    const int written =
        LZ4_compress_default(content.constData(), block.data(), int(content.size()), int(block.size()));
    EXPECT_GT(written, 0);
    block.truncate(written);
    const quint32 length = declaredLength.value_or(quint32(content.size()));
    QByteArray result("mozLz40", 8);
    for (int shift = 0; shift < 32; shift += 8)
        result.append(char((length >> shift) & 0xFF));
    return result + block;
}

inline QJsonObject entry(const char* url, const char* title)
{
    QJsonObject object;
    if (url) object.insert(QStringLiteral("url"), QString::fromUtf8(url));
    if (title) object.insert(QStringLiteral("title"), QString::fromUtf8(title));
    return object;
}

inline QJsonObject tab(const QJsonArray& entries)
{
    return QJsonObject{{QStringLiteral("entries"), entries}};
}

inline QJsonObject sessionWindow(qint64 selected, const QJsonArray& tabs)
{
    return QJsonObject{{QStringLiteral("selected"), selected}, {QStringLiteral("tabs"), tabs}};
}

inline QJsonObject session(qint64 selectedWindow, const QJsonArray& windows)
{
    return QJsonObject{{QStringLiteral("selectedWindow"), selectedWindow},
                       {QStringLiteral("windows"), windows}};
}

inline QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A home folder of its own for the test, restored afterwards.
class TemporaryHome {
public:
    TemporaryHome() : m_previous(qgetenv("HOME")), m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_directory.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QString(m_directory.path() + QStringLiteral("/.config")).toUtf8());
    }
    ~TemporaryHome()
    {
        qputenv("HOME", m_previous);
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
    }
    QString path() const { return m_directory.path(); }

    // Writes a file below the home folder with the given modification time.
    QString write(const QString& relativePath, const QByteArray& content, const QDateTime& modified) const
    {
        const QString path = m_directory.filePath(relativePath);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.flush();
        EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        return path;
    }

private:
    QTemporaryDir m_directory;
    QByteArray m_previous;
    QByteArray m_previousConfig;
};

} // namespace firefox_test
