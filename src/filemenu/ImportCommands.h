#pragma once
// Import of files of other formats into new documents of the canvas view,
// and the import commands of the File menu's Import page.
#include <QString>
#include <QStringList>
#include <functional>

#include "AppFrame.h"
#include "ImportsForCanvas.h"

class HtmlImporter;
class JXDocument;
class MdDataSheet;

class ImportCommands : public FrameCommands, public ImportsForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<ImportsForCanvas>;
    explicit ImportCommands(AppFrame& frame) : FrameCommands(frame) {}

    // The HTML reader of an import in progress.
    HtmlImporter* htmlImporter() const { return m_htmlImporter; }
    // An outline import read its file and builds its document a moment later
    // (importHandedOver then tells it is there).
    bool importPending() const;
    // Asks for files of one import kind and imports each (the Import page's cards).
    void runImportCommand(int kind);
    // Outline rows of a Markdown, HTML or OPML file into a new document.
    // False when the file could not be read (the reason was shown) or the
    // user stopped the import.
    bool importOutlineFile(const QString& path, bool markdown);
    // The largest Markdown file imported.
    static constexpr qint64 kMaxMarkdownBytes = qint64(64) << 20;
    // The chosen files of an import command, checked by suffix and imported
    // in order (a wrong suffix stops the rest); returns the number imported.
    int importFiles(int kind, const QStringList& paths);
    // Imports a file of another format (kind "mmap", "xmind", "tspx", "mm",
    // "md", "html", "htm", "shtml", "opml", "docx") into a new document.
    bool importForeignFile(const QString& path, const QString& kind);
    // File dialog filter and accepted suffixes of an import command (0 MindManager ... 6 Word, 7 OPML).
    static QString importFilter(int kind);
    static QStringList importSuffixes(int kind);
    // Filters of the Open dialogs: documents and every map the importers read.
    static QString openFilters();
    // The import kind of a file by its suffix in any case ("xmind", "opml"...), "" for none.
    static QString importKindOf(const QString& path);

    QString mapImportKind(const QString& path) const override { return importKindOf(path); }
    bool importMapFile(const QString& path, const QString& kind) override { return importForeignFile(path, kind); }
    bool importMarkdownOutline(const QString& path) override { return importOutlineFile(path, true); }
    bool afterPendingImport(QObject* context, std::function<void()> then) override;
    QString documentOpenFilters() const override { return openFilters(); }

signals:
    // The document of a pending outline import was built (or given up).
    void importHandedOver();

public slots:
    void importMindManagerFiles();
    void importXmindFiles();
    void importTspxFiles();
    void importFreeMindFiles();
    void importMarkdownFiles();
    void importHtmlFiles();
    void importWordFiles();
    void importDataFromHtml(QString html, MdDataSheet& dataSheet, QString fileName = QString(), bool isHtml = false);

public:
    // The rows of a Markdown file into a new document; a large map is built
    // in pieces with pause (done of total work) called often between them.
    void importMarkdownRows(MdDataSheet& rows, const QString& fileName,
                            const std::function<void(int done, int total)>& pause);

private:
    void buildImportedMap(MdDataSheet& rows, const QString& fileName, const QString& mainIdea, bool firstRowIsMainIdea,
                          const std::function<void(int, int)>& pause);
    JXDocument* newImportDocument(const QString& name);
    void dropImportDocument(JXDocument* doc);
    void forgetPendingTemplate();

    HtmlImporter* m_htmlImporter = nullptr;
};
