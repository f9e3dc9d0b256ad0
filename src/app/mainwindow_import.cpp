// Import of files of other formats into a new document of the canvas view.
#include "MainWindow.h"

#include <QApplication>
#include <QFileInfo>

#include "CustomMsgBox.h"
#include "FreeMindImporter.h"
#include "JXDocument.h"
#include "JXView.h"
#include "MJImporter.h"
#include "MMImporter.h"
#include "RuningLog.h"
#include "WordImporter.h"
#include "XMImporter.h"

// Turns a file of another format into a new document of the canvas and shows it in a tab. The
// importer is picked by kind, not by the file's suffix. For mm, mmap and docx an empty document is
// made first and filled by the importer; for xmind it is made during the import, through a signal.
// If the import fails, a document made for it is removed and the one active before is made active
// again; otherwise showImportedDocument adds the tab and hides the welcome page.
bool MainWindow::importForeignFile(const QString& path, const QString& kind)
{
    JXView* view = lifecycleView();
    if (path.isEmpty() || !view)
        return false;
    const QFileInfo info(path);
    if (!info.isFile()) {
        CustomMsgBox::showWarning(this, tr("Import"),
                                  tr("The file \"%1\" was not found.").arg(CustomMsgBox::escaped(path)));
        return false;
    }
    RuningLog::log(QStringLiteral("Import file:%1 (%2)").arg(path, kind));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    JXDocument* before = view->document();
    JXDocument* doc = nullptr;
    bool ok = false;
    QString error;
    if (kind == QLatin1String("xmind")) {
        // The XMind importer asks for its document once the file is read whole.
        XMImporter importer(view);
        // The slot writes to the local doc by reference. That holds because the importer, and the
        // connection with it, ends with this block while doc still lives.
        connect(&importer, &XMImporter::newPage, this, [view, &doc](const QString&) {
            doc = view->newDocument(true, -1);
            view->setActDocument(doc, false);
        });
        ok = importer.importXmindFile(path);
        error = importer.lastError();
        if (ok)
            doc = importer.document();
    } else if (kind == QLatin1String("tspx")) {
        MMImporter importer(view);
        bool notMindMap = false;
        ok = importer.importTspxFile(path, notMindMap);
        error = importer.lastError();
    } else {
        doc = view->newDocument(true, -1);
        if (kind == QLatin1String("mm")) {
            FreeMindImporter importer(doc);
            ok = importer.importFreeMindFile(path);
            error = importer.lastError();
        } else if (kind == QLatin1String("mmap")) {
            MJImporter importer(doc);
            ok = importer.importMmapFile(path);
            error = importer.lastError();
        } else if (kind == QLatin1String("docx")) {
            WordImporter importer(doc, view, true);
            ok = importer.importWordFile(path) == WordImporter::Ok;
            error = importer.lastError();
        } else {
            error = tr("This kind of file cannot be imported here.");
        }
    }
    // The wait cursor goes before a message box can open.
    QApplication::restoreOverrideCursor();

    if (!ok || !doc) {
        // The document that was open before the import must never be removed here.
        if (doc && doc != before)
            view->removeDocument(doc);
        // The list is searched by pointer, so before is not dereferenced if it has been dropped
        // meanwhile.
        if (before && JXView::s_documents.contains(before))
            view->setActDocument(before, true);
        CustomMsgBox::showWarning(this, tr("Import"),
                                  tr("\"%1\" could not be imported.").arg(CustomMsgBox::escaped(info.fileName()))
                                      + (error.isEmpty() ? QString() : QStringLiteral("<br/>") + CustomMsgBox::escaped(error)));
        return false;
    }
    // Cuts the last suffix only: "plan.v2.mm" becomes "plan.v2".
    if (doc->fileName().isEmpty())
        doc->setFileName(info.completeBaseName());
    view->setActDocument(doc, true);
    showImportedDocument(doc);
    return true;
}

void MainWindow::showImportedDocument(JXDocument* doc)
{
    addDocumentTab(doc, -1);
    activateDocument(doc);
    hideWelcomePage();
}
