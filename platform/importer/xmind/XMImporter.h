#pragma once
// Imports an XMind file (XMind 8, XMind 2020 and later) into one new
// document, one page per sheet. The document is asked for through newPage
// once the file has been read whole, so a file that cannot be read opens
// no document.
#include <QObject>
#include <QString>

class JXView;
class JXDocument;
class XMindReader;

class XMImporter : public QObject
{
    Q_OBJECT
public:
    explicit XMImporter(JXView* view, QObject* parent = nullptr);

    bool importXmindFile(const QString& path);
    QString lastError() const { return m_error; }
    QStringList warnings() const { return m_warnings; }
    // The reader object, which carries its own newPage signal.
    XMindReader* reader() const { return m_reader; }
    // The document filled by the last successful import.
    JXDocument* document() const { return m_doc; }

signals:
    void newPage(QString name);

private:
    JXView* m_view;
    XMindReader* m_reader;
    JXDocument* m_doc = nullptr;
    QString m_error;
    QStringList m_warnings;
};
