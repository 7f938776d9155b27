#pragma once

#include <QRegularExpression>
#include <QStringList>

class ZRActivity;

// Apple's Messages: the conversation selected in the window's list becomes the
// sample's path component, and the window title loses its trailing count.
class MessagesInfoExtractor {
public:
    MessagesInfoExtractor() = delete;

    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // A title that ends in a parenthesised count, "Alice (3 unread)"; group 1 is
    // what comes before it.
    static const QRegularExpression& titleExpression();
};
