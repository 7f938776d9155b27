#pragma once

#include "platform/ui/DocumentPrinter.h"

#include <QList>
#include <QString>

class QWidget;

namespace platform::ui {

// Answers print requests without a dialog, on the next turn of the event loop, and
// keeps what was asked; with a PDF path set it really prints there.
class ScriptedPrintPresenter : public PrintPresenter {
public:
    struct Shown {
        QString html;
        QString plainText;
        DocumentPrinter::Settings settings;
        QWidget* window = nullptr;
    };

    void setAnswer(bool printed) { m_answer = printed; }
    void setPdfPath(const QString& path) { m_pdfPath = path; }
    const QList<Shown>& shownRequests() const { return m_shown; }

    void present(std::shared_ptr<QTextDocument> document, const DocumentPrinter::Settings& settings,
                 QWidget* window, DocumentPrinter::Completion done) override;

private:
    bool m_answer = true;
    QString m_pdfPath;
    QList<Shown> m_shown;
};

} // namespace platform::ui
