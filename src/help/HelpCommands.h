#pragma once
// The help commands: web pages of the maker, the About dialogs, the support
// page, the issue report.
#include <QPointer>
#include <QString>
#include <QUrl>

#include "AppFrame.h"
#include "HelpForCanvas.h"
#include "HelpForCloud.h"
#include "HelpForFileMenu.h"
#include "IssueReportForServices.h"

class GuideWidget;
class SmartServiceDialog;
class UserWizardDisplayDialog;
struct UserWizardTour;

class HelpCommands : public FrameCommands, public HelpForCanvas, public HelpForFileMenu, public HelpForCloud,
                     public IssueReportForServices
{
    Q_OBJECT
public:
    using Provided = Provides<HelpForCanvas, HelpForFileMenu, HelpForCloud, IssueReportForServices>;
    explicit HelpCommands(AppFrame& frame) : FrameCommands(frame) {}

    // The support text before encoding: product id, version and an e-mail
    // (the user name when it holds "@").
    static QString supportText(const QString& userName);
    // The support page for that user; invalid when its site is not set up.
    static QUrl supportUrl(const QString& userName);
    // A page below a configured site; invalid without the site.
    static QUrl sitePage(const QString& site, const QString& path);
    // The mobile app's download page on the home site; empty without one.
    static QUrl phonePage();
    // The tool tip of the "App" entry: what it opens, or why it is disabled.
    static QString phonePageTip();
    // Chat instead of a web page: the home-market edition and English.
    static bool supportIsChat();

    GuideWidget* guideWidget() const;
    UserWizardDisplayDialog* wizardDialog() const { return m_wizardDialog; }
    int tourCount() const;

    bool issueReportAvailable() const override;
    void runIssueReport(int kind, QWidget* parent) override;

public slots:
    void aboutRamiflow() override;
    void contactRamiflowSupport();
    void frequentlyAskedQuestions();
    void onlineTutorial();
    void visitHomePage();
    void webVersionClicked();
    void phoneVersionClicked();
    // The beginner guide: from the help menu, on first use, and its end.
    void guideClicked();
    void showGuideWidget() override;
    void hideGuideWidget();
    void showFirstUseGuide() override;
    // The guided tours: their list, and one tour by its row.
    void showUserWizardDisplay();
    void showUserWizard(int index);
    // The customer-service chat window: made once, moved to the window's
    // bottom-right corner on every show.
    void smartCustomerService();
    // The active map's publish files (a picture and an SVG) in a folder on the desktop.
    void genPublishIcon();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPointer<QWidget> m_guideOwner;
    bool m_fromMenu = false;   // the guide is being opened from the Help menu
    GuideWidget* m_guide = nullptr;
    QList<UserWizardTour>* m_tours = nullptr;
    UserWizardDisplayDialog* m_wizardDialog = nullptr;
    QPointer<QObject> m_customerService;
public:
    SmartServiceDialog* customerServiceDialog() const;
private:
public:
    ~HelpCommands() override;
    void openPage(const QUrl& url);
};
