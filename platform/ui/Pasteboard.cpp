#include "platform/ui/Pasteboard.h"

#include "platform/foundation/Log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QStringDecoder>

namespace platform::ui {

const QString Pasteboard::plainTextType = QStringLiteral("text/plain");
const QString Pasteboard::urlListType = QStringLiteral("text/uri-list");

namespace {

constexpr qsizetype plainTextLimit = 4 * 1024 * 1024;
constexpr qsizetype urlListLimit = 1024 * 1024;

struct Registration {
    qsizetype maximumSize;
    Pasteboard::Validator isValid;
};

QHash<QString, Registration>& registry()
{
    static QHash<QString, Registration> registrations = {
        {Pasteboard::plainTextType, {plainTextLimit, Pasteboard::isValidUtf8}},
        {Pasteboard::urlListType,
         {urlListLimit, [](const QByteArray& bytes) { return Pasteboard::parseUrlList(bytes).has_value(); }}},
    };
    return registrations;
}

bool g_generalInMemory = false;

} // namespace

bool Pasteboard::registerType(const QString& mimeType, qsizetype maximumSize, Validator isValid)
{
    if (mimeType.isEmpty() || maximumSize < 1) return false;
    registry().insert(mimeType, {maximumSize, isValid ? std::move(isValid)
                                                      : Validator([](const QByteArray&) { return true; })});
    return true;
}

bool Pasteboard::isRegisteredType(const QString& mimeType)
{
    return registry().contains(mimeType);
}

qsizetype Pasteboard::maximumSize(const QString& mimeType)
{
    return registry().value(mimeType).maximumSize;
}

bool Pasteboard::setMaximumSize(const QString& mimeType, qsizetype maximumSize)
{
    const auto registration = registry().find(mimeType);
    if (registration == registry().end() || maximumSize < 1) return false;
    registration->maximumSize = maximumSize;
    return true;
}

bool Pasteboard::isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

std::optional<QList<QUrl>> Pasteboard::parseUrlList(const QByteArray& bytes)
{
    if (!isValidUtf8(bytes)) return std::nullopt;
    QList<QUrl> urls;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative()) return std::nullopt;
        urls.append(url);
    }
    return urls;
}

Pasteboard& Pasteboard::general()
{
    static Pasteboard clipboard(Source::clipboard);
    static Pasteboard memory(Source::memory);
    return g_generalInMemory ? memory : clipboard;
}

void Pasteboard::useInMemoryGeneralPasteboard(bool inMemory)
{
    g_generalInMemory = inMemory;
    if (inMemory) general().clearContents();
}

Pasteboard::Pasteboard() : Pasteboard(Source::memory) {}

Pasteboard::Pasteboard(Source source) : m_source(source), m_written(std::make_unique<QMimeData>()) {}

Pasteboard::~Pasteboard() = default;

std::unique_ptr<Pasteboard> Pasteboard::forReading(const QMimeData* data)
{
    std::unique_ptr<Pasteboard> pasteboard(new Pasteboard(Source::borrowed));
    pasteboard->m_borrowed = data;
    return pasteboard;
}

const QMimeData* Pasteboard::current() const
{
    switch (m_source) {
    case Source::clipboard:
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::clipboard()->mimeData();
        return nullptr;
    case Source::memory:
        return m_written.get();
    case Source::borrowed:
        return m_borrowed;
    }
    return nullptr;
}

void Pasteboard::clearContents()
{
    if (m_source == Source::borrowed) return;
    m_written = std::make_unique<QMimeData>();
    if (m_source == Source::clipboard && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->clear();
}

QStringList Pasteboard::types() const
{
    QStringList present;
    if (const QMimeData* data = current())
        for (const QString& format : data->formats())
            if (isRegisteredType(format) && !present.contains(format)) present.append(format);
    return present;
}

std::optional<QByteArray> Pasteboard::data(const QString& mimeType) const
{
    const auto registration = registry().constFind(mimeType);
    const QMimeData* content = current();
    if (registration == registry().constEnd() || !content || !content->hasFormat(mimeType))
        return std::nullopt;
    const QByteArray bytes = content->data(mimeType);
    if (bytes.size() > registration->maximumSize) {
        qCWarning(lcZelmor) << "Pasteboard: refused" << mimeType << "of" << bytes.size() << "bytes (limit"
                            << registration->maximumSize << ")";
        return std::nullopt;
    }
    if (!registration->isValid(bytes)) {
        qCWarning(lcZelmor) << "Pasteboard: refused malformed" << mimeType;
        return std::nullopt;
    }
    return bytes;
}

bool Pasteboard::setData(const QString& mimeType, const QByteArray& bytes)
{
    if (m_source == Source::borrowed) return false;
    const auto registration = registry().constFind(mimeType);
    if (registration == registry().constEnd() || bytes.size() > registration->maximumSize ||
        !registration->isValid(bytes)) {
        qCWarning(lcZelmor) << "Pasteboard: not writing" << mimeType;
        return false;
    }
    m_written->setData(mimeType, bytes);
    publish();
    return true;
}

void Pasteboard::publish()
{
    if (m_source != Source::clipboard || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::clipboard()->setMimeData(makeMimeData());
}

std::optional<QString> Pasteboard::string() const
{
    const std::optional<QByteArray> bytes = data(plainTextType);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(*bytes);
}

bool Pasteboard::setString(const QString& text)
{
    return setData(plainTextType, text.toUtf8());
}

QList<QUrl> Pasteboard::urls() const
{
    const std::optional<QByteArray> bytes = data(urlListType);
    if (!bytes) return {};
    return parseUrlList(*bytes).value_or(QList<QUrl>());
}

bool Pasteboard::setUrls(const QList<QUrl>& urls)
{
    QByteArray list;
    for (const QUrl& url : urls) {
        if (!url.isValid() || url.isRelative()) return false;
        list += url.toEncoded() + "\r\n";
    }
    return setData(urlListType, list);
}

QMimeData* Pasteboard::makeMimeData() const
{
    auto* copy = new QMimeData;
    if (const QMimeData* content = m_source == Source::clipboard ? m_written.get() : current())
        for (const QString& format : content->formats())
            copy->setData(format, content->data(format));
    return copy;
}

} // namespace platform::ui
