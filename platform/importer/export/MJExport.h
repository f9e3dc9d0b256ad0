#pragma once
// MindManager (.mmap) writer: a zip holding "Document.xml" and the topic
// pictures below "bin/". A map holds one sheet: each page of the document is
// written to a file of its own (pagePaths).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class JXDocument;
class JXPage;

class MJExport
{
public:
    explicit MJExport(JXDocument* document);

    // Writes every page to the files of pagePaths(path); embedPictures false
    // leaves the topic pictures out.
    bool Export(const QString& path, bool embedPictures);
    QString lastError() const { return m_error; }
    // The file of each page: the first page's is path, a later page's is
    // "<name> - <page name>.mmap" beside it.
    QStringList pagePaths(const QString& path) const;

    // Document.xml of a page and the picture files it refers to.
    bool documentXml(JXPage* page, bool embedPictures, QByteArray& xml, QVector<QPair<QString, QByteArray>>& files);

private:
    JXDocument* m_doc;
    QString m_error;
};
