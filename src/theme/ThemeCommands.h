#pragma once
// Custom theme commands: the editor on the document's theme, the theme list
// and the custom themes kept in step with the cloud service.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "AppFrame.h"
#include "ThemesForFormat.h"

class ThemeCommands : public FrameCommands, public ThemesForFormat
{
    Q_OBJECT
public:
    using Provided = Provides<ThemesForFormat>;
    // Adds its commands to the window's command table.
    explicit ThemeCommands(AppFrame& frame);

    // The theme sync's busy notice; the upload drops it when done.
    QWidget* themeUploadIndicator() const { return m_uploadIndicator; }
    void setThemeUploadIndicator(QWidget* indicator) { m_uploadIndicator = indicator; }

    // A signed-in user with a configured service.
    bool canSyncCustomThemes() const;

public slots:
    // Opens the theme editor on the current document's theme.
    void extractDocumentTheme() override;
    void manageCustomThemes() override;
    // Cloud copy of the custom themes (a signed-in user with a configured service).
    bool getCustomThemes(bool isLogin = false, bool isUpPath = false);
    void uploadLocalNewZip(bool isUploadPath = false);
    void mergeSameDomXml(QString path, QString did);
    void mergeSameIcon(QString realPath = QString());
    void mergToCloudCustomThemes();

private:
    void showThemeSyncDialog();
    void endThemeSync();
    bool mergeThemePackage(const QString& url);
    bool installThemePackage(const QString& url);
    QPointer<QWidget> m_uploadIndicator;
};
