#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace platform::ax {

// The frames of the screens, primary screen first, in bottom-left-origin
// coordinates (y grows upward, the primary screen's bottom-left corner at 0, 0),
// the convention the geometry operations of the accessibility toolkit work in.
// Read from the Qt screens unless tests set a list.
QList<QRectF> screenFrames();
void setScreenFramesForTesting(std::optional<QList<QRectF>> frames);

// Qt's top-left-origin screen geometries (primary first) in that convention.
QList<QRectF> bottomLeftOriginFrames(const QList<QRectF>& topLeftOriginGeometries);

}  // namespace platform::ax
