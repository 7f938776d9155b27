#pragma once

#include "service/ZRAppleScriptInfoExtractor.h"

#include <QStringList>

class ZRActivity;

// Outlook: the path of the one current or selected item (account, folders from
// the top down, sender, title); what the title and the folders are depends on
// the kind of item.
class ZROutlookInfoExtractor {
public:
    static const ZRAppleScriptInfoExtractor& extractorClass();
    static QStringList bundleIdentifiers();
    static void writeDetailsForActivity(ZRActivity& activity);

    // Class codes of the kinds of item that are not plain received messages.
    static constexpr quint32 outgoingMessageClass = 0x6f75746d; // 'outm'
    static constexpr quint32 calendarEventClass = 0x63457674;   // 'cEvt'
    static constexpr quint32 contactClass = 0x63416245;         // 'cAbE'
    static constexpr quint32 taskClass = 0x6354736b;            // 'cTsk'
    static constexpr quint32 noteClass = 0x634e7465;            // 'cNte'
    static constexpr quint32 groupClass = 0x63477270;           // 'cGrp'
};
