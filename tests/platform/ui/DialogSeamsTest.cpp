#include "platform/ui/Alert.h"
#include "platform/ui/DocumentPrinter.h"
#include "platform/ui/KeyboardState.h"
#include "platform/ui/RecordingUrlOpenerBackend.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/ScriptedPrintPresenter.h"
#include "platform/ui/ScriptedSavePanelPresenter.h"
#include "platform/ui/UrlOpener.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QWidget>

#include <atomic>

using namespace platform::ui;

TEST(AlertSheet, AScriptedSheetRunsItsCompletionAfterTheCallerReturned)
{
    auto presenter = std::make_shared<ScriptedAlertPresenter>();
    presenter->enqueue({1, true});
    Alert::setPresenter(presenter);
    QWidget window;

    int response = 0;
    bool suppressed = false;
    {
        Alert alert;
        alert.messageText = "Please make sure the Zelmor tracker app is running.";
        alert.addButton("OK");
        alert.addButton("Cancel");
        alert.showsSuppressionButton = true;
        alert.beginSheetModal(&window, [&](int answer, const Alert& closed) {
            response = answer;
            suppressed = closed.suppressionButtonChecked;
        });
        // The alert may go before the sheet is answered.
    }
    EXPECT_EQ(response, 0);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return response != 0; }));
    EXPECT_EQ(response, Alert::secondButtonReturn);
    EXPECT_TRUE(suppressed);
    ASSERT_EQ(presenter->sheetWindows().size(), 1);
    EXPECT_EQ(presenter->sheetWindows().first(), &window);
    EXPECT_EQ(presenter->shownAlerts().first().messageText,
              "Please make sure the Zelmor tracker app is running.");

    // Without a completion it still shows and answers.
    Alert plain;
    plain.beginSheetModal(nullptr);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return presenter->shownAlerts().size() == 2; }));
    Alert::setPresenter(nullptr);
}

TEST(SavePanel, AnswersThroughItsCompletionWithAnAllowedExtension)
{
    auto presenter = std::make_shared<ScriptedSavePanelPresenter>();
    SavePanel::setPresenter(presenter);
    presenter->enqueue({SavePanel::Response::ok, "/tmp/Client A"});
    presenter->enqueue({SavePanel::Response::ok, "/tmp/report.CSV"});
    QWidget window;

    QStringList answers;
    SavePanel panel;
    panel.nameFieldStringValue = "Client A.csv";
    panel.allowedFileTypes = {"csv"};
    for (int i = 0; i < 3; ++i)
        panel.beginSheetModal(&window, [&](SavePanel::Response response, const QString& path) {
            answers << (response == SavePanel::Response::ok ? path : QStringLiteral("cancelled"));
        });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, QStringList({"/tmp/Client A.csv", "/tmp/report.CSV", "cancelled"}));
    EXPECT_EQ(presenter->shownPanels().first().panel.nameFieldStringValue, "Client A.csv");
    EXPECT_EQ(presenter->shownPanels().first().window, &window);
    SavePanel::setPresenter(nullptr);
}

TEST(DocumentPrinter, PrintsWithTheMarginsAndWritesPdf)
{
    QTemporaryDir folder;
    auto presenter = std::make_shared<ScriptedPrintPresenter>();
    presenter->setPdfPath(folder.filePath("report.pdf"));
    DocumentPrinter::setPresenter(presenter);

    std::optional<bool> printed;
    {
        QTextDocument document;
        document.setHtml("<h1>Report</h1><p>&lt;script&gt; stays text</p>");
        DocumentPrinter::print(document, {{30, 30, 30, 30}, "Report"}, nullptr,
                               [&](bool done) { printed = done; });
    }
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return printed.has_value(); }));
    EXPECT_TRUE(*printed);
    ASSERT_EQ(presenter->shownRequests().size(), 1);
    EXPECT_EQ(presenter->shownRequests().first().settings.margins, QMarginsF(30, 30, 30, 30));
    EXPECT_TRUE(presenter->shownRequests().first().plainText.contains("<script> stays text"));
    QFile pdf(folder.filePath("report.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));

    QTextDocument empty;
    EXPECT_FALSE(DocumentPrinter::printToPdf(empty, {}, folder.filePath("missing/folder/x.pdf")));
    DocumentPrinter::setPresenter(nullptr);
}

TEST(UrlOpener, OpensOnlyWebLinksAndExistingFiles)
{
    auto backend = std::make_shared<RecordingUrlOpenerBackend>();
    UrlOpener::setBackend(backend);
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://app.example.org/report", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"zelmor2://selectProjects/1", false},
        {"https:///no-host", false},
        {"ftp://example.org/file", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlOpener::openLink(QUrl(c.url)), c.opened) << c.url;
    EXPECT_EQ(backend->openedUrls.size(), 3);

    QTemporaryDir folder;
    const QString file = folder.filePath("report.csv");
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(UrlOpener::openFile(file));
    EXPECT_EQ(backend->openedUrls.last(), QUrl::fromLocalFile(file));
    EXPECT_TRUE(UrlOpener::revealInFileManager(file));
    EXPECT_EQ(backend->revealedPaths, QStringList({file}));
    EXPECT_FALSE(UrlOpener::openFile(folder.filePath("missing.csv")));
    EXPECT_FALSE(UrlOpener::revealInFileManager(QString()));
    UrlOpener::setBackend(nullptr);
}

TEST(KeyboardState, AnOverrideHoldsOnEveryThreadForItsScope)
{
    {
        KeyboardState::ScopedOverride option(Qt::AltModifier);
        EXPECT_TRUE(KeyboardState::isOptionKeyDown());
        std::atomic<bool> seenOnWorker{false};
        std::unique_ptr<QThread> worker(
            QThread::create([&] { seenOnWorker = KeyboardState::isOptionKeyDown(); }));
        worker->start();
        worker->wait();
        EXPECT_TRUE(seenOnWorker);
        {
            KeyboardState::ScopedOverride none(Qt::NoModifier);
            EXPECT_FALSE(KeyboardState::isOptionKeyDown());
        }
        EXPECT_TRUE(KeyboardState::isOptionKeyDown());
    }
    // Back to the window system, which holds no key in this test.
    EXPECT_FALSE(KeyboardState::isOptionKeyDown());
}
