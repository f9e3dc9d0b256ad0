#pragma once
// Import of the sibling diagramming product's files (.tspx). That format is
// not public, so such a file cannot be read: the call says so and opens no
// document.
#include <QObject>
#include <QString>

class JXView;

class MMImporter : public QObject
{
    Q_OBJECT
public:
    explicit MMImporter(JXView* view, QObject* parent = nullptr);

    // Always false: no document is asked for and nothing is changed.
    // notMindMap stays false (whether the file holds a mind map is unknown).
    bool importTspxFile(const QString& path, bool& notMindMap);
    QString lastError() const { return m_error; }
    // Why no such file can be read.
    static QString unreadable();

signals:
    void newDocment(QString name);
    void updateUI(QString name);

private:
    JXView* m_view;
    QString m_error;
};
