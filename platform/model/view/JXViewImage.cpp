// Picture size and position commands of the picture section.
#include "JXView.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPageState.h"

namespace {

QVector<JXImage*> selectedPictures(JXView* v)
{
    QVector<JXImage*> out;
    for (JXItem* it : v->selectedItems())
        if (JXImage* img = it->objToImage())
            out << img;
    return out;
}

QVector<JXImage*> pagePictures(JXPage* page)
{
    QVector<JXImage*> out;
    for (JXMMShape* t : page->getMMShapeAll(false))
        for (JXImage* img : t->pictures())
            out << img;
    for (JXObject* o : page->shapes())
        if (JXImage* img = o->objToImage())
            if (!out.contains(img))
                out << img;
    return out;
}

bool resize(JXView* v, const QVector<JXImage*>& pictures, double width, double height)
{
    JXPage* page = v->page();
    if (!page || pictures.isEmpty() || !(width > 0) || !(height > 0))
        return false;
    const QSizeF size(width, height);
    QVector<JXImage*> changed;
    for (JXImage* img : pictures)
        if (img->size() != size)
            changed << img;
    if (changed.isEmpty())
        return false;
    v->endEditing();
    ActionManager::preUndoAction(page, JXUndoKind::ImageFormat);
    for (JXImage* img : changed) {
        ActionManager::addChangedItem(img, JXUndoMask::Geometry | JXUndoMask::Content);
        if (JXItem* owner = img->itemParent())
            ActionManager::addChangedItem(owner, JXUndoMask::Geometry);
    }
    for (JXImage* img : changed) {
        img->setSize(size);
        if (JXItem* owner = img->itemParent())
            if (JXMMShape* t = owner->objToMMShape())
                t->calcLayout();
    }
    return v->finishCommand(JXViewEvent::PicturesChanged, false);
}

} // namespace

void JXView::setMapImageSize(double width, double height)
{
    resize(this, selectedPictures(this), width, height);
}

void JXView::setMapAllImagesSize(double width, double height)
{
    if (m_page)
        resize(this, pagePictures(m_page), width, height);
}

void JXView::setMapImagePosition(int position, bool pv, const QString& undoName)
{
    if (pv || !m_page)
        return;
    position = qBound(0, position, 4);
    QVector<JXMMShape*> topics;
    for (JXImage* img : selectedPictures(this))
        if (JXItem* owner = img->itemParent())
            if (JXMMShape* t = owner->objToMMShape())
                if (t->imagePos() != position && !topics.contains(t))
                    topics << t;
    if (topics.isEmpty())
        return;
    endEditing();
    ActionManager::preUndoAction(m_page, undoName);
    for (JXMMShape* t : topics)
        ActionManager::addChangedItem(t, JXUndoMask::Geometry | JXUndoMask::Content);
    for (JXMMShape* t : topics)
        t->setImagePos(position, true);
    finishCommand(JXViewEvent::PicturesChanged, false);
}
