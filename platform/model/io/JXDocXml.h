#pragma once
// The XML form of documents, pages and items (content.xml and the
// clipboard / library element form).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class JXDocument;
class JXPage;
class JXItem;
class JXObject;
class QXmlStreamWriter;
class QXmlStreamReader;

// Resources met while writing (pictures, attachments, note pictures, mark icons):
// archive name -> bytes.
struct JXResourceSet
{
    QHash<QString, QByteArray> files;
    QHash<QByteArray, QString> byHash;   // sha1 -> name (picture de-duplication)
    QString addPicture(const QByteArray& bytes, const QString& suffix);
    void add(const QString& name, const QByteArray& bytes) { files.insert(name, bytes); }
};

// Resources available while reading: archive name -> bytes.
using JXResourceLookup = std::function<QByteArray(const QString& name, bool* found)>;

namespace JXDocXml {

// Archive name of a list file of the custom theme a page uses.
inline QString customThemeEntry(uint theme, const QString& file)
{
    return QStringLiteral("resources/theme/%1/%2").arg(theme).arg(file);
}

constexpr const char* kNamespace = "urn:halvex:ramiflow:1";
constexpr const char* kFormat = "1.0";
// error text of readDocument for XML that is not one of our documents
constexpr const char* kNotDocumentError = "not a document";

// content.xml of the whole document
QByteArray writeDocument(JXDocument* doc, JXResourceSet& res);
// Removes control characters XML cannot hold (tab, line feed and return stay).
void stripIllegalXmlBytes(QByteArray& xml);
// fills doc; returns 0 ok, 1 repaired, -1 not a document, -3 newer major refused.
// newerMajor is asked when the format major is above ours.
int readDocument(JXDocument* doc, const QByteArray& xml, const JXResourceLookup& res,
                 const std::function<bool()>& newerMajor, QString* error);

// one item (with its branch) in the clipboard/library form, resources embedded
QString itemToString(const JXItem* item);
JXItem* itemFromString(JXPage* page, const QString& xml, unsigned flags);

// writers/readers used by the clipboard and undo
void writeItem(QXmlStreamWriter& w, const JXItem* item, JXResourceSet& res, bool withSubTopics);
// reads an item element (the reader is on its start element); sub-topics become page shapes
JXItem* readItem(QXmlStreamReader& r, JXPage* page, const JXResourceLookup& res, bool keepIds,
                 QHash<uint, uint>* idMap, bool addToPage);

// state of one item without its sub-topics (undo); restore keeps the object
// (attached marks and pictures are rebuilt with their ids)
QByteArray itemState(const JXItem* item, QHash<QString, QByteArray>* resources);
void restoreItemState(JXItem* item, const QByteArray& state,
                      const QHash<QString, QByteArray>& resources);

// page properties (settings, slides, print) as a blob (undo)
QByteArray pageState(const JXPage* page);
void restorePageState(JXPage* page, const QByteArray& state);

// deep copy of a page (new ids when freshIds)
JXPage* clonePage(JXPage* src, JXDocument* target, bool freshIds);

// A page written out whole with the files it refers to. Made on the GUI
// thread, it can be read back into a page of a document of another thread.
struct PageCopy
{
    QString xml; // written as text: no encoding on the GUI thread
    QHash<QString, QByteArray> files;
};
PageCopy copyPage(const JXPage* src);

// The same copy written a piece at a time, so that the GUI thread can go on
// with events in between. The page must not change between pieces; one that
// did is noticed when it lost or gained objects (the copy is then Lost and
// starts again from scratch).
class PageCopyInSteps
{
public:
    explicit PageCopyInSteps(JXPage* src);
    ~PageCopyInSteps();
    PageCopyInSteps(const PageCopyInSteps&) = delete;
    PageCopyInSteps& operator=(const PageCopyInSteps&) = delete;

    enum Result { More, Done, Lost };
    // Writes for about `nanoseconds` (at least one object); Done when the
    // copy is complete.
    Result writeFor(qint64 nanoseconds);
    JXPage* page() const;
    // The finished copy (valid after Done).
    PageCopy take();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
// A new page of target read from copy (new ids when freshIds).
JXPage* pageFromCopy(const PageCopy& copy, JXDocument* target, bool freshIds);

} // namespace JXDocXml
