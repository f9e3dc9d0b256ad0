#pragma once
// Shared parts of the document writers: package folders, zipping, the pages
// and topics to write, pictures of pages and branches, plain texts.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

class JXDocument;
class JXPage;
class JXMMShape;
class JXHyperlink;

// Element switches of the document-form writers, in the order of the
// export options (thumbnail first, relationships last).
struct ExportElements
{
    bool thumbnail = true;
    bool summary = true;
    bool floating = true;
    bool tags = true;
    bool marks = true;
    bool images = true;
    bool notes = true;
    bool comments = true;
    bool hyperlinks = true;
    bool attachments = true;
    bool relationships = true;
};

namespace ExportPackage {

// Empty folder `name` below `parent` (an old one of that name is removed
// first); "" with error filled on failure.
QString freshFolder(const QString& parent, const QString& name, QString* error);
// Starts a package export: outputFolder names "<workingFolder>/<name>" in
// every case (callers zip it whatever the result, so on failure it must not
// exist); the fresh folder, or "" with error filled when there is no page or
// the folder cannot be made.
QString startPackage(const QString& workingFolder, const QString& name, const QVector<JXPage*>& pages,
                     QString* outputFolder, QString* error);
// Writes a whole file (folders made as needed) through a temporary file.
bool writeFile(const QString& path, const QByteArray& data, QString* error);
// Removes a half-made package folder; always false, for "return discard(folder);".
bool discard(const QString& folder);
// Zips the folder into target: "[Content_Types].xml" first, the rest by
// name, deflated, through a temporary file; a failure leaves no target.
bool zip(const QString& target, const QString& folder, QString* error);

// The pages to write: every page, or the active one.
QVector<JXPage*> pages(const JXDocument* doc, bool allPages);

struct Row
{
    JXMMShape* topic;
    int level;            // 0 for the main idea and floating topics
};
// Topics of a page in reading order: the main idea's tree, then (when asked)
// each floating topic with its tree. Summary topics and callouts are left out.
QVector<Row> outline(const JXPage* page, bool withFloating);

// Rendered picture of a page (or of a topic's branch); null when there is
// nothing to draw. Larger pictures are scaled down to maxSide pixels.
QImage renderPage(JXPage* page, bool background, bool toggleIcons, int maxSide = 4000);
QImage renderBranch(JXMMShape* topic, bool background, bool toggleIcons, int maxSide = 4000);
QByteArray toPng(const QImage& image);

// Texts of a topic.
QString text(const JXMMShape* topic);                   // plain text, one line per paragraph
QString notePlain(const JXMMShape* topic);              // "" without a note
// Address a reader can follow (web address, file URL); "" for links inside the document.
QString linkAddress(const JXHyperlink* link, JXDocument* doc);
QString linkLabel(const JXHyperlink* link, JXDocument* doc);
QStringList tagNames(const JXDocument* doc, const JXMMShape* topic, bool withResources = true);
// Display names of the icon marks ("flag: red").
QStringList markNames(const JXMMShape* topic);
// Task fields in words ("Priority 2", "50%", dates, resources); empty without a task.
QStringList taskTexts(const JXMMShape* topic);
// Pictures of a topic as (bytes, suffix) ready to store; undecodable ones and
// tables are skipped.
QVector<QPair<QByteArray, QString>> topicPictures(const JXMMShape* topic);

// A table of a topic: its cells that are not covered by a merge, by row and
// column, each with its span.
struct TableCell
{
    QString text;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};
struct Table
{
    int rows = 0;
    int columns = 0;
    QVector<TableCell> cells;
    // The cell whose area holds (row, column); null for none.
    const TableCell* cellAt(int row, int column) const;
    // One line per row, its cells' texts joined by " | ".
    QStringList lines() const;
};
QVector<Table> topicTables(const JXMMShape* topic);
}
