// Hyperlinks and attachments followed from the canvas (the link commands
// follow them), notes, the picture preview, and the pictures of topics.
#include "MdiView.h"

#include "AppFrame.h"

#include <QDesktopServices>
#include <QUrl>

#include "ActionManager.h"
#include "JXCallout.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "LinksForCanvas.h"
#include "NoteEditor.h"
#include "PreviewImageLabel.h"
#include "UnitUtil.h"
#include "JXViewEvent.h"
#include "JXUndoKind.h"
#include "TopicContentForCanvas.h"
#include "TableForCanvas.h"
#include "PictureEditorsForCanvas.h"

// ---- following links: the link commands follow them on this view ------------------

bool MdiView::openExternalUrl(const QUrl& url, bool remind)
{
    Q_UNUSED(remind)
    return QDesktopServices::openUrl(url);
}

bool MdiView::openHyperlink(JXMMShape* topic, int index)
{
    // The link service is looked up on each call. False therefore means either that the link was
    // not opened or that there is no window or service to open it.
    LinksForCanvas* links = m_frame ? m_frame->get<LinksForCanvas>() : nullptr;
    return links && links->openHyperlink(topic, index);
}

void MdiView::showLinkTarget(JXHyperlink* link)
{
    if (LinksForCanvas* links = m_frame ? m_frame->get<LinksForCanvas>() : nullptr)
        links->showLinkTarget(link);
}

bool MdiView::openLinkedFile(JXMMShape* topic, int index)
{
    LinksForCanvas* links = m_frame ? m_frame->get<LinksForCanvas>() : nullptr;
    return links && links->openLinkedFile(topic, index);
}

// Follows the link whose button press was remembered in the two members, and uses that press up.
bool MdiView::openClickedHyperlink()
{
    const int code = m_floatButtonCode;
    JXOpeObject* object = m_floatPressedObject;
    // Cleared before the link is followed and even when no service exists, so one press is
    // followed once at most. A second call passes code 0 and a null object.
    m_floatButtonCode = 0;
    m_floatPressedObject = nullptr;
    LinksForCanvas* links = m_frame ? m_frame->get<LinksForCanvas>() : nullptr;
    return links && links->openClickedHyperlink(code, object);
}

// ---- notes ------------------------------------------------------------------------------

NoteEditor* MdiView::noteEditor() const
{
    // Null when there is no editor or the stored object is of another type, so test the result.
    return qobject_cast<NoteEditor*>(m_noteEditor);
}

void MdiView::openNoteEditor(JXOpeObject* object)
{
    if (TopicContentForCanvas* content = m_frame ? m_frame->get<TopicContentForCanvas>() : nullptr)
        content->openNoteEditor(object);
}

void MdiView::editNoteFinished(bool isDlgOk, bool isDlgClose)
{
    if (TopicContentForCanvas* content = m_frame ? m_frame->get<TopicContentForCanvas>() : nullptr)
        content->editNoteFinished(isDlgOk, isDlgClose);
}

// ---- pictures ---------------------------------------------------------------------------

void MdiView::prevPictureOrEditFormula(JXImage* image)
{
    // A null argument means the selected picture, if the selection is one.
    if (!image && m_selection)
        image = m_selection->objToImage();
    // Stops locked pictures before the kinds are told apart, so locked formulas and tables open no
    // editor either.
    if (!image || image->isLocked())
        return;
    if (image->isFormula()) {
        if (FormulaForCanvas* formula = m_frame ? m_frame->get<FormulaForCanvas>() : nullptr)
            formula->showFormulaEditor(image->formula(), image->formulaSuffix());
        // Outside the inner test on purpose: a formula never falls through to the preview, even
        // when its editor is not available.
        return;
    }
    if (image->isTable()) {
        // The table editor re-edits its own pictures where it exists.
        if (TableForCanvas* tables = m_frame ? m_frame->get<TableForCanvas>() : nullptr)
            tables->reEditTable(image);
        return;
    }
    if (!image->canPreview())
        return;
    // Made at the first preview and reused afterwards. The view is its parent and destroys it.
    if (!m_preview)
        m_preview = new PreviewImageLabel(this);
    // Repeated for each preview, since the view may have changed size since the last one.
    m_preview->resize(size());
    m_preview->setImage(image->bitmapOriginal(200000000, UnitUtil::dpiAndPixel()));
    m_preview->show();
    // Showing alone does not change the stacking order, and child widgets created later would
    // cover the preview.
    m_preview->raise();
}

// ---- pictures of topics ------------------------------------------------------

JXImage* MdiView::putPictureOnTopic(JXMMShape* t, const QPixmap& picture, const QString& suffix, const QString& name)
{
    // A default QSizeF is -1 by -1 and counts as empty, which serves below as the sign for "no
    // size to keep". Only an old background picture fills it, for example with 120 by 80, and it
    // must be read before the pictures are removed.
    QSizeF kept;
    if (t->isImageBackMode()) {
        if (JXImage* old = t->lastChildPicture())
            kept = old->size();
    }
    // A topic holds one picture: a new one replaces it.
    if (t->lastChildPicture())
        t->removePictures();
    JXObject* o = m_page->createObjectByType(25, true);
    JXImage* image = o ? o->objToImage() : nullptr;
    // Nothing owns the new object yet, so one that is not a picture is deleted here; deleting null
    // does nothing. Callers must expect a null result.
    if (!image) {
        delete o;
        return nullptr;
    }
    // A normal picture is simply given its bitmap. A replaced background first takes the old size
    // and then swaps the bitmap.
    if (kept.isEmpty()) {
        image->setBitmap(picture, suffix, name);
    } else {
        image->setSize(kept);
        image->changeBitmap(picture, suffix, name);
    }
    t->appendChild(image, true);
    // Background mode is set again for the new picture; a normal one takes its position from the
    // config, if there is one.
    if (!kept.isEmpty())
        t->setImageBackMode(true);
    else if (JXDocument::s_config)
        t->setImagePos(JXDocument::s_config->pictureInsertPosition, false);
    t->calcLayout();
    t->markLayoutDirty();
    // For a callout the whole map is laid out again before the callout is updated from its shape.
    if (JXCallout* callout = t->objToCallout()) {
        JXLayoutMindmap::reLayoutMindMap(m_page);
        callout->updateCalloutFromShape();
    }
    return image;
}

void MdiView::resetImageSize()
{
    JXImage* picture = m_selection ? m_selection->objToImage() : nullptr;
    if (!m_page || !picture)
        return;
    // The undo step and the backups come before the scaling, so that they hold the old state.
    ActionManager::preUndoAction(m_page, JXUndoKind::ResizeShape);
    // Null for a picture that does not sit in a topic. That case has its own backup and its own
    // update below.
    JXMMShape* topic = picture->parentObj() ? picture->parentObj()->objToMMShape() : nullptr;
    if (topic) {
        ActionManager::backupLayoutWithShape(2, topic, 0x2000);
        ActionManager::addChangedItem(picture, 0x2002);
    } else {
        ActionManager::backupLayoutWithShape(2, picture, 0x2010);
    }
    const QSizeF s = picture->getResetSize();
    // Only 0 by 0 leaves the picture as it is.
    if (s.width() != 0 || s.height() != 0)
        picture->scaleToSize(s.width(), s.height(), false);
    updateOperatingCpts(false);
    // A topic is laid out again around the new size. A free picture refreshes its own outline, and
    // the page may have to grow for it.
    if (topic) {
        topic->layoutForShapeChanged();
        topic->calcLayout();
    } else {
        picture->updateOutline(true);
        m_page->extendPage();
    }
    // Reached even if the size was left alone, because the undo step has already been started.
    raiseEvent(JXViewEvent::PicturesChanged, NOPOS, NOPOS);
    finishCommand(2, false);
}
