#pragma once

#include <QWidget>

namespace ZelmorUI {

// A container whose children may draw beyond its bounds (shadows, badges): it
// does not clip them to itself, as far as the toolkit allows.
class NotClippingView : public QWidget {
    Q_OBJECT
public:
    explicit NotClippingView(QWidget* parent = nullptr);
};

} // namespace ZelmorUI
