#pragma once
// Services of the window outside the ribbon: recent documents already open,
// the Gantt splitter, the issue-report box, the start-up settings event and
// the theme packages of the theme service.
#include <QString>

#include "AppFrame.h"
#include "RecentFilesForFileMenu.h"
#include "ThemeUploadForTheme.h"
#include "IssueReportForCanvas.h"

class ServiceCommands : public FrameCommands, public RecentFilesForFileMenu, public ThemeUploadForTheme, public IssueReportForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<RecentFilesForFileMenu, ThemeUploadForTheme, IssueReportForCanvas>;
    explicit ServiceCommands(AppFrame& frame) : FrameCommands(frame) {}

    // True when the path is an open document, which then becomes active.
    bool openRecentFile(const QString& path, const QString& other) override;
    void showReportIssueBox(int kind, const QString& title, const QString& text) override;
    void sendStartupSettingsEvent();
    // Packs the custom themes and uploads them to url; report tells success too.
    void saveCustomThemesToCloud(const QString& url, bool report) override;
    bool downloadThemeZip(const QString& url);
    bool downloadCustomThemeZip(const QString& url, QString& folder);

public slots:

private:
    void dropThemeUploadIndicator();
};
