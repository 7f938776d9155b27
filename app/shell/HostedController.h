#pragma once

class QWidget;

namespace platform::ui {
class ViewController;
}

// How a container shows one child controller without owning what it shows: the
// child's view fills hostView, and is given back (never deleted with the host)
// when the child goes.

// Gives hosted's view back when it lies in hostView, and unlinks every child of host.
void releaseHostedController(platform::ui::ViewController& host, platform::ui::ViewController* hosted,
                             QWidget* hostView);
// Puts hosted's view into hostView, filling it, and makes hosted a child of host.
void installHostedController(platform::ui::ViewController& host, platform::ui::ViewController& hosted,
                             QWidget* hostView);
