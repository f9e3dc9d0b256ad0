#pragma once
// What the documents and the canvas ask of the window's own parts: the
// File menu's pages, the status bar's balloons and zoom, the docks.
#include "AppFrame.h"
#include "FileMenuForCanvas.h"
#include "WindowForDocuments.h"

class MainWindow;

class WindowDocuments : public FrameCommands, public WindowForDocuments, public FileMenuForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<WindowForDocuments, FileMenuForCanvas>;
    explicit WindowDocuments(AppFrame& frame);

    quint64 windowInstanceId() const override;
    void sendUpgradeCancel() override;
    void restartSaveBubble() override;
    void documentBackupWritten() override;
    bool isWordCountShown() const override;
    void showWordCount(int topics, int characters) override;
    QMenu* canvasZoomMenu() const override;
    void invalidateTaskPanel() override;

    void refreshFileMenu() override;
    void activateFileMenuPage() override;
    void clearPendingTemplate() override;
    void showFileMenuSaveAs(int row) override;
    void showFileMenuOpen(int row) override;
    void showFileMenuNew() override;

    // Fit to width and to the whole page, the status bar's zoom.

private:
    MainWindow& w;
};
