#pragma once

#include <QtGlobal>

// Whether the detail service may automate the target application. The raw values
// cross the process boundary inside ZRActivityDetails, so they never change.
enum class ZRAutomationConsentState : qint64 {
    unknown = 0,         // not asked yet, or a consent query was already in flight
    granted = 1,         // the target allowed automation, or answered an event
    denied = 2,          // the user refused automation of the target
    requiresConsent = 3, // the desktop would have to ask the user
    failed = 4,          // the target is not running, or the query could not be made
    timedOut = 5,        // no answer within the wait
};
