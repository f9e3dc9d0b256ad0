// Documents: the Save and Save As commands and the check of a chosen file name.
#include "DocumentCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "CloudForCanvas.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "ExportsForCanvas.h"
#include "FileMenuForCanvas.h"
#include "WindowForDocuments.h"
#include "CommandEntries.h"

using namespace Qtitan;

namespace {

// Turns a Save or Save As command into a written map, a cloud upload or an export. save() sorts
// the document by its paths: a local file is written in place, a personal or team cloud file is
// uploaded, and anything else goes to Save As. saveDocumentAs() runs the file dialog, sends the
// answer through saveFileDialog() for the name check, then writes the map or passes the path to
// the exports. After a map is written, releaseFileOfOthers() unties other open documents from that
// file, so two tabs do not save over each other. m_isSaving keeps a second save() out while the
// first is running.
const char* const kFilters =
    QT_TRANSLATE_NOOP("DocumentCommands",
                      "Halvex Ramiflow XML Files (*.rmfx);;Web Pages(*.html);;Adobe PDF(*.pdf);;Windows "
                      "Bitmap(*.bmp;*.dib);;JPEG File Interchange Format(*.jpg;*.jpeg)                        "
                      ";;Portable Network Graphics(*.png);;Tagged Image File Format(*.tiff);;Scalable Vector "
                      "Graphics(*.svg)                        ;;Word Format(*.docx);;Excel Format(*.xlsx);;PowerPoint "
                      "Format(*.pptx);;MindManager Format(*.mmap);;PostScript Documents(*.ps);;Encapsulated "
                      "PostScript(*.eps)");

// The extensions a filter names: "Windows Bitmap(*.bmp;*.dib)" gives bmp and dib.
QStringList filterExtensions(const QString& filter)
{
    // A filter without a "*.ext" pattern gives an empty list, which saveFileDialog() takes as the
    // sign to fall back on kFilters.
    QStringList out;
    static const QRegularExpression ext(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    // Extensions are stored in lower case, so callers must lower the suffix they look up:
    // "MAP.JPG" is found as jpg.
    for (auto it = ext.globalMatch(filter); it.hasNext();)
        out << it.next().captured(1).toLower();
    return out;
}

// Reports whether the name is refused and shows why.
bool refuseFileName(QWidget* parent, const QString& name)
{
    // One of these five characters anywhere is enough: "R&D" is refused. The ^ stands for itself
    // because it is not the first character inside the brackets.
    if (name.contains(QRegularExpression(QStringLiteral("[$%^#&]")))) {
        CustomMsgBox::showInformation(parent, DocumentCommands::tr("Save As"),
                                      DocumentCommands::tr("These characters are not supported in file names:")
                                          + QStringLiteral("\n($ % ^ # & ? * : \" < > | \\ /)"));
        return true;
    }
    // The limit counts the name without its known extension, since saveFileDialog() has cut that
    // off before the check. A name of exactly 80 or 200 characters still passes.
    const int limit = JXVersion::s_langPackingID == 4 ? 80 : 200;
    if (name.size() > limit) {
        CustomMsgBox::showInformation(parent, DocumentCommands::tr("Save As"),
                                      limit == 80 ? DocumentCommands::tr("The file name cannot exceed 80 characters.")
                                                  : DocumentCommands::tr("The file name cannot exceed 200 characters."));
        return true;
    }
    return false;
}

// Clears a document's paths and marks it unsaved: its file now belongs to another document
// (or vanished), so its next Save asks for a place.
void detachFromFile(JXDocument* doc)
{
    // The name is read before the paths are cleared and put back afterwards, so the tab can go on
    // showing the same title.
    const QString name = doc->fileName();
    doc->setFilePath(QString(), QString());
    doc->setFileName(name);
}

} // namespace

QString DocumentCommands::saveAsFilters()
{
    // The order and the ";;" marks matter to saveDocumentAs(): without the export command it
    // offers only the part before the first ";;", so the rmfx entry must stay first. A translation
    // must also keep "(*.rmfx)" at the end of that entry, because the choice is recognised by it.
    return tr(kFilters);
}

// Gives the checked path back the extension the user typed. With the filter "(*.jpg;*.jpeg)" and
// the answer "map.jpeg", path ends in "/map", the base names match and the result ends in
// "/map.jpeg". If the user had to pick another name after a refusal, the base names differ and
// path is returned unchanged, so the export can add its own extension.
QString DocumentCommands::withTypedExtension(const QString& path, const QString& answer, const QString& filter)
{
    const QFileInfo typed(answer);
    if (typed.suffix().isEmpty() || QFileInfo(path).fileName() != typed.completeBaseName()
        || !filterExtensions(filter).contains(typed.suffix().toLower()))
        return path;
    return path + QLatin1Char('.') + typed.suffix();
}

// Without a filter, each extension named in kFilters counts as known and is cut off.
QString DocumentCommands::saveFileDialog(const QString& path)
{
    return saveFileDialog(path, QString());
}

// Returns the folder and the accepted name without a known extension, or an empty string when the
// user gives up. The loop goes on until a name passes refuseFileName() or the dialog is cancelled,
// so callers must add an extension themselves.
QString DocumentCommands::saveFileDialog(const QString& chosen, const QString& filter)
{
    // Only an extension that the filter names (any export or document extension without a
    // filter) is taken off; "report.v2" stays whole.
    QStringList known = filterExtensions(filter);
    if (known.isEmpty())
        known = filterExtensions(QString::fromLatin1(kFilters));
    QString path = chosen;
    for (;;) {
        const QFileInfo info(path);
        QString name = info.fileName();
        const QString suffix = info.suffix();
        // The extra 1 takes the dot off as well: "plan.rmfx" loses 5 characters and becomes
        // "plan".
        if (!suffix.isEmpty() && known.contains(suffix.toLower()))
            name.chop(suffix.size() + 1);
        // An empty answer from a cancelled dialog ends here, and so does ".rmfx", which has
        // nothing left once its extension is gone.
        if (name.isEmpty())
            return QString();
        const QString folder = info.absolutePath();
        if (!refuseFileName(window(), name))
            return folder + QLatin1Char('/') + name;
        // The same question again, in the folder of the refused answer.
        path = QFileDialog::getSaveFileName(window(), tr("Save As"), folder + QLatin1Char('/') + name, saveAsFilters());
        if (path.isEmpty())
            return QString();
    }
}

// Call this only after the file has been written to path: the canonical path, which sees through
// symbolic links, is empty for a file that does not exist. The absolute path is then the fallback
// on both sides of the comparison.
void DocumentCommands::releaseFileOfOthers(QWidget* parent, MdiTitle* tabs, JXDocument* doc, const QString& path)
{
    const QFileInfo written(path);
    const QString target = written.canonicalFilePath().isEmpty() ? written.absoluteFilePath() : written.canonicalFilePath();
    QStringList copies;
    // The loop runs over a copy of the list, so a change to the open documents caused by the calls
    // below cannot disturb it.
    const QList<JXDocument*> documents = JXView::s_documents;
    for (JXDocument* other : documents) {
        // Documents without a local file and documents of the cloud have no claim on a file of
        // this computer, so they are passed over.
        if (!other || other == doc || other->localPath().isEmpty() || !other->remotePath.isEmpty())
            continue;
        const QFileInfo own(other->localPath());
        const QString ownPath = own.canonicalFilePath().isEmpty() ? own.absoluteFilePath() : own.canonicalFilePath();
        if (ownPath != target)
            continue;
        detachFromFile(other);
        // The map in the other tab no longer matches a file of its own, so it has to count as
        // changed for closing it to ask about saving.
        other->setModified(true, false);
        copies << other->fileName();
        if (tabs)
            tabs->updateDocumentTab(other, true);
    }
    // The messages wait until the whole list is done, and they use stored names instead of
    // document pointers: a message box runs its own event loop, in which a document could go away.
    for (const QString& name : copies)
        CustomMsgBox::showInformation(parent, tr("Save As"),
                                      tr("\"%1\" was open in another tab. That tab now holds an unsaved copy of its "
                                         "map: save it under another name to keep its changes.")
                                          .arg(CustomMsgBox::escaped(name)));
}

// The file dialog has asked only about the name it returned. For the answer "map" the final path
// is "map.rmfx": if that file exists, the question comes here. For the answer "map.rmfx" both
// paths are equal and no second question is needed.
bool DocumentCommands::mayReplaceFile(const QString& answer, const QString& path)
{
    // The dialog confirmed another name: ask before replacing a file under the final one.
    if (QFileInfo(answer).absoluteFilePath() == QFileInfo(path).absoluteFilePath() || !QFileInfo(path).isFile())
        return true;
    // Only the first button, Yes, answers 1, so No and a closed box both keep the existing file.
    return CustomMsgBox::showQuestion(window(), tr("Save As"),
                                      CustomMsgBox::escaped(path) + QStringLiteral("<br/><br/>")
                                          + CustomMsgBox::escaped(tr("The file already exists. Do you want to "
                                                                     "replace it?")),
                                      QMessageBox::Yes, QMessageBox::No)
        == 1;
}

// Only the upload to the personal folder uses saveType; the other routes ignore it.
void DocumentCommands::save(int saveType)
{
    DataFormat::data_event2("Save", "SL139_Click_to_Save");
    if (WindowForDocuments* host = frame().get<WindowForDocuments>())
        host->restartSaveBubble();
    JXView* view = ribbonView();
    JXDocument* doc = ribbonDocument();
    if (waitForCloudState(doc, 2))
        return;
    if (view && view->isEditting())
        view->endEditing();   // the text being typed is part of what is saved
    // The message boxes, dialogs and processEvents() below run events, through which the command
    // could arrive again before the first save is done.
    if (m_isSaving)
        return;
    m_isSaving = true;
    // The destructor resets the flag on each return below. It is created after the test above, so
    // a rejected second call does not clear the flag of the first one.
    struct Clear
    {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_isSaving};

    if (!doc) {
        frame().require<FileMenuForCanvas>()->refreshFileMenu();
        CustomMsgBox::showInformation(window(), tr("Save"), tr("No document!"));
        return;
    }
    // This test comes after endEditing(), so that text still being typed can count as a change.
    if (!doc->isModified())
        return;
    if (!doc->filePath().isEmpty() && !doc->remotePath.isEmpty()) {
        // A document of the cloud: the personal folder or a team folder uploads again.
        if (doc->m_cloudAsking)
            return;
        const QString remote = doc->remotePath;
        if (remote.startsWith(QLatin1String("/Personal/"))) {
            saveCloudFile(doc, false, false, false, QString(), false, saveType);
            // The flag is released before the message opens, so saving is not blocked while the
            // user reads it. The destructor then clears it once more, which changes nothing.
            m_isSaving = false;
            if (!m_cloudManager || !m_cloudManager->isTokenValid())
                CustomMsgBox::showInformation(window(), tr("Save to Personal Cloud"),
                                              tr("Failed to upload the file. Please save the file to your local "
                                                 "storage."));
            return;
        }
        // The personal folder must start the path, whereas these two marks may stand anywhere in
        // it.
        if (remote.contains(QLatin1String("/Team/")) || remote.contains(QLatin1String("coopteam"))) {
            saveCloudFile(doc, true, false, false, QString(), false, JXDocument::SaveDefault);
            return;
        }
        // Any other place (a drive among them) needs a new location.
    }
    // A cloud document that matched neither folder above arrives here with a file path, so
    // remotePath has to be tested too.
    if (doc->filePath().isEmpty() || !doc->remotePath.isEmpty()) {
        saveAs();
        return;
    }

    // A document on the computer.
    if (doc->m_cloudAsking && m_cloudManager && m_cloudManager->documents().contains(doc))
        return;
    const bool backstage = frame().backstageView() && frame().backstageView()->isVisible();
    if (backstage)
        frame().backstageView()->setCursor(Qt::WaitCursor);
    window()->setCursor(Qt::WaitCursor);
    // The canvas can show the cursor of a tool, so its cursor is remembered before the wait cursor
    // replaces it.
    const QCursor viewCursor = mdiView() ? mdiView()->cursor() : QCursor();
    if (mdiView())
        mdiView()->setCursor(Qt::WaitCursor);
    // processEvents() may run code that deletes the document. The QPointer then turns null, while
    // doc would still hold the old address.
    const QPointer<JXDocument> alive(doc);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The change mark is read again, because an event handled just now may already have saved the
    // document.
    if (alive && doc->isModified()) {
        DataFormat::data_eventShence("S_Save", "S_Save_Method", "computer");
        bool write = true;
        // The file was moved, renamed or deleted since it was opened or last saved, so writing
        // would create it anew at the old place.
        if (!QFileInfo::exists(doc->localPath())) {
            const QString text = CustomMsgBox::escaped(doc->localPath()) + QStringLiteral("<br/><br/>")
                + CustomMsgBox::escaped(tr("The file does not exit. Do you still want to save it to this folder?"));
            const int answer = CustomMsgBox::showQuestion(window(), tr("Save"), text, QMessageBox::Yes, QMessageBox::No);
            if (answer != 1) {   // 2: "No", -1: closed
                write = false;
                // The path is dropped before Save As opens. If the user cancels there too, the
                // document stays without a file and its next save() leads to Save As again.
                detachFromFile(doc);
                updateDocumentTab(doc);
                if (tabStrip())
                    tabStrip()->updateDocumentTab(doc, true);
                saveDocumentAs(doc);
            }
        }
        if (write) {
            if (doc->save(QString())) {
                DataFormat::data_event2("Save", "SL137_Save_Computer_Success");
                DataFormat::data_eventShence("S_Save_Flie_Success", "S_Save_Method", "Computer");
            } else {
                CustomMsgBox::showInformation(window(), tr("Save"), saveFailedText(doc->localPath()));
                // After a failed write the document must still count as changed, or closing it
                // would lose the work without a question.
                doc->setModified(true, false);
            }
            updateDocumentTab(doc);
        }
    }
    // Visibility is asked again instead of using the earlier value, since saveDocumentAs() may
    // have closed the backstage meanwhile.
    if (frame().backstageView() && frame().backstageView()->isVisible())
        frame().backstageView()->setCursor(Qt::ArrowCursor);
    window()->setCursor(Qt::ArrowCursor);
    // If the canvas already had a wait cursor when saving began, restoring it would leave it
    // waiting for good, so the arrow takes its place.
    if (mdiView())
        mdiView()->setCursor(viewCursor.shape() == Qt::WaitCursor ? QCursor(Qt::ArrowCursor) : viewCursor);
    frame().require<FileMenuForCanvas>()->refreshFileMenu();
}

void DocumentCommands::saveAs()
{
    saveDocumentAs(ribbonDocument());
}

JXView* DocumentCommands::ribbonView() const
{
    // The window's canvas: the first of its views that is also the model's view.
    return mdiView();
}

JXDocument* DocumentCommands::ribbonDocument() const
{
    JXView* view = ribbonView();
    return view ? view->m_document : nullptr;
}

// Returns true only if the map was written or the export reported success. Cancelling, a declined
// replacement and a failed write all return false.
bool DocumentCommands::saveDocumentAs(JXDocument* doc)
{
    if (!doc || !ribbonView()) {
        frame().require<FileMenuForCanvas>()->refreshFileMenu();
        CustomMsgBox::showInformation(window(), tr("Save As"), tr("No document!"));
        return false;
    }
    if (JXView* view = ribbonView(); view && view->isEditting())
        view->endEditing();
    if (doc->m_cloudAsking && m_cloudManager && m_cloudManager->documents().contains(doc))
        return false;
    // The last folder used; a repaired copy starts in the folder of the damaged file.
    // Without a last folder the name goes into the documents folder, not the file system's root.
    QString start = JXFilePathManager::dialogFolder(doc->localPath().isEmpty() && !doc->originFolder.isEmpty()
                                                        ? doc->originFolder
                                                        : config().recentFileFolder());
    // The name of the file on disk comes before the document's own save name, which serves maps
    // that have no local file yet.
    if (!doc->fileSaveName().isEmpty()) {
        const QString name = QFileInfo(doc->localPath()).fileName();
        start += QLatin1Char('/') + (name.isEmpty() ? doc->fileSaveName() : name);
    }
    // The export entries only while the export command is in the program.
    CommandEntries* entries = frame().get<CommandEntries>();
    const bool canExport = entries && entries->hasCommand(QStringLiteral("ExportPDF"));
    const QString filters = canExport ? saveAsFilters() : saveAsFilters().section(QStringLiteral(";;"), 0, 0);
    QString selected;
    const QString answer = QFileDialog::getSaveFileName(window(), tr("Save As"), start, filters, &selected);
    // The raw answer is kept beside the checked path, because mayReplaceFile() and
    // withTypedExtension() compare the two.
    QString path = saveFileDialog(answer, selected);
    if (path.isEmpty())
        return false;
    DataFormat::data_event2("Save", "SL134_Click_to_Save_File_computer");
    DataFormat::data_eventShence("S_Save_As", "S_Save_Method", "computer");
    window()->setCursor(Qt::WaitCursor);
    bool saved = false;
    // A dialog that reports no filter is treated as saving a map.
    if (selected.isEmpty() || selected.endsWith(QLatin1String("(*.rmfx)"))) {
        // saveFileDialog() has cut one extension off, so "map.rmfx" arrives as "map" and gets it
        // back. "map.rmfx.rmfx" arrives as "map.rmfx" and stays so.
        if (!path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            path += QStringLiteral(".rmfx");
        // This must follow the line that adds the extension, as only the final name shows which
        // file would be replaced.
        if (!mayReplaceFile(answer, path)) {
            window()->setCursor(Qt::ArrowCursor);
            return false;
        }
        // On failure the document keeps its old path, the recent list is not touched and other
        // tabs keep their file.
        if (!doc->saveToJXMM(path, false, true)) {
            CustomMsgBox::showInformation(window(), tr("Save As"), saveFailedText(path));
        } else {
            saved = true;
            // Only a file that was written enters the recent list.
            config().recentFileManager().addSaveFileInfo(path, 1, QString());
            doc->setFilePath(path, QString());
            if (tabStrip())
                tabStrip()->updateDocumentTab(doc, true);
            updateDocumentTab(doc);
            releaseFileOfOthers(window(), tabStrip(), doc, path);
            DataFormat::data_event2("Save", "SL135_Save_As_Computer_Success");
            DataFormat::data_eventShence("S_Save_As_Flie_Success", "S_Save_Method", "computer");
        }
    } else {
        // Every other entry is an export: it keeps an extension of its filter the user
        // typed, else adds its own.
        saved = frame().require<ExportsForCanvas>()->exportDocumentTo(withTypedExtension(path, answer, selected),
                                                                      selected);
    }
    window()->setCursor(Qt::ArrowCursor);
    frame().require<FileMenuForCanvas>()->refreshFileMenu();
    if (frame().backstageView() && frame().backstageView()->isVisible())
        frame().backstageView()->close();
    return saved;
}

// The path is escaped so that characters such as < or & in a folder name show as text. Without a
// path only the reason is given.
QString DocumentCommands::saveFailedText(const QString& path)
{
    const QString reason = tr("Save failed. You do not have enough access privileges to create the file.");
    return path.isEmpty() ? reason : reason + QLatin1Char('\n') + CustomMsgBox::escaped(QDir::toNativeSeparators(path));
}
