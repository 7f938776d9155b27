#include "platform/ui/ScriptedPrintPresenter.h"

#include <QTextDocument>
#include <QTimer>

namespace platform::ui {

void ScriptedPrintPresenter::present(std::shared_ptr<QTextDocument> document,
                                     const DocumentPrinter::Settings& settings, QWidget* window,
                                     DocumentPrinter::Completion done)
{
    m_shown.append({document->toHtml(), document->toPlainText(), settings, window});
    bool printed = m_answer;
    if (printed && !m_pdfPath.isEmpty())
        printed = DocumentPrinter::printToPdf(*document, settings, m_pdfPath);
    QTimer::singleShot(0, [printed, done] { done(printed); });
}

} // namespace platform::ui
