#pragma once
// Imports a MindManager map (.mmap: a zip holding "Document.xml") into the
// document it is given.
#include <QObject>
#include <QString>
#include <QStringList>

class JXDocument;

class MJImporter : public QObject
{
    Q_OBJECT
public:
    explicit MJImporter(JXDocument* document, QObject* parent = nullptr);

    // Fills the document; false (document untouched) when the file cannot be read.
    bool importMmapFile(const QString& path);
    QString lastError() const { return m_error; }
    QStringList warnings() const { return m_warnings; }

private:
    JXDocument* m_doc;
    QString m_error;
    QStringList m_warnings;
};
