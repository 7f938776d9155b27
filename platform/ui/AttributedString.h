#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

namespace platform::ui {

// How a paragraph is laid out. lineHeightMultiple 0 keeps the font's own line height.
struct ParagraphStyle {
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wrapsByWords = true;
    double lineHeightMultiple = 0;

    bool operator==(const ParagraphStyle&) const = default;
};

// The attributes of a run of text. An absent attribute falls back to the widget
// that shows the text (its font, its palette). A transparent underline colour
// shows a link without its underline.
struct TextAttributes {
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;
    std::optional<QUrl> link;
    std::optional<QColor> underlineColor;
    std::optional<ParagraphStyle> paragraphStyle;

    // These attributes with every attribute that `other` sets taking its place.
    TextAttributes merged(const TextAttributes& other) const;

    bool operator==(const TextAttributes&) const = default;
};

// Text made of runs, each with its own attributes. Indexes and lengths count
// UTF-16 units, like QString.
class AttributedString {
public:
    struct Run {
        QString text;
        TextAttributes attributes;

        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});

    QString string() const;
    int length() const;
    bool isEmpty() const { return m_runs.empty(); }
    const std::vector<Run>& runs() const { return m_runs; }

    void append(const QString& text, const TextAttributes& attributes = {});
    void append(const AttributedString& other);
    AttributedString appending(const AttributedString& other) const;

    // Merges `attributes` over the text in [start, start + length); the range is
    // clipped to the text.
    void addAttributes(const TextAttributes& attributes, int start, int length);
    // Replaces the attributes of the text in the range.
    void setAttributes(const TextAttributes& attributes, int start, int length);
    // Merges `attributes` over the whole text.
    void addAttributes(const TextAttributes& attributes);
    // Sets a link on the range, as a link set in code: any scheme.
    void setLink(const QUrl& link, int start, int length);

    // The attributes at a UTF-16 index; none outside the text.
    std::optional<TextAttributes> attributesAt(int index) const;

    // Rich text for a label: every character of the text is escaped, so a run
    // never turns into markup; only the attributes make tags.
    QString toHtml() const;
    std::unique_ptr<QTextDocument> toTextDocument() const;

    bool operator==(const AttributedString&) const = default;

private:
    template <typename Change> void changeRange(int start, int length, Change change);
    void coalesce();

    std::vector<Run> m_runs;
};

} // namespace platform::ui
