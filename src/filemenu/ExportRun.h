#pragma once
// Steps every export shares: the target proposal, the success events, the
// publish invitation, the package writers and the multi-file outputs.
#include <QCoreApplication>
#include <QSet>
#include <QString>

#include "ExportPackage.h"

class JXDocument;
class JXOpeObject;
class JXPage;
class MdiView;
class QWidget;

namespace ExportRun {

// Whether the publish invitation is due by the stored reminder choice and date.
bool isRemindPeriodDue();
bool isRemindPeriodDue(int choice, const QString& lastDate, const QDateTime& now);

// Usage events: the start pair ("Export", id / "S_Export", type) and the success pair.
void recordStart(const char* id, const char* type);
void recordSuccess(const QString& label);
// Runs LeadPublishDlg modally over the main window when the reminder is due;
// whether it did.
bool showPublishInvitation(QWidget* mainWindow);

// Commits the text being typed, if any, so it is part of the export; an
// export leaves the document's modified state alone.
void commitTyping(MdiView* view);

// Recent-file folder, else Documents (or the Desktop).
QString startFolder(bool desktop = false);
void rememberFolder(const QString& chosenPath);
// Folder + "/" + the complete base name of the save name (".rmfx" added first
// when missing, so inner dots survive) + ext; the folder alone without a name.
QString proposedPath(const JXDocument* doc, const QString& folder, const QString& ext);
// Appends ext unless the path ends with it (case-sensitive).
QString withSuffix(const QString& path, const QString& ext);
// path as chosen when its extension is one the filter names ("Name(*.jpg *.jpeg)"),
// else with the filter's first extension added.
QString withFilterSuffix(const QString& path, const QString& filter);

// Opens a written file or folder with the system's program.
bool openResult(MdiView* view, const QString& path);
// "Failed to export." with the writer's reason.
void showFailure(QWidget* parent, const QString& reason);
// Says where a file that is not opened after its export was written.
void showWritten(QWidget* parent, const QString& path);

// Writers of the office formats. Each writes through a working folder and a
// temporary file: a failure leaves no new target and an older file untouched.
struct OfficeOptions
{
    bool documentMode = false;
    ExportElements elements;
    bool background = true;
    bool toggleIcons = false;
    bool allPages = true;
    bool excelOutline = false;
    bool rowMode = false;
    bool taskInformation = false;
};
bool writeWord(JXDocument* doc, const QString& target, const OfficeOptions& o, QString* error);
bool writePowerPoint(JXDocument* doc, const QString& target, const OfficeOptions& o, QString* error);
// xlsx false writes the binary format.
bool writeExcel(JXDocument* doc, const QString& target, bool xlsx, const OfficeOptions& o, QString* error);

// A MindManager file holds one map: with several pages, asks whether each
// page may go to a file of its own (naming the files, and those that are
// replaced); false when the user declines.
bool confirmMindManagerPages(QWidget* parent, JXDocument* doc, const QString& path);

// SVG of the current page, of every page (more than one: one file per page in
// the folder "path without .svg", which then goes to openPath), or of one
// branch (flag 0x1000 on that object).
bool writeSvg(JXDocument* doc, const QString& path, bool allPages, JXOpeObject* branch, QString* openPath,
              QString* error);

// One safe file name per page inside a folder: the page's file name (or
// "Page n"), numbered when taken; used keeps the names given so far
// (compared without case).
QString pageFileName(const JXPage* page, int index, const QString& suffix, QSet<QString>& used);
// Whether path lies directly inside folder.
bool isDirectlyInside(const QString& path, const QString& folder);

} // namespace ExportRun

// Translations of the shared steps.
class ExportTexts
{
    Q_DECLARE_TR_FUNCTIONS(ExportTexts)
};
