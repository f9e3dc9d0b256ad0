#pragma once
// Imports a Word document (.docx): headings become the topic tree, list
// items topics at their list levels below the heading they follow, the title
// (or the file name) the main idea, body paragraphs and tables the notes of
// the heading they follow.
#include <QObject>
#include <QString>

class JXDocument;
class JXView;

class WordImporter : public QObject
{
    Q_OBJECT
public:
    enum Status { Ok = 0, NotDocx = -1, DamagedOrEncrypted = -2, NoDocument = -3 };

    // bodyAsNotes: body paragraphs go into the notes (false drops them).
    WordImporter(JXDocument* document, JXView* view, bool bodyAsNotes, QObject* parent = nullptr);

    // 0 on success; -1 not a docx file; -2 damaged or encrypted; -3 no document.
    int importWordFile(const QString& path);
    QString lastError() const { return m_error; }

private:
    JXDocument* m_doc;
    JXView* m_view;
    bool m_bodyAsNotes;
    QString m_error;
};
