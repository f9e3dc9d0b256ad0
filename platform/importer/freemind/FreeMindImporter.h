#pragma once
// Imports a FreeMind or Freeplane map into the document it is given.
#include <QObject>
#include <QString>

class JXDocument;

class FreeMindImporter : public QObject
{
    Q_OBJECT
public:
    explicit FreeMindImporter(JXDocument* document, QObject* parent = nullptr);

    // Fills the document; false (document untouched) when the file cannot be read.
    bool importFreeMindFile(const QString& path);
    QString lastError() const { return m_error; }
    // Parts of the file that had no home in the document.
    QStringList warnings() const { return m_warnings; }

private:
    JXDocument* m_doc;
    QString m_error;
    QStringList m_warnings;
};
