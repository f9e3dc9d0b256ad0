#pragma once
// MindManager (.mmap) writer: a zip holding "Document.xml" and the topic
// pictures below "bin/". A map holds one sheet: the active page is written.
#include <QByteArray>
#include <QString>
#include <QVector>

class JXDocument;

class MJExport
{
public:
    explicit MJExport(JXDocument* document);

    // embedPictures false leaves the topic pictures out.
    bool Export(const QString& path, bool embedPictures);
    QString lastError() const { return m_error; }

    // Document.xml of the active page and the picture files it refers to.
    bool documentXml(bool embedPictures, QByteArray& xml, QVector<QPair<QString, QByteArray>>& files);

private:
    JXDocument* m_doc;
    QString m_error;
};
