/*
 * Carries out the commands of the Help menu: web pages, support, the About box, the beginner
 * guide, the guided tours and a publish export. A web command logs its usage event, builds an
 * address with sitePage and passes it to openPage, which opens the browser or tells the user that
 * no site is set up. The guide is created on demand, follows the window through an event filter
 * and is let go when it hides. The tour list, the tour dialog and the customer-service window are
 * instead kept and used again.
 */
#include "HelpCommands.h"
#include "AccountCommands.h"

#include <QDir>
#include <QStandardPaths>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>

#include "AboutDialogs.h"
#include "BrowserLaunch.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "GuideWidget.h"
#include "UserWizard.h"
#include "JXView.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXPage.h"
#include "QtitanRibbon.h"
#include "ReportDialog.h"
#include "JXVersion.h"
#include "SensitiveData.h"
#include "SupportPage.h"
#include "SmartServiceDialog.h"
#include "WindowTheme.h"


QString HelpCommands::supportText(const QString& userName)
{
    return SupportPage::customText(userName);
}

// Turns an empty joined address into an empty QUrl, which openPage and phonePageTip take as "not
// set up".
QUrl HelpCommands::sitePage(const QString& site, const QString& path)
{
    const QString address = SensitiveData::join(site, path);
    return address.isEmpty() ? QUrl() : QUrl(address);
}

QUrl HelpCommands::supportUrl(const QString& userName)
{
    // The custom parameter is filled in last, so percent sequences inside it are not mistaken for
    // markers.
    const QString query =
        QStringLiteral("?pid=%1&m=cm&custom=%2").arg(JXVersion::s_pid).arg(SupportPage::customParameter(userName));
    // This choice goes by s_langID, while supportIsChat and the About box go by s_langPackingID.
    // The two are separate values, so check which one a change is meant for.
    if (JXVersion::s_langID == 4)
        return sitePage(SensitiveData::s_homeCnPage, tr("/support") + query);
    return sitePage(SensitiveData::s_supportRedirectUrl, tr("/go.php") + query);
}

bool HelpCommands::supportIsChat()
{
    return JXVersion::s_langPackingID == 4 || JXVersion::langBrev() == QLatin1String("en");
}

bool HelpCommands::issueReportAvailable() const
{
    return ReportDialog::serviceAvailable();
}

// Modal: returns only once the report dialog is closed.
void HelpCommands::runIssueReport(int kind, QWidget* parent)
{
    ReportDialog report(kind, parent);
    report.exec();
}

void HelpCommands::openPage(const QUrl& url)
{
    // An empty address ends in a message, so the menu command still gives an answer when no site
    // is configured.
    if (!url.isValid() || url.isEmpty()) {
        CustomMsgBox::showInformation(window(), tr("Help"), tr("No web site is set up for this page."));
        return;
    }
    openInBrowser(window(), url);
}

void HelpCommands::aboutRamiflow()
{
    DataFormat::data_event2("Help", "About");
    if (JXVersion::s_langPackingID == 4) {
        HomeAboutHalvexDlg dialog(window());
        dialog.exec();
    } else {
        OverseasAboutHalvexDlg dialog(window());
        dialog.exec();
    }
}

void HelpCommands::contactRamiflowSupport()
{
    DataFormat::data_event2("Help", "Contact Us");
    // The chat replaces the support page altogether, so supportUrl is not used in that case.
    if (supportIsChat()) {
        smartCustomerService();
        return;
    }
    // The name stays empty when there are no account commands, and the support page is then opened
    // with that empty name.
    QString userName;
    if (AccountCommands* account = frame().commands<AccountCommands>())
        account->cloudUser(&userName);
    openPage(supportUrl(userName));
}

void HelpCommands::frequentlyAskedQuestions()
{
    DataFormat::data_event2("Help", "FAQ");
    // The path goes through tr, here and in the other page commands, so a translation can lead to
    // a page of its own. Changing the source text cuts it off from its existing translations.
    openPage(sitePage(JXVersion::s_homePage, tr("/faq/ramiflow/")));
}

void HelpCommands::onlineTutorial()
{
    DataFormat::data_event2("Help", "Tutorial");
    openPage(sitePage(JXVersion::s_homePage, tr("/video/ramiflow/")));
}

void HelpCommands::visitHomePage()
{
    DataFormat::data_event2("Help", "Home Page");
    openPage(sitePage(JXVersion::s_homePage, tr("/ramiflow/")));
}

void HelpCommands::webVersionClicked()
{
    DataFormat::data_event2("Help", "Web Version");
    openPage(sitePage(SensitiveData::s_webAppUrl, tr("/online/files")));
}

QUrl HelpCommands::phonePage()
{
    return sitePage(JXVersion::s_homePage, tr("/download-ramiflow.html"));
}

QString HelpCommands::phonePageTip()
{
    // Asks the same phonePage() that the click opens, so tip and click agree on whether a page is
    // set up.
    if (!phonePage().isEmpty())
        return tr("Download the mobile app");
    return SensitiveData::missingText("home", tr("The mobile app's download page is on the home web site, and none is "
                                                 "set up (endpoints.xml)."));
}

void HelpCommands::phoneVersionClicked()
{
    DataFormat::data_event2("Help", "Phone Version");
    openPage(phonePage());
}

// m_guide counts only while m_guideOwner is set, so test this result before using the raw pointer.
GuideWidget* HelpCommands::guideWidget() const
{
    return m_guideOwner ? m_guide : nullptr;
}

void HelpCommands::guideClicked()
{
    DataFormat::data_event2("Guide", "SL143_Click_Beginner_Guide");
    if (Qtitan::RibbonBackstageView* backstage = frame().backstageView())
        if (backstage->isVisible())
            backstage->close();
    // Set only for the length of the call. It tells showGuideWidget that the user asked for the
    // guide, so a first-use flag that is still set does not mark it as started by itself.
    m_fromMenu = true;
    showGuideWidget();
    m_fromMenu = false;
}

void HelpCommands::showGuideWidget()
{
    QWidget* main = window();
    if (!main)
        return;
    if (!m_guideOwner)
        m_guide = nullptr;
    // A guide that still exists is used again, so the signal and the event filter are connected
    // once for each guide.
    if (!m_guide) {
        m_guide = new GuideWidget(&frame(), main);
        m_guideOwner = m_guide;
        connect(m_guide, &GuideWidget::aboutToHide, this, &HelpCommands::hideGuideWidget);
        main->installEventFilter(this);
    }
    // Shown while the first-use flag is still set, the guide started by itself
    // (the first map): at its end it says where to find it again.
    if (JXView::s_isFirstUse && !m_fromMenu)
        m_guide->autoShown = true;
    // The size must be set before show(), because the guide places its hole and keeps its balloon
    // inside the window from this size while handling its show event.
    m_guide->setGeometry(main->rect());
    m_guide->show();
    m_guide->raise();
}

// Runs from the guide's own hide event, so the guide is still executing. deleteLater lets it
// return first, whereas a direct delete would destroy it in the middle of its code. The pointers
// are cleared at once, so the next request creates a new guide.
void HelpCommands::hideGuideWidget()
{
    if (!guideWidget())
        return;
    if (QWidget* main = window())
        main->removeEventFilter(this);
    m_guide->deleteLater();
    m_guide = nullptr;
    m_guideOwner = nullptr;
}

void HelpCommands::showFirstUseGuide()
{
    if (!JXView::s_isFirstUse)
        return;
    // Cleared before the guide is shown, so it starts by itself only once. showGuideWidget then no
    // longer sees the flag, which is why autoShown is set here afterwards, provided there is a
    // guide.
    JXView::s_isFirstUse = false;
    showGuideWidget();
    if (guideWidget())
        m_guide->autoShown = true;
}

// The guide follows the window's size.
bool HelpCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts only to the main window and a visible guide. The new size comes first, since showStep
    // works out its positions from it, and the event still goes on to the base class.
    if (event->type() == QEvent::Resize && guideWidget() && m_guide->isVisible() && watched == window()) {
        m_guide->setGeometry(window()->rect());
        m_guide->showStep();
    }
    return FrameCommands::eventFilter(watched, event);
}

HelpCommands::~HelpCommands()
{
    // The list is a plain pointer owned by this object, and deleting null is harmless when no tour
    // was ever requested.
    delete m_tours;
}

int HelpCommands::tourCount() const
{
    return m_tours ? int(m_tours->size()) : 0;
}

void HelpCommands::showUserWizardDisplay()
{
    // Built on first use and then kept, because the dialog is made from it and showUserWizard
    // later looks up tours by their position in it.
    if (!m_tours)
        m_tours = new QList<UserWizardTour>(userWizardTours(frame()));
    if (!m_wizardDialog) {
        m_wizardDialog = new UserWizardDisplayDialog(window(), *m_tours);
        connect(m_wizardDialog, &UserWizardDisplayDialog::wizardClick, this, &HelpCommands::showUserWizard);
        // The handler captures this local pointer and not the member, so it stays tied to the
        // dialog it was registered for.
        UserWizardDisplayDialog* dialog = m_wizardDialog;
        if (WindowTheme* theme = frame().get<WindowTheme>())
            theme->onSkinApplied(dialog, [dialog] {
                if (dialog->isVisible())
                    dialog->recolour();
            });
    }
    m_wizardDialog->show();
}

void HelpCommands::showUserWizard(int index)
{
    // Guards against a call before the list exists, an index outside it and a missing main window.
    if (!m_tours || index < 0 || index >= m_tours->size() || !window())
        return;
    auto* overlay = new UserWizardBackPixmap(frame(), window(), m_tours->at(index));
    overlay->show();
    overlay->setFocus(Qt::OtherFocusReason);
}

void HelpCommands::smartCustomerService()
{
    // Checked before any window is created, as contactRamiflowSupport also leads here.
    if (SensitiveData::s_customerServicePage.isEmpty()) {
        CustomMsgBox::showInformation(window(), tr("Customer Service"),
                                      tr("No customer-service page is set up (endpoints.xml)."));
        return;
    }
    SmartServiceDialog* dialog = customerServiceDialog();
    if (!dialog) {
        dialog = new SmartServiceDialog(window());
        m_customerService = dialog;
    }
    // Moved on every call, also when the window is used again, as the main window may have been
    // moved since.
    dialog->moveToCorner(dialog->mainWindowCorner());
    dialog->show();
}

SmartServiceDialog* HelpCommands::customerServiceDialog() const
{
    return qobject_cast<SmartServiceDialog*>(m_customerService.data());
}

void HelpCommands::genPublishIcon()
{
    JXView* view = frame().canvasJXView();
    JXDocument* doc = view ? view->document() : nullptr;
    JXPage* page = view ? view->page() : nullptr;
    if (!doc || !page)
        return;
    const QImage image = page->publishImage(80);
    // The output goes to a folder named after the document, inside Publish on the desktop. mkpath
    // creates missing parent folders and accepts existing ones.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                           + QStringLiteral("/Publish/") + doc->fileName();
    QDir().mkpath(folder);
    // Without an image only the thumbnail is left out. The map itself is still exported.
    if (!image.isNull())
        JXImage::saveImageToFile(image, folder + QStringLiteral("/thumb.png"));
    // The map's pictures go beside it.
    const QString tempFolder = JXDocument::svg_tempFolder, url = JXDocument::svg_url;
    // These statics are shared by the whole program and redirected only for this one save. Any
    // return added before they are restored would leave later saves pointing at the publish
    // folder.
    JXDocument::svg_tempFolder = folder + QLatin1Char('/');
    JXDocument::svg_url.clear();
    doc->saveToSvg(folder + QStringLiteral("/main.svg"), true, false, false, nullptr, false);
    JXDocument::svg_tempFolder = tempFolder;
    JXDocument::svg_url = url;
    CustomMsgBox::showInformation(window(), QStringLiteral("Publish"), QStringLiteral("已生成发布文件"));
}
