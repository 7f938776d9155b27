#include "components/ui/OnboardingWindowControllerV2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ZelmorUI {

namespace {

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("OnboardingWindowControllerV2", text, comment);
}

platform::ui::ViewController* makeTextPage(const QString& title, const QString& text, QObject* parent)
{
    auto* page = new platform::ui::ViewController(parent);
    page->setTitle(title);
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    auto* heading = new QLabel(title);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    auto* body = new QLabel(text);
    body->setWordWrap(true);
    body->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addStretch();
    page->setView(view);
    return page;
}

} // namespace

OnboardingWindowControllerV2::OnboardingWindowControllerV2(const QString& windowNibName, QObject* parent)
    : WindowController(parent), m_windowNibName(windowNibName)
{
    setShouldCascadeWindows(false);
}

OnboardingWindowControllerV2::~OnboardingWindowControllerV2() = default;

QList<platform::ui::ViewController*> OnboardingWindowControllerV2::viewControllers() const
{
    QList<platform::ui::ViewController*> pages;
    for (const auto& page : m_pages)
        if (page) pages.append(page);
    return pages;
}

void OnboardingWindowControllerV2::setViewControllers(const QList<platform::ui::ViewController*>& pages)
{
    m_pages.clear();
    for (platform::ui::ViewController* page : pages) {
        if (!page) continue;
        page->setParent(this);
        m_pages.append(page);
    }
}

OnboardingWindowControllerV2Delegate* OnboardingWindowControllerV2::delegate() const
{
    if (m_delegateIsObject && !m_delegateObject) return nullptr;
    return m_delegate;
}

void OnboardingWindowControllerV2::setDelegate(OnboardingWindowControllerV2Delegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void OnboardingWindowControllerV2::setClosable(bool closable)
{
    m_closable = closable;
    if (isWindowLoaded()) applyWindowFlags();
}

void OnboardingWindowControllerV2::makeFullOnboarding()
{
    setViewControllers({
        makeTextPage(localized("Welcome to Zelmor", "Title of the first onboarding page."),
                     localized("Zelmor records which applications, documents and web pages you work with, so "
                               "that you can see where your time went and turn it into time entries.",
                               "Text of the first onboarding page."),
                     this),
        makeTextPage(
            localized("Tracking runs on its own", "Title of the onboarding page about the tracker."),
            localized("A small tracker in the system tray does the recording. It starts with Zelmor and "
                      "can start when you log in; pause it from its menu at any time.",
                      "Text of the onboarding page about the tracker."),
            this),
        makeTextPage(localized("Your data stays with you", "Title of the onboarding page about privacy."),
                     localized("Everything Zelmor records is kept on this computer. Exclude applications or "
                               "private browsing in the preferences.",
                               "Text of the onboarding page about privacy."),
                     this),
    });
}

QWidget* OnboardingWindowControllerV2::loadWindow()
{
    if (m_pages.isEmpty()) makeFullOnboarding();
    auto* window = new QMainWindow;
    window->setObjectName(m_windowNibName);
    window->setWindowTitle(localized("Welcome to Zelmor", "Title of the onboarding window."));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    m_stack = new QStackedWidget;
    for (const auto& page : m_pages)
        if (page) m_stack->addWidget(page->view());
    layout->addWidget(m_stack, 1);

    auto* buttons = new QHBoxLayout;
    m_skip =
        new QPushButton(localized("Skip", "Onboarding button that closes the onboarding before its end."));
    m_back = new QPushButton(localized("Back", "Onboarding button that shows the previous page."));
    m_next = new QPushButton;
    buttons->addWidget(m_skip);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    layout->addLayout(buttons);
    window->setCentralWidget(content);
    window->resize(560, 380);

    connect(m_skip, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_back, &QPushButton::clicked, this, &OnboardingWindowControllerV2::showPreviousPage);
    connect(m_next, &QPushButton::clicked, this, &OnboardingWindowControllerV2::showNextPage);
    return window;
}

void OnboardingWindowControllerV2::windowDidLoad()
{
    connect(this, &WindowController::windowWillClose, this, &OnboardingWindowControllerV2::windowClosed);
    applyWindowFlags();
    showPage(0);
}

void OnboardingWindowControllerV2::applyWindowFlags()
{
    QWidget* w = window();
    const bool visible = w->isVisible();
    Qt::WindowFlags flags =
        Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint;
    if (m_closable) flags |= Qt::WindowCloseButtonHint;
    w->setWindowFlags(flags);
    if (visible) w->show();
}

void OnboardingWindowControllerV2::showPage(int index)
{
    if (!m_stack) return;
    const int count = pageCount();
    m_current = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    if (count > 0) m_stack->setCurrentIndex(m_current);
    const bool last = m_current + 1 >= count;
    m_back->setEnabled(m_current > 0);
    m_back->setVisible(count > 1);
    m_next->setText(last ? localized("Done", "Onboarding button on the last page.")
                         : localized("Next", "Onboarding button that shows the next page."));
    m_skip->setVisible(!last);
}

void OnboardingWindowControllerV2::showNextPage()
{
    if (m_current + 1 >= pageCount()) {
        finish(true);
        return;
    }
    showPage(m_current + 1);
}

void OnboardingWindowControllerV2::showPreviousPage()
{
    showPage(m_current - 1);
}

void OnboardingWindowControllerV2::finish(bool completed)
{
    m_completed = completed;
    close();
}

bool OnboardingWindowControllerV2::performClose()
{
    if (!m_closable) return false;
    m_completed = false;
    return close();
}

bool OnboardingWindowControllerV2::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager's close (its button, a key of the desktop) arrives as a
    // spontaneous event; the code's own close() does not.
    if (watched == window() && event->type() == QEvent::Close && event->spontaneous() && !m_closable) {
        event->ignore();
        return true;
    }
    return WindowController::eventFilter(watched, event);
}

void OnboardingWindowControllerV2::windowClosed()
{
    if (m_closeReported) return;
    m_closeReported = true;
    const QVariantMap attributes{{QStringLiteral("page"), m_current + 1},
                                 {QStringLiteral("pageCount"), pageCount()}};
    if (OnboardingWindowControllerV2Delegate* d = delegate())
        d->onboardingWindowDidClose(this, m_completed, attributes);
}

} // namespace ZelmorUI
