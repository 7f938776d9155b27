#include "app/preferences/PlaceholderPreferencePane.h"

#include "components/ui/SymbolImage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

QIcon PlaceholderPreferencePane::preferenceIcon() const
{
    const QString fallbackName = fallbackIconName();
    return ZelmorUI::SymbolImage::fromSystemSymbolName(
               symbolName(), preferenceTitle(), std::nullopt, QFont::Normal,
               ZelmorUI::SymbolImage::CustomSymbolScale::medium, false,
               [fallbackName]() -> std::optional<QIcon> {
                   const QIcon themed = QIcon::fromTheme(fallbackName);
                   if (!themed.isNull()) return themed;
                   return ZelmorUI::SymbolImage::placeholderIcon();
               })
        .value_or(ZelmorUI::SymbolImage::placeholderIcon());
}

QString PlaceholderPreferencePane::placeholderText() const
{
    return QCoreApplication::translate("PlaceholderPreferencePane",
                                       "These settings will be available in a later version of Zelmor.",
                                       "Text of a preferences pane whose settings are not available yet.");
}

QString PlaceholderPreferencePane::storeMissingText()
{
    return QCoreApplication::translate("PlaceholderPreferencePane",
                                       "These settings need the activity store, which could not be opened.",
                                       "Text of a preferences pane that cannot work without the store.");
}

QWidget* PlaceholderPreferencePane::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    auto* text = new QLabel(placeholderText());
    text->setObjectName(QStringLiteral("placeholderText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    addControls(view);
    layout->addStretch();
    view->setMinimumSize(480, 200);
    return view;
}
