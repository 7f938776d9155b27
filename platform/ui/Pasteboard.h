#pragma once

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

// Typed data to hand between programs: the general pasteboard (the clipboard), the
// pasteboard of a drag, or one in memory. Content may come from any program, so
// only registered formats are read, each checked by its own strict decoder and
// held to its size limit; anything else on it is ignored, never interpreted. What a
// format claims (where the data came from, say) is a label, not proof.
//
// Plain text ("text/plain", valid UTF-8) and URL lists ("text/uri-list", absolute
// URLs only) are registered from the start. Main thread only.
class Pasteboard {
public:
    static const QString plainTextType;
    static const QString urlListType;

    // Tells whether bytes are a well-formed value of the format.
    using Validator = std::function<bool(const QByteArray&)>;

    // Registers a format (or replaces its registration); false for an empty name or
    // a size limit below 1.
    static bool registerType(const QString& mimeType, qsizetype maximumSize, Validator isValid);
    static bool isRegisteredType(const QString& mimeType);
    static qsizetype maximumSize(const QString& mimeType);
    // Changes the size limit of a registered format, keeping its decoder; false for
    // a format that is not registered or a limit below 1.
    static bool setMaximumSize(const QString& mimeType, qsizetype maximumSize);

    // The decoders of the two standard formats, for readers of their own.
    static bool isValidUtf8(const QByteArray& bytes);
    // text/uri-list: CRLF (or LF) separated, '#' lines are comments, every other
    // line an absolute URL; none when any line is not.
    static std::optional<QList<QUrl>> parseUrlList(const QByteArray& bytes);

    // The clipboard, or an in-memory stand-in once useInMemoryGeneralPasteboard()
    // was called (tests).
    static Pasteboard& general();
    static void useInMemoryGeneralPasteboard(bool inMemory);

    // An empty pasteboard in memory: the pasteboard a drag writes to.
    Pasteboard();
    // Reads what a drop brings; writing to it is refused.
    static std::unique_ptr<Pasteboard> forReading(const QMimeData* data);
    ~Pasteboard();
    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    // Removes everything; also what other programs put on it.
    void clearContents();

    // The registered formats present, in the order the data lists them.
    QStringList types() const;
    bool hasType(const QString& mimeType) const { return types().contains(mimeType); }
    // The bytes of a registered format when present, within its size limit and
    // accepted by its decoder; none otherwise (refusals are logged).
    std::optional<QByteArray> data(const QString& mimeType) const;
    // Adds one format to what is on the pasteboard; refused (false) for a format
    // that is not registered, oversized or malformed, and on a read-only one.
    bool setData(const QString& mimeType, const QByteArray& bytes);

    std::optional<QString> string() const;
    bool setString(const QString& text);
    QList<QUrl> urls() const;
    bool setUrls(const QList<QUrl>& urls);

    // A copy of the content, for a QDrag (which takes ownership).
    QMimeData* makeMimeData() const;

private:
    enum class Source { clipboard, memory, borrowed };
    explicit Pasteboard(Source source);
    const QMimeData* current() const;
    void publish();

    Source m_source;
    std::unique_ptr<QMimeData> m_written;
    const QMimeData* m_borrowed = nullptr;
};

} // namespace platform::ui
