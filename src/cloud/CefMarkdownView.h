#pragma once
// The hidden web view of the Markdown import: the page renders the file to
// HTML, which comes back here, is rewritten into well-formed XML and read
// into outline rows.
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>

#include "CefBrowserBase.h"
#include "MdData.h"

class QThread;

class CefMarkdownView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefMarkdownView(QWidget* parent, QWidget* placement, int viewType, QString url);
    ~CefMarkdownView() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    bool keepLineBreaks() const { return m_keepLineBreaks; }
    void setKeepLineBreaks(bool keep) { m_keepLineBreaks = keep; }
    MdDataSheet& rows() { return m_rows; }
    // The page's HTML is read into rows off the window's thread (the import's
    // dialog); otherwise at once, within cefExportToMap.
    void setReadApart(bool apart) { m_readApart = apart; }
    bool isReading() const { return m_reader != nullptr; }
    // How far the reading of the rows has come, 0 to 1000.
    int readingProgress() const { return m_progress; }
    // Ends a reading in progress without its signals and waits for it.
    void stopReading();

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

    // The rows of the page's HTML; the HTML they were read from, empty when
    // the page rendered nothing. Touches no widget: it may run apart.
    QString readRows(const QString& html);
    void buildRows(const QString& html, QStringList blocks, int depth);
    void linkRows();
    static bool cleanText(QString& text, bool lineBreaks);
    static bool isInlineOnly(const QStringList& tags);
    static bool isIgnorableText(const QString& text);
    static bool isBlockText(const QString& text);

signals:
    void loadFinished();
    // The page's HTML has come; its rows are being read.
    void htmlReceived();
    void exportHtml(QString html);
    // The page rendered nothing: no rows will come.
    void nothingRendered();

public slots:
    void cefLoadFinished();
    void cefExportToMap(QString html);

private:
    QString picturePath(const QString& src) const;
    void finishReading(const QString& html);

    bool m_keepLineBreaks = true;
    QString m_fileName;
    MdDataSheet m_rows;
    bool m_readApart = false;
    QThread* m_reader = nullptr;
    QString m_read;                 // what buildRows read the rows from
    QHash<QString, QString> m_formulaTexts;   // formulas' texts made ahead, by their HTML
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_progress{0};
};
