// Inserting a picture from a file.
#include "JXView.h"
#include "JXViewPicture.h"

#include "ActionManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
// Places pictures and rendered formulas in the active topic, or free on the page when there is no
// topic or it is a summary topic or callout. insertPicture reads a file, and insertMathFormula
// decodes a data URL through pixmapFromDataUrl. Both change a suitable existing picture in place;
// otherwise they open an undo step, build a JXImage and pass it to placeNewPicture. That function
// relies on the open step, because it records the new item and finishes the command.
constexpr qint64 kMaxPicturePixels = 4096LL * 4096LL;
} // namespace

bool JXView::insertPicture(QString path)
{
    endEditing();
    if (!m_page)
        return false;
    QPixmap pix = JXImage::loadPixmapFromFile(path, kMaxPicturePixels, 1.0);
    if (pix.isNull())
        return false;
    // The check hands back the pixmap to use from here on, and it can be null too, hence the
    // second test.
    pix = checkInsertPicture(pix);
    if (pix.isNull())
        return false;
    // The file's extension is lower-cased and mapped to a format and back, so the stored suffix is
    // the format's own. Where that comes out empty, "png" is used below.
    const QString suffix = JXImage::formatToSuffix(JXImage::suffixToFormat(QFileInfo(path).suffix().toLower()));
    JXMMShape* topic = activeMMShape();
    if (topic && (topic->type() == JXKind::SummaryTopic || topic->type() == JXKind::Callout))
        topic = nullptr;

    // a topic holds one picture: replace it in place
    if (topic) {
        for (JXObject* c : topic->children()) {
            JXItem* it = c->objToItem();
            if (it && it->type() == JXKind::Picture) {
                // the picture change is a step of its own
                auto* img = static_cast<JXImage*>(it);
                if (!img->changeBitmap(pix, suffix.isEmpty() ? QStringLiteral("png") : suffix, path))
                    return false;
                selectObject(topic, false);
                raiseEvent(JXViewEvent::SelectionChanged);
                repaintChanged();
                return true;
            }
        }
    }

    ActionManager::preUndoAction(m_page, JXUndoKind::InsertPicture);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    auto* pic = new JXImage(JXKind::Picture);
    pic->setBitmap(pix, suffix.isEmpty() ? QStringLiteral("png") : suffix, path);
    return JXViewPicture::placeNewPicture(this, pic, topic);
}

bool JXViewPicture::placeNewPicture(JXView* view, JXImage* pic, JXMMShape* topic)
{
    JXPage* page = view->page();
    if (topic) {
        // The topic is recorded before the picture is appended, while it is still in its earlier
        // state.
        ActionManager::addChangedItem(topic, 0x2003);
        topic->appendChild(pic, true);
        if (JXDocument::s_config)
            topic->setImagePos(JXDocument::s_config->pictureInsertPosition, false);
        topic->calcLayout();
        topic->markLayoutDirty();
    } else {
        page->addShape(pic, true);
        QPointF at = view->centerPtInPage();
        // Without a view centre, the point is 80 below the lower half of the main topic's branch
        // height: with a height of 200 it lies 100 + 80 = 180 under the topic's centre.
        if (at.isNull())
            if (JXMMShape* c = page->centerTopic(false))
                at = c->rect().center() + QPointF(0, c->m_branchRect.height() / 2 + 80);
        // Half the size is taken off to centre the picture: one of 200 by 100 meant for (500, 300)
        // is moved to (400, 250).
        pic->moveTo(at - QPointF(pic->size().width() / 2, pic->size().height() / 2));
    }
    ActionManager::addAddedItem(pic);
    view->selectObject(topic ? static_cast<JXOpeObject*>(topic) : pic, false);
    return view->finishCommand(JXViewEvent::ObjectsAdded, true);
}

QPixmap JXView::pixmapFromDataUrl(const QString& imgData, QString* suffix)
{
    static const QRegularExpression head(QStringLiteral("^data:image/(png|jpeg|jpg);base64,"));
    const QRegularExpressionMatch m = head.match(imgData);
    if (!m.hasMatch())
        return {};
    // Both "jpeg" and "jpg" become "jpg", so callers see just two suffixes.
    const QString kind = m.captured(1) == QLatin1String("png") ? QStringLiteral("png") : QStringLiteral("jpg");
    QPixmap pix;
    // Decoding starts right after the matched prefix, which for "data:image/png;base64," is 22
    // characters long.
    const QByteArray bytes = QByteArray::fromBase64(imgData.mid(m.capturedLength()).toLatin1());
    if (!pix.loadFromData(bytes, kind == QLatin1String("png") ? "PNG" : "JPG"))
        return {};
    // The suffix is written only after a successful load, so on failure the caller's string keeps
    // its value.
    if (suffix)
        *suffix = kind;
    return pix;
}

bool JXView::insertMathFormula(const QString& formula, const QString& imgData, const QString& suffix, bool isNew)
{
    endEditing();
    if (!m_page || formula.trimmed().isEmpty())
        return false;
    QString kind;
    QPixmap pix = pixmapFromDataUrl(imgData, &kind);
    if (pix.isNull())
        return false;
    // The page renders at twice the size for sharp pictures.
    const QSizeF natural(pix.width() / 2.0, pix.height() / 2.0);
    const QString pictureSuffix = suffix.isEmpty() ? kind : suffix;

    JXMMShape* topic = activeMMShape();
    if (topic && (topic->type() == JXKind::SummaryTopic || topic->type() == JXKind::Callout))
        topic = nullptr;
    JXImage* topicPicture = nullptr;
    if (topic)
        for (JXObject* c : topic->children())
            if (JXItem* it = c->objToItem(); it && it->type() == JXKind::Picture)
                topicPicture = static_cast<JXImage*>(it);
    // An edited formula replaces its own picture; a new one replaces the topic's picture, as a picture does.
    JXImage* edited = isNew ? topicPicture : (m_selection ? m_selection->objToImage() : nullptr);
    // When editing, the selected picture is used if it is a formula, and otherwise the topic's
    // picture if that is one. If neither is, edited becomes null and the formula is placed as a
    // new picture below.
    if (!isNew && (!edited || !edited->isFormula()))
        edited = topicPicture && topicPicture->isFormula() ? topicPicture : nullptr;
    if (edited) {
        ActionManager::preUndoAction(m_page, isNew ? JXUndoKind::InsertFormula : JXUndoKind::EditFormula);
        ActionManager::backupLayoutData(ActionManager::StructureMask);
        if (!edited->changeBitmap(pix, pictureSuffix))
            return false;
        // The size is half the pixel count, so a rendering of 300 by 120 pixels is shown at 150 by
        // 60.
        edited->setSize(natural);
        edited->setFormula(formula, pictureSuffix);
        // A free picture has no owning topic, so there is no topic layout to redo and the picture
        // itself is selected.
        JXMMShape* owner = edited->itemParent() ? edited->itemParent()->objToMMShape() : nullptr;
        if (owner)
            owner->calcLayout();
        selectObject(owner ? static_cast<JXOpeObject*>(owner) : edited, false);
        return finishCommand(JXViewEvent::PicturesChanged, true);
    }

    ActionManager::preUndoAction(m_page, JXUndoKind::InsertFormula);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    auto* pic = new JXImage(JXKind::Picture);
    pic->setBitmap(pix, pictureSuffix);
    pic->setSize(natural);
    pic->setFormula(formula, pictureSuffix);
    return JXViewPicture::placeNewPicture(this, pic, topic);
}
