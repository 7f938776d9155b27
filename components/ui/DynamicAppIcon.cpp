#include "components/ui/DynamicAppIcon.h"

#include "components/ui/SymbolImage.h"

#include <QGuiApplication>
#include <QIcon>

namespace ZelmorUI {

DynamicAppIcon& DynamicAppIcon::sharedInstance()
{
    static DynamicAppIcon instance;
    return instance;
}

void DynamicAppIcon::startUpdating()
{
    QIcon icon = QIcon::fromTheme(QStringLiteral("info.vantorex.Zelmor2"));
    if (icon.isNull()) icon = SymbolImage::fromSystemSymbolName(QStringLiteral("clock")).value_or(QIcon());
    if (!icon.isNull()) QGuiApplication::setWindowIcon(icon);
}

} // namespace ZelmorUI
