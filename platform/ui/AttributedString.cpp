#include "platform/ui/AttributedString.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform::ui {

TextAttributes TextAttributes::merged(const TextAttributes& other) const
{
    TextAttributes result = *this;
    if (other.font) result.font = other.font;
    if (other.foregroundColor) result.foregroundColor = other.foregroundColor;
    if (other.link) result.link = other.link;
    if (other.underlineColor) result.underlineColor = other.underlineColor;
    if (other.paragraphStyle) result.paragraphStyle = other.paragraphStyle;
    return result;
}

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes)
{
    append(text, attributes);
}

QString AttributedString::string() const
{
    QString result;
    for (const Run& run : m_runs)
        result += run.text;
    return result;
}

int AttributedString::length() const
{
    int total = 0;
    for (const Run& run : m_runs)
        total += run.text.size();
    return total;
}

void AttributedString::append(const QString& text, const TextAttributes& attributes)
{
    if (text.isEmpty()) return;
    if (!m_runs.empty() && m_runs.back().attributes == attributes) {
        m_runs.back().text += text;
        return;
    }
    m_runs.push_back({text, attributes});
}

void AttributedString::append(const AttributedString& other)
{
    for (const Run& run : other.m_runs)
        append(run.text, run.attributes);
}

AttributedString AttributedString::appending(const AttributedString& other) const
{
    AttributedString result = *this;
    result.append(other);
    return result;
}

template <typename Change> void AttributedString::changeRange(int start, int length, Change change)
{
    const int total = this->length();
    const int begin = std::clamp(start, 0, total);
    const int end = std::clamp(start + std::max(length, 0), begin, total);
    if (begin == end) return;

    std::vector<Run> result;
    int offset = 0;
    for (Run& run : m_runs) {
        const int runStart = offset;
        const int runEnd = offset + int(run.text.size());
        offset = runEnd;
        const int from = std::max(begin, runStart);
        const int to = std::min(end, runEnd);
        if (from >= to) {
            result.push_back(std::move(run));
            continue;
        }
        if (from > runStart) result.push_back({run.text.mid(0, from - runStart), run.attributes});
        result.push_back({run.text.mid(from - runStart, to - from), change(run.attributes)});
        if (to < runEnd) result.push_back({run.text.mid(to - runStart), run.attributes});
    }
    m_runs = std::move(result);
    coalesce();
}

void AttributedString::coalesce()
{
    std::vector<Run> runs = std::move(m_runs);
    m_runs.clear();
    for (Run& run : runs)
        append(run.text, run.attributes);
}

void AttributedString::addAttributes(const TextAttributes& attributes, int start, int length)
{
    changeRange(start, length, [&](const TextAttributes& old) { return old.merged(attributes); });
}

void AttributedString::setAttributes(const TextAttributes& attributes, int start, int length)
{
    changeRange(start, length, [&](const TextAttributes&) { return attributes; });
}

void AttributedString::addAttributes(const TextAttributes& attributes)
{
    addAttributes(attributes, 0, length());
}

void AttributedString::setLink(const QUrl& link, int start, int length)
{
    TextAttributes attributes;
    attributes.link = link;
    addAttributes(attributes, start, length);
}

std::optional<TextAttributes> AttributedString::attributesAt(int index) const
{
    if (index < 0) return std::nullopt;
    int offset = 0;
    for (const Run& run : m_runs) {
        if (index < offset + run.text.size()) return run.attributes;
        offset += run.text.size();
    }
    return std::nullopt;
}

namespace {

QTextCharFormat charFormat(const TextAttributes& attributes)
{
    QTextCharFormat format;
    if (attributes.font) format.setFont(*attributes.font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    if (attributes.foregroundColor) format.setForeground(*attributes.foregroundColor);
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(attributes.link->toString(QUrl::FullyEncoded));
        format.setFontUnderline(true);
    }
    if (attributes.underlineColor) {
        // A clear underline colour means no underline at all.
        if (attributes.underlineColor->alpha() == 0)
            format.setFontUnderline(false);
        else
            format.setUnderlineColor(*attributes.underlineColor);
    }
    return format;
}

QTextBlockFormat blockFormat(const std::optional<ParagraphStyle>& style)
{
    QTextBlockFormat format;
    format.setTopMargin(0);
    format.setBottomMargin(0);
    if (!style) return format;
    format.setAlignment(style->alignment);
    if (style->lineHeightMultiple > 0)
        format.setLineHeight(style->lineHeightMultiple * 100, QTextBlockFormat::ProportionalHeight);
    if (!style->wrapsByWords) format.setNonBreakableLines(true);
    return format;
}

} // namespace

std::unique_ptr<QTextDocument> AttributedString::toTextDocument() const
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    bool blockStyled = false;
    for (const Run& run : m_runs) {
        const QTextCharFormat format = charFormat(run.attributes);
        const QStringList lines = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                cursor.insertBlock(blockFormat(run.attributes.paragraphStyle));
                blockStyled = true;
            }
            if (!blockStyled) {
                cursor.setBlockFormat(blockFormat(run.attributes.paragraphStyle));
                blockStyled = true;
            }
            // insertText takes the text as it is: no markup is read from it.
            if (!lines[i].isEmpty()) cursor.insertText(lines[i], format);
        }
    }
    return document;
}

QString AttributedString::toHtml() const
{
    return toTextDocument()->toHtml();
}

} // namespace platform::ui
