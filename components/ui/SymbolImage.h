#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

namespace ZelmorUI {

// Icons by symbol name. A symbol is looked up as the desktop's icon theme names
// it, then among our own drawings; what has neither comes from the fallback.
class SymbolImage {
public:
    enum class CustomSymbolScale { small = 0, medium = 1, large = 2 };

    // The symbol's icon, else what fallback gives (maybe none; no fallback: none).
    // pointSize sizes the icon's preferred pixmap; none keeps the theme's own
    // sizes. wrapWithFixedSize pads the picture to a square of that size.
    static std::optional<QIcon>
    fromSystemSymbolName(const QString& name, const QString& accessibilityDescription = {},
                         std::optional<double> pointSize = std::nullopt, QFont::Weight weight = QFont::Normal,
                         CustomSymbolScale scale = CustomSymbolScale::medium, bool wrapWithFixedSize = false,
                         const std::function<std::optional<QIcon>()>& fallback = {});

    // The icon-theme names a symbol maps to, most fitting first.
    static QStringList themeNames(const QString& symbolName);
    // One of our own pictures by name ("placeholder", "calendar"); none when we
    // have no such picture.
    static std::optional<QIcon> named(const QString& name);
    // The picture of an integration that has none of its own.
    static QIcon placeholderIcon();
};

} // namespace ZelmorUI
