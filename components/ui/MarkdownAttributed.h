#pragma once

#include "platform/ui/AttributedString.h"

#include <QString>
#include <QUrl>

namespace ZelmorUI {

// Whether a link from text may stay clickable: http and https with a host, and the
// application's own "zelmor2:" links. Any other scheme (javascript, file, data, a
// custom handler) is kept as plain text.
bool isAllowedTextLink(const QUrl& url);

// A markdown text as attributed text over `defaultAttributes`: emphasis (italic),
// strong emphasis (bold), links and paragraphs (separated by a line feed; a line
// feed inside a paragraph stays a line break). HTML in the text is shown as text,
// never rendered, and links that isAllowedTextLink refuses stay plain text.
platform::ui::AttributedString markdownAttributed(const QString& markdown,
                                                  const platform::ui::TextAttributes& defaultAttributes = {});

// Outside text (a name, an address) escaped for splicing into markdown: every
// markdown character is taken literally, so it adds no emphasis, link or break.
QString escapedMarkdown(const QString& text);

} // namespace ZelmorUI
