#pragma once

#include <QString>

// Keys of an assertion dictionary, and the values the call detection looks for.
namespace platform::power::keys {

inline const QString assertLevel = QStringLiteral("AssertLevel");
inline const QString assertType = QStringLiteral("AssertType");
inline const QString assertionTrueType = QStringLiteral("AssertionTrueType");
inline const QString assertName = QStringLiteral("AssertName");
inline const QString assertStartWhen = QStringLiteral("AssertStartWhen");
inline const QString assertionOnBehalfOfPID = QStringLiteral("AssertionOnBehalfOfPID");
inline const QString processName = QStringLiteral("Process Name");
inline const QString resourcesUsed = QStringLiteral("ResourcesUsed");

} // namespace platform::power::keys
