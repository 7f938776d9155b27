#include "platform/ui/KeyGrabber.h"

#include "platform/ui/X11KeyGrabber.h"

namespace platform::ui {

namespace {
std::shared_ptr<KeyGrabber>& sharedGrabber()
{
    static std::shared_ptr<KeyGrabber> grabber;
    return grabber;
}
} // namespace

std::shared_ptr<KeyGrabber> KeyGrabber::shared()
{
    std::shared_ptr<KeyGrabber>& grabber = sharedGrabber();
    if (!grabber) grabber = std::make_shared<X11KeyGrabber>();
    return grabber;
}

void KeyGrabber::setShared(std::shared_ptr<KeyGrabber> grabber)
{
    sharedGrabber() = std::move(grabber);
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_KeyGrabber.cpp"
