// Canvas view: drags from the clip-art library, the idea panel and other
// programs. A drag shows a live preview that the model's tool moves; a drop
// commits it or is classified and turned into a drop operation, directly or
// through the drop menu.
#include "MdiView.h"
#include "WindowForward.h"

#include "AppFrame.h"

#include "IdeaPanel.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXText.h"
#include "JXTool.h"
#include "DocumentCommands.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

// Turns a drag over the canvas into preview items on the page and a drop into topics, pictures,
// links, attachments or opened files. dragEnterEvent builds the preview and starts an insert
// operation in the tool, dragMoveEvent moves it, and dragLeaveEvent takes it off again. dropFrom
// releases a clip-art item into place, while text and file drops go through handleUrlDrop, which
// picks an operation at once or leaves the choice to dragMenuTriggered. m_dragPreview is the
// shared state: it is the single item, or m_dropSelection when several topics move together.
QString MdiView::s_libraryDragContent;
// The clip-art item and its name are held in these statics, not read from the mime data. They must
// be filled before the drag enters the view, and the drop empties them.
QString MdiView::s_libraryDragName;

namespace {

// Tells a clip-art drag apart by its format alone. For an idea drag the data under the second
// format also serves as UTF-8 text when the plain text is empty.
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
        // Needed although empty parts are skipped: in "a\r\n\r\nb" the middle part is a lone
        // carriage return, which is empty only after the chop. The result is "a" and "b".
        if (!l.isEmpty())
            lines << l;
    }
    return lines;
}

// Goes by the extension alone and does not look at the disk. Case is ignored for .rmfx; the other
// extensions must be in lower case.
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

} // namespace

// Decides what a drop may become; several kinds can be set together, such as a document and a
// picture from a list of files.
MdiView::DropKinds MdiView::classifyDroppedLines(const QStringList& lines, bool hasHtml)
{
    DropKinds k;
    k.web = hasHtml;
    // Plain texts (no line is an address) become topics: they are not
    // looked up as files.
    const auto isAddress = [](const QString& line) {
        return line.startsWith(QLatin1String("file://")) || line.startsWith(QLatin1String("http://"))
            || line.startsWith(QLatin1String("https://"));
    };
    // One address is enough to send all the lines through the loop below. An empty list counts as
    // having none and returns here.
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
            // The test loads the picture, so it stops after the first line that succeeds; one is
            // enough to set the kind. Documents are sorted out before it and are not loaded as
            // pictures.
            k.picture = !JXImage::loadPixmapFromFile(line, 2000000, 1.0).isNull();
        } else if (http) {
            k.web = true;
        }
    }
    return k;
}

// Gives up the container that moved several topics together. A preview pointer to it is cleared
// first so that it does not dangle, and a container that has become the view's selection is not
// deleted. Calling it again does no harm, as the pointer ends up null.
void MdiView::releaseDropSelection()
{
    if (m_dropSelection && m_dragPreview == m_dropSelection)
        m_dragPreview = nullptr;
    if (m_dropSelection && m_dropSelection != selection())
        delete m_dropSelection;
    m_dropSelection = nullptr;
}

// Takes the preview items off the page. The container of a multiple preview is only emptied;
// releaseDropSelection disposes of it.
void MdiView::clearDropPreview()
{
    if (m_dragPreview && m_page) {
        if (JXMultiSel* ms = m_dragPreview->objToMultiSel()) {
            // The list is copied because clear() empties the container, which must let go of the
            // items before the page removes them.
            const QVector<JXItem*> items = ms->items();
            ms->clear();
            for (JXItem* it : items)
                m_page->remove(it, true);
        } else {
            m_page->remove(m_dragPreview, true);
        }
    }
    m_dragPreview = nullptr;
}

namespace {

// New topics at pt named after the lines; null when none could be made.
QVector<JXItem*> makePreviewTopics(JXPage* page, const QStringList& lines, QPointF pt, bool namesFromPaths)
{
    QVector<JXItem*> topics;
    for (const QString& line : lines) {
        JXObject* o = page->createObjectByType(30, true);
        JXMMShape* t = o ? o->objToMMShape() : nullptr;
        // An object that is not a topic is deleted, and its line is left out of the preview.
        if (!t) {
            delete o;
            continue;
        }
        page->addShape(t, true);
        t->moveTo(pt);
        QString name = line;
        if (namesFromPaths && (line.contains(QLatin1Char('/')) || line.contains(QLatin1Char('\\')))) {
            // A file drop shows only the file name: "C:\docs\plan.docx" gives "plan.docx". A path
            // ending in a slash has no file name, so the whole line is kept.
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

// Handles three cases in order: clip-art, ideas or text, and bare images. The first two put real
// items on the page before anything is dropped, so a drag that leaves or fails has to remove them.
void MdiView::dragEnterEvent(QDragEnterEvent* e)
{
    const QMimeData* md = e->mimeData();
    if (!md) {
        QGraphicsView::dragEnterEvent(e);
        return;
    }
    const QPointF pt = eventPagePoint(e->posF());
    if (md->hasFormat(QLatin1String(kLibraryMime))) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
        endEditing();
        DataFormat::data_event2("NavigationBar", "Clipart", "Drag to Page");
        // The drag is already accepted at this point, but no preview is made while text is still
        // being edited or the tool is busy with another operation.
        if (!m_page || !m_tool || isEditting() || m_tool->opeKind() != JXTool::OpeNone)
            return;
        setActiveTool(0);
        JXItem* item = JXItem::fromString(m_page, s_libraryDragContent, 0x40000);
        if (!item)
            return;
        DataFormat::data_event2("Clipart", "SL124_Insert_Clipart", s_libraryDragName.toUtf8().constData());
        m_page->addShape(item, true);
        item->bindToID();
        const QSizeF s = item->size();
        item->updateRate(s.width(), s.height());
        const double longer = qMax(s.width(), s.height());
        if (longer > 0) {
            // The longer side is scaled to 96 and the proportions are kept: 480 by 240 gives a
            // factor of 0.2 and a preview of 96 by 48. An item without extent is left alone, which
            // avoids dividing by zero.
            const double f = 96 / longer;
            item->scaleToSize(s.width() * f, s.height() * f, false);
        }
        item->moveTo(pt);
        // The tool moves the preview through this pointer, so it is set before the insert
        // operation starts.
        m_dragPreview = item;
        m_tool->startInsertDrag(pt, JXTool::OpeInsertClipart);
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
            if (DocumentCommands* documents = this->documents())
                documents->loadMarkdownPageAhead(text);
        }
        // A preview that is still there blocks a second one, and an idea is refused while a trace
        // is being drawn. makePreviewTopics needs the page, so it runs only when this holds.
        const bool usable = m_page && m_tool && !(idea && m_tool->isDrawingTrace()) && !m_dragPreview;
        const QVector<JXItem*> topics = usable ? makePreviewTopics(m_page, splitLines(text), pt, !idea) : QVector<JXItem*>();
        if (!topics.isEmpty()) {
            if (topics.size() == 1) {
                m_dragPreview = topics.first();
            } else {
                // Frees a container left from an earlier drag before the pointer is overwritten.
                releaseDropSelection();
                m_dropSelection = new JXMultiSel(m_page);
                m_dropSelection->addSubObjs(topics);
                m_dragPreview = m_dropSelection;
            }
            // The flag goes on each topic, not on the container, so that topics moving together
            // are marked one by one.
            for (JXItem* t : topics)
                t->addOpeFlag(JXOpeObject::DragPreview);
            m_tool->startInsertDrag(pt, idea ? JXTool::OpeInsertIdea : JXTool::OpeInsertText);
        }
        // Accepted even when no topic came out of the text, for instance when it was empty.
        if (usable)
            e->acceptProposedAction();
    } else if (md->hasImage()) {
        e->accept();
    }
    QGraphicsView::dragEnterEvent(e);
}

void MdiView::dragMoveEvent(QDragMoveEvent* e)
{
    if (!m_tool)
        return;
    const QMimeData* md = e->mimeData();
    if (md && md->hasFormat(QLatin1String(kLibraryMime))) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
        // Clip-art without a running insert drag has no preview to move; the event is accepted all
        // the same.
        if (!m_tool->isDragging())
            return;
    } else if (!md || !(md->hasFormat(QLatin1String(kIdeaMime)) || isTextDrag(md))) {
        QGraphicsView::dragMoveEvent(e);
        return;
    }
    m_dragPos = eventPagePoint(e->posF());
    m_tool->moveInsertDrag(m_dragPos);
}

void MdiView::dragLeaveEvent(QDragLeaveEvent* e)
{
    if (m_dragPreview && m_tool && m_tool->isDragging()) {
        m_dragPreview->removeOpeFlag(JXOpeObject::DragPreview);
        // The items leave the page before the operation ends, so finishing it finds no preview
        // left to commit.
        clearDropPreview();
        m_tool->finishOperation(m_tool->lastMousePt(), 0);
        repaintView();
    }
    releaseDropSelection();
    QGraphicsView::dragLeaveEvent(e);
}

void MdiView::dropEvent(QDropEvent* e)
{
    dropFrom(e, e->source());
}

// The source is passed apart from the event because it decides whether an idea came from this
// view's own panel.
void MdiView::dropFrom(QDropEvent* e, const QObject* source)
{
    if (!m_tool)
        return;
    const QMimeData* md = e->mimeData();
    const bool idea = md && md->hasFormat(QLatin1String(kIdeaMime));
    if (md && md->hasFormat(QLatin1String(kLibraryMime))) {
        s_libraryDragContent.clear();
        s_libraryDragName.clear();
        // Commits the preview where it was dropped. Its transform and outline are brought up to
        // date below if the preview pointer is still set.
        if (m_tool->isDragging())
            m_tool->releaseInsertDrag(eventPagePoint(e->posF()), 0);
        if (m_dragPreview) {
            if (JXItem* it = m_dragPreview->objToItem()) {
                it->updateTransform();
                it->updateOutline(false);
            }
        }
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else if (md && (idea || isTextDrag(md))) {
        // Valid only while this drop is handled; it is reset once the drop has been carried out.
        m_ideaDropFromPanel = idea && isOwnIdeaDrag(source);
        QGraphicsView::dropEvent(e);
        e->acceptProposedAction();
        endEditing();
        m_dragPos = eventPagePoint(e->posF());
        m_droppedText = QString::fromUtf8(dragText(md).toUtf8());
        if (m_droppedText.contains(QLatin1String("file:///"))
            && (isEditting() || m_tool->opeKind() != JXTool::OpeInsertIdea))
            m_droppedText = QString::fromUtf8(QByteArray::fromPercentEncoding(m_droppedText.toUtf8(), '%'));
        m_droppedText.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The drop menu runs inside this call, so the preview stays on the page while the user
        // chooses.
        handleUrlDrop(e);
        // Whatever the drop did, no preview is left behind.
        if (m_tool->isInsertDragging() || m_dragPreview) {
            clearDropPreview();
            m_tool->finishOperation(m_tool->lastMousePt(), 0);
        }
        releaseDropSelection();
        m_ideaDropFromPanel = false;
    } else {
        QGraphicsView::dropEvent(e);
    }
    // A full-screen map stays in front of the main window.
    if (isWindow()) {
        activateWindow();
        raise();
    } else if (m_frame) {
        bringWindowForward(m_frame->frameWindow());
    }
    setFocus(Qt::OtherFocusReason);
    repaintChanged();
}

bool MdiView::isOwnIdeaDrag(const QObject* source) const
{
    const auto* panel = qobject_cast<const IdeaPanel*>(m_ideaPanel.data());
    return panel && panel->isOwnCardDrag(source);
}

void MdiView::handleUrlDrop(QDropEvent* e)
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
    const bool onTopic = m_dropTarget || m_dropAttachParent;
    const bool ctrl = e->keyboardModifiers() & Qt::ControlModifier;
    // The codes match the table in dragMenuTriggered: 0 opens, 2 and 3 add a picture to the page
    // or a topic, 4 links, 5 attaches; 1 is for plain text. Text and web content are settled
    // without Ctrl. With Ctrl a picture on a topic gives 3 and on the bare page 2, but a document
    // comes before both. Files dropped without Ctrl stay at -1 and get the menu.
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
        dragOprationHandle(lines, m_dropTarget, op);
        if (m_frame)
            m_frame->frameWindow()->activateWindow();
        return;
    }

    // Built and connected once, then refilled for each drop; connecting on every drop would run
    // the chosen action several times.
    if (!m_dropMenu) {
        m_dropMenu = new CustomRClickMenu(this, 24);
        m_dropMenu->setObjectName(QStringLiteral("dropMenu"));
        m_dropMenu->setIconColumn(true);
        connect(m_dropMenu, &QMenu::triggered, this, &MdiView::dragMenuTriggered);
    }
    m_dropMenu->clear();
    const double d = UnitUtil::dpiScale();
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const QString folder = QStringLiteral(":/home/%1%2/home/")
                               .arg(dark ? QStringLiteral("w") : QString(),
                                    UnitUtil::isSmallImg() ? QStringLiteral("image32") : QStringLiteral("image"));
    const QFontMetrics fm(m_dropMenu->font());
    int width = int(140 * d);
    // Each action carries its operation as a string, which dragMenuTriggered translates. The width
    // grows to fit the longest text.
    const auto add = [&](const QString& text, const QString& op, const QString& icon) {
        QAction* a = m_dropMenu->addAction(text);
        a->setData(op);
        if (!icon.isEmpty()) {
            a->setIcon(QIcon(folder + icon));
            a->setObjectName(QStringLiteral(":/home/image32/home/") + icon);
        }
        width = qMax(width, fm.horizontalAdvance(text) + int(10 * d));
    };
    if (k.document)
        add(tr("Open the file"), QStringLiteral("open"), QString());
    if (k.picture) {
        if (!onTopic)
            add(tr("Add as picture in page"), QStringLiteral("page picture"), QString());
        add(tr("Add as picture"), QStringLiteral("topic picture"), QString());
    }
    add(tr("Add as attachment"), QStringLiteral("attachment"), QStringLiteral("1_attachment.png"));
    add(tr("Add as hyperlink"), QStringLiteral("hyperlink"), QStringLiteral("1_hyperling.png"));
    // Used only to centre the menu on the cursor: three entries at scale 1 give 72, so the menu
    // opens 36 above it and, at the minimum width of 140, 70 to the left.
    const int height = int(24 * d) * m_dropMenu->actions().size();
    m_dropMenu->setMinimumWidth(width);
    activateWindow();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A chosen action has already run dragMenuTriggered by the time exec returns. A null result
    // means the menu was dismissed, and the preview goes.
    if (!m_dropMenu->exec(QCursor::pos() - QPoint(width / 2, height / 2)))
        clearDropPreview();
}

void MdiView::dragMenuTriggered(QAction* act)
{
    // The preview must still exist, which is why handleUrlDrop leaves it in place while the menu
    // is open.
    if (!act || !m_tool || !m_page || !m_dragPreview)
        return;
    JXMMShape* curShape = m_dropTarget ? m_dropTarget->objToMMShape() : nullptr;
    if (curShape)
        clearDropPreview();   // the drop lands on that topic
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
        // Only .rmfx files are entered in the recent list, whichever operation was chosen for
        // them.
        if (line.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            config.recentFileManager().addOpenFileInfo(line, 1, QString());
    }
    static const QMap<QString, int> ops = {{QStringLiteral("open"), 0}, {QStringLiteral("page picture"), 2},
                                           {QStringLiteral("topic picture"), 3}, {QStringLiteral("attachment"), 5},
                                           {QStringLiteral("hyperlink"), 4}};
    // A null shape means the drop hit no topic. The strings set by handleUrlDrop are all in the
    // table; an unknown one would fall back to 0, open.
    dragOprationHandle(lines, curShape, ops.value(act->data().toString(), 0));
}
