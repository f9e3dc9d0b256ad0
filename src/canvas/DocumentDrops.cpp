// Documents: files dropped on the window outside the canvas: documents open,
// maps of other programs are imported.
#include "DocumentCommands.h"
#include "HelpForCanvas.h"
#include "MarkdownForCanvas.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXRecentFileManager.h"
#include "MdiView.h"
#include "ImportsForCanvas.h"
#include "RibbonBackstageView.h"

namespace {

// Splits drag text into one entry per file. Trimming takes the carriage return off CRLF lists, so
// "a.mm\r\n \r\nb.md" gives "a.mm" and "b.md". Empty text gives an empty list.
QStringList droppedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : lines)
        l = l.trimmed();
    // SkipEmptyParts drops only zero-length parts. A line of blanks becomes empty through the
    // trimming above, so it has to be removed here.
    lines.removeAll(QString());
    return lines;
}

// One row per importable ending. The dot is part of the ending, so "a.mmap" does not match ".mm"
// and the order of the rows does not matter.
struct DropKind
{
    const char* ending;
    const char* kind;       // import kind; null for a document
    bool opens;             // sets the opened mark on success
    const char* typeName;   // import type of the usage events; null: unchanged
    bool readable;          // false: no reader; a drag of these alone is not taken
};

// Tessaplan drawings cannot be read: among other files the import refuses them with its reason.
const DropKind kKinds[] = {
    {".mmap", "mmap", true, "Mindmap", true}, {".xmind", "xmind", true, "xmind", true},
    {".tspx", "tspx", false, nullptr, false}, {".mm", "mm", true, nullptr, true},
    {".md", "md", false, "Markdown", true},   {".html", "html", false, "Html", true},
    {".docx", "docx", true, "Word", true},
};

} // namespace

// One usable line is enough to take the whole drag. The text may still be a percent-encoded URL
// here, as only the end of each line is compared. A lone .tspx is not taken, but together with an
// .mmap it is, and then reaches the import.
bool DocumentCommands::acceptsDroppedText(const QString& text)
{
    for (const QString& line : droppedLines(text)) {
        if (line.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            return true;
        for (const DropKind& k : kKinds)
            if (k.readable && line.endsWith(QLatin1String(k.ending)))
                return true;
    }
    return false;
}

void DocumentCommands::loadMarkdownPageAhead(const QString& droppedText)
{
    const QStringList lines = droppedLines(droppedText);
    const bool markdown = std::any_of(lines.cbegin(), lines.cend(),
                                      [](const QString& l) { return l.endsWith(QLatin1String(".md")); });
    if (markdown)
        if (MarkdownForCanvas* page = frame().get<MarkdownForCanvas>())
            page->prepareMarkdownPage();
}

void DocumentCommands::dragEnter(QDragEnterEvent* event)
{
    // Without mime data the text is empty, no line matches and the event stays unaccepted.
    const QString text = event->mimeData() ? event->mimeData()->text() : QString();
    if (acceptsDroppedText(text)) {
        event->acceptProposedAction();
        loadMarkdownPageAhead(text);
    }
}

// Turns the dropped text into plain paths, then opens or imports them in the order given. Usage
// events, the backstage view and the first-use guide follow once after the loop, and only if the
// opened mark is set.
bool DocumentCommands::dropFiles(QDropEvent* event)
{
    QString text = event->mimeData() ? event->mimeData()->text() : QString();
    text = QUrl::fromPercentEncoding(text.toUtf8());
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!text.startsWith(QLatin1String("file:///")))
        text.remove(QStringLiteral("file:"));
    const QStringList lines = droppedLines(text);
    bool opened = false;
    bool hadDocument = false;
    ImportsForCanvas* imports = frame().get<ImportsForCanvas>();
    QByteArray typeName;
    for (QString line : lines) {
        const bool document = line.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive);
        if (document) {
            DataFormat::data_event2("Open", "SL133_Click_to_Open_Computer_File", "Drag_to_Open");
            DataFormat::data_eventShence("S_Open", "S_Open_Method", "Drag_Computer");
            hadDocument = true;
        } else {
            DataFormat::data_event2("Import", "SL129_Click_Import", "Drag_to_Import");
        }
        line.remove(QStringLiteral("file://"));
        if (document) {
            // Only a file that really opened enters the recent files list.
            if (openDocumentFile(line, false, -1, false)) {
                JXConfig& c = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
                c.recentFileManager().addOpenFileInfo(line, 1, QString());
                opened = true;
            }
        } else {
            for (const DropKind& k : kKinds) {
                if (!line.endsWith(QLatin1String(k.ending)))
                    continue;
                if (k.typeName)
                    typeName = k.typeName;
                if (imports && imports->importMapFile(line, QString::fromLatin1(k.kind)))
                    opened = k.opens;
                break;
            }
        }
        // Lets repaints and other pending events run between files. User input is held back until
        // later, so a click or key cannot interfere halfway through the list.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Stands before the early return so that the cursor is also reset when nothing opened.
    window()->setCursor(Qt::ArrowCursor);
    if (mdiView())
        mdiView()->setCursor(Qt::ArrowCursor);
    if (!opened)
        return false;
    // Read before close(), because the view event near the end still needs to know whether the
    // backstage view was showing.
    const bool menuVisible = frame().backstageView() && frame().backstageView()->isVisible();
    if (menuVisible)
        frame().backstageView()->close();
    // One drop reports one kind of success: with an .rmfx file among the lines it counts as
    // opening, even if maps were imported too.
    if (hadDocument) {
        DataFormat::data_event2("Open", "SL130_Open_Computer_File_Success", "Drag_to_Open");
        DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Drag_Computer");
        DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "Open");
        DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "open");
    } else {
        DataFormat::data_eventShence("S_Import", "S_Import_Method", "Drag", "S_Import_Type", typeName.constData());
        DataFormat::data_event2("Import", "SL044_Import_Success", "Drag_to_Import");
        DataFormat::data_eventShence("S_Import_Success", "S_Import_Method", "Drag");
        DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "Import");
        DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "import");
    }
    if (JXView::s_isFirstUse) {
        if (HelpForCanvas* help = frame().get<HelpForCanvas>())
            help->showGuideWidget();
        // Cleared even when there is no help object, so later drops do not try the guide again.
        JXView::s_isFirstUse = false;
    }
    if (menuVisible && !lines.isEmpty() && mdiView())
        mdiView()->onViewEvent(10, JXView::NOPOS, JXView::NOPOS);
    event->acceptProposedAction();
    return true;
}
