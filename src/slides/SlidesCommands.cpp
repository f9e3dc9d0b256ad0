// The Slideshow ribbon's deck groups, the slide deck panel in the preview
// dock, the slide view in the central area, and the slide export and print.
#include "SlidesCommands.h"

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "ExportOptionsDialog.h"
#include "ExportRun.h"
#include "GCustomShortcut.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXSlideSheet.h"
#include "JXSlideView.h"
#include "JXTemporaryDir.h"
#include "JXZip.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "PDFExporter.h"
#include "PPTXExport.h"
#include "PagePreview.h"
#include "PrintPage.h"
#include "QtitanRibbon.h"
#include "SlideAction.h"
#include "SlidePreview.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace Qtitan;

namespace {

QString homeIcon(const QString& file, bool big)
{
    return (big ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/")) + file;
}

QString slideRibbonIcon(const QString& file, bool big)
{
    return (big ? QStringLiteral(":/slide/image32/slide/") : QStringLiteral(":/slide/image/slide/")) + file;
}

double ms96() { return UnitUtil::dpiScale96(); }

// The last (or documents) folder, with the document's name once it was saved.
QString slideExportStart(const JXDocument* doc, const QString& ext)
{
    const QString folder = ExportRun::startFolder();
    return doc->filePath().isEmpty() ? folder : ExportRun::proposedPath(doc, folder, ext);
}

} // namespace

JXSlideView* SlidesCommands::createSlideView(QWidget* parent)
{
    m_slideScene = new QGraphicsScene(window());
    m_slideScene->setObjectName(QStringLiteral("slideScene"));
    m_slideView = new JXSlideView(m_slideScene, window());
    m_slideView->setParent(parent);
    m_slideView->setObjectName(QStringLiteral("slideArea"));
    m_slideView->hide();
    return m_slideView;
}

SlidePreview* SlidesCommands::slidePreview() const
{
    QStackedWidget* stack = frame().previewDockStack(false);
    for (int i = 0; stack && i < stack->count(); ++i)
        if (auto* panel = qobject_cast<SlidePreview*>(stack->widget(i)))
            return panel;
    return nullptr;
}

// ---- ribbon ----------------------------------------------------------------------

void SlidesCommands::createSlideGroup(RibbonPage* page)
{
    const bool small = UnitUtil::isSmallImg();
    RibbonGroup* group = page->addGroup(QIcon(homeIcon(QStringLiteral("4_slide-editing.png"), small)), tr("Slide"));
    group->setObjectName(QStringLiteral("groupSlide"));
    auto add = [&](const QString& text, const QString& tip, const QString& icon, const char* key) {
        auto* a = new QAction(text, window());
        a->setObjectName(text);
        a->setToolTip(tip);
        a->setIcon(QIcon(homeIcon(icon, small)));
        if (key) {
            GCustomShortcut::instance()->applyActionShortcut(a, QString::fromLatin1(key));
            // Its key works from every ribbon page, not only while this one shows.
            window()->addAction(a);
        }
        group->addAction(a, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup, homeIcon(icon, true));
        return a;
    };
    QAction* preview = add(tr("Slide Preview"), tr("Show or hide the slide preview panel."), QStringLiteral("4_slide-editing.png"), nullptr);
    preview->setObjectName(QStringLiteral("Slide Preview"));
    preview->setCheckable(true);
    connect(preview, &QAction::triggered, this, [this] { frame().refreshSlideDock(); });
    QAction* autoCreate = add(tr("Auto Create"), tr("Create slides automatically."), QStringLiteral("5_autocreate.png"), "CreateSlideAuto");
    connect(autoCreate, &QAction::triggered, this, &SlidesCommands::createSlideShowAuto);
    QAction* addSlide = add(tr("Add Slide"), tr("Add slide from topic."), QStringLiteral("5_addtopic.png"), "CreateSlidePage");
    addSlide->setObjectName(QStringLiteral("Add Slide"));
    connect(addSlide, &QAction::triggered, this, &SlidesCommands::createSlideFromTopic);
    QAction* removeAll = add(tr("Remove All"), tr("Delete the entire slideshow"), QStringLiteral("5_delall.png"), nullptr);
    removeAll->setObjectName(QStringLiteral("Remove All"));
    connect(removeAll, &QAction::triggered, this, &SlidesCommands::deleteAllSlideShow);
    QAction* start = add(tr("Start Slideshow"), tr("Start Slideshow."), QStringLiteral("4_play.png"), "DisplaySlide");
    start->setObjectName(QStringLiteral("Start Slideshow"));
    connect(start, &QAction::triggered, this, &SlidesCommands::playRequested);

    auto* traverse = new QAction(tr("Traverse Topic"), window());
    traverse->setObjectName(QStringLiteral("Traverse Topic"));
    connect(traverse, &QAction::triggered, this, &SlidesCommands::traverseTopicRequested);
    auto* create = new QAction(tr("Create Slide"), window());
    create->setObjectName(QStringLiteral("Create Slide"));
    connect(create, &QAction::triggered, this, &SlidesCommands::createSlideFromTopic);
}

void SlidesCommands::createExportPrintGroup(RibbonPage* page)
{
    const bool small = UnitUtil::isSmallImg();
    RibbonGroup* group = page->addGroup(
        QIcon(homeIcon(QStringLiteral("5_exportppt.png"), UnitUtil::isSmallImgReal())), tr("Export"));
    group->setTitle(tr("Export &&& Print"));
    group->setObjectName(QStringLiteral(":/home/image32/home/5_exportppt.png"));
    auto add = [&](const QString& text, const QString& tip, const QString& icon, bool slideFolder) {
        auto* a = new QAction(text, window());
        a->setObjectName(text);
        a->setToolTip(tip);
        const QString normal = slideFolder ? slideRibbonIcon(icon, small) : homeIcon(icon, small);
        a->setIcon(QIcon(normal));
        group->addAction(a, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup,
                         slideFolder ? slideRibbonIcon(icon, true) : homeIcon(icon, true));
        return a;
    };
    connect(add(tr("Export PPT"), tr("Export the slides to PowerPoint."), QStringLiteral("1_slideppt.png"), true),
            &QAction::triggered, this, &SlidesCommands::exportPowerPoint);
    connect(add(tr("Export PDF"), tr("Export the slides to PDF."), QStringLiteral("1_slidepdf.png"), true),
            &QAction::triggered, this, &SlidesCommands::slideExportPDF);
    connect(add(tr("Print Slides"), tr("Print the current slides."), QStringLiteral("5_print.png"), false),
            &QAction::triggered, this, &SlidesCommands::printSlideShow);
}

// ---- deck commands ----------------------------------------------------------------

void SlidesCommands::createSlideFromTopic()
{
    if (++m_slideAddCount == 1)
        frame().refreshSlideDock();
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    if (!page)
        return;
    DataFormat::data_event2("Slideshow", "SL080_Add_Slide");
    if (!frame().mdiView()->activeMMShape())
        return;
    frame().openSlideDock(true);
    SlidePreview* panel = slidePreview();
    if (!panel)
        return;
    // the panel answers true also when no slide could be made: only an
    // existing slide is reported as such
    JXSlideShow* deck = page->slideSheet().actSlideShow();
    const bool existed = deck && deck->isExsitslidePage(frame().mdiView()->activeMMShape());
    if (panel->addSlidePage(page, false) && existed)
        CustomMsgBox::showInformation(window(), tr("Ramiflow Slides"), tr("The slide page already exists."), QMessageBox::Ok);
    if (!page->slideSheet().isVisible()) {
        panel->updateDeckCombo(page);
        panel->updateSlideList(page, frame().mdiView()->height() - int(60 * ms96()), false, true, true);
    }
    frame().updateActionStates(0x2000);
}

void SlidesCommands::createSlideShowAuto()
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    if (!page)
        return;
    DataFormat::data_event2("Slideshow", "SL079_Auto_Create");
    if (!frame().isSlidePreviewShown())
        frame().refreshSlideDock();
    if (SlidePreview* panel = slidePreview())
        panel->createSlideAuto(page, true);
    frame().openSlideDock(true);
}

void SlidesCommands::addNewSlide()
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    SlidePreview* panel = slidePreview();
    if (!page || !panel)
        return;
    DataFormat::data_event2("Slideshow", "Add Slide");
    panel->addNewSlide();
    frame().updateActionStates(0x2000);
}

void SlidesCommands::deleteAllSlideShow()
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    if (page && slidePreview())
        slidePreview()->deleteSlide();
    DataFormat::data_event2("Slideshow", "Remove All");
}

void SlidesCommands::deleteCurrentSlideShow()
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    if (!page || !slidePreview())
        return;
    slidePreview()->deleteSlidePage();
    frame().updateActionStates(0x2000);
}

void SlidesCommands::renameSlidePage()
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    if (!page || !slidePreview())
        return;
    DataFormat::data_event2("Slideshow", "Rename");
    slidePreview()->renameSlidePage();
    frame().updateActionStates(0x2000);
}

void SlidesCommands::activeSlideChanged(int index)
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    if (!page || !slidePreview())
        return;
    slidePreview()->activeSlideChanged(index);
    frame().updateActionStates(0x2000);
}

// ---- dock ---------------------------------------------------------------------

void SlidesCommands::slideUIShow(bool index, int oldIdx)
{
    QStackedWidget* stack = frame().previewDockStack(true);
    const int wanted = index ? 1 : 0;
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    SlidePreview* panel = slidePreview();
    const int visibleHeight = (frame().mdiView() ? frame().mdiView()->height() : window()->height()) - int(60 * ms96());
    stack->setCurrentIndex(wanted);
    if (frame().isPagePreviewShown() || frame().isSlidePreviewShown()) {
        if (wanted == oldIdx)
            frame().openSlideDock(false);
        if (wanted == 0) {
            frame().pagePreview()->rebuildPageItems();
        } else if (panel && page && !page->slideSheet().isVisible()) {
            panel->updateDeckCombo(page);
            panel->updateSlideList(page, visibleHeight, false, true, false);
        }
    } else if (wanted == 0) {
        frame().openSlideDock(true);
        frame().pagePreview()->updateScrollBar();
    } else {
        QAction* start = frame().findRibbonAction(QStringLiteral("Start Slideshow"));
        if (page) {
            if (QAction* a = frame().findRibbonAction(QStringLiteral("Slide Preview")))
                a->setChecked(true);
            if (panel && !page->slideSheet().isVisible()) {
                panel->updateDeckCombo(page);
                panel->updateSlideList(page, visibleHeight, false, true, false);
            }
            JXSlideShow* deck = page->slideSheet().actSlideShow();
            if (start)
                start->setEnabled(deck && deck->count() > 0);
            frame().openSlideDock(true);
        } else if (start) {
            start->setEnabled(false);
        }
        if (panel)
            panel->updateButtonStates(frame().mdiView() ? frame().mdiView()->activeMMShape() : nullptr);
    }
    DataFormat::data_event2("Slideshow", "Slide Preview");
}

int SlidesCommands::previewDockTargetWidth() const
{
    const double s = ms96();
    bool scroll = false;
    QStackedWidget* stack = frame().previewDockStack(false);
    if (stack && stack->currentIndex() == 0) {
        scroll = frame().pagePreview() && frame().pagePreview()->needsScrollBar();
    } else if (frame().mdiView() && frame().mdiView()->page()) {
        JXSlideShow* deck = frame().mdiView()->page()->slideSheet().actSlideShow();
        scroll = deck && deck->count() * 160 * s > frame().mdiView()->height() - 42 * s;
    }
    return int((scroll ? 239 : 231) * s);
}

void SlidesCommands::slideDockShowOrHide(bool isShow)
{
    if (!frame().mdiView() || !frame().pagePreview() || !frame().previewDockStack(false) || frame().previewDockAnimating())
        return;
    frame().animateSlideDock(isShow, previewDockTargetWidth());
}

// ---- slide mode ---------------------------------------------------------------

void SlidesCommands::showTopicSlide(int index, JXMMShape* topic)
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    if (!page || !topic || frame().mdiView()->isViewFullScreen())
        return;
    JXSlideSheet& sheet = page->slideSheet();
    JXSlideShow* before = sheet.actSlideShow();
    JXSlideShow* deck = nullptr;
    if (index < 0) {
        deck = sheet.actSlideShow();
        if (!deck || !topic->slideIDSheet().isExistSlide(deck)) {
            deck = topic->slideByIndex(0);
            if (!deck)
                return;
            sheet.setActiveSlide(deck);
        }
    } else {
        deck = topic->slideByIndex(index);
        if (!deck)
            return;
        sheet.setActiveIndex(sheet.indexOf(deck));
    }
    bool opened = false;
    if (!frame().isSlidePreviewShown()) {
        frame().previewDockStack(true)->setCurrentIndex(1);
        frame().openSlideDock(true);
        opened = true;
    }
    SlidePreview* panel = slidePreview();
    if (!panel)
        return;
    if ((before && before != deck) || opened) {
        panel->updateDeckCombo(page);
        panel->updateSlideList(page, frame().mdiView()->height() - int(60 * ms96()), false, true, true);
    }
    panel->selectSlideOfTopic(deck, topic);
    if (m_slideView)
        m_slideView->setFocus(Qt::OtherFocusReason);
}

void SlidesCommands::setSlideTitleShow(bool show, JXSlideShow* deck)
{
    if (!frame().mdiView())
        return;
    if (frame().tabStrip()) {
        frame().tabStrip()->setSlideTitleShow(show, deck);
        if (show)
            frame().mdiView()->clearRelationship();
    } else {
        showSlideView(false);
    }
}

void SlidesCommands::showSlideView(bool show)
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    if (!frame().mdiView() || !m_slideView || !page)
        return;
    if (show) {
        page->slideSheet().visible = true;
        frame().viewArea()->hide();
        frame().mdiView()->selectObject(nullptr, true);
        m_slideView->show();
        m_slideView->fitActiveSlide();
        return;
    }
    if (!m_slideView->isVisible())
        return;
    SlideAction::recoverData();
    page->slideSheet().visible = false;
    if (SlidePreview* panel = slidePreview())
        panel->setCurrentSlide(-1, page);
    page->extendPage();
    m_slideView->hide();
    frame().viewArea()->show();
    if (!frame().mdiView()->isViewFullScreen()) {
        frame().mdiView()->updateFloatings();
        frame().mdiView()->show();
        frame().setViewFocus();
    }
}

void SlidesCommands::updateSlideItem(int deckIndex, int slideIndex)
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    SlidePreview* panel = slidePreview();
    if (!page || !panel)
        return;
    JXSlideShow* deck = page->slideSheet().slideByIndex(deckIndex);
    if (deck && deck == page->slideSheet().actSlideShow())
        panel->updateSlideName(deck, deck->getAt(slideIndex));
}

void SlidesCommands::refreshSlidePanel(bool openDock)
{
    if (openDock)
        frame().openSlideDock(true);
    if (SlidePreview* panel = slidePreview())
        panel->reloadFromModel();
}

void SlidesCommands::clearSlidePreviewDocument()
{
    // the closing document's page must not stay in the panel
    if (SlidePreview* panel = slidePreview()) {
        panel->updateSlideList(nullptr, 0, false, false, false);
        panel->updateDeckCombo(nullptr);
    }
    if (m_slideView && m_slideView->isVisible()) {
        m_slideView->hide();
        frame().viewArea()->show();
    }
}

// ---- export and print ---------------------------------------------------------

bool SlidesCommands::ensureSlideListInStep(JXPage* page)
{
    SlidePreview* panel = slidePreview();
    JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    if (!panel || !deck)
        return false;
    if (!frame().isSlidePreviewShown() || panel->items().size() != deck->count()) {
        panel->updateSlideList(page, frame().mdiView()->height() - int(60 * ms96()), false, true, true);
        return true;
    }
    return false;
}

void SlidesCommands::exportPowerPoint()
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    JXDocument* doc = page ? page->document() : nullptr;
    if (!doc)
        return;
    ExportRun::commitTyping(frame().mdiView());
    DataFormat::data_event2("Slideshow", "SL082_Export_Slideshow_PPT");
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(window(), tr("Export to PowerPoint"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    const QString start = slideExportStart(doc, QStringLiteral(".pptx"));
    const QString file = QFileDialog::getSaveFileName(window(), tr("Export"), start, tr("PowerPoint Format") + QStringLiteral("(*.pptx)"));
    if (file.isEmpty())
        return;
    ExportRun::rememberFolder(file);
    window()->setCursor(Qt::WaitCursor);
    ensureSlideListInStep(page);
    PPTXExport exporter(doc);
    const uint flags = JXDocument::s_config ? JXDocument::s_config->exportFlags : 0;
    exporter.setOptions(flags & 0x100000, flags & 0x200000);
    QTemporaryDir temp;
    JXTemporaryDir fallback;
    const QString folder = temp.isValid() ? temp.path() : fallback.path();
    const bool ok = exporter.Export(folder, true, true) && JXZip::zip(file, QDir(exporter.outputFolder));
    window()->setCursor(Qt::ArrowCursor);
    // a failed export neither writes nor opens the chosen file
    if (!ok) {
        CustomMsgBox::showWarning(window(), tr("Export to PowerPoint"),
                                  tr("The slides could not be exported.") + QLatin1Char('\n')
                                      + CustomMsgBox::escaped(exporter.lastError()));
        return;
    }
    DataFormat::data_event2("Slideshow", "SL084_Export_Slideshow_Success");
    frame().mdiView()->openExternalUrl(QUrl::fromLocalFile(file), true);
}

void SlidesCommands::slideExportPDF()
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    JXDocument* doc = page ? page->document() : nullptr;
    if (!doc || doc->pageCount() < 1)
        return;
    ExportRun::commitTyping(frame().mdiView());
    DataFormat::data_event2("Slideshow", "SL083_Export_Slideshow_PDF");
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(window(), tr("Export to PDF"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    const QString start = slideExportStart(doc, QStringLiteral(".pdf"));
    QString file = QFileDialog::getSaveFileName(window(), tr("Export"), start, tr("Portable Document Format") + QStringLiteral("(*.pdf)"));
    if (file.isEmpty())
        return;
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    ExportRun::rememberFolder(file);
    window()->setCursor(Qt::WaitCursor);
    ensureSlideListInStep(page);
    ExportDialog dialog(window(), ExportDialog::SlidePdf, false);
    if (dialog.exec() != QDialog::Accepted) {
        window()->setCursor(Qt::ArrowCursor);
        return;
    }
    int pageSize = 0;
    bool landscape = false;
    dialog.pageSizeAndOrientation(pageSize, landscape);
    const uint flags = JXDocument::s_config ? JXDocument::s_config->exportFlags : 0;
    JXDocument::PdfOptions options;
    options.result = 0;
    options.exportNotPrint = 1;
    options.slides = 1;
    options.landscape = landscape;
    options.background = (flags & 0x100000) != 0;
    options.toggleIcons = (flags & 0x200000) != 0;
    options.allPages = (flags & 0x10000) != 0;
    options.watermarkRoom = 0;
    options.predefinedPaper = pageSize;
    options.onlyThisPage = 0;
    bool ok = false;
    if (auto* print = window()->findChild<PrintPage*>(QString(), Qt::FindDirectChildrenOnly)) {
        print->printToPdfFile(file, options);
        ok = options.result != 0;
    }
    QString error;
    if (!ok) {
        DataFormat::data_event2("File", "Export", "Slide PDF Failed");
        PDFExporter exporter(doc, true);
        exporter.setOptions(pageSize, landscape, options.background, options.toggleIcons, options.allPages);
        ok = exporter.saveDocumentToPDF(file);
        error = exporter.errorString();
    }
    window()->setCursor(Qt::ArrowCursor);
    if (!ok) {
        CustomMsgBox::showWarning(window(), tr("Export to PDF"),
                                  tr("The slides could not be exported.") + QLatin1Char('\n') + CustomMsgBox::escaped(error));
        return;
    }
    DataFormat::data_event2("Slideshow", "SL084_Export_Slideshow_Success");
    QTimer::singleShot(200, Qt::CoarseTimer, this, [this, file]() { openExportedFile(file); });
}

void SlidesCommands::openExportedFile(const QString& path)
{
    if (frame().mdiView() && frame().mdiView()->openExternalUrl(QUrl::fromLocalFile(path), true) && ExportRun::isRemindPeriodDue())
        ExportRun::showPublishInvitation(window());
}

void SlidesCommands::printSlideShow()
{
    JXPage* page = frame().mdiView() ? frame().mdiView()->page() : nullptr;
    auto* print = window()->findChild<PrintPage*>(QString(), Qt::FindDirectChildrenOnly);
    if (!page || !print)
        return;
    ExportRun::commitTyping(frame().mdiView());
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(window(), tr("Print Ramiflow Slide"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    ensureSlideListInStep(page);
    print->setSlidePrint(true);
    frame().openBackstagePrint();
}
