#pragma once

#include "platform/ui/AttributedString.h"

#include <QLabel>
#include <QUrl>

#include <functional>

namespace ZelmorUI {

// A label whose attributed text may carry links; a clicked link opens:
// http and https in the browser (through the UI kit's URL opener), the
// application's own "zelmor2:" links through the application's URL handler, and
// supportLinkPlaceholder as a new support request. Links of any other scheme do
// nothing. The text is always shown escaped: nothing in it is read as markup.
class TextFieldWithLinkSupport : public QLabel {
    Q_OBJECT
public:
    explicit TextFieldWithLinkSupport(QWidget* parent = nullptr);

    // The link that stands for "contact us"; the click starts a support request.
    static QUrl supportLinkPlaceholder();

    using LinkHandler = std::function<bool(const QUrl&)>;
    // Where the application's own links go; the default hands them to URLHandler.
    static void setApplicationUrlHandler(LinkHandler handler);
    // What the support placeholder does; the default writes an empty support
    // request and shows its folder.
    static void setSupportLinkHandler(LinkHandler handler);

    void setAttributedStringValue(const platform::ui::AttributedString& value);
    const platform::ui::AttributedString& attributedStringValue() const { return m_value; }
    // Plain text, shown as it is.
    void setStringValue(const QString& text);

    // Opens the link as a click does; answers whether something handled it.
    bool openLink(const QUrl& link);

Q_SIGNALS:
    void linkOpened(const QUrl& link);

private:
    platform::ui::AttributedString m_value;
};

// Makes a text field look like a label: no frame, no background, selectable
// only where a link invites a click, wrapping by words.
void convertToLabelStyle(QLabel* label);

} // namespace ZelmorUI
