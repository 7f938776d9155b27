#include "components/ui/NewsletterOnboardingController.h"

#include "components/ui/ProductLinks.h"
#include "platform/ui/UrlOpener.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZelmorUI {

namespace {
QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("NewsletterOnboardingController", text, comment);
}
} // namespace

NewsletterOnboardingController::NewsletterOnboardingController(QObject* parent) : ViewController(parent)
{
    setTitle(localized("Newsletter", "Title of the newsletter sign-up page."));
}

QUrl NewsletterOnboardingController::newsletterSignupURL()
{
    return ProductLinks::websiteURL(QStringLiteral("/newsletter"));
}

QUrl NewsletterOnboardingController::quickStartGuideURL()
{
    return ProductLinks::websiteURL(QStringLiteral("/appHelp/quickStart"));
}

QWidget* NewsletterOnboardingController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    auto* text =
        new QLabel(localized("Get tips on tracking your time and news of Zelmor by e-mail. The sign-up form "
                             "opens in your browser.",
                             "Text of the newsletter sign-up page."));
    text->setWordWrap(true);
    auto* open =
        new QPushButton(localized("Open the Sign-Up Form", "Button that opens the newsletter sign-up form."));
    connect(open, &QPushButton::clicked, this,
            [] { platform::ui::UrlOpener::openLink(newsletterSignupURL()); });
    layout->addWidget(text);
    layout->addWidget(open, 0, Qt::AlignLeft);
    layout->addStretch();
    return view;
}

} // namespace ZelmorUI
