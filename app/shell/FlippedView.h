#pragma once

#include <QWidget>

// The document of a vertically scrolling container. Qt's coordinates start at the
// top-left corner already, so content laid out in it starts at the top as it is.
class FlippedView : public QWidget {
    Q_OBJECT
public:
    explicit FlippedView(QWidget* parent = nullptr);

    static constexpr bool isFlipped() { return true; }
};
