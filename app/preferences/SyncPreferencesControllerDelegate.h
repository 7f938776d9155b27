#pragma once

// Asked by the Account pane when the user wants to sign in to sync.
class SyncPreferencesControllerDelegate {
public:
    virtual ~SyncPreferencesControllerDelegate() = default;
    virtual void showSyncLoginForm() = 0;
};
