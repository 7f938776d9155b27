#include "components/ui/TextFieldWithLinkSupport.h"

#include "components/ui/MarkdownAttributed.h"
#include "components/ui/SupportRequests.h"
#include "components/ui/URLHandler.h"
#include "platform/ui/UrlOpener.h"

#include <QLoggingCategory>
#include <QMutex>

namespace ZelmorUI {

namespace {

Q_LOGGING_CATEGORY(lcLinks, "zelmor.ui.links", QtInfoMsg)

struct Handlers {
    QMutex mutex;
    TextFieldWithLinkSupport::LinkHandler application;
    TextFieldWithLinkSupport::LinkHandler support;
};

Handlers& handlers()
{
    static Handlers instance;
    return instance;
}

bool defaultSupportHandler(const QUrl&)
{
    const auto folder =
        SupportRequests::sharedInstance().createRequest(std::nullopt, std::nullopt, {}, std::nullopt);
    if (!folder) return false;
    return platform::ui::UrlOpener::revealInFileManager(*folder);
}

} // namespace

TextFieldWithLinkSupport::TextFieldWithLinkSupport(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(this, &QLabel::linkActivated, this,
            [this](const QString& link) { openLink(QUrl(link, QUrl::StrictMode)); });
}

QUrl TextFieldWithLinkSupport::supportLinkPlaceholder()
{
    return QUrl(QStringLiteral("zelmor2://contactSupport"));
}

void TextFieldWithLinkSupport::setApplicationUrlHandler(LinkHandler handler)
{
    QMutexLocker lock(&handlers().mutex);
    handlers().application = std::move(handler);
}

void TextFieldWithLinkSupport::setSupportLinkHandler(LinkHandler handler)
{
    QMutexLocker lock(&handlers().mutex);
    handlers().support = std::move(handler);
}

void TextFieldWithLinkSupport::setAttributedStringValue(const platform::ui::AttributedString& value)
{
    m_value = value;
    setTextFormat(Qt::RichText);
    setText(value.toHtml());
}

void TextFieldWithLinkSupport::setStringValue(const QString& text)
{
    setAttributedStringValue(platform::ui::AttributedString(text));
}

bool TextFieldWithLinkSupport::openLink(const QUrl& link)
{
    LinkHandler handler;
    {
        QMutexLocker lock(&handlers().mutex);
        if (link == supportLinkPlaceholder())
            handler = handlers().support ? handlers().support : defaultSupportHandler;
        else if (link.scheme() == QLatin1String("zelmor2"))
            handler = handlers().application ? handlers().application : &URLHandler::handleGetURL;
    }
    bool handled = false;
    if (handler) {
        handled = handler(link);
    } else if (isAllowedTextLink(link)) {
        handled = platform::ui::UrlOpener::openLink(link);
    } else {
        qCInfo(lcLinks) << "Link not opened, scheme not allowed:" << link.scheme();
    }
    if (handled) Q_EMIT linkOpened(link);
    return handled;
}

void convertToLabelStyle(QLabel* label)
{
    if (!label) return;
    label->setFrameShape(QFrame::NoFrame);
    label->setAutoFillBackground(false);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

} // namespace ZelmorUI
