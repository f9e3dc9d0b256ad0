/*
 * Shows a page's topics as a tree and passes renames, icon clicks and exports on to the canvas.
 * Items carry a topic id, not a pointer; renames and icon clicks look the topic up again in
 * m_page, which fillFromPage must have set. A topic with several links or attachments gets a menu,
 * and the topic id and list kind stored with it tell outLineMenu what to open. Folding goes
 * through the collapsed and expanded slots into m_collapsed and is kept per document in m_memory.
 * Exports take the canvas's document instead of m_page.
 */
#include "OutlinePage.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AppFrame.h"
#include "DataFormat.h"
#include "ExportRun.h"
#include "JXAttachment.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXText.h"
#include "JXToggleDrill.h"
#include "MdiView.h"
#include "PDFDocExporter.h"
#include "UnitUtil.h"

OutlinePage::OutlinePage(QWidget* parent)
    : QWidget(parent)
    , m_frame(AppFrame::of(parent))
{
    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(4);
    m_tree->setHeaderHidden(true);
    // With the last section not stretched and no minimum size, the narrow icon columns keep the
    // widths set in treeWidgetResized.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setMinimumSectionSize(0);
    m_menu = new QMenu(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    // itemChanged also fires for changes made by code, which is why fillFromPage and doubleClicked
    // block the tree's signals.
    connect(m_tree, &QTreeWidget::itemChanged, this, &OutlinePage::itemDataChanged);
    connect(m_tree, &QTreeWidget::itemClicked, this, &OutlinePage::iconClickedShow);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &OutlinePage::doubleClicked);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &OutlinePage::itemCollapsed);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &OutlinePage::itemExpanded);
    connect(m_menu, &QMenu::triggered, this, &OutlinePage::outLineMenu);
}

MdiView* OutlinePage::canvas() const
{
    return m_frame ? m_frame->mdiView() : nullptr;
}

// Checks the canvas's own page, which need not be m_page; slots that use m_page test it as well.
bool OutlinePage::guarded() const
{
    MdiView* v = canvas();
    return v && v->page();
}

JXMMShape* OutlinePage::topicOf(QTreeWidgetItem* item) const
{
    // The cast holds because addBranch puts nothing but OutlineTopicItem objects in the tree.
    auto* t = static_cast<OutlineTopicItem*>(item);
    return t && m_page ? m_page->getMMShapeByID(t->topicId()) : nullptr;
}

OutlineTopicItem* OutlinePage::itemOf(uint topicId) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (static_cast<OutlineTopicItem*>(*it)->topicId() == topicId)
            return static_cast<OutlineTopicItem*>(*it);
    return nullptr;
}

// ---- filling

void OutlinePage::addBranch(QTreeWidgetItem* parent, JXMMShape* topic)
{
    auto* item = new OutlineTopicItem(topic->id());
    item->setText(0, topic->plainText());
    const QStyle* st = style();
    // Columns 1, 2 and 3 stand for note, links and attachments; iconClickedShow relies on the same
    // numbers.
    if (!topic->note().isEmpty())
        item->setIcon(1, st->standardIcon(QStyle::SP_FileDialogDetailedView));
    if (topic->hasHyperlinks())
        item->setIcon(2, QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"), st->standardIcon(QStyle::SP_ArrowForward)));
    if (topic->hasAttachments())
        item->setIcon(3, QIcon::fromTheme(QStringLiteral("mail-attachment"), st->standardIcon(QStyle::SP_FileIcon)));
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    // Depth first, so children keep the order they have under their topic. Empty slots are
    // skipped.
    for (int i = 0; i < topic->subShapeNum(); ++i)
        if (JXMMShape* sub = topic->subShapeAt(i))
            addBranch(item, sub);
}

void OutlinePage::fillFromPage(JXPage* page)
{
    if (!page && canvas())
        page = canvas()->page();
    m_page = page;
    // Unblocked, filling would look like renames, and restoring the folds would write to m_memory.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    m_collapsed.clear();
    if (!page)
        return;
    for (JXMMShape* top : page->topMMShapes())
        addBranch(nullptr, top);
    // Everything is opened first, then the remembered ids are folded again. With 5 and 9
    // remembered and only 5 in this tree, 5 is folded and 9 simply stays in the list.
    m_tree->expandAll();
    m_collapsed = m_memory.value(page->document());
    for (uint id : m_collapsed)
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            if (static_cast<OutlineTopicItem*>(*it)->topicId() == id)
                (*it)->setExpanded(false);
    treeWidgetResized();
}

// ---- editing and icons

void OutlinePage::itemDataChanged(QTreeWidgetItem* item, int column)
{
    if (!guarded() || !item || column != 0 || !m_page)
        return;
    JXMMShape* topic = topicOf(item);
    if (!topic)
        return;
    const QString text = item->text(0);
    const QString old = topic->plainText();
    // Equal text is not sent on, so a change that leaves the title as it was makes no edit on the
    // canvas.
    if (text != old)
        canvas()->replaceShapeText(topic, old, text, false);
}

void OutlinePage::doubleClicked(QTreeWidgetItem* item, int column)
{
    if (!guarded() || !item)
        return;
    // Changing the flags emits itemChanged, which must not be taken for a rename. Flags belong to
    // the whole item, so the column of the double click decides whether it can be edited.
    const QSignalBlocker block(m_tree);
    if (column == 0)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

QPixmap OutlinePage::hyperlinkIcon(const JXHyperlink* link) const
{
    if (!link)
        return QPixmap();
    const int size = int(16 * UnitUtil::dpiScale96());
    QMimeDatabase mimes;
    QIcon icon;
    auto byMime = [](const QMimeType& mime) {
        return mime.isValid() ? QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName())) : QIcon();
    };
    MdiView* v = canvas();
    switch (link->hyperlinkType()) {
    case 1: icon = byMime(mimes.mimeTypeForFile(QStringLiteral("map.rmfx"), QMimeDatabase::MatchExtension)); break;
    case 2: {
        // The suffix names a type only: never a path of the document's.
        const QString address = link->addressReal(v ? v->document() : nullptr, true);
        // For "docs/plan.xlsx" the suffix is "xlsx" and the lookup asks for "file.xlsx". Without a
        // dot lastIndexOf gives -1 and the suffix is the whole address, so "notes" would pass the
        // pattern; the test for a dot below stops that. "a.b/c" gives "b/c", which the pattern
        // rejects, and the plain file icon is used.
        const QString suffix = address.mid(address.lastIndexOf(QLatin1Char('.')) + 1);
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
        if (address.contains(QLatin1Char('.')) && plain.match(suffix).hasMatch())
            icon = byMime(mimes.mimeTypeForFile(QStringLiteral("file.") + suffix, QMimeDatabase::MatchExtension));
        if (icon.isNull())
            icon = QFileIconProvider().icon(QFileIconProvider::File);
        break;
    }
    case 3: icon = byMime(mimes.mimeTypeForName(QStringLiteral("text/html"))); break;
    case 4: icon = QFileIconProvider().icon(QFileIconProvider::Folder); break;
    default: return QPixmap();
    }
    // A null icon gives a null pixmap, and the menu entry then goes without an icon.
    return icon.pixmap(size, size, QIcon::Normal, QIcon::Off);
}

void OutlinePage::iconClickedShow(QTreeWidgetItem* item, int column)
{
    if (!guarded() || !item || !m_page)
        return;
    JXMMShape* topic = topicOf(item);
    if (!topic)
        return;
    // The menu deletes the actions it owns.
    m_menu->clear();
    // The id is stored, not the pointer, because the topic may be gone by the time an entry is
    // chosen.
    m_menuTopic = topic->id();
    MdiView* v = canvas();
    if (column == 1 && !topic->note().isEmpty()) {
        v->openNoteEditor(topic);
        return;
    }
    if (column == 2) {
        const int n = topic->hasHyperlinks() ? topic->hyperlinkSheet()->count() : 0;
        // A single link opens at once; the menu is for two or more.
        if (n <= 1) {
            v->openHyperlink(topic, 0);
            return;
        }
        m_menuLinks = true;
        // Entries must follow the sheet's order, since outLineMenu uses an action's position as
        // the index to open.
        for (int i = 0; i < n; ++i) {
            const JXHyperlink* link = topic->hyperlinkSheet()->getAt(i);
            QAction* a = m_menu->addAction(link->description.isEmpty() ? link->address : link->description);
            const QPixmap icon = hyperlinkIcon(link);
            if (!icon.isNull())
                a->setIcon(QIcon(icon));
        }
    } else if (column == 3) {
        const int n = topic->hasAttachments() ? topic->attachmentSheet()->count() : 0;
        if (n <= 1) {
            v->openLinkedFile(topic, 0);
            return;
        }
        m_menuLinks = false;
        QFileIconProvider icons;
        for (int i = 0; i < n; ++i) {
            const JXAttachment* at = topic->attachmentSheet()->getAt(i);
            m_menu->addAction(icons.icon(QFileInfo(at->path)), at->name);
        }
    }
    // Nothing was added for a click on the title, or on column 1 of a topic without a note. Such a
    // click selects the topic on the canvas instead.
    if (m_menu->isEmpty()) {
        JXToggleDrill::stopToggleAndDrillShape(m_page, topic);
        v->updateFloatings();
        v->selectObject(topic, true);
        v->repaintView();
        return;
    }
    // popup returns at once, so the choice arrives later in outLineMenu through m_menuTopic and
    // m_menuLinks.
    m_menu->popup(QCursor::pos());
}

void OutlinePage::outLineMenu(QAction* action)
{
    if (!guarded() || !action || !m_page)
        return;
    JXMMShape* topic = m_page->getMMShapeByID(m_menuTopic);
    // The third entry has position 2 and opens item 2 of the list; an action that is not in the
    // menu gives -1 and is ignored.
    const int index = m_menu->actions().indexOf(action);
    if (!topic || index < 0)
        return;
    // Through the canvas's openers: they ask before opening a local file and refuse programs.
    if (m_menuLinks)
        canvas()->openHyperlink(topic, index);
    else
        canvas()->openLinkedFile(topic, index);
}

// ---- folding

void OutlinePage::remember()
{
    // The list is stored by document, so pages of one document share it.
    if (m_page && m_page->document())
        m_memory.insert(m_page->document(), m_collapsed);
}

void OutlinePage::itemCollapsed(QTreeWidgetItem* item)
{
    if (!guarded() || !item)
        return;
    const uint id = static_cast<OutlineTopicItem*>(item)->topicId();
    // Each id is kept once, so the single removeOne in itemExpanded is enough to forget it.
    if (!m_collapsed.contains(id))
        m_collapsed.append(id);
    remember();
}

void OutlinePage::itemExpanded(QTreeWidgetItem* item)
{
    if (!guarded() || !item)
        return;
    m_collapsed.removeOne(static_cast<OutlineTopicItem*>(item)->topicId());
    remember();
}

namespace {
void collect(QTreeWidgetItem* item, QVector<QTreeWidgetItem*>& out)
{
    // A parent comes before its children in the result.
    out << item;
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), out);
}
} // namespace

void OutlinePage::foldAllTopics()
{
    DataFormat::data_event2("NavigationBar", "Outline", "Fold All Topics", 0);
    if (!m_page)
        return;
    QVector<QTreeWidgetItem*> items;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        // One folded top item ends the whole call, not just its own turn: with three tops and the
        // second folded, nothing is folded.
        if (!top || !top->isExpanded())
            return;
        collect(top, items);
    }
    QVector<JXMMShape*> targets = m_page->topMMShapes();
    for (int i = 0; i < targets.size(); ++i) {
        // The main idea is taken out of the targets so that it stays open and the level below it
        // folds. remove(i) needs the call above it to leave the earlier positions in place, and
        // the break is needed because the list has changed under the loop.
        if (targets.at(i)->type() == JXKind::MainIdea) {
            JXMMShape* main = targets.at(i);
            main->mmSubLevelShapes(targets, false, false, true);
            targets.remove(i);
            break;
        }
    }
    for (JXMMShape* t : targets)
        for (QTreeWidgetItem* item : items)
            if (static_cast<OutlineTopicItem*>(item)->topicId() == t->id() && item->isExpanded())
                m_tree->collapseItem(item);
}

void OutlinePage::unfoldAllTopics()
{
    DataFormat::data_event2("NavigationBar", "Outline", "Unfold All Topics", 0);
    if (!m_page)
        return;
    QVector<QTreeWidgetItem*> items;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        collect(m_tree->topLevelItem(i), items);
    // Loops over a copy, because each expandItem leads to itemExpanded, which removes the id from
    // m_collapsed. Items are opened only if their id was recorded as folded.
    const QVector<uint> ids = m_collapsed;
    for (uint id : ids)
        for (QTreeWidgetItem* item : items)
            if (static_cast<OutlineTopicItem*>(item)->topicId() == id && !item->isExpanded())
                m_tree->expandItem(item);
}

// ---- layout

void OutlinePage::treeWidgetResized()
{
    const double s = UnitUtil::dpiScale();
    // 63 is three icon columns of 21. At scale 1 a tree 300 wide gives 237 to the titles; at 1.5
    // it gives 205, and the icons get 31 each after rounding down.
    m_tree->setColumnWidth(0, int(m_tree->width() - 63 * s));
    for (int c = 1; c <= 3; ++c)
        m_tree->setColumnWidth(c, int(21 * s));
}

void OutlinePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    treeWidgetResized();
}

void OutlinePage::setViewFocus()
{
    // Takes no keyboard focus itself; it just tells listeners through clicked().
    emit clicked();
}

// ---- exports

QString OutlinePage::exportTo(Format format, bool open)
{
    MdiView* v = canvas();
    JXDocument* doc = v ? v->document() : nullptr;
    if (!doc)
        return QString();
    // Ends an open text edit on the canvas before the document is exported.
    v->endEditing();
    // Both arrays are indexed by Format and must keep its order: Word is 3, which gives ".docx"
    // and "Word Format".
    static const char* const extensions[] = {".xlsx", ".pdf", ".pptx", ".docx"};
    static const char* const names[] = {QT_TR_NOOP("Excel Format"), QT_TR_NOOP("PDF Document Format"),
                                        QT_TR_NOOP("PowerPoint Format"), QT_TR_NOOP("Word Format")};
    const QString ext = QLatin1String(extensions[format]);
    QString start = JXConfig::instance().recentFileFolder();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With the save name "Plan" and Pdf, the dialog proposes "Plan.pdf" in the start folder;
    // without a name it gets the folder alone.
    if (!doc->fileSaveName().isEmpty())
        start += QLatin1Char('/') + doc->fileSaveName() + ext;
    QString path = QFileDialog::getSaveFileName(this, tr("Export"), start,
                                                tr(names[format]) + QStringLiteral(" (*") + ext + QLatin1Char(')'));
    if (path.isEmpty())
        return QString();
    // Excel and PDF paths pass through withSuffix; the other formats use the path as the dialog
    // returned it.
    if (format == Excel || format == Pdf)
        path = ExportRun::withSuffix(path, ext);
    // Set before the export runs, so the choice is remembered even if writing fails.
    JXConfig::instance().recentFileManager().setRecentFileFolder(path);
    setCursor(Qt::WaitCursor);
    ExportRun::OfficeOptions options;
    options.documentMode = true;
    QString error;
    bool ok = false;
    switch (format) {
    case Excel: ok = ExportRun::writeExcel(doc, path, true, options, &error); break;
    case PowerPoint: ok = ExportRun::writePowerPoint(doc, path, options, &error); break;
    case Word: ok = ExportRun::writeWord(doc, path, options, &error); break;
    case Pdf: {
        // Handles waiting events, such as repaints after the dialog closes, before the export
        // keeps this thread busy.
        QCoreApplication::processEvents();
        PDFDocExporter pdf(doc);
        ok = pdf.exportDoc(path, 0);
        // Copied out here because the exporter is destroyed at the end of this block.
        error = pdf.errorString();
        break;
    }
    }
    // No case returns from inside the switch, so the cursor is reset after success and failure
    // alike.
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        ExportRun::showFailure(this, error);
        // An empty result means no document, a cancelled dialog or a failed export; only the
        // failure shows a message.
        return QString();
    }
    if (open)
        ExportRun::openResult(v, path);
    return path;
}

// Hands the path to the caller without opening the file, unlike the slots below, which open it and
// drop the path.
QString OutlinePage::outlinePDFExport() { return exportTo(Pdf, false); }
void OutlinePage::outlinePDFExport2() { exportTo(Pdf, true); }
void OutlinePage::outlineWordExport() { exportTo(Word, true); }
void OutlinePage::outlineExcelExport() { exportTo(Excel, true); }
void OutlinePage::outlinePPTExport() { exportTo(PowerPoint, true); }
