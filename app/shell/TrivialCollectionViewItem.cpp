#include "app/shell/TrivialCollectionViewItem.h"

#include "app/shell/PinToSuperview.h"

#include <QWidget>

TrivialCollectionViewItem::TrivialCollectionViewItem(QObject* parent) : ViewController(parent) {}

TrivialCollectionViewItem::~TrivialCollectionViewItem()
{
    releaseSubview();
}

void TrivialCollectionViewItem::releaseSubview()
{
    // In Qt a parent deletes its children: the page's view must leave the cell first.
    if (m_subview && isViewLoaded() && m_subview->parentWidget() == view()) m_subview->setParent(nullptr);
    m_subview = nullptr;
}

void TrivialCollectionViewItem::setRepresentedObject(QWidget* subview)
{
    if (subview == m_subview) return;
    releaseSubview();
    m_subview = subview;
    if (!subview) return;
    subview->setParent(view());
    subview->show();
    pinToSuperview(subview, PinnedEdges(15), EdgeInsets{});
}
