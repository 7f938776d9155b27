#pragma once

#include <QLoggingCategory>
#include <QString>

namespace platform::log {

// Routes Qt's messages to stderr and to "<program>.log" in the state folder,
// each line with a time stamp, the level and the category. Call once, early in main().
void install(const QString& programName);

// The file the messages go to, or empty before install().
QString logFilePath();

}  // namespace platform::log

Q_DECLARE_LOGGING_CATEGORY(lcZelmor)
