#include "platform/ui/InMemoryKeyGrabber.h"

namespace platform::ui {

bool InMemoryKeyGrabber::grab(const Shortcut& shortcut)
{
    if (!m_available || !shortcut.isValid() || m_taken.contains(shortcut)) return false;
    ++m_grabs[shortcut];
    return true;
}

void InMemoryKeyGrabber::release(const Shortcut& shortcut)
{
    auto it = m_grabs.find(shortcut);
    if (it == m_grabs.end()) return;
    if (--it.value() <= 0) m_grabs.erase(it);
}

void InMemoryKeyGrabber::press(const Shortcut& shortcut)
{
    if (isGrabbed(shortcut)) Q_EMIT activated(shortcut);
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_InMemoryKeyGrabber.cpp"
