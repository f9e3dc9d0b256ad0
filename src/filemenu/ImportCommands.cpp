/*
 * Brings files of other programs in as new documents of the main window. One table of kinds
 * supplies the dialog filters and the accepted suffixes, and a command runs from
 * runImportCommand() through importFiles() to importForeignFile(), which picks a reader by suffix.
 * Some readers fill documents directly, while outline readers deliver rows that buildImportedMap()
 * turns into a new document. HTML-like reading can still be pending when the call returns, so
 * m_htmlImporter names the reader started last until its rows arrive, and importHandedOver tells
 * waiting code that a map is built.
 */
#include "ImportCommands.h"
#include "DocumentCommands.h"
#include "MarkdownForImport.h"

#include <QApplication>
#include <iterator>
#include <memory>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "FreeMindImporter.h"
#include "HtmlImporter.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXText.h"
#include "JXView.h"
#include "MJImporter.h"
#include "MMImporter.h"
#include "MarkdownReader.h"
#include "MdData.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "FileMenuCommands.h"
#include "NewPage.h"
#include "RibbonBackstageView.h"
#include "RuningLog.h"
#include "WordImporter.h"
#include "XMImporter.h"

using namespace Qtitan;

namespace {

// The position of an entry in kCommands is the kind number used by the import slots, by
// kTessaplanKind and by the test for kind 0 in importFiles(), so inserting or reordering rows
// changes what those select.
struct ImportCommand
{
    const char* event;
    const char* description;   // translated; ends where the pattern begins
    // Not translated. The blank before the bracket sits either at the end of the description or at
    // the start of this pattern, so joining the two gives one blank, as in "XMind Files
    // (*.xmind)".
    const char* pattern;
    const char* type;
    const char* suffixes;      // blank separated, compared exactly
};

// The import commands in the order of the Import page's cards.
const ImportCommand kCommands[] = {
    {"SL038_Import_Mind_Manager_File", QT_TRANSLATE_NOOP("ImportCommands", "Mindjet MindManager XML Files "), "(*.mmap)",
     "MindManager", "mmap"},
    {"SL037_Import_X-Mind_File", QT_TRANSLATE_NOOP("ImportCommands", "XMind Files "), "(*.xmind)", "XMind", "xmind"},
    {"SL039_Import_Tessaplan_File", QT_TRANSLATE_NOOP("ImportCommands", "Tessaplan Files"), " (*.tspx)", "Tessaplan",
     "tspx"},
    {"SL040_Import_FreeMind", QT_TRANSLATE_NOOP("ImportCommands", "FreeMind Files"), " (*.mm)", "FreeMind", "mm"},
    {"SL042_Import_Markdown", QT_TRANSLATE_NOOP("ImportCommands", "Markdown Files"), " (*.md)", "Markdown", "md"},
    // Qt file dialogs separate patterns by blanks.
    {"SL043_Import_HTML", QT_TRANSLATE_NOOP("ImportCommands", "HTML Files"), " (*.html *.htm *.shtml *.opml)", "HTML",
     "html htm shtml opml"},
    {"SL041_Import_Word_File", QT_TRANSLATE_NOOP("ImportCommands", "Word Files"), " (*.docx)", "Word", "docx"},
    {"SL046_Import_OPML", QT_TRANSLATE_NOOP("ImportCommands", "OPML Files"), " (*.opml)", "OPML", "opml"},
};

// Tessaplan drawings are known by their suffix but cannot be read.
constexpr int kTessaplanKind = 2;

// Suffixes that HtmlImporter reads into rows. importForeignFile() asks twice: to choose that
// reader, and to skip the final view steps that buildImportedMap() takes for rows.
bool isOutlineKind(const QString& kind)
{
    return kind == QLatin1String("html") || kind == QLatin1String("htm") || kind == QLatin1String("shtml")
        || kind == QLatin1String("opml");
}

} // namespace

QString ImportCommands::importFilter(int kind)
{
    if (kind < 0 || kind >= int(std::size(kCommands)))
        return QString();
    return tr(kCommands[kind].description) + QLatin1String(kCommands[kind].pattern);
}

// A list of one suffix marks a kind that owns this suffix, which openFilters() relies on: kind 7
// gives only "opml", kind 5 gives four entries. An unknown kind gives an empty list.
QStringList ImportCommands::importSuffixes(int kind)
{
    if (kind < 0 || kind >= int(std::size(kCommands)))
        return QStringList();
    return QString::fromLatin1(kCommands[kind].suffixes).split(QLatin1Char(' '));
}

// Builds the filter string of a general open dialog: all patterns together first, then the
// program's own files, then one entry per readable kind, separated by the ";;" that Qt expects.
QString ImportCommands::openFilters()
{
    QStringList patterns{QStringLiteral("*.rmfx")};
    QStringList filters{tr("Halvex Ramiflow XML Files (*.rmfx)")};
    // A suffix that is a kind of its own is listed under that kind only
    // (OPML files under "OPML Files", not "HTML Files").
    QStringList ownKinds;
    // Needs a pass of its own: HTML (kind 5) comes before OPML (kind 7), so the second loop must
    // already know that "opml" has its own entry when it reaches HTML.
    for (int kind = 0; kind < int(std::size(kCommands)); ++kind)
        if (importSuffixes(kind).size() == 1)
            ownKinds << importSuffixes(kind).first();
    for (int kind = 0; kind < int(std::size(kCommands)); ++kind) {
        if (kind == kTessaplanKind)
            continue;
        QStringList own;
        const QStringList suffixes = importSuffixes(kind);
        for (const QString& suffix : suffixes) {
            // "opml" is listed by two kinds, so the combined entry takes it once, when the HTML
            // row is visited.
            if (!patterns.contains(QStringLiteral("*.") + suffix))
                patterns << QStringLiteral("*.") + suffix;
            // The size test comes first because a single-suffix kind is itself in ownKinds and
            // would otherwise lose its only pattern. HTML keeps html, htm and shtml; OPML keeps
            // opml.
            if (suffixes.size() == 1 || !ownKinds.contains(suffix))
                own << QStringLiteral("*.") + suffix;
        }
        // Trimmed because some descriptions already end in a blank, which would double the one
        // added here.
        filters << tr(kCommands[kind].description).trimmed() + QStringLiteral(" (") + own.join(QLatin1Char(' '))
                       + QLatin1Char(')');
    }
    // Put in front only now, since the loop above has to collect all patterns first.
    filters.prepend(tr("Documents and Maps") + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                    + QLatin1Char(')'));
    return filters.join(QStringLiteral(";;"));
}

// Returns the lower-case suffix, not a kind number, or an empty string when no kind lists it:
// "Plan.MMAP" gives "mmap", a name without a suffix gives "". tspx is recognised too, although
// openFilters() leaves it out.
QString ImportCommands::importKindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (int kind = 0; kind < int(std::size(kCommands)); ++kind)
        if (!suffix.isEmpty() && importSuffixes(kind).contains(suffix))
            return suffix;
    return QString();
}

// The numbers are rows of kCommands. Kind 7 (OPML) has no slot among these; opml files can also be
// chosen through the HTML command.
void ImportCommands::importMindManagerFiles() { runImportCommand(0); }
void ImportCommands::importXmindFiles() { runImportCommand(1); }
void ImportCommands::importTspxFiles() { runImportCommand(2); }
void ImportCommands::importFreeMindFiles() { runImportCommand(3); }
void ImportCommands::importMarkdownFiles() { runImportCommand(4); }
void ImportCommands::importHtmlFiles() { runImportCommand(5); }
void ImportCommands::importWordFiles() { runImportCommand(6); }

// The event is sent before anything is chosen, so it counts the command and not a finished import.
// The Tessaplan command ends with a message and opens no file dialog.
void ImportCommands::runImportCommand(int kind)
{
    if (kind < 0 || kind >= int(std::size(kCommands)))
        return;
    DataFormat::data_event2("Import", kCommands[kind].event);
    if (kind == kTessaplanKind) {
        CustomMsgBox::showInformation(window(), tr("Import Tessaplan File"), MMImporter::unreadable());
        return;
    }
    // The web engine's libraries load while the user picks the file.
    if (QLatin1String(kCommands[kind].suffixes) == QLatin1String("md"))
        if (MarkdownForImport* markdown = frame().get<MarkdownForImport>())
            markdown->loadWebEngineAhead();
    const QString folder = JXFilePathManager::dialogFolder(JXDocument::s_config ? JXDocument::s_config->recentFileFolder()
                                                                                 : QString());
    // A cancelled dialog gives an empty list, for which importFiles() does nothing and returns 0.
    const QStringList paths = QFileDialog::getOpenFileNames(window(), tr("Open File"), folder, importFilter(kind));
    importFiles(kind, paths);
}

// Returns how many files importForeignFile() reported as successful. Markdown files never count,
// because it returns false for them, and an HTML file may count while its rows are still on the
// way.
int ImportCommands::importFiles(int kind, const QStringList& paths)
{
    if (kind < 0 || kind >= int(std::size(kCommands)))
        return 0;
    const ImportCommand& c = kCommands[kind];
    const QStringList accepted = importSuffixes(kind);
    int imported = 0;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        DataFormat::data_event2("Import", "SL129_Click_Import", "Click_to_Import");
        DataFormat::data_eventShence("S_Import", "S_Import_Method", "Click", "S_Import_Type", c.type);
        // Done before the suffix check, so the path of a refused file is recorded as well.
        if (JXDocument::s_config)
            JXDocument::s_config->recentFileManager().setRecentFileFolder(path);
        // The suffix keeps its case here, so "MMAP" does not match "mmap", while importKindOf()
        // lowers it first.
        const QString suffix = QFileInfo(path).suffix();
        if (!accepted.contains(suffix)) {
            CustomMsgBox::showInformationButtons(window(), tr("Open File"), tr("File format error!"), tr("OK"));
            window()->setCursor(Qt::ArrowCursor);
            // One wrong suffix ends the whole batch: files before it stay imported, files after it
            // are not tried.
            break;
        }
        if (importForeignFile(path, suffix)) {
            ++imported;
            DataFormat::data_event2("Import", "SL044_Import_Success", "Click_to_Import");
            DataFormat::data_eventShence("S_Import_Success", "S_Import_Type", c.type);
        }
        // For MindManager files the preview is refreshed after a failure too; importForeignFile()
        // refreshes it only on success.
        if (kind == 0 && frame().isPagePreviewShown())
            frame().refreshPreviewDock(0);
    }
    return imported;
}

// Makes the document that a reader fills and gives it a tab. The result is null without a view. A
// caller whose reader then fails takes the document back with dropImportDocument().
JXDocument* ImportCommands::newImportDocument(const QString& name)
{
    MdiView* view = frame().mdiView();
    if (!view)
        return nullptr;
    JXDocument* doc = view->newDocument(name);
    if (DocumentCommands* documents = frame().commands<DocumentCommands>())
        documents->addDocumentTab(doc, -1);
    forgetPendingTemplate();
    return doc;
}

// Undoes newImportDocument() after a failed read. The view lets go of the document first and the
// modified flag is cleared before the tab closes. If there is no tab strip, or it does not close
// the document, the view removes it. The caller must not use the pointer afterwards.
void ImportCommands::dropImportDocument(JXDocument* doc)
{
    MdiView* view = frame().mdiView();
    if (!doc || !view)
        return;
    view->setActDocument(nullptr, false);
    doc->setModified(false, false);
    MdiTitle* tabs = frame().tabStrip();
    if (!tabs || !tabs->closeDocument(doc))
        view->removeDocument(doc);
}

// Here kind is a lower-case suffix such as "mmap", not a table number. An unknown suffix returns
// false without a message, before the cursor or any document is touched. For HTML-like files true
// does not mean that the map exists yet, as the reader may still be pending.
bool ImportCommands::importForeignFile(const QString& path, const QString& kind)
{
    MdiView* view = frame().mdiView();
    if (!view || path.isEmpty())
        return false;
    static const QStringList known = {QStringLiteral("mmap"), QStringLiteral("xmind"), QStringLiteral("tspx"),
                                      QStringLiteral("mm"),   QStringLiteral("md"),    QStringLiteral("html"),
                                      QStringLiteral("htm"),  QStringLiteral("shtml"), QStringLiteral("opml"),
                                      QStringLiteral("docx")};
    if (!known.contains(kind))
        return false;
    const QFileInfo info(path);
    RuningLog::log(QStringLiteral("Import file:%1 (%2)").arg(path, kind));
    window()->setCursor(Qt::WaitCursor);
    // Lets pending paints through before the reading below occupies this thread.
    QCoreApplication::processEvents();

    auto closeBackstage = [this] {
        RibbonBackstageView* backstage = frame().backstageView();
        if (backstage && backstage->isVisible())
            backstage->close();
    };
    // A file that could not be read: its document goes, the reason is shown.
    auto reportFailure = [this, &info](const QString& error) {
        // File name and reason are escaped because the message is put together with line-break
        // markup.
        CustomMsgBox::showWarning(window(), tr("Import"),
                                  tr("\"%1\" could not be imported.").arg(CustomMsgBox::escaped(info.fileName()))
                                      + (error.isEmpty() ? QString() : QStringLiteral("<br/>") + CustomMsgBox::escaped(error)));
    };

    bool ok = false;
    if (kind == QLatin1String("mmap") || kind == QLatin1String("mm")) {
        // This reader writes into a document given to it, so the document must exist before
        // reading starts and has to be dropped if reading fails.
        JXDocument* doc = newImportDocument(path);
        QString error;
        if (kind == QLatin1String("mmap")) {
            MJImporter importer(doc);
            ok = importer.importMmapFile(path);
            error = importer.lastError();
            // Runs before the result is checked, so a failed mmap file also closes the backstage;
            // a failed mm file leaves it open.
            closeBackstage();
            frame().setViewFocus();
        } else {
            FreeMindImporter importer(doc);
            ok = importer.importFreeMindFile(path);
            error = importer.lastError();
            if (ok) {
                closeBackstage();
                frame().setViewFocus();
            }
        }
        if (!ok) {
            dropImportDocument(doc);
            reportFailure(error);
        }
    } else if (kind == QLatin1String("docx")) {
        JXDocument* doc = newImportDocument(path);
        WordImporter importer(doc, view, true, this);
        const int status = importer.importWordFile(path);
        // Zero and above count as success. Of the negative results, only the two named below bring
        // up a message here.
        ok = status >= 0;
        if (ok) {
            closeBackstage();
            frame().setViewFocus();
        } else {
            dropImportDocument(doc);
            if (status == WordImporter::NotDocx)
                CustomMsgBox::showInformationButtons(window(), tr("Import Word"),
                                                     tr("Failed to import, the file is not in docx format."), tr("OK"));
            else if (status == WordImporter::DamagedOrEncrypted)
                CustomMsgBox::showInformationButtons(window(), tr("Import Word"),
                                                     tr("Failed to import, the file is damaged or encrypted."), tr("OK"));
        }
    } else if (kind == QLatin1String("xmind")) {
        XMImporter importer(view);
        // This reader gets the view and asks for documents by signal, so the connection has to be
        // in place before importXmindFile() starts.
        connect(&importer, &XMImporter::newPage, this, [this](const QString& name) { newImportDocument(name); });
        ok = importer.importXmindFile(path);
        if (ok) {
            closeBackstage();
            frame().setViewFocus();
        } else {
            reportFailure(importer.lastError());
        }
    } else if (kind == QLatin1String("tspx")) {
        MMImporter importer(view);
        connect(&importer, &MMImporter::newDocment, this, [this](const QString& name) { newImportDocument(name); });
        // Selects the tab of the document the view now shows, so strip and view agree. The
        // Tessaplan command itself stops in runImportCommand(), so this branch serves calls that
        // pass a tspx suffix directly.
        connect(&importer, &MMImporter::updateUI, this, [this](const QString&) {
            MdiView* mdi = frame().mdiView();
            if (frame().tabStrip() && mdi && mdi->document())
                frame().tabStrip()->setCurrentDocument(mdi->document());
            if (mdi)
                mdi->onViewEvent(10, JXView::NOPOS, JXView::NOPOS);
            forgetPendingTemplate();
        });
        bool notMindMap = false;
        ok = importer.importTspxFile(path, notMindMap);
        if (ok) {
            closeBackstage();
            frame().setViewFocus();
        } else if (notMindMap) {
            CustomMsgBox::showInformation(nullptr, tr("Import Tessaplan File"), tr("The document is not a mindmap."));
        } else {
            // Refused as the Import page's command refuses it.
            CustomMsgBox::showInformation(window(), tr("Import Tessaplan File"), importer.lastError());
        }
    } else if (kind == QLatin1String("md")) {
        // The rows go to the new document at once; the command itself reports no success.
        importOutlineFile(path, true);
        // False also skips the refresh and view steps at the end, which buildImportedMap() has
        // already taken for rows from the built-in reader.
        ok = false;
    } else if (isOutlineKind(kind)) {
        // One reader per file: files chosen together each keep their rows until handed over.
        auto* importer = new HtmlImporter(this);
        connect(importer, &HtmlImporter::outputHtml, this, &ImportCommands::importDataFromHtml);
        // Set before importFile(), because rows handed over during that call make
        // importDataFromHtml() clear it again. With several files it names the reader started
        // last.
        m_htmlImporter = importer;
        ok = importer->importFile(path);
        if (ok)
            frame().setViewFocus();
        else if (!importer->lastError().isEmpty())
            reportFailure(importer->lastError());
        // A reader still pending stays alive, as a child of this object, until
        // importDataFromHtml() receives its rows. One that has finished goes here; if the slot
        // already called deleteLater(), Qt still deletes it only once.
        if (!importer->isPending()) {
            if (m_htmlImporter == importer)
                m_htmlImporter = nullptr;
            importer->deleteLater();
        }
    }

    if (ok) {
        if (frame().isPagePreviewShown())
            frame().refreshPreviewDock(0);
        // Rows may not have arrived yet, and buildImportedMap() shows their map itself.
        if (!isOutlineKind(kind)) {
            // The importers add pages without change notices: the document is
            // shown again so the page bar and page list hold every page.
            if (view->document())
                view->setActDocument(view->document(), true);
            view->showWelcomePage(false);
            view->show();
            view->scrollToMainTopic(view->page());
            // The importers fill the page without change notices.
            view->updateCountDisplay(nullptr);
        }
    }
    window()->setCursor(Qt::ArrowCursor);
    return ok;
}

// With markdown false the suffix decides, through importForeignFile(). An md path then comes back
// here with markdown true, but the outer call still returns false. With markdown true, the result
// says whether the file was imported.
bool ImportCommands::importOutlineFile(const QString& path, bool markdown)
{
    if (!markdown)
        return importForeignFile(path, QFileInfo(path).suffix().toLower());
    const QString name = CustomMsgBox::escaped(QFileInfo(path).fileName());
    // The reason is inserted as it stands, so text from outside must be escaped by the caller, as
    // is done for the reader's error below. It always returns false, so it can serve directly as
    // the return value.
    const auto failed = [this, &name](const QString& why) {
        CustomMsgBox::showWarning(window(), tr("Import"),
                                  tr("\"%1\" could not be imported.").arg(name) + QStringLiteral("<br/>") + why);
        return false;
    };
    const QFileInfo info(path);
    if (!info.isReadable())
        return failed(tr("The file cannot be read."));
    // A file of exactly the limit is accepted. One MB is 1,048,576 bytes here, so 1,572,864 bytes
    // are shown as 1.5.
    if (info.size() > kMaxMarkdownBytes)
        return failed(tr("The file is too large to import: %1 MB, at most %2 MB. Split it into smaller files.")
                          .arg(double(info.size()) / (1 << 20), 0, 'f', 1)
                          .arg(kMaxMarkdownBytes >> 20));
    MarkdownForImport* page = frame().get<MarkdownForImport>();
    QString why = page ? QString() : QStringLiteral("no Markdown page");
    // A missing page counts as NoPage. Only results without a case of their own reach the built-in
    // reader; an empty, timed-out or cancelled import ends here and is not tried a second time.
    switch (page ? page->importMarkdownPage(path, &why) : MarkdownForImport::NoPage) {
    case MarkdownForImport::Imported:
        return true;
    case MarkdownForImport::Empty:
        CustomMsgBox::showInformation(window(), tr("Import"), tr("\"%1\" holds nothing to import.").arg(name));
        return false;
    case MarkdownForImport::TimedOut:
        return failed(tr("Converting the file to topics took too long and was stopped. The file may be damaged or "
                         "too large; try it split into smaller files."));
    case MarkdownForImport::Canceled:
        return false;
    default:
        break;
    }
    // Without a web engine the built-in reader takes the file: headings, lists and paragraphs.
    RuningLog::log(QStringLiteral("markdown import: built-in reader (%1)").arg(why));
    MdDataSheet rows;
    QString error;
    if (!MarkdownReader::readFile(path, rows, &error))
        return failed(CustomMsgBox::escaped(error));
    // Called as a plain function and not by a reader's signal, so no HtmlImporter supplies a name
    // and the main topic takes the file's base name.
    importDataFromHtml(QString(), rows, path, false);
    return true;
}

// Looks only at the reader started last; an earlier one that is still working is not seen here.
bool ImportCommands::importPending() const
{
    return m_htmlImporter && m_htmlImporter->isPending();
}

// Runs then() once, after the next importHandedOver. When nothing is pending it returns false and
// never calls then(), so the caller has to go on by itself. The connection ends with context, so
// then() is not run once that object is gone.
bool ImportCommands::afterPendingImport(QObject* context, std::function<void()> then)
{
    if (!importPending())
        return false;
    // Shared because the lambda needs the connection's handle, which exists only after connect()
    // has returned.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &ImportCommands::importHandedOver, context, [once, then] {
        // Disconnected before then() runs, so an import started inside then() does not trigger it
        // again.
        QObject::disconnect(*once);
        then();
    });
    return true;
}

// Receives rows from an HtmlImporter's signal and also by direct call from importOutlineFile().
// Only a signal from a reader brings a main idea and a reader to delete.
void ImportCommands::importDataFromHtml(QString html, MdDataSheet& dataSheet, QString fileName, bool isHtml)
{
    Q_UNUSED(html)
    Q_UNUSED(isHtml)
    // The rows belong to the reader that sent them; it goes once this slot has returned.
    QString mainIdea;
    bool firstRowIsMainIdea = false;
    if (auto* from = qobject_cast<HtmlImporter*>(sender())) {
        mainIdea = from->mainIdea();
        firstRowIsMainIdea = from->firstRowIsMainIdea();
        // A later file may already have put its own reader here, and that one must stay.
        if (m_htmlImporter == from)
            m_htmlImporter = nullptr;
        // The deletion is deferred, so dataSheet stays valid while the map is built below.
        from->deleteLater();
    }
    buildImportedMap(dataSheet, fileName, mainIdea, firstRowIsMainIdea, {});
    // Sent after the map is built, so receivers find the new document in place.
    emit importHandedOver();
}

// Entry for rows converted elsewhere. The main topic gets the file's base name, and
// importHandedOver is not sent.
void ImportCommands::importMarkdownRows(MdDataSheet& rows, const QString& fileName,
                                        const std::function<void(int, int)>& pause)
{
    buildImportedMap(rows, fileName, QString(), false, pause);
}

// Makes a new document with its tab, names the main topic, then inserts the rows. Without a view
// it returns before changing anything. A non-empty pause means that the rows go in piece by piece.
void ImportCommands::buildImportedMap(MdDataSheet& rows, const QString& fileName, const QString& name,
                                      bool firstRowIsMainIdea, const std::function<void(int, int)>& pause)
{
    // Only the last suffix is cut off: "notes.v2.md" gives the main topic "notes.v2".
    const QString mainIdea = name.isEmpty() ? QFileInfo(fileName).completeBaseName() : name;
    MdiView* view = frame().mdiView();
    if (!view)
        return;
    view->newDocument(fileName);
    if (JXDocument* doc = view->document()) {
        if (!fileName.isEmpty())
            view->addMainIdea();
        if (DocumentCommands* documents = frame().commands<DocumentCommands>())
            documents->addDocumentTab(doc, -1);
        doc->setModified(true, false);
        JXPage* page = view->page();
        JXMMShape* root = page ? page->centerTopic(true) : nullptr;
        // The new name goes in by replacing the topic's whole present text, so there has to be
        // some text to replace. The layout is then computed again for the new text.
        if (root && root->text() && !root->text()->plainText().isEmpty()) {
            root->text()->replaceTextStr(root->text()->plainText(), mainIdea, true, true, false);
            root->calcLayout();
        }
        forgetPendingTemplate();
    }
    // The window's own cursor is reset because the application-wide wait cursor takes over. Each
    // override needs its restoreOverrideCursor(), so a return added before that call would leave
    // the wait cursor on.
    window()->setCursor(Qt::ArrowCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Built in pieces, the map is not drawn before it is whole.
    const bool drawn = view->updatesEnabled();
    if (pause)
        view->setUpdatesEnabled(false);
    view->insertMarkdownData(rows, firstRowIsMainIdea, true, false, pause);
    // Puts back the earlier state instead of plain true, so a view whose updates were already off
    // stays that way.
    if (pause)
        view->setUpdatesEnabled(drawn);
    RibbonBackstageView* backstage = frame().backstageView();
    if (backstage && backstage->isVisible())
        backstage->close();
    // The strip (shown again with the backstage gone) draws the new document's page.
    if (frame().isPagePreviewShown())
        frame().refreshPreviewDock(0);
    QApplication::restoreOverrideCursor();
    view->showWelcomePage(false);
    view->show();
    view->scrollToMainTopic(view->page());
}

// An import makes its document without the New page, so a template index still pending there is
// set to -1. The page is asked for only when pagesMade() says that the pages exist.
void ImportCommands::forgetPendingTemplate()
{
    FileMenuCommands* fileMenu = frame().commands<FileMenuCommands>();
    if (NewPage* page = fileMenu->pagesMade() ? fileMenu->newPage() : nullptr)
        page->setPendingTemplateIndex(-1);
}
