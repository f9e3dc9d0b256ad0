#pragma once
// The web pages the frame shows: the phone-photo page of its side panel, the
// service pages of the File menu, the Markdown page of the imports and the
// note service of the exports.
#include <QPointer>

#include "AppFrame.h"
#include "MarkdownForCanvas.h"
#include "MarkdownForImport.h"
#include "NotesForExport.h"
#include "WebViewsForFileMenu.h"

class WebPhotoPage;

class WebCommands : public FrameCommands,
                    public MarkdownForCanvas,
                    public MarkdownForImport,
                    public NotesForExport,
                    public WebViewsForFileMenu
{
    Q_OBJECT
public:
    using Provided = Provides<MarkdownForCanvas, MarkdownForImport, NotesForExport, WebViewsForFileMenu>;
    explicit WebCommands(AppFrame& frame) : FrameCommands(frame) {}

    // Puts the photo page into the side panel (home-market builds only), once.
    void createWebPhotoPage();
    // Null until made.
    WebPhotoPage* webPhotoPage() const;

    // The Markdown page: loaded ahead for a Markdown file dragged in; only the
    // engine's libraries while the user picks a file; a file read into a new document.
    void prepareMarkdownPage() override;
    void loadWebEngineAhead() override;
    Result importMarkdownPage(const QString& path, QString* why) override;
    void exportActiveMapToNotes() override;
    bool canExportToNotes() const override;
    QWidget* makeWebView(int type, const QString& address) override;

private:
    QPointer<WebPhotoPage> m_webPhotoPage;
};
