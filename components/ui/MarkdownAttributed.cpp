#include "components/ui/MarkdownAttributed.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>

namespace ZelmorUI {

using platform::ui::AttributedString;
using platform::ui::TextAttributes;

bool isAllowedTextLink(const QUrl& url)
{
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    return url.scheme() == QLatin1String("zelmor2");
}

namespace {

// A soft line break would become a space; the texts we render are written with
// their line feeds meant as line breaks, so each one becomes a hard break.
QString withHardLineBreaks(const QString& markdown)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QString result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        result += lines[i];
        if (i + 1 == lines.size()) break;
        const bool breaksInsideParagraph = !lines[i].trimmed().isEmpty() && !lines[i + 1].trimmed().isEmpty();
        // A trailing backslash is CommonMark's hard line break, unless the line
        // already ends in an escaping backslash.
        if (breaksInsideParagraph && !lines[i].endsWith(QLatin1Char('\\'))) result += QLatin1Char('\\');
        result += QLatin1Char('\n');
    }
    return result;
}

} // namespace

AttributedString markdownAttributed(const QString& markdown, const TextAttributes& defaultAttributes)
{
    QTextDocument document;
    // CommonMark without HTML: raw tags stay text, and bare addresses do not turn
    // into links by themselves.
    document.setMarkdown(withHardLineBreaks(markdown),
                         QTextDocument::MarkdownFeatures(QTextDocument::MarkdownNoHTML));

    AttributedString result;
    const QFont baseFont = defaultAttributes.font.value_or(QFont());
    bool firstBlock = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!firstBlock) result.append(QStringLiteral("\n"), defaultAttributes);
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            TextAttributes attributes = defaultAttributes;
            QFont font = baseFont;
            bool fontChanged = false;
            if (format.fontItalic()) {
                font.setItalic(true);
                fontChanged = true;
            }
            if (format.fontWeight() >= QFont::Bold) {
                font.setBold(true);
                fontChanged = true;
            }
            if (fontChanged) attributes.font = font;
            if (format.isAnchor()) {
                const QUrl url(format.anchorHref(), QUrl::StrictMode);
                if (isAllowedTextLink(url)) {
                    attributes.link = url;
                    attributes.foregroundColor = QGuiApplication::palette().color(QPalette::Link);
                }
            }
            // Qt writes a hard break as a line separator; ours are line feeds.
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            text.replace(QChar::Nbsp, QLatin1Char(' '));
            result.append(text, attributes);
        }
    }
    return result;
}

QString escapedMarkdown(const QString& text)
{
    QString result;
    result.reserve(text.size() * 2);
    for (const QChar c : text) {
        // CommonMark lets a backslash escape every ASCII punctuation character.
        if (c.unicode() < 128 && (c.isPunct() || c.isSymbol())) result += QLatin1Char('\\');
        if (c == QLatin1Char('\n')) {
            result += QLatin1Char(' ');
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace ZelmorUI
