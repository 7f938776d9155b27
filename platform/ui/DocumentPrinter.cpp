#include "platform/ui/DocumentPrinter.h"

#include "platform/foundation/Log.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace platform::ui {

namespace {

std::shared_ptr<PrintPresenter>& currentPresenter()
{
    static std::shared_ptr<PrintPresenter> presenter;
    return presenter;
}

void configure(QPrinter& printer, const DocumentPrinter::Settings& settings)
{
    printer.setPageMargins(settings.margins, QPageLayout::Point);
    printer.setDocName(settings.jobTitle);
}

} // namespace

void DocumentPrinter::print(const QTextDocument& document, const Settings& settings, QWidget* window,
                            Completion completion)
{
    // A copy: the caller's document may go before the user has answered.
    std::shared_ptr<QTextDocument> copy(document.clone());
    presenter()->present(copy, settings, window, [completion](bool printed) {
        if (completion) completion(printed);
    });
}

bool DocumentPrinter::printToPdf(const QTextDocument& document, const Settings& settings, const QString& path)
{
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isWritable()) {
        qCWarning(lcZelmor) << "Cannot print to" << path;
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    configure(printer, settings);
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->print(&printer);
    return QFileInfo(path).size() > 0;
}

std::shared_ptr<PrintPresenter> DocumentPrinter::presenter()
{
    std::shared_ptr<PrintPresenter>& presenter = currentPresenter();
    if (!presenter) presenter = std::make_shared<PrintDialogPresenter>();
    return presenter;
}

void DocumentPrinter::setPresenter(std::shared_ptr<PrintPresenter> presenter)
{
    currentPresenter() = std::move(presenter);
}

void PrintDialogPresenter::present(std::shared_ptr<QTextDocument> document,
                                   const DocumentPrinter::Settings& settings, QWidget* window,
                                   DocumentPrinter::Completion done)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    configure(*printer, settings);
    auto* dialog = new QPrintDialog(printer.get(), window ? window->window() : nullptr);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintShowPageSize);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [printer, document, done](int result) {
        const bool accepted = result == QDialog::Accepted;
        if (accepted) document->print(printer.get());
        done(accepted);
    });
    dialog->open();
}

} // namespace platform::ui
