#pragma once

// Names of the notifications the store posts on the default notification centre
// (main thread, the store as sender, no user info), for observeNotifications().
namespace ZelmorDatabase::StoreNotifications {

// After a commit (of this process or another) that changed time entries.
inline constexpr const char* taskActivityDidChangeProperties = "TaskActivity.DidChangePropertiesNotification";
// The sync settings or the signed-in account changed.
inline constexpr const char* syncSettingsDidChange = "SyncSettings.DidChangeNotification";
inline constexpr const char* syncAccountDidChange = "SyncAccount.DidChangeNotification";

} // namespace ZelmorDatabase::StoreNotifications
