// Canvas view: what a drop does (open or import documents, topics from text,
// pictures on the page or in topics, hyperlinks, attachments), each as one
// undo step, and the size check every inserted picture passes.
#include "MdiView.h"
#include "HelpForCanvas.h"

#include "AppFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtMath>

#include "ActionManager.h"
#include "QtitanRibbon.h"
#include "IdeaPanel.h"
#include "AttachmentAction.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "HyperlinkAction.h"
#include "JXAttachment.h"
#include "JXCallout.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTool.h"
#include "JXUndoKind.h"
#include "JXViewEvent.h"
#include "LayoutAction.h"
#include "DocumentCommands.h"
#include "TextReplaceAction.h"

namespace {

// Pictures up to this area pass checkInsertPicture unasked, and compression shrinks larger ones to
// about this area.
constexpr qint64 kSuggestedPixels = 518400;      // 720 x 720
constexpr qint64 kLargestPixels = 2000000;
// 50 * 1024 * 1024 bytes, the 50.00 MB named in the message of dropLinks. It applies only to
// attachments of a document with a remote path.
constexpr qint64 kCloudAttachmentLimit = 52428800;

// The configuration of the documents if it is set, else the shared instance, so callers can read
// and write settings without a null check.
JXConfig& dropConfig()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

// The suffix goes to a picture format and back, so different spellings of one format end up the
// same. An ending that maps to no format gives "png", so setBitmap and changeBitmap never get an
// empty suffix.
QString pictureSuffix(const QString& path)
{
    const QString s = JXImage::formatToSuffix(JXImage::suffixToFormat(QFileInfo(path).suffix().toLower()));
    return s.isEmpty() ? QStringLiteral("png") : s;
}

struct ImportKind
{
    const char* ending;
    const char* type;
    const char* label;   // null: no success events
};

// A Tessaplan drawing among opened files is refused by the import with its reason.
const ImportKind kImports[] = {
    {".mmap", "mmap", "Mindmap"}, {".xmind", "xmind", "XMind"}, {".tspx", "tspx", nullptr},
    {".mm", "mm", "MindManager"}, {".md", "md", nullptr},       {".html", "html", nullptr},
    {".docx", "docx", "Word"},
};

} // namespace

// Keeps the aspect ratio r and solves w * h = kSuggestedPixels for the height, then derives the
// width from the truncated height. For 4000 x 3000, r is 1.333, h = sqrt(388800) = 623 and w =
// 830.
QSize MdiView::suggestedPictureSize(const QSize& size)
{
    // A zero height would divide by zero below, so an empty size goes back unchanged.
    if (size.isEmpty())
        return size;
    const double r = double(size.width()) / size.height();
    int h = int(std::sqrt(kSuggestedPixels / r));
    int w = int(h * r);
    // Very long or very narrow pictures would shrink to a few pixels on one side. The short side
    // is held at 8 and the other follows the ratio, even if the area then passes the target: 20000
    // x 2 first gives 70000 x 7, then 80000 x 8.
    if (w < 8 || h < 8) {
        if (size.width() < size.height()) {
            w = 8;
            h = int(8.0 * size.height() / size.width());
        } else {
            h = 8;
            w = int(8.0 * size.width() / size.height());
        }
    }
    return QSize(w, h);
}

// Returns the picture to insert, scaled or as it came. A null pixmap means it was invalid or the
// user backed out, and callers must test for that and skip the picture.
QPixmap MdiView::checkInsertPicture(QPixmap picture)
{
    QWidget* parent = m_frame ? static_cast<QWidget*>(m_frame->frameWindow()) : this;
    if (picture.isNull()) {
        CustomMsgBox::showInformation(parent, tr("Insert Picture"), tr("Invalid picture."));
        return picture;
    }
    // Widened before multiplying: 50000 x 50000 is 2.5 billion pixels, more than a 32-bit int
    // holds.
    const qint64 n = qint64(picture.width()) * picture.height();
    if (n <= kSuggestedPixels)
        return picture;
    const QSize suggested = suggestedPictureSize(picture.size());
    JXConfig& config = dropConfig();
    // The question is put only while the reminder is on. Once an answer is remembered,
    // compressPictures decides without a dialog at the end of the method.
    if (config.compressImageRemind) {
        bool remember = true;   // asks for the "Remember my choice" box
        const int choice = CustomMsgBox::showQuestionRemember(
            parent, tr("Ramiflow"), tr("The picture is too large, We suggest you compress it."), &remember,
            tr("Compress Image"), tr("Uncompress Image"));
        // These answers drop the picture. They are handled before the remember box is looked at,
        // so a refusal never changes the stored settings.
        if (choice == 3 || choice == -1 || choice == 0)
            return QPixmap();
        if (remember) {
            config.compressImageRemind = false;
            config.compressPictures = choice == 1;
        }
        if (choice == 1)
            return picture.scaled(suggested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The picture stays uncompressed but is still held to the upper limit. It is this method's
        // own copy, so the caller's pixmap keeps its size.
        if (n > kLargestPixels)
            JXImage::scalePixmap(picture, kLargestPixels);
        return picture;
    }
    if (config.compressPictures)
        return picture.scaled(suggested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// Carries out a drop by opeType: 0 opens or imports, 1 makes text, 2 puts pictures on the page, 3
// puts them in topics, 4 adds hyperlinks and 5 attachments. For type 1 the paths are lines of
// text. With curShape the drop goes into that topic; without it, the preview topics become the new
// ones.
void MdiView::dragOprationHandle(QStringList paths, JXMMShape* curShape, int opeType)
{
    if (!m_tool || !m_page || !m_document || !m_frame)
        return;
    // A drop on a topic changes only that topic: the preview topics go, also
    // when the operation was chosen without the menu.
    if (curShape && m_dragPreview) {
        m_dragPreview->removeOpeFlag(JXOpeObject::DragPreview);
        clearDropPreview();
    }
    QVector<JXMMShape*> targets;
    // The preview is a multi-selection when several topics are dragged and the topic itself when
    // there is one. Any other preview leaves targets empty.
    if (!curShape && m_dragPreview) {
        if (JXMultiSel* ms = m_dragPreview->objToMultiSel())
            targets = ms->allMMShapes();
        else if (JXMMShape* t = m_dragPreview->objToMMShape())
            targets << t;
    }
    // The operations pair paths and targets by index, so unequal counts cancel the drop before the
    // document is touched.
    if (!curShape && targets.size() != paths.size()) {
        clearDropPreview();
        m_tool->finishOperation(m_tool->lastMousePt(), 0);
        repaintChanged();
        return;
    }

    switch (opeType) {
    case 0:
        dropOpenDocuments(paths);
        break;
    case 1:
        dropTextTopics(paths, curShape, targets);
        break;
    case 2:
        dropPagePictures(paths);
        break;
    case 3:
        dropTopicPictures(paths, curShape, targets);
        break;
    case 4:
    case 5:
        dropLinks(paths, curShape, targets, opeType == 5);
        break;
    default:
        clearDropPreview();
        break;
    }

    // The view lets go of the preview and its selection for every operation, before the tool is
    // finished, so neither member outlives the drop.
    m_dragPreview = nullptr;
    releaseDropSelection();
    // An operation that called releaseInsertDrag may have ended the drag already, so the tool is
    // finished only if it still drags or previews. If it remains in preview mode even then, tool 0
    // is made active.
    if (m_tool->isInsertDragging() || m_tool->mode() == JXTool::ModeDropPreview)
        m_tool->finishOperation(m_tool->lastMousePt(), 0);
    if (m_tool->mode() == JXTool::ModeDropPreview)
        setActiveTool(0);
    updateFloatings();
    setFocus(Qt::OtherFocusReason);
    repaintChanged();
}

// Ends the undo record that the caller opened with preUndoAction. Call it once the new topics are
// placed. For a drop on an existing topic targets is empty, and the record closes with no added
// items.
void MdiView::closeDropRecord(const QVector<JXMMShape*>& targets)
{
    QVector<JXItem*> added;
    for (JXMMShape* t : targets)
        added << t;   // connectors to the parent are part of the topic here
    if (!added.isEmpty())
        ActionManager::addAddedItems(added);
    finishCommand(2, true);
}

// Handles the files one by one: .rmfx is opened as a document, an ending from kImports is
// imported, and anything else is passed over. A file that fails doesn't stop those after it.
void MdiView::dropOpenDocuments(const QStringList& paths)
{
    clearDropPreview();
    AppFrame* w = m_frame;
    // Runs after a success: closes the backstage view if it shows, reports how the page was
    // entered, and offers the guide once. The first-use flag is cleared even where there is no
    // help object, so later files don't try again.
    const auto entered = [w](bool opened) {
        if (w->backstageView() && w->backstageView()->isVisible())
            w->backstageView()->close();
        DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", opened ? "Open" : "Import");
        DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", opened ? "open" : "import");
        if (JXView::s_isFirstUse) {
            if (HelpForCanvas* help = w->get<HelpForCanvas>())
                help->showGuideWidget();
            JXView::s_isFirstUse = false;
        }
    };
    for (const QString& path : paths) {
        if (path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive)) {
            DataFormat::data_event2("Open", "SL133_Click_to_Open_Computer_File", "Drag_to_Open");
            DataFormat::data_eventShence("S_Open", "S_Open_Method", "Drag_Computer");
            if (documents() && documents()->openDocumentFile(path)) {
                DataFormat::data_event2("Open", "SL130_Open_Computer_File_Success", "Drag_to_Open");
                DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Drag_Computer");
                entered(true);
            }
        } else {
            // No ending in the table is the tail of another ("plan.mmap" ends in ".mmap" but not
            // in ".mm"), so at most one entry matches and the order of the table doesn't matter.
            const ImportKind* kind = nullptr;
            for (const ImportKind& k : kImports)
                if (path.endsWith(QLatin1String(k.ending)))
                    kind = &k;
            if (!kind)
                continue;
            DataFormat::data_event2("Import", "SL129_Click_Import", "Drag_to_Import");
            DataFormat::data_eventShence("S_Import", "S_Import_Method", "Drag");
            // A kind with a null label is imported all the same, but skips the success events and
            // entered().
            if (w->importMapFile(path, QString::fromLatin1(kind->type)) && kind->label) {
                DataFormat::data_event2("Import", "SL044_Import_Success", "Drag_to_Import");
                DataFormat::data_eventShence("S_Import_Success", "S_Import_Type", kind->label);
                entered(false);
            }
        }
        // Lets the windows repaint between files while keys and clicks wait, so the user can't
        // start another command in the middle of the loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    setCursor(Qt::ArrowCursor);
    w->frameWindow()->setCursor(Qt::ArrowCursor);
    // Tested again because documents were opened and events ran since the caller checked it.
    if (m_tool)
        m_tool->finishOperation(QPointF(0, 0), 0);
}

// On a topic, the lines change its text under one TextReplaceAction. Elsewhere the preview topics,
// one per line, are placed and recorded as added. Ideas dragged from this window's panel are
// removed from it at the end.
void MdiView::dropTextTopics(const QStringList& lines, JXMMShape* curShape, const QVector<JXMMShape*>& targets)
{
    // Must be read before releaseInsertDrag, which ends the drag whose kind is asked for here.
    const bool fromIdeas = !isEditting() && m_tool->opeKind() == JXTool::OpeInsertIdea;
    bool fromPanel = fromIdeas && m_ideaDropFromPanel && !lines.isEmpty();
    if (curShape) {
        if (m_dragPreview)
            m_dragPreview->removeOpeFlag(JXOpeObject::DragPreview);
        clearDropPreview();
        TextReplaceAction* action = nullptr;
        bool changed = false;
        for (const QString& line : lines) {
            if (!curShape->text())
                break;
            // Created once, before the first text change, so one action covers all the lines and
            // is built while the topic still has its old text.
            if (!action)
                action = new TextReplaceAction(m_page, {curShape}, ActionManager::undoName(JXUndoKind::ReplaceText));
            const QString old = curShape->text()->plainText();
            // Ideas replace the text and other lines are appended to it. Dropping "A" and "B" on
            // "Plan" gives "PlanAB" as plain text, but "B" as ideas, since each line replaces the
            // one before.
            const QString now = fromIdeas ? line : old + line;
            if (now != old) {
                curShape->text()->setPlainText(now);
                curShape->calcLayout();
                changed = true;
            }
            if (fromIdeas)
                m_tool->selectObject(curShape, true);
        }
        // The ideas leave the panel in the same undo step as the text,
        // also when the topic already read the same.
        fromPanel = fromPanel && action;
        if (changed || fromPanel) {
            if (changed)
                JXLayoutMindmap::reLayoutMindMap(m_page);
            if (fromPanel)
                action->setIdeaTexts(lines);
            m_document->actionManager()->addUndoAction(action, true);
            raiseEvent(JXViewEvent::TextReplaced);
        } else {
            // Nothing changed, so no empty undo step is added. The action was not handed to the
            // action manager and is freed here; it may also be null.
            delete action;
        }
        m_tool->releaseInsertDrag(m_dragPos, 0);
    } else {
        ActionManager::preUndoAction(m_page, JXUndoKind::InsertSubtopic);
        // The state before the drop is saved before releaseInsertDrag places the topics. With a
        // parent to attach to, that parent is also recorded as changed, and a MainIdea parent adds
        // the bit 0x80000 to the backup flags.
        if (m_dropAttachParent) {
            ActionManager::backupLayoutData(m_dropAttachParent->type() == JXKind::MainIdea ? 0x88002 : 0x8002, false);
            ActionManager::addChangedItem(m_dropAttachParent, 1);
        } else {
            ActionManager::backupLayoutData(2, false);
        }
        m_tool->releaseInsertDrag(m_dragPos, 0);
        // The ideas leave the panel in the same undo step as the new topics.
        if (fromPanel)
            ActionManager::backupIdeaWidgetData(lines);
        // Comes after the drag is released, so the topics are recorded at their final place.
        closeDropRecord(targets);
    }
    // Only this window's own idea cards are removed: a drag from elsewhere
    // carrying the same format makes topics and leaves the ideas alone.
    if (fromPanel)
        if (auto* panel = qobject_cast<IdeaPanel*>(m_ideaPanel.data()))
            panel->removeDroppedIdeas(lines);
}

// Builds the pictures first, makes them the drag preview, and then releases that preview at the
// drop position. Pictures that are invalid or refused are left out, and the others still go in.
void MdiView::dropPagePictures(const QStringList& paths)
{
    QVector<JXItem*> pictures;
    for (const QString& path : paths) {
        const QPixmap pix = checkInsertPicture(JXImage::loadPixmapFromFile(path, kLargestPixels, 1.0));
        if (pix.isNull())
            continue;
        JXObject* o = m_page->createObjectByType(25, true);
        JXImage* image = o ? o->objToImage() : nullptr;
        // Deleting is harmless if nothing was created, and frees an object that turned out not to
        // be an image.
        if (!image) {
            delete o;
            continue;
        }
        // The pictures join the page before the undo record is opened, so they are reported to it
        // with addAddedItems further down.
        m_page->addShape(image, true);
        image->setBitmap(pix, pictureSuffix(path), path);
        image->updateTransform();
        image->updateOutline(false);
        pictures << image;
    }
    clearDropPreview();
    // Leaves before preUndoAction, so a drop whose pictures were all refused adds no undo step.
    if (pictures.isEmpty())
        return;
    // Frees the view from an earlier drop selection, as m_dropSelection may be overwritten just
    // below.
    releaseDropSelection();
    if (pictures.size() == 1) {
        m_dragPreview = pictures.first();
    } else {
        // Several pictures are wrapped in one selection so that they are placed together as a
        // single preview.
        m_dropSelection = new JXMultiSel(m_page);
        m_dropSelection->addSubObjs(pictures);
        m_dragPreview = m_dropSelection;
    }
    ActionManager::preUndoAction(m_page, JXUndoKind::InsertPicture);
    ActionManager::backupLayoutData(2, false);
    m_tool->releaseInsertDrag(m_dragPos, 0);
    m_tool->insertDragObjects(pictures, nullptr);
    ActionManager::addAddedItems(pictures);
    finishCommand(2, true);
    m_dragPreview = nullptr;
}

// Replaces the picture of a topic and lays the topic out again. It records no undo itself: the
// caller must have opened the record and saved the layout. Returns null if no image could be
// created, and by then the old picture is already gone.
JXImage* MdiView::putPictureOnTopic(JXMMShape* t, const QPixmap& picture, const QString& suffix, const QString& name)
{
    // Filled only when the topic shows its picture as a background. The size has to be read before
    // removePictures, and a non-empty value selects the background path in the rest of the method.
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
    if (!image) {
        delete o;
        return nullptr;
    }
    if (kept.isEmpty()) {
        image->setBitmap(picture, suffix, name);
    } else {
        // The background keeps the size of the picture it replaces: the size is set first, and the
        // new bitmap then goes into it.
        image->setSize(kept);
        image->changeBitmap(picture, suffix, name);
    }
    // The mode or position is set after this, when the topic has the new picture as its child.
    t->appendChild(image, true);
    if (!kept.isEmpty())
        t->setImageBackMode(true);
    else if (JXDocument::s_config)
        t->setImagePos(JXDocument::s_config->pictureInsertPosition, false);
    t->calcLayout();
    t->markLayoutDirty();
    // A callout takes its outline from its shape, so the map is laid out first and the callout
    // updated from the result.
    if (JXCallout* callout = t->objToCallout()) {
        JXLayoutMindmap::reLayoutMindMap(m_page);
        callout->updateCalloutFromShape();
    }
    return image;
}

// Puts picture i in target i, or every picture in curShape. Returns false, with nothing recorded,
// if no picture is usable.
bool MdiView::dropTopicPictures(const QStringList& paths, JXMMShape* curShape, const QVector<JXMMShape*>& targets)
{
    // Every picture is loaded and checked before the map changes, so a refused
    // one never leaves the others outside the undo step.
    QVector<QPixmap> pictures;
    bool any = false;
    for (const QString& path : paths) {
        // Refused pictures stay in the list as null entries, so its indexes keep matching paths
        // and targets.
        pictures << checkInsertPicture(JXImage::loadPixmapFromFile(path, kLargestPixels, 1.0));
        any = any || !pictures.last().isNull();
    }
    if (!any) {
        clearDropPreview();
        return false;
    }
    ActionManager::preUndoAction(m_page, JXUndoKind::InsertPicture);
    // The backup is as narrow as the drop allows: the topic itself, the parent the new topics
    // attach to, or the plain layout for free topics. It must come before any picture is added.
    if (curShape)
        ActionManager::backupLayoutWithShape(2, curShape, 0x2000);
    else if (m_dropAttachParent)
        ActionManager::backupLayoutWithShape(0x88002, m_dropAttachParent, 1);
    else
        ActionManager::backupLayoutData(2, false);
    if (curShape)
        m_tool->releaseInsertDrag(m_dragPos, 0);   // nothing to place: ends the drag
    for (int i = 0; i < paths.size(); ++i) {
        if (pictures.at(i).isNull())
            continue;
        // On one topic each picture replaces the last, so with three files of which the second is
        // refused, the third remains. Among new topics, the second would simply stay without a
        // picture.
        JXMMShape* t = curShape ? curShape : targets.value(i);
        if (t)
            putPictureOnTopic(t, pictures.at(i), pictureSuffix(paths.at(i)), paths.at(i));
    }
    if (!curShape) {
        // measured with their pictures, the new topics stack without overlapping
        JXLayoutMindmap::reLayoutMindMap(m_page);
        m_tool->releaseInsertDrag(m_dragPos, 0);
    }
    closeDropRecord(targets);
    if (curShape)
        selectObject(curShape, true);
    return true;
}

// Adds one hyperlink or attachment per path, to curShape or to the new topic with the same index.
void MdiView::dropLinks(const QStringList& paths, JXMMShape* curShape, const QVector<JXMMShape*>& targets,
                        bool attachments)
{
    // All files are checked before anything changes, so one that is too large refuses the whole
    // drop and leaves no undo step.
    if (attachments && !m_document->remotePath.isEmpty()) {
        for (const QString& path : paths) {
            const QFileInfo fi(path);
            if (fi.exists() && fi.size() > kCloudAttachmentLimit) {
                CustomMsgBox::showInformation(m_frame ? m_frame->frameWindow() : nullptr, tr("Ramiflow"), tr("Files must be less than 50.00 MB."));
                clearDropPreview();
                return;
            }
        }
    }
    // The action is created and added before the sheets are touched, while the topic is still in
    // its old state.
    if (curShape) {
        if (attachments)
            m_document->actionManager()->addUndoAction(new AttachmentAction(curShape, tr("Edit Attachment")), true);
        else
            m_document->actionManager()->addUndoAction(new HyperlinkAction(curShape, tr("Edit Hyperlink")), true);
    } else {
        ActionManager::preUndoAction(m_page, JXUndoKind::InsertTopic);
        ActionManager::backupLayoutData(2, false);
        if (m_dropAttachParent)
            ActionManager::addChangedItem(m_dropAttachParent, 1);
    }
    for (int i = 0; i < paths.size(); ++i) {
        JXMMShape* t = curShape ? curShape : targets.value(i);
        if (!t)
            continue;
        const QString& path = paths.at(i);
        const QFileInfo fi(path);
        if (attachments) {
            JXAttachment* att = t->attachmentSheet() ? t->attachmentSheet()->autoAddAttachment() : nullptr;
            if (!att)
                continue;
            att->name = fi.fileName();
            // The result has three forms: "exists" means the working folder already has a file of
            // that name, which is then used; an empty string falls back to the dropped path;
            // anything else is the path of the new copy.
            const QString copy = JXAttachment::newTempPathFromOrigin(path, att->name, m_document->workingFolder());
            if (copy == QLatin1String("exists"))
                att->path = QDir(m_document->workingFolder()).filePath(JXAttachment::sanitizeFileName(att->name));
            else
                att->path = copy.isEmpty() ? path : copy;
        } else {
            JXHyperlinkSheet* sheet = t->hyperlinkSheet();
            JXHyperlink* link = sheet ? sheet->autoAddHyperlink() : nullptr;
            if (!link)
                continue;
            // Empty for a path that ends in a slash, such as "D:/". The link then gets a general
            // name, with its id added unless it is the only link of the topic dropped on.
            QString name = fi.fileName();
            if (name.isEmpty())
                name = curShape && sheet->count() == 1 ? tr("Hyperlink")
                                                       : QStringLiteral("%1%2").arg(tr("Hyperlink")).arg(link->id);
            // 4 for a folder, 2 for a file, and 0 for the rest, such as a path that doesn't exist.
            link->type = fi.isDir() ? 4 : (fi.isFile() ? 2 : 0);
            link->name = name;
            link->address = path;
            link->updateReleatPath(m_document);
        }
        // New topics are measured one by one, while curShape is measured once after the loop with
        // all its links.
        if (!curShape)
            t->calcLayout();
    }
    if (curShape) {
        curShape->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(m_page);
        m_tool->releaseInsertDrag(m_dragPos, 0);
        selectObject(curShape, true);
    } else {
        m_tool->releaseInsertDrag(m_dragPos, 0);
        closeDropRecord(targets);
    }
}

// Sets the selected picture back to the size from getResetSize, as one undo step. A picture in a
// topic needs that topic saved and laid out again; one on the page needs only its own outline and
// perhaps a larger page.
void MdiView::resetImageSize()
{
    JXImage* picture = m_selection ? m_selection->objToImage() : nullptr;
    if (!m_page || !picture)
        return;
    ActionManager::preUndoAction(m_page, JXUndoKind::ResizeShape);
    JXMMShape* topic = picture->parentObj() ? picture->parentObj()->objToMMShape() : nullptr;
    if (topic) {
        ActionManager::backupLayoutWithShape(2, topic, 0x2000);
        ActionManager::addChangedItem(picture, 0x2002);
    } else {
        ActionManager::backupLayoutWithShape(2, picture, 0x2010);
    }
    const QSizeF s = picture->getResetSize();
    // A reset size of 0 x 0 leaves the picture as it is.
    if (s.width() != 0 || s.height() != 0)
        picture->scaleToSize(s.width(), s.height(), false);
    updateOperatingCpts(false);
    if (topic) {
        topic->layoutForShapeChanged();
        topic->calcLayout();
    } else {
        picture->updateOutline(true);
        m_page->extendPage();
    }
    raiseEvent(JXViewEvent::PicturesChanged, NOPOS, NOPOS);
    finishCommand(2, false);
}
