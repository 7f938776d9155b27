#pragma once

#include "platform/ui/ViewController.h"

#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>

namespace ZelmorUI {

// One row of a StackViewController: a title, a value text and small images after it.
class StackViewRow : public QWidget {
    Q_OBJECT
public:
    StackViewRow(const QString& title, const QString& key, QWidget* parent = nullptr);

    QString key() const { return m_key; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* valueLabel() const { return m_value; }
    QList<QLabel*> imageViews() const { return m_images; }

    // The value text (plain) and the images, each drawn imageSize pixels high.
    void setValue(const QString& text, const QList<QIcon>& images = {}, int imageSize = 16);

private:
    QString m_key;
    QLabel* m_title;
    QLabel* m_value;
    QList<QLabel*> m_images;
};

// A title above a vertical stack of rows; rows are made with row(withTitle:key:)
// and added to stackView by the caller.
class StackViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    explicit StackViewController(QObject* parent = nullptr);

    QLabel* titleLabel();
    QVBoxLayout* stackView();

    StackViewRow* row(const QString& withTitle, const QString& key = {});
    // Gives every row's title the width of the widest, so the values line up.
    void alignRowTitleLabels();

    // The room between rows.
    int rowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(int spacing);

protected:
    QWidget* loadView() override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QVBoxLayout> m_stack;
    int m_rowSpacing = 4;
};

} // namespace ZelmorUI
