#include "MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "AccountPage.h"
#include "CustomMsgBox.h"
#include "ImportPage.h"
#include "CustomQSplashScreen.h"
#include "DataFormat.h"
#include "JXDocument.h"
#include "JXView.h"
#include "PrintPage.h"
#include "DockWidget.h"
#include "ExportPage.h"
#include "status/TipWidget.h"
#include "style/ThemeStyle.h"

using namespace Qtitan;

QPointer<QWidget> MainWindow::s_systemButton;

namespace {

constexpr int CoolArea = 1;

// A backstage page whose content the file menu fills; until then it shows its title.
RibbonBackstagePage* makeBackstagePage(QWidget* parent, const QString& title, const QString& objectName)
{
    auto* page = new RibbonBackstagePage(parent);
    page->setObjectName(objectName);
    page->setWindowTitle(title);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 30, 40, 30);
    auto* heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("backstageHeading"));
    QFont f = heading->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    heading->setFont(f);
    layout->addWidget(heading);
    layout->addStretch(1);
    return page;
}

QString pageName(QWidget* page)
{
    return page ? page->objectName() : QString();
}

bool hasMethod(const QObject* o, const char* signature)
{
    return o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

void selectFirstColumn(QWidget* page, int row)
{
    if (!page)
        return;
    if (auto* table = page->findChild<QAbstractItemView*>())
        if (table->model() && row >= 0 && row < table->model()->rowCount())
            table->setCurrentIndex(table->model()->index(row, 0));
}

} // namespace

void MainWindow::createBackstage()
{
    RibbonBar* bar = ribbonBar();
    QAction* systemAction = bar->addSystemButton(tr("File"));
    if (!systemAction)
        return;
    systemAction->setToolTip(tr("Click here to see everything<br />you can do with your document<br />"
                                "                                  including saving, printing or<br />"
                                "sharing it with others"));
    connect(systemAction, &QAction::triggered, this, &MainWindow::jumpToExamplePage);
    s_systemButton = bar->getSystemButton();

    m_backstageView = new RibbonBackstageView(bar);
    m_backstageView->setObjectName(QStringLiteral("backstageView"));
    connect(m_backstageView, &RibbonBackstageView::aboutToShow, this, &MainWindow::showBackstage);
    connect(m_backstageView, &RibbonBackstageView::aboutToHide, this, &MainWindow::hideBackstage);
    connect(m_backstageView, &RibbonBackstageView::actionClicked, this,
            qOverload<>(&MainWindow::changePageActive));
    m_backstageView->hide();
    createSkinMenu();

    auto addPage = [this](const QString& title, const QString& name, const QIcon& icon = QIcon()) {
        RibbonBackstagePage* page = makeBackstagePage(m_backstageView, title, name);
        m_backstageView->addPage(page, icon);
        m_backstagePages.insert(name, page);
        return page;
    };
    addPage(tr("Open"), QStringLiteral("OpenToMenu"));
    createNewPage();
    createImportPage();
    addPage(tr("Save"), QStringLiteral("SaveToMenu"),
            themeIcon(CoolArea, QStringLiteral("1_saveAs_normal.png"), QStringLiteral("1_saveAs_hover.png")));
    addPage(tr("Save As"), QStringLiteral("SaveAsToMenu"));
    m_exportPage = new ExportPage(this, m_backstageView, this);
    m_exportPage->init();
    if (m_exportPage->page())
        m_backstagePages.insert(QStringLiteral("ExportToMenu"), m_exportPage->page());
    connect(this, &MainWindow::themeApplied, m_exportPage, [this]() { m_exportPage->updateSkin(); });
    auto* print = new PrintPage(this, m_mdiView, m_backstageView, this);
    print->createContent();
    m_backstagePages.insert(QStringLiteral("PrintToMenu"), print->page());
    RibbonBackstagePage* quit =
        addPage(tr("Quit"), QStringLiteral("QuitToMenu"),
                themeIcon(CoolArea, QStringLiteral("1_exit_normal.png"), QStringLiteral("1_exit_hover.png")));
    quit->setWindowIcon(themeIcon(CoolArea, QStringLiteral("1_exit_normal.png")));
    createAccountPage();
    addPage(tr("Options"), QStringLiteral("OptionsToMenu"));

    if (RibbonSystemButton* button = bar->getSystemButton())
        button->setBackstage(m_backstageView);
}

QWidget* MainWindow::backstagePage(const QString& objectName) const
{
    return m_backstagePages.value(objectName);
}

void MainWindow::updateBackstageMenu()
{
    if (!m_backstageView)
        return;
    JXDocument* doc = ribbonDocument();
    const QList<QAction*> entries = m_backstageView->actions();
    for (QAction* a : entries) {
        const QString name = a->objectName();
        if (name == QLatin1String("SaveToMenu"))
            a->setEnabled(doc && doc->isModified());
        else if (name == QLatin1String("OpenToMenu") || name == QLatin1String("NewToMenu")
                 || name == QLatin1String("ImportToMenu"))
            a->setEnabled(true);
        else if (name == QLatin1String("SaveAsToMenu") || name == QLatin1String("ExportToMenu")
                 || name == QLatin1String("PrintToMenu"))
            a->setEnabled(doc != nullptr);
    }
}

void MainWindow::openBackstageOn(QWidget* page, bool active)
{
    if (!m_backstageView || !page)
        return;
    updateBackstageMenu();
    m_backstageView->setActivePage(page);
    changePageActive(active);
    m_backstageView->open();
}

void MainWindow::jumpToBackstageNew()
{
    openBackstageOn(backstagePage(QStringLiteral("NewToMenu")), false);
    updateBackstageMenu();
}

void MainWindow::jumpToBackstageOpen(int row)
{
    QWidget* page = backstagePage(QStringLiteral("OpenToMenu"));
    if (!m_backstageView || !page)
        return;
    updateBackstageMenu();
    m_backstageView->setActivePage(page);
    changePageActive(true);
    selectFirstColumn(page, row);
    m_backstageView->open();
}

void MainWindow::jumpToBackstageSaveAs(int row)
{
    QWidget* page = backstagePage(QStringLiteral("SaveAsToMenu"));
    if (!m_backstageView || !page)
        return;
    updateBackstageMenu();
    m_backstageView->setActivePage(page);
    changePageActive(true);
    selectFirstColumn(page, row);
    m_backstageView->open();
}

void MainWindow::jumpToBackstageImport()
{
    if (isRibbonToolBusy())
        return;
    openBackstageOn(backstagePage(QStringLiteral("ImportToMenu")), true);
}

void MainWindow::jumpToBackstageExport()
{
    if (isRibbonToolBusy())
        return;
    QWidget* page = backstagePage(QStringLiteral("ExportToMenu"));
    if (ribbonDocument() && page) {
        openBackstageOn(page, true);
        return;
    }
    updateBackstageMenu();
    CustomMsgBox::showInformation(this, tr("Export"), tr("No document!"));
}

void MainWindow::jumpToBackstagePrint()
{
    if (isRibbonToolBusy())
        return;
    setCursor(Qt::BusyCursor);
    QWidget* page = backstagePage(QStringLiteral("PrintToMenu"));
    if (ribbonDocument() && page) {
        openBackstageOn(page, true);
    } else {
        updateBackstageMenu();
        CustomMsgBox::showInformation(this, tr("Print"), tr("No document!"));
    }
    setCursor(Qt::ArrowCursor);
}

void MainWindow::hotKeyOutline()
{
    if (!ribbonDocument() || !isActiveWindow()) {
        bringForward();
        return;
    }
    setFocus(Qt::OtherFocusReason);
    if (OfficeStyle::s_isOutlineMode) {
        if (hasMethod(this, "changeMapMode()"))
            QMetaObject::invokeMethod(this, "changeMapMode");
        return;
    }
    DataFormat::data_event2("Outline", "SL171_Enter_Outline", "From_Shortcut");
    // The outline view is not part of the program yet; the switch runs once it is.
    if (hasMethod(this, "turnToOutline()"))
        QMetaObject::invokeMethod(this, "turnToOutline");
}

void MainWindow::jumpToExamplePage()
{
    updateBackstageMenu();
    if (m_backstageView)
        if (QWidget* page = backstagePage(QStringLiteral("NewToMenu")))
            m_backstageView->setActivePage(page);
}

void MainWindow::showBackstage()
{
    if (QWidget* dock = previewDock()) {
        m_slidePreviewWasVisible = dock->isVisible();
        dock->hide();
    } else {
        m_slidePreviewWasVisible = false;
    }
    if (RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr)
        bar->setEnabled(false);
    if (QAction* minimize = minimizeAction())
        minimize->setEnabled(false);
    OfficeStyle::s_isShowBackstage = true;
    updateBackstageMenu();
    if (m_unsavedBubble && m_unsavedBubble->isVisible())
        m_unsavedBubble->hide();
    styleAccountButton();
    updateColorBarVisibility();
}

void MainWindow::hideBackstage()
{
    if ((m_backstageView && m_backstageView->isVisible()) || !isVisible())
        return;
    if (m_slidePreviewWasVisible)
        if (QWidget* dock = previewDock())
            dock->show();
    m_slidePreviewWasVisible = false;
    OfficeStyle::s_isShowBackstage = false;
    if (RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr)
        bar->setEnabled(true);
    if (QAction* minimize = minimizeAction())
        minimize->setEnabled(true);
    styleAccountButton();
    updateColorBarVisibility();
}

void MainWindow::changePageActive()
{
    changePageActive(true);
}

void MainWindow::changePageActive(bool isTabClick)
{
    Q_UNUSED(isTabClick)
    QWidget* page = m_backstageView ? m_backstageView->getActivePage() : nullptr;
    if (!page)
        return;
    JXDocument* doc = ribbonDocument();
    const QString name = pageName(page);
    if (name == QLatin1String("OpenToMenu")) {
        DataFormat::data_event2("Open", "SL027_Open");
    } else if (name == QLatin1String("SaveToMenu")) {
        if (doc) {
            // The Save entry has no page of its own: it saves and goes back to the map.
            m_backstageView->setActivePage(nullptr);
            m_backstageView->close();
            save(4);
            DataFormat::data_event2("Save", "SL031_Save");
        }
    } else if (name == QLatin1String("SaveAsToMenu")) {
        DataFormat::data_event2("Save", "SL032_Save_As");
        // No cloud or drive places here: Save As asks for a file on the computer,
        // once the File menu that is being opened shows.
        if (doc)
            QTimer::singleShot(0, this, [this]() {
                if (JXDocument* active = ribbonDocument(); active && saveDocumentAs(active))
                    m_backstageView->setActivePage(nullptr);
            });
    } else if (name == QLatin1String("PrintToMenu")) {
        DataFormat::data_event2("Print", "SL067_Print");
        if (auto* print = findChild<PrintPage*>(QString(), Qt::FindDirectChildrenOnly)) {
            print->activatePage();
            print->resetPrintRange();
        }
    } else if (name == QLatin1String("ImportToMenu")) {
        DataFormat::data_event2("Import", "SL036_Import");
        if (m_importPage)
            m_importPage->layoutCards();
    } else if (name == QLatin1String("AccountToMenu")) {
        if (m_accountPage)
            m_accountPage->layoutCards();
    } else if (name == QLatin1String("ExportToMenu")) {
        DataFormat::data_event2("Export", "SL051_Export");
    } else if (name == QLatin1String("QuitToMenu")) {
        m_backstageView->setActivePage(nullptr);
        m_backstageView->close();
        close();
        DataFormat::data_event2("File", "Software Exit");
    }
    if (RibbonBar* bar = ribbonBar()) {
        bar->update();
        bar->refreshFrame();
    }
}
