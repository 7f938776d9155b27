#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

// The bare cell of a card that is a view alone: the view fills the cell. The cell
// never owns the view; it gives it back before it takes another or goes away.
class TrivialCollectionViewItem : public platform::ui::ViewController {
    Q_OBJECT
public:
    explicit TrivialCollectionViewItem(QObject* parent = nullptr);
    ~TrivialCollectionViewItem() override;

    QWidget* representedObject() const { return m_subview; }
    void setRepresentedObject(QWidget* subview);

private:
    void releaseSubview();

    QPointer<QWidget> m_subview;
};
