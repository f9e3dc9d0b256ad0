// Picture size and position commands of the picture section.
#include "JXView.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPageState.h"

#include <QFileInfo>

namespace {

// Keeps the order of the selection and drops items that are not pictures, so an empty result means
// no picture is selected.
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
    // Pictures held by topics come first, then those found among the page's shapes. The contains
    // check keeps a picture reached by both ways from being listed twice.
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

// Returns false before any undo record is opened when there is no page, no picture, no usable size
// or no picture whose size differs.
bool resize(JXView* v, const QVector<JXImage*>& pictures, double width, double height)
{
    JXPage* page = v->page();
    // Written as !(width > 0) rather than width <= 0 so that NaN is refused along with zero and
    // negative values.
    if (!page || pictures.isEmpty() || !(width > 0) || !(height > 0))
        return false;
    const QSizeF size(width, height);
    QVector<JXImage*> changed;
    // QSizeF compares with a small tolerance, so a picture that differs only by rounding counts as
    // unchanged and stays out of the undo step.
    for (JXImage* img : pictures)
        if (img->size() != size)
            changed << img;
    if (changed.isEmpty())
        return false;
    v->endEditing();
    ActionManager::preUndoAction(page, JXUndoKind::ImageFormat);
    // The pictures and their owners are registered before the first setSize below, while they
    // still have their old geometry. The owner is included because its own size follows from the
    // picture it holds.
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
    // Out-of-range values are pulled to the nearest end: 7 becomes 4 and -1 becomes 0.
    position = qBound(0, position, 4);
    QVector<JXMMShape*> topics;
    // Two selected pictures of one topic give one entry. Topics already at this position are left
    // out, so repeating the command adds no undo step.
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

// With a path the picture is loaded and put into the active topic; with an empty path the picture
// the topic already has is switched to back mode.
bool JXView::setImageBackMode(const QString& path, JXImage* image, const QString& undoName)
{
    JXMMShape* topic = activeMMShape();
    if (!m_page || !topic || topic->type() == JXKind::SummaryTopic)
        return false;
    JXImage* own = topic->lastChildPicture();
    // A picture that belongs to another topic is not touched; the active topic's own last picture
    // takes its place.
    if (image && image->itemParent() != topic)
        image = nullptr;
    if (!image)
        image = own;
    QPixmap pix;
    QString suffix;
    if (!path.isEmpty()) {
        // Loading and checking come before the undo record, so an unreadable or refused file
        // returns with the topic unchanged.
        pix = JXImage::loadPixmapFromFile(path, 4096LL * 4096LL, 1.0);
        if (!pix.isNull())
            pix = checkInsertPicture(pix);
        if (pix.isNull())
            return false;
        // Going from suffix to format and back gives one spelling per format. A file named
        // photo.JPG is looked up as "jpg"; an empty answer falls back to png.
        suffix = JXImage::formatToSuffix(JXImage::suffixToFormat(QFileInfo(path).suffix().toLower()));
        if (suffix.isEmpty())
            suffix = QStringLiteral("png");
    } else if (!image || (topic->isImageBackMode() && topic->imagePos() == 4)) {
        return false;
    }
    endEditing();
    ActionManager::preUndoAction(m_page, undoName);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    ActionManager::addChangedItem(topic, JXUndoMask::Geometry | JXUndoMask::Content);
    if (!path.isEmpty()) {
        if (image) {
            // A picture that stays is registered as changed before its bitmap is replaced, while a
            // new one is registered as added once it hangs on the topic.
            ActionManager::addChangedItem(image, JXUndoMask::Geometry | JXUndoMask::Content);
            image->setBitmap(pix, suffix, path);
        } else {
            image = new JXImage(JXKind::Picture);
            image->setBitmap(pix, suffix, path);
            topic->appendChild(image, true);
            ActionManager::addAddedItem(image);
        }
    }
    topic->setImageBackMode(true);
    topic->setImagePos(4, true);
    topic->markLayoutDirty();
    selectObject(topic, false);
    return finishCommand(JXViewEvent::PicturesChanged, true);
}
