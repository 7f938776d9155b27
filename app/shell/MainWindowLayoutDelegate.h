#pragma once

// The role of the object that shows a page. Pages call nothing on it; one that
// needs the main window checks what its delegate is.
class MainWindowLayoutDelegate {
public:
    virtual ~MainWindowLayoutDelegate() = default;
};
