/*
 * Builds the status bar with its page bar, word count and zoom controls, and keeps these controls
 * in step with the canvas. Zoom requests come from the fit commands, the presets, the percent
 * field or the slider; each handler finds the canvas through canvasJXView, zooms it and writes the
 * new value to the other controls with their signals blocked. The widgets live in m_parts and most
 * handlers use them unchecked, so createStatusBar has to run before them. The rest refreshes the
 * count button, the page preview dock and the balloon that shows topic and character counts.
 */
#include "MainWindow.h"
#include "FrameParts.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QSpinBox>
#include <QStackedWidget>
#include "MdiTitle.h"
#include <QToolButton>
#include <QWidgetAction>

#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "JXItem.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "PagePreview.h"
#include "PageWidgetBar.h"
#include "PresentCommands.h"
#include "SlidesCommands.h"
#include "JXView.h"
#include "SoftStartLabel.h"
#include "ToolTipWgt.h"
#include "UnitUtil.h"
#include "docks/DockTitleBar.h"
#include "status/StatusSheets.h"
#include "TipWidget.h"
#include "status/ZoomMath.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace
{
// Key texts of the two fit commands until a shortcut manager can be asked.
QString fitShortcutText(const char* command)
{
    if (qstrcmp(command, "MapFitWholePage") == 0)
        return QStringLiteral("Shift+Alt+F3");
    if (qstrcmp(command, "MapFitPageWidth") == 0)
        return QStringLiteral("Alt+F3");
    return QString();
}

// Dynamic property holding the bare file name of an action's picture. refreshStatusIcons finds the
// actions to reload by it, so an action without it keeps its first icon after a skin change.
const char* const kStatusIconProperty = "statusBarIcon";

// The status-bar pictures; the dark skin takes the "w" folders.
QIcon statusIcon(const QString& name, bool dark = false)
{
    // Folder and size make up the path: dark with small images gives
    // ":/view/wimage32/view/4_travel.png", light without them ":/view/image/view/4_travel.png".
    const QString folder = QString(dark ? QStringLiteral("wimage") : QStringLiteral("image")) +
                           (UnitUtil::isSmallImg() ? QStringLiteral("32") : QString());
    const QString path = QStringLiteral(":/view/%1/view/").arg(folder) + name;
    QPixmap pix(path);
    // On a scaled display the picture is fitted into a square of 16 scaled pixels, 24 at a scale
    // of 1.5. A null pixmap is left alone, since Qt only warns when asked to scale one.
    if (UnitUtil::isScale() && !pix.isNull()) {
        const int side = int(16 * UnitUtil::dpiScale96());
        pix = pix.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QIcon(pix);
}

}

void MainWindow::createStatusBar()
{
    // Registers the compiled-in pictures by hand, which Qt needs when resources sit in a static
    // library. It has to come before the first statusIcon call, or the icons would be empty.
    Q_INIT_RESOURCE(status_icons);
    const double s = UnitUtil::dpiScale96();
    const QFont menuFont = JXVersion::menuFont();

    // Created without a parent because setStatusBar makes the window its owner.
    m_parts->statusBar = new RibbonStatusBar(nullptr);
    setStatusBar(m_parts->statusBar);
    m_parts->statusBar->setMinimumHeight(int(32 * s));
    m_parts->statusBar->setFont(menuFont);

    m_parts->countButton = new QPushButton(this);
    m_parts->countButton->setObjectName(QStringLiteral("statusBar"));
    m_parts->countButton->setFont(menuFont);
    m_parts->countButton->setMinimumWidth(int(100 * s));
    m_parts->countButton->setStyleSheet(countButtonSheet(OfficeStyle::s_isOffice2013Dark));
    // The lambda keeps its own copy of the scale, so the balloon is placed with the factor that
    // was valid when the bar was built.
    connect(m_parts->countButton, &QPushButton::clicked, this, [this, s]() { openWordCountBalloon(s); });
    m_parts->wordCountBalloon = new TipWidget(9, this);
    m_parts->wordCountBalloon->setPlacement(7, 132);
    m_parts->wordCountBalloon->hide();

    m_parts->pageBar = new PageWidgetBar(this, false);
    connect(m_parts->pageBar, &PageWidgetBar::switchPagePre, this, &MainWindow::pagesPreviewRefresh);
    m_parts->statusBar->addWidget(m_parts->pageBar);
    m_parts->statusBar->addSeparator();
    m_parts->statusBar->addWidget(m_parts->countButton);

    m_parts->zoomMenu = new CustomRClickMenu(this);
    m_parts->zoomMenu->setObjectName(QStringLiteral("zoomMenu"));

    // The window is the parent of this action, and that matters: refreshStatusIcons searches only
    // direct children of the window. The same action serves the zoom menu and the fit group on the
    // bar.
    auto* wholePage = new QAction(statusIcon(QStringLiteral("4_fitwindow.png")), tr("Whole Page"), this);
    SkinIcon::set(wholePage, QStringLiteral(":/view/image32/view/4_fitwindow.png"));
    wholePage->setProperty(kStatusIconProperty, QStringLiteral("4_fitwindow.png"));
    wholePage->setToolTip(tr("The map matches the size of the window.") + QStringLiteral("<b>(") +
                          fitShortcutText("MapFitWholePage") + QStringLiteral(")</b>"));
    // The lambda drops the checked flag of triggered. Connected directly, that flag would arrive
    // as isBrainstorming.
    connect(wholePage, &QAction::triggered, this, [this](bool) { fitToWindow(false); });
    m_parts->zoomMenu->addAction(wholePage);

    auto* pageWidth = new QAction(statusIcon(QStringLiteral("4_pagewidth.png")), tr("Page Width"), this);
    SkinIcon::set(pageWidth, QStringLiteral(":/view/image32/view/4_pagewidth.png"));
    pageWidth->setProperty(kStatusIconProperty, QStringLiteral("4_pagewidth.png"));
    pageWidth->setToolTip(tr("The map matches the width of the window.") + QStringLiteral("<b>(") +
                          fitShortcutText("MapFitPageWidth") + QStringLiteral(")</b>"));
    connect(pageWidth, &QAction::triggered, this, &MainWindow::zoomFitToWidth);
    m_parts->zoomMenu->addAction(pageWidth);
    m_parts->zoomMenu->addSeparator();

    // One mapper turns all presets into a single signal carrying the preset's index, which
    // zoomLevelChanged passes to ZoomMath::presetFactor. Menu order and preset table therefore
    // share the same index.
    auto* mapper = new QSignalMapper(this);
    for (int i = 0; i < ZoomMath::PresetCount; ++i) {
        QAction* preset = m_parts->zoomMenu->addAction(tr(ZoomMath::presetText(i)));
        preset->setFont(menuFont);
        connect(preset, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(preset, i);
    }
    connect(mapper, &QSignalMapper::mappedInt, this, &MainWindow::zoomLevelChanged);
    m_parts->zoomMenu->addSeparator();

    // The percent field sits inside the menu as an ordinary widget row. Its window colour is set
    // to white by palette, and autoFillBackground is what makes that colour get painted.
    auto* row = new SoftStartLabel(m_parts->zoomMenu);
    row->setObjectName(QStringLiteral("zoomPercentRow"));
    row->setFixedHeight(int(25 * s));
    row->setAutoFillBackground(true);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    row->setPalette(white);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(int(5 * s));
    rowLayout->addSpacing(int(31 * s));
    auto* percentLabel = new QLabel(tr("Percent:"), row);
    percentLabel->setFixedHeight(int(23 * s));
    percentLabel->setFont(menuFont);
    m_parts->zoomField = new QSpinBox(row);
    m_parts->zoomField->setObjectName(QStringLiteral("zoomField"));
    m_parts->zoomField->setFont(menuFont);
    m_parts->zoomField->setFixedHeight(int(23 * s));
    m_parts->zoomField->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_parts->zoomField->setMaximum(ZoomMath::FieldMax);
    m_parts->zoomField->setMinimum(ZoomMath::FieldMin);
    m_parts->zoomField->setAccelerated(true);
    m_parts->zoomField->setFrame(false);
    m_parts->zoomField->setValue(100);
    m_parts->zoomField->setSuffix(QStringLiteral("%"));
    rowLayout->addWidget(percentLabel);
    rowLayout->addWidget(m_parts->zoomField);
    if (OfficeStyle::s_isOffice2013Dark)
        row->setContentsMargins(0, 0, 1, 0);
    else
        row->setContentsMargins(1, 0, -1, 0);
    // editingFinished comes on Enter or when the field loses focus, so typing 150 does not zoom to
    // 1 and 15 percent on the way.
    connect(m_parts->zoomField, &QSpinBox::editingFinished, this, &MainWindow::zoomInputFinished);
    // A menu accepts only actions, so the row is wrapped in a widget action, which takes ownership
    // of it.
    auto* rowAction = new QWidgetAction(m_parts->zoomMenu);
    rowAction->setDefaultWidget(row);
    m_parts->zoomMenu->addAction(rowAction);
    m_parts->zoomMenu->setMinimumWidth(int(180 * s));

    m_parts->zoomSlider = new RibbonSliderPane(m_parts->statusBar);
    m_parts->zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_parts->zoomSlider->setScrollButtons(true);
    m_parts->zoomSlider->setRange(ZoomMath::SliderMin, ZoomMath::SliderMax);
    m_parts->zoomSlider->setMaximumSize(int(130 * s), int(14 * s));
    m_parts->zoomSlider->setMinimumHeight(int(14 * s));
    m_parts->zoomSlider->setSingleStep(10);
    m_parts->zoomSlider->setValue(100);
    // Connected only after range and start value are set. zoomSliderPane writes to zoomButton,
    // which is created further down, so a valueChanged raised during this setup must not reach it.
    connect(m_parts->zoomSlider, &RibbonSliderPane::valueChanged, this, &MainWindow::zoomSliderPane);

    m_parts->zoomButton = new QToolButton(this);
    m_parts->zoomButton->setObjectName(QStringLiteral("zoompercent"));
    m_parts->zoomButton->setText(QStringLiteral("100%"));
    m_parts->zoomButton->setToolTip(tr("Zoom level. Click to open the Zoom dialog box."));
    m_parts->zoomButton->setMenu(m_parts->zoomMenu);
    m_parts->zoomButton->setPopupMode(QToolButton::InstantPopup);
    m_parts->zoomButton->setFont(menuFont);
    const QFontMetrics fm(m_parts->statusBar->font());
    // Room for four digits and the percent sign plus scaled padding, so the bar does not shift as
    // the zoom changes. With a scale of 1.5 and a text width of 50 this gives 15 + 54 = 69 pixels.
    m_parts->zoomButton->setMinimumWidth(int(10 * s) + int(fm.horizontalAdvance(QStringLiteral("0000%")) + 3 * s));
    m_parts->zoomButton->setFixedHeight(int(27 * s));
    // The window styles this button itself (skin change), not the status bar.
    m_parts->zoomButton->setProperty("ribbonOwnSheet", true);

    auto* traverse = new QAction(statusIcon(QStringLiteral("4_travel.png")), tr("Traverse Topics"), this);
    SkinIcon::set(traverse, QStringLiteral(":/view/image32/view/4_travel.png"));
    traverse->setProperty(kStatusIconProperty, QStringLiteral("4_travel.png"));
    traverse->setToolTip(tr("Traverse topics in full <br/>screen mode. <b>(F5)</b>"));
    traverse->setWhatsThis(QStringLiteral("Traverse Topics Bottom"));
    connect(traverse, &QAction::triggered, commands<PresentCommands>(), &PresentCommands::startTraverseTopicsPreview);
    auto* fullScreen = new QAction(statusIcon(QStringLiteral("4_fullscreen.png")), tr("Full Screen"), this);
    SkinIcon::set(fullScreen, QStringLiteral(":/view/image32/view/4_fullscreen.png"));
    fullScreen->setProperty(kStatusIconProperty, QStringLiteral("4_fullscreen.png"));
    fullScreen->setToolTip(tr("Editing the whole map in full screen mode.") + QStringLiteral("<b>(F11)</b>"));
    fullScreen->setWhatsThis(QStringLiteral("Full Screen Bottom"));
    connect(fullScreen, &QAction::triggered, this, &MainWindow::startFullScreen);

    auto* switches = new RibbonStatusBarSwitchGroup(m_parts->statusBar);
    switches->setObjectName(QStringLiteral("viewSwitches"));
    switches->addAction(traverse);
    switches->addAction(fullScreen);
    auto* fitList = new RibbonStatusBarSwitchGroup(m_parts->statusBar);
    fitList->setObjectName(QStringLiteral("fitList"));
    fitList->addAction(wholePage);
    fitList->addAction(pageWidth);
    // Permanent widgets stand at the right end in the order they are added. The stretch of 1 lets
    // the slider and the zoom button share spare width, while the two switch groups keep their
    // size.
    m_parts->statusBar->addPermanentWidget(switches, 0);
    m_parts->statusBar->addPermanentWidget(m_parts->zoomSlider, 1);
    m_parts->statusBar->addPermanentWidget(m_parts->zoomButton, 1);
    m_parts->statusBar->addPermanentWidget(fitList, 0);

    m_parts->sharedToolTip = new ToolTipWgt(this);
    m_parts->sharedToolTip->hide();
}

// Searches all descendants of the window on every call and returns null when no canvas exists.
// Nothing is cached, so the result cannot dangle after the canvas is replaced, but callers should
// keep it in a local variable within one operation.
QGraphicsView* MainWindow::canvasWidget() const
{
    // The one graphics view that is also the model's view; the newest wins
    // should there ever be two.
    const QList<QGraphicsView*> views = findChildren<QGraphicsView*>();
    for (int i = views.size() - 1; i >= 0; --i)
        if (dynamic_cast<JXView*>(views.at(i)))
            return views.at(i);
    return nullptr;
}

// The same object as canvasWidget(), seen through its other type. A null canvas passes through the
// cast as null, so one test of the result covers both cases.
JXView* MainWindow::canvasJXView() const
{
    return dynamic_cast<JXView*>(canvasWidget());
}

// Reloads the pictures of the window's own actions that carry the file name property; others have
// an empty name and are skipped. The dark flag of the style must already be the new one.
void MainWindow::refreshStatusIcons()
{
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = a->property(kStatusIconProperty).toString();
        if (!name.isEmpty())
            a->setIcon(statusIcon(name, dark));
    }
}

// Shows a factor the canvas already has, without zooming it. The button gets the rounded
// percentage, while field and slider take the whole number their integer values need.
void MainWindow::showZoomFactor(double factor)
{
    const int whole = ZoomMath::wholePercent(factor);
    m_parts->zoomButton->setText(ZoomMath::buttonText(ZoomMath::roundedPercent(factor)));
    // Code updates must not come back through valueChanged and zoom again.
    {
        const QSignalBlocker block(m_parts->zoomField);
        m_parts->zoomField->setValue(whole);
    }
    const QSignalBlocker block(m_parts->zoomSlider);
    m_parts->zoomSlider->setValue(whole);
}

// Zooms so that the whole map fits into the canvas and centres it, or, for brainstorming, goes to
// a fixed 150 percent around the middle of the map. Without a canvas or page it does nothing.
void MainWindow::fitToWindow(bool isBrainstorming)
{
    JXView* view = canvasJXView();
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return;
    DataFormat::data_event2("View", "Whole Page");
    // A view was found through canvasWidget(), so the canvas cannot be null here.
    const QSize v = canvasWidget()->size();
    const QRectF r = page->getOutline2(0x4F);
    const ZoomMath::FitMargins fm = ZoomMath::fitMargins(r.width(), UnitUtil::dpiScale96());
    if (isBrainstorming) {
        view->zoom(1.5, true);
        view->scrollToPt(r.center(), true);
        return;
    }
    // The canvas draws a page unit as zoom x dpiScale pixels.
    const double f = ZoomMath::wholePageFactor(v.width(), v.height(), r.width(), r.height(), fm.margin,
                                               UnitUtil::dpiScale());
    // Zoom first, then scroll: the position has to be worked out at the final scale. The offset
    // from fitMargins moves the target equally far in both directions.
    view->zoom(f, true);
    view->scrollToPt(r.center() + QPointF(fm.offset, fm.offset), true);
    // The page keeps the factor within its limits: show the zoom it got.
    showZoomFactor(page->zoomFactor());
}

// Fits only the width of the map. The vertical position follows the main topic, so a tall map is
// not centred on its middle as in fitToWindow.
void MainWindow::zoomFitToWidth()
{
    JXView* view = canvasJXView();
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return;
    DataFormat::data_event2("View", "Page Width");
    QGraphicsView* canvas = canvasWidget();
    const QRectF r = page->getOutline2(0x4F);
    const ZoomMath::FitMargins fm = ZoomMath::fitMargins(r.width(), UnitUtil::dpiScale96());
    const double f = ZoomMath::pageWidthFactor(canvas->width(), r.width(), fm.margin, UnitUtil::dpiScale());
    view->zoom(f, true);
    // This scroll settles the height. The view's centre is then converted to page coordinates, and
    // the second scroll keeps that y but replaces x with the map's middle. Reading the centre any
    // earlier would give the old height.
    view->scrollToMainTopic(page);
    // The main topic keeps its height in the view; across, the whole width
    // shows only with the map's middle in the view's middle.
    const QPointF shown = view->sceneToPage(canvas->mapToScene(canvas->viewport()->rect().center()));
    view->scrollToPt(QPointF(r.center().x(), shown.y()), true);
    showZoomFactor(page->zoomFactor());
}

void MainWindow::zoomLevelChanged(int index)
{
    // The index comes from the signal mapper of the zoom menu.
    const double f = ZoomMath::presetFactor(index);
    JXView* view = canvasJXView();
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return;
    // In outline mode the outline view zooms itself.
    if (!OfficeStyle::s_isOutlineMode && page->zoomFactor() != f) {
        // Reached only if the page has a different factor, so choosing the current preset again
        // causes no redraw.
        view->zoom(f, false);
        showZoomFactor(f);
    }
    DataFormat::data_event2("View", "Zoom");
}

// Applies the number typed into the menu's percent field: 150 becomes a factor of 1.5. In outline
// mode the canvas and the bar stay as they are and only the menu closes.
void MainWindow::zoomInputFinished()
{
    const int p = m_parts->zoomField->value();
    if (!OfficeStyle::s_isOutlineMode) {
        if (JXView* view = canvasJXView())
            view->zoom(p / 100.0, false);
        {
            // Without the blocker the slider would report the new value to zoomSliderPane, which
            // would zoom the view a second time.
            const QSignalBlocker block(m_parts->zoomSlider);
            m_parts->zoomSlider->setValue(p);
        }
        // The field's text already contains its "%" suffix, so it can go to the button unchanged.
        m_parts->zoomButton->setText(m_parts->zoomField->text());
    }
    m_parts->zoomMenu->hide();
    DataFormat::data_event2("View", "Zoom (Input)");
}

// Handles each movement of the slider: 75 is shown as text and in the field and zooms the view to
// 0.75.
void MainWindow::zoomSliderPane(int percent)
{
    m_parts->zoomButton->setText(ZoomMath::buttonText(percent));
    {
        const QSignalBlocker block(m_parts->zoomField);
        m_parts->zoomField->setValue(percent);
    }
    // A value sent by the slider itself already matches. The test serves direct calls, where the
    // slider must follow silently or it would call this method again.
    if (m_parts->zoomSlider->value() != percent) {
        const QSignalBlocker block(m_parts->zoomSlider);
        m_parts->zoomSlider->setValue(percent);
    }
    if (JXView* view = canvasJXView())
        view->zoom(percent / 100.0, false);
}

void MainWindow::setStatusBarCount(const QString& text)
{
    const QString shown = QCoreApplication::translate("MainWindow", text.toUtf8().constData());
    // Text width in the menu font, which the button also uses, plus 15 scaled pixels of padding.
    // The padding is cut to whole pixels: at a scale of 1.5 a text of 60 pixels gives 60 + 22 =
    // 82.
    const int w = QFontMetrics(JXVersion::menuFont()).horizontalAdvance(shown) + int(15 * UnitUtil::dpiScale());
    // Compared before countWidth is overwritten. The page bar is laid out again only if the width
    // really changed, as counts may be updated often while their width stays the same.
    const bool resized = m_parts->countWidth != w;
    m_parts->countWidth = w;
    m_parts->countButton->setFixedWidth(w);
    m_parts->countButton->setFixedHeight(int(27 * UnitUtil::dpiScale()));
    m_parts->countButton->setText(text);
    // a new sheet restyles the button and its status bar on every step
    const QString sheet = countButtonSheet(OfficeStyle::s_isOffice2013Dark);
    if (m_parts->countButton->styleSheet() != sheet)
        m_parts->countButton->setStyleSheet(sheet);
    if (resized)
        refreshPageBar();
}

void MainWindow::refreshPageBar()
{
    // The page bar subtracts the count width from what it may use.
    if (m_parts->pageBar)
        m_parts->pageBar->updateBarWidth();
}

// Switches the preview dock from slides back to the page list. It is connected to the page bar's
// switchPagePre signal.
void MainWindow::pagesPreviewRefresh()
{
    if (m_parts->tabStrip)
        m_parts->tabStrip->setSlideTitleShow(false);
    // Has to come first: the stack and the title bar of the dock are used below without a test.
    createPreviewDock();
    // The index is read before page 0 is selected; afterwards it would be 0 whatever had been
    // open, and slideUIShow needs the former page.
    const int remembered = m_parts->previewStack->currentIndex();
    m_parts->previewStack->setCurrentIndex(0);
    // Without the slide views the button opens or closes the page list itself.
    commands<SlidesCommands>()->slideUIShow(false, remembered);
    if (QAction* a = commands<SlidesCommands>()->slidePreviewAction())
        a->setChecked(false);
    m_parts->previewTitleBar->setTitle(tr("Page Preview"));
    m_parts->previewTitleBar->setSlideshowPreview(false);
    // The width is left alone while the dock is being animated, as its size is still changing
    // then.
    if (previewDock() && !isDockAnimating() && m_parts->pagePreview)
        m_parts->pagePreview->updateHostWidth();
    commands<SlidesCommands>()->setSlideTitleShow(false);
}

// Updates the balloon only while it is visible; counts that arrive when it is hidden are dropped.
void MainWindow::showTipAt(int topics, int characters)
{
    if (m_parts->wordCountBalloon && m_parts->wordCountBalloon->isVisible())
        m_parts->wordCountBalloon->setCounts(topics, characters);
}

void MainWindow::openWordCountBalloon(double s)
{
    TipWidget* balloon = m_parts->wordCountBalloon;
    if (!balloon || balloon->isVisible())
        return;
    balloon->refreshCountStyle();
    // The balloon must be visible before showTipAt is called below, since that method ignores a
    // hidden one.
    balloon->show();
    DataFormat::data_eventShence("S_Words_Counts", "Mode", "map");

    int n = 0;
    int characters = 0;
    JXView* view = canvasJXView();
    JXPage* page = view ? view->page() : nullptr;
    JXOpeObject* sel = view ? view->m_selection : nullptr;
    // A selected page object is treated like no selection, so the counts then cover the whole
    // page.
    if (sel && sel->isPageObject())
        sel = nullptr;
    if (!sel) {
        if (page) {
            const QPair<int, int> counts = page->getShapeCount(true);
            n = counts.first;
            characters = counts.second;
        }
    } else if (JXMultiSel* multi = sel->objToMultiSel()) {
        // Each selected item counts as a topic, but only items with a text add characters: three
        // items with 4, 6 and no text give 3 and 10.
        n = multi->count();
        for (JXItem* item : multi->items())
            if (JXText* text = item ? item->text() : nullptr)
                characters += text->plainText().size();
    } else {
        n = 1;
        if (JXText* text = sel->text())
            characters = text->plainText().size();
    }
    // With neither page nor selection both numbers are still zero, and the balloon shows that.
    showTipAt(n, characters);

    const QRect r = m_parts->countButton->rect();
    const QPoint a = anchorInWindow(m_parts->countButton, QPoint(r.center().x(), r.top()));
    const int w = balloon->width();
    const int h = balloon->height();
    // Starts from the top middle of the count button, goes left by half the balloon's width and up
    // by its height less 10 scaled pixels, then corrects for the arrow and adds the window's
    // position. With w = 200, h = 100 and a scale of 1, an anchor at (300, 700) gives (200, 610)
    // before the last two steps.
    balloon->move(a - QPoint(w / 2, int(h - 10 * s)) - balloon->arrowPoint() + geometry().topLeft());
    balloon->setFocus(Qt::OtherFocusReason);
}
