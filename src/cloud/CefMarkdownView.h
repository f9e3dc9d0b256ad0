#pragma once
// The hidden web view of the Markdown import: the page renders the file to
// HTML, which comes back here, is rewritten into well-formed XML and read
// into outline rows.
#include <QString>
#include <QStringList>

#include "CefBrowserBase.h"
#include "MdData.h"

class CefMarkdownView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefMarkdownView(QWidget* parent, QWidget* placement, int viewType, QString url);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    bool keepLineBreaks() const { return m_keepLineBreaks; }
    void setKeepLineBreaks(bool keep) { m_keepLineBreaks = keep; }
    MdDataSheet& rows() { return m_rows; }

    // The rendered HTML as well-formed XML inside an MD root, with code
    // blocks, tables and math taken out into blocks; empty when the render was.
    QString normalize(const QString& html, QStringList& blocks) const;
    static void blankElements(QString& text, const QString& tag);
    static void replaceTagColons(QString& text);
    static void takeBlocks(QString& text, const QString& tag, QStringList& blocks);
    static void takeMath(QString& text, QStringList& blocks);
    static void closeVoidElements(QString& text);
    static void blankRepeatedAttributes(QString& text);
    static void wrapLooseText(QString& text);
    static void blankDuplicateAttributes(QString& text);

    void buildRows(const QString& html, QStringList blocks, int depth);
    void linkRows();
    static bool cleanText(QString& text, bool lineBreaks);
    static bool isInlineOnly(const QStringList& tags);
    static bool isIgnorableText(const QString& text);
    static bool isBlockText(const QString& text);

signals:
    void loadFinished();
    void exportHtml(QString html);
    // The page rendered nothing: no rows will come.
    void nothingRendered();

public slots:
    void cefLoadFinished();
    void cefExportToMap(QString html);

private:
    QString picturePath(const QString& src) const;

    bool m_keepLineBreaks = true;
    QString m_fileName;
    MdDataSheet m_rows;
};
