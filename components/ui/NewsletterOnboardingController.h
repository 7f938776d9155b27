#pragma once

#include "platform/ui/ViewController.h"

#include <QUrl>

namespace ZelmorUI {

// The newsletter sign-up page of the onboarding-style window. Nothing is sent
// from here: the page opens the sign-up form of our web site in the browser.
class NewsletterOnboardingController : public platform::ui::ViewController {
    Q_OBJECT

public:
    explicit NewsletterOnboardingController(QObject* parent = nullptr);

    static QUrl newsletterSignupURL();
    static QUrl quickStartGuideURL();

protected:
    QWidget* loadView() override;
};

} // namespace ZelmorUI
