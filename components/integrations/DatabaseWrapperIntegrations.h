#pragma once

namespace ZelmorUI {

class DatabaseWrapper;

// What the store wrapper does with the integrations; the tracker and the main
// application call these at start-up.

// Hooks an integrations update into every sync of the wrapper's writer,
// replacing an earlier hook. Nothing happens without a writer.
void setupPostSyncUpdater(DatabaseWrapper& wrapper);

// Fills a new store with the default sample data and sample integrations. A
// failure is dropped: sample data is a convenience.
void generateAllSampleDataIfNeeded(DatabaseWrapper& wrapper);

} // namespace ZelmorUI
