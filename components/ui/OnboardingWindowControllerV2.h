#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/WindowController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace ZelmorUI {

class OnboardingWindowControllerV2;

// Told when the onboarding-style window has closed, whether the user went through
// to the end, with attributes for usage events.
class OnboardingWindowControllerV2Delegate {
public:
    virtual ~OnboardingWindowControllerV2Delegate() = default;
    virtual void onboardingWindowDidClose(OnboardingWindowControllerV2* sender, bool completed,
                                          const QVariantMap& attributes) = 0;
};

// A window that leads through a few pages: Back, Next (Done on the last page) and
// Skip. Without pages of its own it shows the full onboarding. A window that may
// not be closed shows no close button and refuses the user's close; closing it
// from code (Done, Skip, a quit) always goes through.
class OnboardingWindowControllerV2 : public platform::ui::WindowController {
    Q_OBJECT

public:
    explicit OnboardingWindowControllerV2(
        const QString& windowNibName = QStringLiteral("OnboardingWindowControllerV2"),
        QObject* parent = nullptr);
    ~OnboardingWindowControllerV2() override;

    QString windowNibName() const { return m_windowNibName; }

    // The pages, in order; owned from now on. Set before the window shows.
    QList<platform::ui::ViewController*> viewControllers() const;
    void setViewControllers(const QList<platform::ui::ViewController*>& pages);

    // Not owned; held weakly when it is a QObject.
    OnboardingWindowControllerV2Delegate* delegate() const;
    void setDelegate(OnboardingWindowControllerV2Delegate* delegate);

    bool isClosable() const { return m_closable; }
    void setClosable(bool closable);

    int currentPageIndex() const { return m_current; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // The buttons' commands.
    void showNextPage();
    void showPreviousPage();
    // Closes the window as completed (Done) or abandoned (Skip).
    void finish(bool completed);
    // The user's close (the title bar's button): refused when not closable.
    bool performClose();

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeFullOnboarding();
    void showPage(int index);
    void applyWindowFlags();
    void windowClosed();

    QString m_windowNibName;
    QList<QPointer<platform::ui::ViewController>> m_pages;
    OnboardingWindowControllerV2Delegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    bool m_closable = true;
    bool m_completed = false;
    bool m_closeReported = false;
    int m_current = 0;
    QPointer<QStackedWidget> m_stack;
    QPointer<QPushButton> m_back;
    QPointer<QPushButton> m_next;
    QPointer<QPushButton> m_skip;
};

} // namespace ZelmorUI
