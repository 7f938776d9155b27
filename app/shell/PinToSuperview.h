#pragma once

#include <QFlags>

class QWidget;

enum class PinnedEdge { Leading = 1, Trailing = 2, Top = 4, Bottom = 8 };
Q_DECLARE_FLAGS(PinnedEdges, PinnedEdge)
Q_DECLARE_OPERATORS_FOR_FLAGS(PinnedEdges)

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

// Keeps view at the given insets from the pinned edges of its parent; along an
// axis with one edge pinned (or none) it takes its size hint. Without a parent,
// nothing happens. The parent gets a pinning layout unless it has one already;
// a parent with another layout is left alone (the two would fight).
void pinToSuperview(QWidget* view, PinnedEdges edges, EdgeInsets insets = {});
