/*
 * Does the work behind the export commands: proposes and completes target paths, writes the chosen
 * format, reports the outcome and shows the publish invitation when it is due. The office writers
 * fill a temporary folder that is then zipped to the target, except for the old Excel form, which
 * is written directly. Writers return false on failure and put a reason into the optional error
 * string. SVG export of several pages makes a folder with one file per page.
 */
#include "ExportRun.h"
#include "PublishForFileMenu.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "AppFrame.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "ImageExport.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXTemporaryDir.h"
#include "JXVersion.h"
#include "JXZip.h"
#include "LeadPublishDlg.h"
#include "MJExport.h"
#include "MdiView.h"
#include "PPTXExport.h"
#include "WordExport.h"
#include "XLSDataEngine.h"
#include "XLSXDataEngine.h"

namespace ExportRun {

// Choice -1 is due at once, 0 after 7 days, 1 after 30 days, and other values are not due at all.
// The limits are one second short of the full period because the comparison is strict: 604800
// seconds pass, 604799 do not.
bool isRemindPeriodDue(int choice, const QString& lastDate, const QDateTime& now)
{
    if (choice == -1)
        return true;
    qint64 period = 0;
    if (choice == 0)
        period = 604799;
    else if (choice == 1)
        period = 2591999;
    else
        return false;
    const QDate date = QDate::fromString(lastDate, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return true;   // never reminded yet
    // Counts from midnight of the stored day, not from the hour of the reminder. With choice 0, a
    // reminder at 18:00 on the 1st is due again at 00:00 on the 8th.
    return QDateTime(date, QTime(0, 0)).secsTo(now) > period;
}

bool isRemindPeriodDue()
{
    const JXConfig* c = JXDocument::s_config;
    if (!c)
        return false;
    return isRemindPeriodDue(c->publishReminderPeriod, c->publishReminderDate, QDateTime::currentDateTime());
}

void recordStart(const char* id, const char* type)
{
    DataFormat::data_event2("Export", id);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", type);
}

void recordSuccess(const QString& label)
{
    // Held in a variable because constData() points into it and both calls below use that pointer.
    const QByteArray l = label.toUtf8();
    DataFormat::data_event2("Export", "SL066_Export_Success", l.constData(), 0);
    DataFormat::data_eventShence("S_Export_Success", "S_Export_Type", l.constData());
}

// True means the invitation was shown, whether or not the user went on to publish.
bool showPublishInvitation(QWidget* mainWindow)
{
    AppFrame* frame = AppFrame::ofWindow(mainWindow);
    // No gallery service set up: there is nowhere to publish to.
    if (!frame || JXVersion::s_cloud.isEmpty() || !isRemindPeriodDue())
        return false;
    bool publish = false;
    {
        LeadPublishDlg dialog(mainWindow, mainWindow);
        // Capturing the local by reference works because exec() returns before publish goes out of
        // scope, and the connection ends with the dialog.
        QObject::connect(&dialog, &LeadPublishDlg::publishRequested, &dialog, [&publish] { publish = true; });
        dialog.exec();
    }
    // The publish command opens its own dialog once the invitation is gone.
    if (publish)
        if (PublishForFileMenu* publisher = frame->get<PublishForFileMenu>())
            publisher->userPublishDocument();
    return true;
}

// The remembered folder wins. The desktop is used only when asked for and nothing is remembered;
// otherwise dialogFolder() receives an empty string.
QString startFolder(bool desktop)
{
    QString folder;
    if (JXDocument::s_config)
        folder = JXDocument::s_config->recentFileFolder();
    if (folder.isEmpty() && desktop)
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return JXFilePathManager::dialogFolder(folder);
}

void rememberFolder(const QString& chosenPath)
{
    if (JXDocument::s_config && !chosenPath.isEmpty())
        JXDocument::s_config->recentFileManager().setRecentFileFolder(chosenPath);
}

QString proposedPath(const JXDocument* doc, const QString& folder, const QString& ext)
{
    QString name = doc ? doc->fileSaveName() : QString();
    if (name.isEmpty())
        return folder;
    // completeBaseName() cuts the last suffix, so one is added for it to cut. "Plan v1.2" becomes
    // "Plan v1.2.rmfx" and then "Plan v1.2" again; without this the ".2" would be lost.
    if (!name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        name += QLatin1String(".rmfx");
    return folder + QLatin1Char('/') + QFileInfo(name).completeBaseName() + ext;
}

QString withSuffix(const QString& path, const QString& ext)
{
    return path.endsWith(ext) ? path : path + ext;
}

// Takes the suffixes from a dialog filter. With "Images (*.png *.jpg)", "a.JPG" stays as it is,
// while "a" becomes "a.png" and "a.v2" becomes "a.v2.png". A filter such as "*.*" names no suffix
// and leaves the path alone.
QString withFilterSuffix(const QString& path, const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    QStringList known;
    for (auto it = pattern.globalMatch(filter); it.hasNext();)
        known << it.next().captured(1);
    const QString suffix = QFileInfo(path).suffix();
    if (known.isEmpty() || known.contains(suffix, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + known.first();
}

bool openResult(MdiView* view, const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    return view ? view->openExternalUrl(url, true) : false;
}

void showFailure(QWidget* parent, const QString& reason)
{
    QString text = ExportTexts::tr("Failed to export.");
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + CustomMsgBox::escaped(reason);
    CustomMsgBox::showInformation(parent, ExportTexts::tr("Export"), text);
}

void showWritten(QWidget* parent, const QString& path)
{
    CustomMsgBox::showInformation(parent, ExportTexts::tr("Export"),
                                  ExportTexts::tr("Exported to:") + QLatin1Char('\n')
                                      + CustomMsgBox::escaped(QDir::toNativeSeparators(path)));
}

namespace {

// A system temporary folder, or the library's own when that one fails.
class WorkFolder
{
public:
    // When both folders fail the path stays empty, which the writers test before they start.
    WorkFolder()
    {
        if (m_system.isValid()) {
            m_path = m_system.path();
        } else {
            m_own.reset(new JXTemporaryDir);
            if (m_own->isValid())
                m_path = m_own->path();
        }
    }
    QString path() const { return m_path; }

private:
    // QTemporaryDir removes its folder when destroyed, so a WorkFolder must live until the zip is
    // finished.
    QTemporaryDir m_system;
    std::unique_ptr<JXTemporaryDir> m_own;
    QString m_path;
};

bool zipInto(const QString& target, const QString& folder, QString* error)
{
    if (JXZip::zip(target, QDir(folder)))
        return true;
    if (error)
        *error = JXZip::lastError();
    return false;
}

// Returns false in every case so that a writer can return the call itself.
bool noFolder(QString* error)
{
    if (error)
        *error = ExportTexts::tr("No temporary folder could be made.");
    return false;
}

} // namespace

bool writeWord(JXDocument* doc, const QString& target, const OfficeOptions& o, QString* error)
{
    WorkFolder work;
    if (work.path().isEmpty())
        return noFolder(error);
    if (o.documentMode) {
        WordExport w(doc, true);
        // Assigns only the ExportElements base of the writer, which sets the element switches and
        // leaves its other members as constructed.
        static_cast<ExportElements&>(w) = o.elements;
        if (!w.Export(work.path(), o.allPages)) {
            if (error)
                *error = w.lastError();
            return false;
        }
        return zipInto(target, w.outputFolder, error);
    }
    // The map form takes just the background and toggle icon switches; o.elements has no effect
    // here.
    WordQRNExport w(doc);
    w.SetOptions(o.background, o.toggleIcons);
    if (!w.Export(work.path(), o.allPages)) {
        if (error)
            *error = w.lastError();
        return false;
    }
    return zipInto(target, w.outputFolder, error);
}

bool writePowerPoint(JXDocument* doc, const QString& target, const OfficeOptions& o, QString* error)
{
    WorkFolder work;
    if (work.path().isEmpty())
        return noFolder(error);
    PPTXExport w(doc);
    w.setOptions(o.background, o.toggleIcons);
    // Background and toggle icons apply to both forms here; the element switches are copied only
    // for the document form. Both must be set before Export().
    if (o.documentMode) {
        w.documentMode = true;
        static_cast<ExportElements&>(w) = o.elements;
    }
    if (!w.Export(work.path(), false, o.allPages)) {
        if (error)
            *error = w.lastError();
        return false;
    }
    return zipInto(target, w.outputFolder, error);
}

bool writeExcel(JXDocument* doc, const QString& target, bool xlsx, const OfficeOptions& o, QString* error)
{
    // The old format needs no work folder, as the engine writes straight to the target. Row mode
    // and task information are not passed to it.
    if (!xlsx) {
        XLSDataEngine w(doc, o.excelOutline);
        if (w.exportData(target, o.allPages))
            return true;
        if (error)
            *error = w.lastError();
        return false;
    }
    WorkFolder work;
    if (work.path().isEmpty())
        return noFolder(error);
    XLSXDataEngine w(doc);
    // The first argument is the opposite of excelOutline, whereas XLSDataEngine takes the switch
    // as it is.
    w.setOptions(!o.excelOutline, o.rowMode, o.taskInformation);
    if (!w.exportData(work.path(), o.allPages)) {
        if (error)
            *error = w.lastError();
        return false;
    }
    return zipInto(target, work.path(), error);
}

void commitTyping(MdiView* view)
{
    if (view && view->isEditting())
        view->endEditing();
}

bool confirmMindManagerPages(QWidget* parent, JXDocument* doc, const QString& path)
{
    const QStringList paths = MJExport(doc).pagePaths(path);
    // With fewer than two files there is nothing to explain, so the export goes on without a
    // question.
    if (paths.size() < 2)
        return true;
    QString list;
    for (const QString& p : paths) {
        list += QStringLiteral("<br/>") + CustomMsgBox::escaped(QFileInfo(p).fileName());
        if (QFileInfo::exists(p))
            list += QStringLiteral(" ") + CustomMsgBox::escaped(ExportTexts::tr("(replaced)"));
    }
    // Only the sentence is escaped here; the list is added afterwards so that its line breaks
    // remain markup. The folder is the last argument, which keeps a "%1" in its name from being
    // replaced.
    const QString text = CustomMsgBox::escaped(
                             ExportTexts::tr("A MindManager file holds one map: the %1 pages of this document are "
                                             "written to %1 files in the folder \"%2\":")
                                 .arg(paths.size())
                                 .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())))
        + list;
    return CustomMsgBox::showQuestion(parent, ExportTexts::tr("Export"), text, QMessageBox::Ok, QMessageBox::Cancel) == 1;
}

// Gives each page a file name not yet in used, so one set must serve the whole run. Names are
// compared in lower case because many file systems ignore case: pages "Plan" and "plan" give
// "Plan.svg" and "plan (2).svg".
QString pageFileName(const JXPage* page, int index, const QString& suffix, QSet<QString>& used)
{
    // Leading dots are dropped, as they would hide the file on Unix. A name with nothing left
    // falls back to its number: index 2 gives "Page 3".
    QString base = page ? page->nameToFile().trimmed() : QString();
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    if (base.isEmpty())
        base = ExportTexts::tr("Page %1").arg(index + 1);
    QString name = base + QLatin1Char('.') + suffix;
    for (int n = 2; used.contains(name.toLower()); ++n)
        name = QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix);
    used.insert(name.toLower());
    return name;
}

// Compares cleaned absolute paths as text, without resolving links. "out/a.svg" is directly inside
// "out", "out/sub/a.svg" is not.
bool isDirectlyInside(const QString& path, const QString& folder)
{
    const QString parent = QFileInfo(path).absoluteDir().absolutePath();
    return QDir::cleanPath(parent) == QDir::cleanPath(QDir(folder).absolutePath());
}

// A branch takes precedence over allPages and goes to path alone. A single page does too; only
// allPages with two or more pages makes a folder. openPath receives what to open afterwards, the
// file or that folder.
bool writeSvg(JXDocument* doc, const QString& path, bool allPages, JXOpeObject* branch, QString* openPath,
              QString* error)
{
    if (openPath)
        *openPath = path;
    if (!doc || !doc->page()) {
        if (error)
            *error = ExportTexts::tr("The document has no page to export.");
        return false;
    }
    const QColor white(Qt::white);
    if (branch)
        return ImageExport::exportImage(branch, path, white, QSizeF(), 0x40050 | 0x1000, 0, 0, 20, error);
    if (!allPages || doc->pageCount() < 2)
        return ImageExport::exportImage(doc->page(), path, white, QSizeF(), 0x40050, 0, 0, 20, error);

    // The folder takes the file's name without its suffix: "out/plan.svg" gives "out/plan".
    QString folder = path;
    if (folder.endsWith(QLatin1String(".svg")))
        folder.chop(4);
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = ExportTexts::tr("The folder \"%1\" could not be made.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (openPath)
        *openPath = folder;
    QSet<QString> used;
    // A page that fails does not stop the others, but the result is then false even though some
    // files were written.
    bool ok = true;
    for (int i = 0; i < doc->pageCount(); ++i) {
        JXPage* page = doc->pageByIndex(i);
        const QString file = folder + QLatin1Char('/') + pageFileName(page, i, QStringLiteral("svg"), used);
        // A page name containing a path separator would lead to another folder, so such a page is
        // skipped.
        if (!isDirectlyInside(file, folder)) {
            ok = false;
            continue;
        }
        QString reason;
        if (!ImageExport::exportImage(page, file, white, QSizeF(), 0x40050, 0, 0, 20, &reason)) {
            ok = false;
            // Keeps the first reason only, which requires the caller to pass in an empty string.
            if (error && error->isEmpty())
                *error = reason;
        }
    }
    return ok;
}

} // namespace ExportRun
