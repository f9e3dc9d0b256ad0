// Drops on the canvas: the live preview of a drag, its classification, the
// drop menu and the drop operations (open or import documents, topics from
// text, pictures on the page or in topics, hyperlinks, attachments), each as
// one undo step, and the size check every inserted picture passes.
#include "CanvasDropHandler.h"
#include "HelpForCanvas.h"
#include "WindowForward.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <QtMath>
#include <algorithm>

#include "ActionManager.h"
#include "AttachmentAction.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "HyperlinkAction.h"
#include "IdeaPanel.h"
#include "ImportCommands.h"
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
#include "JXRecentFileManager.h"
#include "JXText.h"
#include "JXTool.h"
#include "JXUndoKind.h"
#include "JXViewEvent.h"
#include "LayoutAction.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "QtitanRibbon.h"
#include "TextReplaceAction.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

namespace {

// The texts keep the canvas view's translations.
QString viewText(const char* text)
{
    return QCoreApplication::translate("MdiView", text);
}

const char kLibraryMime[] = "halvex/library-item";
const char kIdeaMime[] = "halvex/idea-item";

// Text of a text drop; a drag that only carries URLs (file managers) gives one per line.
QString dragText(const QMimeData* md)
{
    QString text = md->text();
    if (text.isEmpty() && md->hasUrls()) {
        QStringList lines;
        for (const QUrl& u : md->urls())
            lines << u.toString();
        text = lines.join(QLatin1Char('\n'));
    }
    return text;
}

// "file:///" URLs become local paths: Windows drive paths lose the scheme,
// others keep their leading slash.
QString removeFileScheme(QString text)
{
    static const QRegularExpression drive(QStringLiteral("file:///(?=[A-Za-z]:)"));
    text.remove(drive);
    text.replace(QStringLiteral("file:///"), QStringLiteral("/"));
    return text;
}

bool isTextDrag(const QMimeData* md)
{
    return md->hasText() || md->hasHtml() || md->hasUrls();
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    for (QString l : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.isEmpty())
            lines << l;
    }
    return lines;
}

bool isDocumentPath(const QString& line)
{
    if (line.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        return true;
    // Tessaplan drawings cannot be read, so they are not offered to open.
    for (const char* ext : {".mmap", ".xmind", ".mm", ".md", ".html", ".docx"})
        if (line.endsWith(QLatin1String(ext)))
            return true;
    return false;
}

constexpr qint64 kSuggestedPixels = 518400;      // 720 x 720
constexpr qint64 kLargestPixels = 2000000;
constexpr qint64 kCloudAttachmentLimit = 52428800;

JXConfig& dropConfig()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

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

CanvasDropHandler::DropKinds CanvasDropHandler::classifyDroppedLines(const QStringList& lines, bool hasHtml)
{
    DropKinds k;
    k.web = hasHtml;
    // Plain texts (no line is an address) become topics: they are not
    // looked up as files.
    const auto isAddress = [](const QString& line) {
        return line.startsWith(QLatin1String("file://")) || line.startsWith(QLatin1String("http://"))
            || line.startsWith(QLatin1String("https://"));
    };
    if (std::none_of(lines.begin(), lines.end(), isAddress))
        return k;
    for (QString line : lines) {
        const bool http = line.startsWith(QLatin1String("http://")) || line.startsWith(QLatin1String("https://"));
        if (line.startsWith(QLatin1String("file://")) || http) {
            k.plain = false;
            if (line.startsWith(QLatin1String("file:///")))
                line = removeFileScheme(line);
            else
                line.remove(QStringLiteral("file:"));
        }
        if (isDocumentPath(line)) {
            k.document = true;
        } else if (!k.picture) {
            k.picture = !JXImage::loadPixmapFromFile(line, 2000000, 1.0).isNull();
        } else if (http) {
            k.web = true;
        }
    }
    return k;
}

void CanvasDropHandler::releaseDropSelection(MdiView& view)
{
    if (m_dropSelection && view.m_dragPreview == m_dropSelection)
        view.m_dragPreview = nullptr;
    if (m_dropSelection && m_dropSelection != view.selection())
        delete m_dropSelection;
    m_dropSelection = nullptr;
}

void CanvasDropHandler::clearDropPreview(MdiView& view)
{
    if (view.m_dragPreview && view.m_page) {
        if (JXMultiSel* ms = view.m_dragPreview->objToMultiSel()) {
            const QVector<JXItem*> items = ms->items();
            ms->clear();
            for (JXItem* it : items)
                view.m_page->remove(it, true);
        } else {
            view.m_page->remove(view.m_dragPreview, true);
        }
    }
    view.m_dragPreview = nullptr;
}

namespace {

// New topics at pt named after the lines; null when none could be made.
QVector<JXItem*> makePreviewTopics(JXPage* page, const QStringList& lines, QPointF pt, bool namesFromPaths)
{
    QVector<JXItem*> topics;
    for (const QString& line : lines) {
        JXObject* o = page->createObjectByType(30, true);
        JXMMShape* t = o ? o->objToMMShape() : nullptr;
        if (!t) {
            delete o;
            continue;
        }
        page->addShape(t, true);
        t->moveTo(pt);
        QString name = line;
        if (namesFromPaths && (line.contains(QLatin1Char('/')) || line.contains(QLatin1Char('\\')))) {
            const QString file = QFileInfo(QString(line).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
            if (!file.isEmpty())
                name = file;
        }
        t->text()->setPlainText(name);
        // Measured one by one, laid out once: placing the preview lays the page out.
        t->text()->calcEditSize(false);
        t->layoutForShapeChanged();
        t->applyTheme(nullptr, true);
        topics << t;
    }
    return topics;
}

} // namespace

void CanvasDropHandler::dragEnter(MdiView& view, QDragEnterEvent* e, const std::function<void()>& viewHandling)
{
    const QMimeData* md = e->mimeData();
    if (!md) {
        viewHandling();
        return;
    }
    const QPointF pt = view.eventPagePoint(e->posF());
    if (md->hasFormat(QLatin1String(kLibraryMime))) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
        view.endEditing();
        DataFormat::data_event2("NavigationBar", "Clipart", "Drag to Page");
        if (!view.m_page || !view.m_tool || view.isEditting() || view.m_tool->opeKind() != JXTool::OpeNone)
            return;
        view.setActiveTool(0);
        JXItem* item = JXItem::fromString(view.m_page, MdiView::s_libraryDragContent, 0x40000);
        if (!item)
            return;
        DataFormat::data_event2("Clipart", "SL124_Insert_Clipart", MdiView::s_libraryDragName.toUtf8().constData());
        view.m_page->addShape(item, true);
        item->bindToID();
        const QSizeF s = item->size();
        item->updateRate(s.width(), s.height());
        const double longer = qMax(s.width(), s.height());
        if (longer > 0) {
            const double f = 96 / longer;
            item->scaleToSize(s.width() * f, s.height() * f, false);
        }
        item->moveTo(pt);
        view.m_dragPreview = item;
        view.m_tool->startInsertDrag(pt, JXTool::OpeInsertClipart);
        return;
    }
    const bool idea = md->hasFormat(QLatin1String(kIdeaMime));
    if (idea || isTextDrag(md)) {
        QString text;
        if (idea) {
            text = md->text();
            if (text.isEmpty())
                text = QString::fromUtf8(md->data(QLatin1String(kIdeaMime)));
        } else {
            text = removeFileScheme(dragText(md));
            // A Markdown file is imported on the drop: its page loads meanwhile.
            if (DocumentCommands* documents = view.documents())
                documents->loadMarkdownPageAhead(text);
        }
        const bool usable =
                view.m_page && view.m_tool && !(idea && view.m_tool->isDrawingTrace()) && !view.m_dragPreview;
        const QVector<JXItem*> topics =
                usable ? makePreviewTopics(view.m_page, splitLines(text), pt, !idea) : QVector<JXItem*>();
        if (!topics.isEmpty()) {
            if (topics.size() == 1) {
                view.m_dragPreview = topics.first();
            } else {
                releaseDropSelection(view);
                m_dropSelection = new JXMultiSel(view.m_page);
                m_dropSelection->addSubObjs(topics);
                view.m_dragPreview = m_dropSelection;
            }
            for (JXItem* t : topics)
                t->addOpeFlag(JXOpeObject::DragPreview);
            view.m_tool->startInsertDrag(pt, idea ? JXTool::OpeInsertIdea : JXTool::OpeInsertText);
        }
        if (usable)
            e->acceptProposedAction();
    } else if (md->hasImage()) {
        e->accept();
    }
    viewHandling();
}

void CanvasDropHandler::dragMove(MdiView& view, QDragMoveEvent* e, const std::function<void()>& viewHandling)
{
    if (!view.m_tool)
        return;
    const QMimeData* md = e->mimeData();
    if (md && md->hasFormat(QLatin1String(kLibraryMime))) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
        if (!view.m_tool->isDragging())
            return;
    } else if (!md || !(md->hasFormat(QLatin1String(kIdeaMime)) || isTextDrag(md))) {
        viewHandling();
        return;
    }
    m_dragPos = view.eventPagePoint(e->posF());
    view.m_tool->moveInsertDrag(m_dragPos);
}

void CanvasDropHandler::dragLeave(MdiView& view)
{
    if (view.m_dragPreview && view.m_tool && view.m_tool->isDragging()) {
        view.m_dragPreview->removeOpeFlag(JXOpeObject::DragPreview);
        clearDropPreview(view);
        view.m_tool->finishOperation(view.m_tool->lastMousePt(), 0);
        view.repaintView();
    }
    releaseDropSelection(view);
}

void CanvasDropHandler::drop(MdiView& view, QDropEvent* e, const QObject* source,
                             const std::function<void()>& viewHandling)
{
    if (!view.m_tool)
        return;
    const QMimeData* md = e->mimeData();
    const bool idea = md && md->hasFormat(QLatin1String(kIdeaMime));
    if (md && md->hasFormat(QLatin1String(kLibraryMime))) {
        MdiView::s_libraryDragContent.clear();
        MdiView::s_libraryDragName.clear();
        if (view.m_tool->isDragging())
            view.m_tool->releaseInsertDrag(view.eventPagePoint(e->posF()), 0);
        if (view.m_dragPreview) {
            if (JXItem* it = view.m_dragPreview->objToItem()) {
                it->updateTransform();
                it->updateOutline(false);
            }
        }
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else if (md && (idea || isTextDrag(md))) {
        m_ideaDropFromPanel = idea && view.isOwnIdeaDrag(source);
        viewHandling();
        e->acceptProposedAction();
        view.endEditing();
        m_dragPos = view.eventPagePoint(e->posF());
        m_droppedText = QString::fromUtf8(dragText(md).toUtf8());
        if (m_droppedText.contains(QLatin1String("file:///"))
            && (view.isEditting() || view.m_tool->opeKind() != JXTool::OpeInsertIdea))
            m_droppedText = QString::fromUtf8(QByteArray::fromPercentEncoding(m_droppedText.toUtf8(), '%'));
        m_droppedText.replace(QLatin1Char('\\'), QLatin1Char('/'));
        handleUrlDrop(view, e);
        // Whatever the drop did, no preview is left behind.
        if (view.m_tool->isInsertDragging() || view.m_dragPreview) {
            clearDropPreview(view);
            view.m_tool->finishOperation(view.m_tool->lastMousePt(), 0);
        }
        releaseDropSelection(view);
        m_ideaDropFromPanel = false;
    } else {
        viewHandling();
    }
    // A full-screen map stays in front of the main window.
    if (view.isWindow()) {
        view.activateWindow();
        view.raise();
    } else if (view.frame()) {
        bringWindowForward(view.frame()->frameWindow());
    }
    view.setFocus(Qt::OtherFocusReason);
    view.repaintChanged();
}

void CanvasDropHandler::handleUrlDrop(MdiView& view, QDropEvent* e)
{
    if (!e || m_droppedText.isEmpty())
        return;
    QStringList lines = splitLines(m_droppedText);
    const DropKinds k = classifyDroppedLines(lines, e->mimeData() && e->mimeData()->hasHtml());
    if (!k.plain) {
        for (QString& line : lines) {
            if (line.startsWith(QLatin1String("file:///")))
                line = removeFileScheme(line);
            else if (line.startsWith(QLatin1String("file://")))
                line.remove(QStringLiteral("file:"));
        }
    }
    const bool onTopic = view.m_dropTarget || view.m_dropAttachParent;
    const bool ctrl = e->keyboardModifiers() & Qt::ControlModifier;
    int op = -1;
    if (k.plain)
        op = 1;
    else if (k.web)
        op = 4;
    else if (ctrl && k.document)
        op = 0;
    else if (ctrl && k.picture)
        op = onTopic ? 3 : 2;
    else if (ctrl)
        op = 5;
    if (op >= 0) {
        runDropOperation(view, lines, view.m_dropTarget, op);
        if (view.frame())
            view.frame()->frameWindow()->activateWindow();
        return;
    }

    if (!m_dropMenu) {
        m_dropMenu = new CustomRClickMenu(&view, 24);
        m_dropMenu->setObjectName(QStringLiteral("dropMenu"));
        m_dropMenu->setIconColumn(true);
        connect(m_dropMenu, &QMenu::triggered, &view, &MdiView::dragMenuTriggered);
    }
    m_dropMenu->clear();
    const double d = UnitUtil::dpiScale();
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const QString folder = QStringLiteral(":/home/%1%2/home/")
                               .arg(dark ? QStringLiteral("w") : QString(),
                                    UnitUtil::isSmallImg() ? QStringLiteral("image32") : QStringLiteral("image"));
    const QFontMetrics fm(m_dropMenu->font());
    int width = int(140 * d);
    const auto add = [&](const QString& text, const QString& op, const QString& icon) {
        QAction* a = m_dropMenu->addAction(text);
        a->setData(op);
        if (!icon.isEmpty()) {
            a->setIcon(QIcon(folder + icon));
            SkinIcon::set(a, QStringLiteral(":/home/image32/home/") + icon);
        }
        width = qMax(width, fm.horizontalAdvance(text) + int(10 * d));
    };
    if (k.document)
        add(viewText("Open the file"), QStringLiteral("open"), QString());
    if (k.picture) {
        if (!onTopic)
            add(viewText("Add as picture in page"), QStringLiteral("page picture"), QString());
        add(viewText("Add as picture"), QStringLiteral("topic picture"), QString());
    }
    add(viewText("Add as attachment"), QStringLiteral("attachment"), QStringLiteral("1_attachment.png"));
    add(viewText("Add as hyperlink"), QStringLiteral("hyperlink"), QStringLiteral("1_hyperling.png"));
    const int height = int(24 * d) * m_dropMenu->actions().size();
    m_dropMenu->setMinimumWidth(width);
    view.activateWindow();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!m_dropMenu->exec(QCursor::pos() - QPoint(width / 2, height / 2)))
        clearDropPreview(view);
}

void CanvasDropHandler::dropMenuTriggered(MdiView& view, QAction* act)
{
    if (!act || !view.m_tool || !view.m_page || !view.m_dragPreview)
        return;
    JXMMShape* curShape = view.m_dropTarget ? view.m_dropTarget->objToMMShape() : nullptr;
    if (curShape)
        clearDropPreview(view);   // the drop lands on that topic
    if (m_droppedText.isEmpty())
        return;
    QString text = m_droppedText;
    if (text.startsWith(QLatin1String("file:///")))
        text = removeFileScheme(text);
    else
        text.remove(QStringLiteral("file:"));
    QStringList lines = splitLines(text);
    JXConfig& config = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
    for (QString& line : lines) {
        line = removeFileScheme(line);
        if (line.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            config.recentFileManager().addOpenFileInfo(line, 1, QString());
    }
    static const QMap<QString, int> ops = {{QStringLiteral("open"), 0}, {QStringLiteral("page picture"), 2},
                                           {QStringLiteral("topic picture"), 3}, {QStringLiteral("attachment"), 5},
                                           {QStringLiteral("hyperlink"), 4}};
    runDropOperation(view, lines, curShape, ops.value(act->data().toString(), 0));
}

QSize CanvasDropHandler::suggestedPictureSize(const QSize& size)
{
    if (size.isEmpty())
        return size;
    const double r = double(size.width()) / size.height();
    int h = int(std::sqrt(kSuggestedPixels / r));
    int w = int(h * r);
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

QPixmap CanvasDropHandler::checkInsertPicture(MdiView& view, QPixmap picture)
{
    QWidget* parent = view.frame() ? static_cast<QWidget*>(view.frame()->frameWindow()) : &view;
    if (picture.isNull()) {
        CustomMsgBox::showInformation(parent, viewText("Insert Picture"), viewText("Invalid picture."));
        return picture;
    }
    const qint64 n = qint64(picture.width()) * picture.height();
    if (n <= kSuggestedPixels)
        return picture;
    const QSize suggested = suggestedPictureSize(picture.size());
    JXConfig& config = dropConfig();
    if (config.compressImageRemind) {
        bool remember = true;   // asks for the "Remember my choice" box
        const int choice = CustomMsgBox::showQuestionRemember(
            parent, viewText("Ramiflow"), viewText("The picture is too large, We suggest you compress it."), &remember,
            viewText("Compress Image"), viewText("Uncompress Image"));
        if (choice == 3 || choice == -1 || choice == 0)
            return QPixmap();
        if (remember) {
            config.compressImageRemind = false;
            config.compressPictures = choice == 1;
        }
        if (choice == 1)
            return picture.scaled(suggested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (n > kLargestPixels)
            JXImage::scalePixmap(picture, kLargestPixels);
        return picture;
    }
    if (config.compressPictures)
        return picture.scaled(suggested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

void CanvasDropHandler::runDropOperation(MdiView& view, const QStringList& paths, JXMMShape* curShape, int opeType)
{
    if (!view.m_tool || !view.m_page || !view.m_document || !view.frame())
        return;
    // A drop on a topic changes only that topic: the preview topics go, also
    // when the operation was chosen without the menu.
    if (curShape && view.m_dragPreview) {
        view.m_dragPreview->removeOpeFlag(JXOpeObject::DragPreview);
        clearDropPreview(view);
    }
    QVector<JXMMShape*> targets;
    if (!curShape && view.m_dragPreview) {
        if (JXMultiSel* ms = view.m_dragPreview->objToMultiSel())
            targets = ms->allMMShapes();
        else if (JXMMShape* t = view.m_dragPreview->objToMMShape())
            targets << t;
    }
    if (!curShape && targets.size() != paths.size()) {
        clearDropPreview(view);
        view.m_tool->finishOperation(view.m_tool->lastMousePt(), 0);
        view.repaintChanged();
        return;
    }

    switch (opeType) {
    case 0:
        dropOpenDocuments(view, paths);
        break;
    case 1:
        dropTextTopics(view, paths, curShape, targets);
        break;
    case 2:
        dropPagePictures(view, paths);
        break;
    case 3:
        dropTopicPictures(view, paths, curShape, targets);
        break;
    case 4:
    case 5:
        dropLinks(view, paths, curShape, targets, opeType == 5);
        break;
    default:
        clearDropPreview(view);
        break;
    }

    view.m_dragPreview = nullptr;
    releaseDropSelection(view);
    if (view.m_tool->isInsertDragging() || view.m_tool->mode() == JXTool::ModeDropPreview)
        view.m_tool->finishOperation(view.m_tool->lastMousePt(), 0);
    if (view.m_tool->mode() == JXTool::ModeDropPreview)
        view.setActiveTool(0);
    view.updateFloatings();
    view.setFocus(Qt::OtherFocusReason);
    view.repaintChanged();
}

void CanvasDropHandler::closeDropRecord(MdiView& view, const QVector<JXMMShape*>& targets)
{
    QVector<JXItem*> added;
    for (JXMMShape* t : targets)
        added << t;   // connectors to the parent are part of the topic here
    if (!added.isEmpty())
        ActionManager::addAddedItems(added);
    view.finishCommand(2, true);
}

void CanvasDropHandler::dropOpenDocuments(MdiView& view, const QStringList& paths)
{
    clearDropPreview(view);
    AppFrame* w = view.frame();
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
            if (view.documents() && view.documents()->openDocumentFile(path)) {
                DataFormat::data_event2("Open", "SL130_Open_Computer_File_Success", "Drag_to_Open");
                DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Drag_Computer");
                entered(true);
            }
        } else {
            const ImportKind* kind = nullptr;
            for (const ImportKind& k : kImports)
                if (path.endsWith(QLatin1String(k.ending)))
                    kind = &k;
            if (!kind)
                continue;
            DataFormat::data_event2("Import", "SL129_Click_Import", "Drag_to_Import");
            DataFormat::data_eventShence("S_Import", "S_Import_Method", "Drag");
            if (frame().commands<ImportCommands>()->importForeignFile(path, QString::fromLatin1(kind->type))
                && kind->label) {
                DataFormat::data_event2("Import", "SL044_Import_Success", "Drag_to_Import");
                DataFormat::data_eventShence("S_Import_Success", "S_Import_Type", kind->label);
                entered(false);
            }
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    view.setCursor(Qt::ArrowCursor);
    w->frameWindow()->setCursor(Qt::ArrowCursor);
    if (view.m_tool)
        view.m_tool->finishOperation(QPointF(0, 0), 0);
}

void CanvasDropHandler::dropTextTopics(MdiView& view, const QStringList& lines, JXMMShape* curShape,
                                       const QVector<JXMMShape*>& targets)
{
    const bool fromIdeas = !view.isEditting() && view.m_tool->opeKind() == JXTool::OpeInsertIdea;
    bool fromPanel = fromIdeas && m_ideaDropFromPanel && !lines.isEmpty();
    if (curShape) {
        if (view.m_dragPreview)
            view.m_dragPreview->removeOpeFlag(JXOpeObject::DragPreview);
        clearDropPreview(view);
        TextReplaceAction* action = nullptr;
        bool changed = false;
        for (const QString& line : lines) {
            if (!curShape->text())
                break;
            if (!action)
                action = new TextReplaceAction(view.m_page, {curShape},
                                               ActionManager::undoName(JXUndoKind::ReplaceText));
            const QString old = curShape->text()->plainText();
            const QString now = fromIdeas ? line : old + line;
            if (now != old) {
                curShape->text()->setPlainText(now);
                curShape->calcLayout();
                changed = true;
            }
            if (fromIdeas)
                view.m_tool->selectObject(curShape, true);
        }
        // The ideas leave the panel in the same undo step as the text,
        // also when the topic already read the same.
        fromPanel = fromPanel && action;
        if (changed || fromPanel) {
            if (changed)
                JXLayoutMindmap::reLayoutMindMap(view.m_page);
            if (fromPanel)
                action->setIdeaTexts(lines);
            view.m_document->actionManager()->addUndoAction(action, true);
            view.raiseEvent(JXViewEvent::TextReplaced);
        } else {
            delete action;
        }
        view.m_tool->releaseInsertDrag(m_dragPos, 0);
    } else {
        ActionManager::preUndoAction(view.m_page, JXUndoKind::InsertSubtopic);
        if (view.m_dropAttachParent) {
            ActionManager::backupLayoutData(view.m_dropAttachParent->type() == JXKind::MainIdea ? 0x88002 : 0x8002,
                                            false);
            ActionManager::addChangedItem(view.m_dropAttachParent, 1);
        } else {
            ActionManager::backupLayoutData(2, false);
        }
        view.m_tool->releaseInsertDrag(m_dragPos, 0);
        // The ideas leave the panel in the same undo step as the new topics.
        if (fromPanel)
            ActionManager::backupIdeaWidgetData(lines);
        closeDropRecord(view, targets);
    }
    // Only this window's own idea cards are removed: a drag from elsewhere
    // carrying the same format makes topics and leaves the ideas alone.
    if (fromPanel)
        if (auto* panel = qobject_cast<IdeaPanel*>(view.ideaPanel()))
            panel->removeDroppedIdeas(lines);
}

void CanvasDropHandler::dropPagePictures(MdiView& view, const QStringList& paths)
{
    QVector<JXItem*> pictures;
    for (const QString& path : paths) {
        const QPixmap pix = checkInsertPicture(view, JXImage::loadPixmapFromFile(path, kLargestPixels, 1.0));
        if (pix.isNull())
            continue;
        JXObject* o = view.m_page->createObjectByType(25, true);
        JXImage* image = o ? o->objToImage() : nullptr;
        if (!image) {
            delete o;
            continue;
        }
        view.m_page->addShape(image, true);
        image->setBitmap(pix, pictureSuffix(path), path);
        image->updateTransform();
        image->updateOutline(false);
        pictures << image;
    }
    clearDropPreview(view);
    if (pictures.isEmpty())
        return;
    releaseDropSelection(view);
    if (pictures.size() == 1) {
        view.m_dragPreview = pictures.first();
    } else {
        m_dropSelection = new JXMultiSel(view.m_page);
        m_dropSelection->addSubObjs(pictures);
        view.m_dragPreview = m_dropSelection;
    }
    ActionManager::preUndoAction(view.m_page, JXUndoKind::InsertPicture);
    ActionManager::backupLayoutData(2, false);
    view.m_tool->releaseInsertDrag(m_dragPos, 0);
    view.m_tool->insertDragObjects(pictures, nullptr);
    ActionManager::addAddedItems(pictures);
    view.finishCommand(2, true);
    view.m_dragPreview = nullptr;
}

bool CanvasDropHandler::dropTopicPictures(MdiView& view, const QStringList& paths, JXMMShape* curShape,
                                          const QVector<JXMMShape*>& targets)
{
    // Every picture is loaded and checked before the map changes, so a refused
    // one never leaves the others outside the undo step.
    QVector<QPixmap> pictures;
    bool any = false;
    for (const QString& path : paths) {
        pictures << checkInsertPicture(view, JXImage::loadPixmapFromFile(path, kLargestPixels, 1.0));
        any = any || !pictures.last().isNull();
    }
    if (!any) {
        clearDropPreview(view);
        return false;
    }
    ActionManager::preUndoAction(view.m_page, JXUndoKind::InsertPicture);
    if (curShape)
        ActionManager::backupLayoutWithShape(2, curShape, 0x2000);
    else if (view.m_dropAttachParent)
        ActionManager::backupLayoutWithShape(0x88002, view.m_dropAttachParent, 1);
    else
        ActionManager::backupLayoutData(2, false);
    if (curShape)
        view.m_tool->releaseInsertDrag(m_dragPos, 0);   // nothing to place: ends the drag
    for (int i = 0; i < paths.size(); ++i) {
        if (pictures.at(i).isNull())
            continue;
        JXMMShape* t = curShape ? curShape : targets.value(i);
        if (t)
            view.putPictureOnTopic(t, pictures.at(i), pictureSuffix(paths.at(i)), paths.at(i));
    }
    if (!curShape) {
        // measured with their pictures, the new topics stack without overlapping
        JXLayoutMindmap::reLayoutMindMap(view.m_page);
        view.m_tool->releaseInsertDrag(m_dragPos, 0);
    }
    closeDropRecord(view, targets);
    if (curShape)
        view.selectObject(curShape, true);
    return true;
}

void CanvasDropHandler::dropLinks(MdiView& view, const QStringList& paths, JXMMShape* curShape,
                                  const QVector<JXMMShape*>& targets, bool attachments)
{
    if (attachments && !view.m_document->remotePath.isEmpty()) {
        for (const QString& path : paths) {
            const QFileInfo fi(path);
            if (fi.exists() && fi.size() > kCloudAttachmentLimit) {
                CustomMsgBox::showInformation(view.frame() ? view.frame()->frameWindow() : nullptr,
                                              viewText("Ramiflow"), viewText("Files must be less than 50.00 MB."));
                clearDropPreview(view);
                return;
            }
        }
    }
    if (curShape) {
        if (attachments)
            view.m_document->actionManager()->addUndoAction(
                    new AttachmentAction(curShape, viewText("Edit Attachment")), true);
        else
            view.m_document->actionManager()->addUndoAction(
                    new HyperlinkAction(curShape, viewText("Edit Hyperlink")), true);
    } else {
        ActionManager::preUndoAction(view.m_page, JXUndoKind::InsertTopic);
        ActionManager::backupLayoutData(2, false);
        if (view.m_dropAttachParent)
            ActionManager::addChangedItem(view.m_dropAttachParent, 1);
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
            const QString copy = JXAttachment::newTempPathFromOrigin(path, att->name, view.m_document->workingFolder());
            if (copy == QLatin1String("exists"))
                att->path = QDir(view.m_document->workingFolder()).filePath(JXAttachment::sanitizeFileName(att->name));
            else
                att->path = copy.isEmpty() ? path : copy;
        } else {
            JXHyperlinkSheet* sheet = t->hyperlinkSheet();
            JXHyperlink* link = sheet ? sheet->autoAddHyperlink() : nullptr;
            if (!link)
                continue;
            QString name = fi.fileName();
            if (name.isEmpty()) {
                const QString word = viewText("Hyperlink");
                name = curShape && sheet->count() == 1 ? word : QStringLiteral("%1%2").arg(word).arg(link->id);
            }
            link->type = fi.isDir() ? 4 : (fi.isFile() ? 2 : 0);
            link->name = name;
            link->address = path;
            link->updateReleatPath(view.m_document);
        }
        if (!curShape)
            t->calcLayout();
    }
    if (curShape) {
        curShape->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(view.m_page);
        view.m_tool->releaseInsertDrag(m_dragPos, 0);
        view.selectObject(curShape, true);
    } else {
        view.m_tool->releaseInsertDrag(m_dragPos, 0);
        closeDropRecord(view, targets);
    }
}

CustomRClickMenu* CanvasDropHandler::dropMenu() const
{
    return m_dropMenu;
}
