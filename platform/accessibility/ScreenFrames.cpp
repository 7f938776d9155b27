#include "platform/accessibility/ScreenFrames.h"

#include <QGuiApplication>
#include <QScreen>

#include <mutex>

namespace platform::ax {

namespace {

std::mutex& framesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<QList<QRectF>>& testFrames()
{
    static std::optional<QList<QRectF>> frames;
    return frames;
}

}  // namespace

QList<QRectF> bottomLeftOriginFrames(const QList<QRectF>& geometries)
{
    QList<QRectF> frames;
    if (geometries.isEmpty()) return frames;
    // Flip about the primary screen: its top edge in Qt's coordinates is y = 0.
    const QRectF primary = geometries.first();
    const double primaryBottom = primary.y() + primary.height();
    for (const QRectF& g : geometries)
        frames << QRectF(g.x(), primaryBottom - (g.y() + g.height()), g.width(), g.height());
    return frames;
}

QList<QRectF> screenFrames()
{
    {
        std::lock_guard lock(framesMutex());
        if (testFrames()) return *testFrames();
    }
    QList<QRectF> geometries;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return geometries;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) geometries << QRectF(primary->geometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) geometries << QRectF(screen->geometry());
    return bottomLeftOriginFrames(geometries);
}

void setScreenFramesForTesting(std::optional<QList<QRectF>> frames)
{
    std::lock_guard lock(framesMutex());
    testFrames() = std::move(frames);
}

}  // namespace platform::ax
