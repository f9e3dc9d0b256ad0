// Table pictures: a topic shows its table as a rendered picture that keeps the table.
#include "JXView.h"
#include "JXViewPicture.h"

#include "ActionManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTable.h"
#include "ValueChangeAction.h"

#include <memory>

namespace {

// The state of a table picture that undo and redo exchange. Copies of this value share one table
// through the pointer, so a picture must be given its own copy of it.
struct TablePictureValue
{
    QByteArray bytes;
    QString suffix;
    QSizeF size;
    std::shared_ptr<JXTable> table;
};

JXTable* copyOf(const JXTable* t)
{
    if (!t)
        return nullptr;
    auto* c = new JXTable;
    c->assign(t);
    return c;
}

// Returns the first picture among the topic's direct children, or null if there is none or no
// topic.
JXImage* pictureOf(JXMMShape* topic)
{
    if (!topic)
        return nullptr;
    for (JXObject* c : topic->children()) {
        JXItem* it = c->objToItem();
        if (it && it->type() == JXKind::Picture)
            return static_cast<JXImage*>(it);
    }
    return nullptr;
}

// The table's own size wins if both sides are positive. Otherwise pixels are converted to logical
// units: 400 x 200 at ratio 2 gives 200 x 100.
QSizeF displaySize(const QPixmap& pix, const JXTable* t)
{
    if (t && t->width > 0 && t->height > 0)
        return QSizeF(t->width, t->height);
    return QSizeF(pix.size()) / qMax(1.0, pix.devicePixelRatio());
}
} // namespace

// Puts a table on the page as a picture, either by changing an existing picture or by placing a
// new one. Pictures receive copies of the table, so the caller's object is not kept.
bool JXView::insertTablePicture(QPixmap pix, QString format, JXTable* table, bool isNew, bool)
{
    endEditing();
    if (!m_page || pix.isNull() || !table || table->rows.isEmpty())
        return false;
    const QString suffix = JXImage::formatToSuffix(format.isEmpty() ? QStringLiteral("PNG") : format);
    const int kind = isNew ? JXUndoKind::InsertTable : JXUndoKind::EditTable;
    JXMMShape* topic = activeMMShape();
    // Summary topics and callouts are not used as hosts. A new table is then placed without a
    // topic, and an edit can reach its picture only through the selection.
    if (topic && (topic->type() == JXKind::SummaryTopic || topic->type() == JXKind::Callout))
        topic = nullptr;

    JXImage* target = nullptr;
    if (!isNew) {
        target = m_selection ? m_selection->objToImage() : nullptr;
        // When editing, a selected table picture comes first, then the picture of the active
        // topic. If neither holds a table, nothing is changed.
        if (!target || !target->isTable())
            target = pictureOf(topic);
        if (!target || !target->isTable())
            return false;
    } else {
        target = pictureOf(topic);   // a topic holds one picture: the table takes its place
    }

    if (target) {
        JXPage* pg = target->page();
        if (!pg || !pg->document())
            return false;
        // Created while the target still holds its old values. The first function reads a
        // picture's state and the second writes one back, including a new layout of the topic.
        auto* action = new ValueChangeAction<TablePictureValue>(
            pg, {target},
            [](JXItem* i) {
                JXImage* img = i->objToImage();
                if (!img)
                    return TablePictureValue();
                return TablePictureValue{img->originalBytes(), img->suffix(), img->size(),
                                         std::shared_ptr<JXTable>(copyOf(img->getTable()))};
            },
            [](JXItem* i, const TablePictureValue& v) {
                JXImage* img = i->objToImage();
                if (!img)
                    return;
                img->setImageData(v.bytes, v.suffix);
                img->setSize(v.size);
                img->setTable(copyOf(v.table.get()));
                if (JXMMShape* t = img->itemParent() ? img->itemParent()->objToMMShape() : nullptr)
                    t->calcLayout();
            },
            ActionManager::undoName(kind), JXViewEvent::PicturesChanged);
        target->setBitmap(pix, suffix);
        target->setSize(displaySize(pix, table));
        target->setTable(copyOf(table));
        if (JXMMShape* t = target->itemParent() ? target->itemParent()->objToMMShape() : nullptr)
            t->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(pg);
        pg->document()->actionManager()->addUndoAction(action, true);
        repaintChanged();
        raiseEvent(JXViewEvent::PicturesChanged);
        return true;
    }

    // Reached only for a new table with no picture to replace. The undo step opens before the
    // picture exists.
    ActionManager::preUndoAction(m_page, kind);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    auto* pic = new JXImage(JXKind::Picture);
    pic->setBitmap(pix, suffix);
    pic->setSize(displaySize(pix, table));
    pic->setTable(copyOf(table));
    return JXViewPicture::placeNewPicture(this, pic, topic);
}
