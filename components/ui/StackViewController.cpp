#include "components/ui/StackViewController.h"

#include "components/ui/Appearance.h"

#include <QHBoxLayout>

namespace ZelmorUI {

StackViewRow::StackViewRow(const QString& title, const QString& key, QWidget* parent)
    : QWidget(parent), m_key(key), m_title(new QLabel), m_value(new QLabel)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_value->setTextFormat(Qt::PlainText);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Appearance::colors().brightLabel);
    m_title->setPalette(palette);
    layout->addWidget(m_title);
    layout->addWidget(m_value, 1);
}

void StackViewRow::setValue(const QString& text, const QList<QIcon>& images, int imageSize)
{
    m_value->setText(text);
    qDeleteAll(m_images);
    m_images.clear();
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (const QIcon& image : images) {
        auto* view = new QLabel;
        view->setPixmap(image.pixmap(imageSize, imageSize));
        row->addWidget(view);
        m_images.append(view);
    }
}

StackViewController::StackViewController(QObject* parent)
{
    setParent(parent);
}

QWidget* StackViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    m_titleLabel = new QLabel;
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Appearance::fonts().systemSemibold);
    layout->addWidget(m_titleLabel);
    m_stack = new QVBoxLayout;
    m_stack->setSpacing(m_rowSpacing);
    layout->addLayout(m_stack);
    layout->addStretch();
    return view;
}

QLabel* StackViewController::titleLabel()
{
    view();
    return m_titleLabel;
}

QVBoxLayout* StackViewController::stackView()
{
    view();
    return m_stack;
}

StackViewRow* StackViewController::row(const QString& withTitle, const QString& key)
{
    return new StackViewRow(withTitle, key);
}

void StackViewController::alignRowTitleLabels()
{
    QVBoxLayout* stack = stackView();
    QList<QLabel*> titles;
    int widest = 0;
    for (int i = 0; i < stack->count(); ++i) {
        if (auto* row = qobject_cast<StackViewRow*>(stack->itemAt(i)->widget())) {
            titles.append(row->titleLabel());
            widest = std::max(widest, row->titleLabel()->sizeHint().width());
        }
    }
    for (QLabel* title : titles)
        title->setFixedWidth(widest);
}

void StackViewController::setRowSpacing(int spacing)
{
    m_rowSpacing = std::max(spacing, 0);
    if (m_stack) m_stack->setSpacing(m_rowSpacing);
}

} // namespace ZelmorUI
