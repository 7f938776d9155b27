#pragma once

#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>

class QTextDocument;
class QWidget;

namespace platform::ui {

class PrintPresenter;

// Prints a rich-text document: through a print dialog that is modal for a window
// (where the user may also choose a PDF file), or straight to a PDF file. Tests
// install a ScriptedPrintPresenter.
class DocumentPrinter {
public:
    struct Settings {
        // Page margins in points, on every page.
        QMarginsF margins{30, 30, 30, 30};
        QString jobTitle;
    };
    using Completion = std::function<void(bool printed)>;

    // Returns at once; the completion runs once the user printed or cancelled.
    static void print(const QTextDocument& document, const Settings& settings, QWidget* window,
                      Completion completion = {});
    // False when the file cannot be written.
    static bool printToPdf(const QTextDocument& document, const Settings& settings, const QString& path);

    static std::shared_ptr<PrintPresenter> presenter();
    static void setPresenter(std::shared_ptr<PrintPresenter> presenter);
};

class PrintPresenter {
public:
    virtual ~PrintPresenter() = default;
    // The document stays alive until done runs; answers through done, later.
    virtual void present(std::shared_ptr<QTextDocument> document, const DocumentPrinter::Settings& settings,
                         QWidget* window, DocumentPrinter::Completion done) = 0;
};

// QPrintDialog, window-modal.
class PrintDialogPresenter : public PrintPresenter {
public:
    void present(std::shared_ptr<QTextDocument> document, const DocumentPrinter::Settings& settings,
                 QWidget* window, DocumentPrinter::Completion done) override;
};

} // namespace platform::ui
