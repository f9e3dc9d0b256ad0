/*
 * Builds the graphics, HTML and SVG pages of the export view and runs an export when a card is
 * clicked. The base class finds the main window, makes the shared widgets and keeps them in lists,
 * so that updateSkin() can restyle them later. A click sends the start events, gets the document
 * with activeDocument(), asks for a file with askTarget() and then hands over to a writer, a
 * dialog or a command. HTML and SVG then show the failure reason, or open the result and call
 * succeeded(). Their options live in export flags, which the option slots write and the export
 * slots read back.
 */
#include "ExportWgt.h"
#include "AccountForFileMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "ExportRun.h"
#include "HTMLExporter.h"
#include "ImageExportDialog.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXVersion.h"
#include "Line.h"
#include "AppFrame.h"
#include "ExportCommands.h"
#include "MdiView.h"
#include "NkToolButton.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "ExportFlags.h"
#include "SkinIcon.h"

// Leaves m_frame and m_main null when no frame is found for the parent, and the pages below then
// build no content. The content cannot be made here: during a base constructor a virtual
// createContent() still resolves to the empty base version, so the derived constructors call it
// themselves.
ExportWgt::ExportWgt(QWidget* parent) : QWidget(parent)
{
    m_frame = AppFrame::ofWindow(parent);
    m_main = m_frame ? m_frame->frameWindow() : nullptr;
    const double d = UnitUtil::dpiScale();
    // The gaps are scaled once, when the page is made, and int() cuts off fractions: a scale of
    // 1.5 gives 18, 48 and 12.
    m_spacing = int(12 * d);
    m_groupGap = int(32 * d);
    m_lineGap = int(8 * d);
}

// Installs the layout on the page itself. A widget takes just one layout, so call this once per
// page and before the add functions, which need the returned pointer. At a scale of 1.5 the
// margins become 52, 60, 4 and 0.
QVBoxLayout* ExportWgt::makeLayout()
{
    const double d = UnitUtil::dpiScale();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(int(35 * d), int(40 * d), int(3 * d), 0);
    v->setSpacing(m_spacing);
    return v;
}

// The page owns the label as its parent; m_titles only refers to it. The label has no style of its
// own until updateSkin() runs, so createContent() has to call that after its last widget.
QLabel* ExportWgt::addTitle(QVBoxLayout* v, const QString& text)
{
    auto* l = new QLabel(text, this);
    v->addWidget(l);
    m_titles << l;
    return l;
}

QLabel* ExportWgt::addDescription(QVBoxLayout* v, const QString& text)
{
    auto* l = new QLabel(text, this);
    // Lets a long or translated text break into lines instead of forcing the page to its full
    // width.
    l->setWordWrap(true);
    v->addWidget(l);
    m_descriptions << l;
    return l;
}

// Makes and registers the card but leaves it out of the layout; the caller adds it where it
// belongs and connects its click.
NkToolButton* ExportWgt::addCard(const QString& text, const QString& icon)
{
    auto* card = new NkToolButton(this);
    setupCardButton(card, text, 1, icon);
    return card;
}

// Fills the page except for two steps left to the caller: connecting the returned card and calling
// updateSkin().
NkToolButton* ExportWgt::singleCardContent(const QString& title, const QString& description, const QString& cardText,
                                           const QString& icon)
{
    QVBoxLayout* v = makeLayout();
    addTitle(v, title);
    addDescription(v, description);
    NkToolButton* card = addCard(cardText, icon);
    v->addWidget(card);
    v->addStretch();
    return card;
}

void ExportWgt::addSeparator(QVBoxLayout* v)
{
    v->addSpacing(m_lineGap);
    auto* line = new Line(this);
    line->kind = 0;
    line->setMinimumSize(210, 1);
    v->addWidget(line);
    v->addSpacing(m_lineGap);
}

// Call this once per card: it appends to m_cards without looking for duplicates.
void ExportWgt::setupCardButton(NkToolButton* card, const QString& text, int iconArea, const QString& iconName)
{
    const double d = UnitUtil::dpiScale();
    card->setFocusPolicy(Qt::NoFocus);
    card->setCardSize(m_cardSize);
    card->setElidedText(text);
    // The button may show a shortened text, so the tooltip carries the full one.
    card->setToolTip(text);
    card->cardMode = true;
    // Scaled here like the gaps: 156 x 112 becomes 234 x 168 at a scale of 1.5.
    card->iconFrameSize = QSize(int(156 * d), int(112 * d));
    card->iconFrameColor = QColor(134, 145, 141, 12);
    card->roundness = 5;
    card->showCheckedBorder = false;
    // Kept on the card because updateSkin() resolves the picture again from this pair; without
    // them a theme change could not find the matching icon.
    card->imageCategory = iconArea;
    card->imageName = iconName;
    SkinIcon::set(card, themeImagePath(iconArea, iconName));
    m_cards << card;
}

// Can be run again whenever the theme changes, since it replaces style sheets and icons rather
// than adding to them. It reaches only widgets held in the five lists, so an option box that is
// not put into m_checks or m_radios keeps the default look.
void ExportWgt::updateSkin()
{
    const bool dark = isDarkSkin();
    for (QLabel* l : m_titles) {
        StyleSheetParams p(1, 18);
        p.fontFamily = JXVersion::menuFont().family();
        p.textColor = dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
        p.fontWeight = QStringLiteral("bold");
        l->setStyleSheet(themeStyleSheet(p));
    }
    for (QLabel* l : m_descriptions) {
        StyleSheetParams p(1, 12);
        p.fontFamily = JXVersion::menuFont().family();
        p.textColor = dark ? QStringLiteral("rgba(255, 255, 255, 0.8)") : QStringLiteral("#000000");
        p.fontWeight = QStringLiteral("normal");
        l->setStyleSheet(themeStyleSheet(p));
    }
    for (QCheckBox* c : m_checks)
        c->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(21)));
    for (QRadioButton* r : m_radios)
        r->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(22)));
    for (NkToolButton* card : m_cards)
        SkinIcon::set(card, themeImagePath(card->imageCategory, card->imageName));
}

// Sets viewOut even when it returns null, as a view can exist without a document. Callers
// therefore test the document: when that is not null, the view is not null either.
JXDocument* ExportWgt::activeDocument(MdiView** viewOut)
{
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (viewOut)
        *viewOut = view;
    if (!doc)
        return nullptr;
    // Done before the save dialog and the writer, so that text still in the editor gets into the
    // file.
    ExportRun::commitTyping(view);
    return doc;
}

// The path comes back as the dialog gave it; callers that need a certain extension add it
// afterwards. selectedFilter works both ways: it preselects a filter and receives the user's
// choice, and null means that the caller does not care. A cancelled dialog leaves the remembered
// folder as it was.
QString ExportWgt::askTarget(JXDocument* doc, const QString& filter, const QString& ext, QString* selectedFilter,
                             bool desktop, bool remember)
{
    const QString proposed = ExportRun::proposedPath(doc, ExportRun::startFolder(desktop), ext);
    const QString path = QFileDialog::getSaveFileName(this, tr("Export"), proposed, filter, selectedFilter);
    if (!path.isEmpty() && remember)
        ExportRun::rememberFolder(path);
    return path;
}

// Call this only after the file is written. The invitation is modal, so control returns here once
// it is closed.
bool ExportWgt::succeeded(const QString& label)
{
    ExportRun::recordSuccess(label);
    return ExportRun::showPublishInvitation(m_main);
}

// ---- Graphics

GraphicsPage::GraphicsPage(QWidget* parent) : ExportWgt(parent)
{
    // Without a main window the dialogs would have no parent, so the page stays empty.
    if (m_main)
        createContent();
}

void GraphicsPage::createContent()
{
    QVBoxLayout* v = makeLayout();
    addTitle(v, tr("Export to Graphics"));
    addDescription(v, tr("Save to the graphics file to make this document available on any computer as image.  BMP, JPEG, PNG."));
    NkToolButton* image = addCard(tr("Graphics"), QStringLiteral("1_jpg_big.png"));
    v->addWidget(image);
    // The wider gap sets the TIFF text and card apart as a second group.
    v->addSpacing(m_groupGap);
    addDescription(v, tr("Save to the graphics file to a multiple page TIFF file."));
    NkToolButton* tiff = addCard(tr("TIFF"), QStringLiteral("1_tiff_big.png"));
    v->addWidget(tiff);
    v->addStretch();
    connect(image, SIGNAL(clicked()), this, SLOT(graphicsFormat()));
    connect(tiff, SIGNAL(clicked()), this, SLOT(tiffFormat()));
    updateSkin();
}

void GraphicsPage::graphicsFormat()
{
    // Sent before the document and path are known, so a cancelled dialog still counts as a started
    // export. The other export slots do the same.
    DataFormat::data_event2("Export", "SL052_Export_Graphics", "Export_Tab", 0);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", "Graphics", "S_Export_Method", "Export_Tab", 0);
    JXDocument* doc = activeDocument();
    if (!doc)
        return;
    // Preselects the PNG entry to go with the proposed .png name. Untranslated, this text equals
    // the second entry of the filter below; the dialog then replaces it with the filter in use on
    // closing.
    QString selected = tr("Portable Network Graphics") + QStringLiteral("(*.png)");
    // TIFF has a card of its own
    const QString filter = QObject::tr(
        "JPEG File Interchange Format(*.jpg *.jpeg);;Portable Network Graphics(*.png);;Windows Bitmap(*.bmp);;"
        "Icons(*.ico);;Portable Bitmaps(*.ppm)");
    QString path = askTarget(doc, filter, QStringLiteral(".png"), &selected);
    if (path.isEmpty())
        return;
    // the picture is written in the format of its extension
    path = ExportRun::withFilterSuffix(path, selected);
    // The dialog gets the path with its final extension. Cancelling it ends the export without a
    // call to exportImages().
    ImagePropertyDialog dialog(m_main, path);
    if (dialog.exec() == QDialog::Accepted)
        dialog.exportImages(path);
}

void GraphicsPage::tiffFormat()
{
    DataFormat::data_event2("Export", "SL060_Export_Tiff", nullptr, 0);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", "Tiff", "S_Export_Method", "Export_Tab", 0);
    MdiView* view = nullptr;
    JXDocument* doc = activeDocument(&view);
    if (!doc)
        return;
    QString path = askTarget(doc, tr("Tagged Image File Format") + QStringLiteral("(*.tiff)"), QStringLiteral(".tiff"),
                             nullptr);
    if (path.isEmpty())
        return;
    // The test is case-sensitive and wants the whole suffix: "plan" becomes "plan.tiff", and
    // "plan.tif" becomes "plan.tif.tiff".
    path = ExportRun::withSuffix(path, QStringLiteral(".tiff"));
    // The view may have a cursor of its own, so it is saved and put back after the export; the
    // page simply returns to the arrow.
    const QCursor viewCursor = view->cursor();
    view->setCursor(Qt::WaitCursor);
    setCursor(Qt::WaitCursor);
    m_frame->commands<ExportCommands>()->exportTiff(path, doc);
    setCursor(Qt::ArrowCursor);
    view->setCursor(viewCursor);
}

// ---- HTML

HtmlPage::HtmlPage(QWidget* parent) : ExportWgt(parent)
{
    if (m_main)
        createContent();
}

void HtmlPage::createContent()
{
    QVBoxLayout* v = makeLayout();
    addTitle(v, tr("Export to HTML"));
    addDescription(v, tr("Save to Web to access this document available on any computer or to share it with other people."));
    NkToolButton* card = addCard(tr("HTML Format..."), QStringLiteral("1_html.png"));
    v->addWidget(card);
    addSeparator(v);
    titleBox = new QCheckBox(tr("Export title"), this);
    embedBox = new QCheckBox(tr("Embed images into file"), this);
    curPageBox = new QCheckBox(QObject::tr("Export Current Page"), this);
    // Set before the connections are made. Besides, setChecked() does not emit clicked(), so only
    // a user's click writes a flag.
    titleBox->setChecked(exportFlag(kHtmlTitle));
    embedBox->setChecked(exportFlag(kHtmlEmbed));
    curPageBox->setChecked(exportFlag(kHtmlCurrentPage));
    for (QCheckBox* c : {titleBox, embedBox, curPageBox}) {
        v->addWidget(c);
        m_checks << c;
    }
    v->addStretch();
    connect(card, SIGNAL(clicked()), this, SLOT(htmlFormat()));
    connect(titleBox, &QCheckBox::clicked, this, &HtmlPage::htmlTitleChecked);
    connect(embedBox, &QCheckBox::clicked, this, &HtmlPage::embedImgChecked);
    connect(curPageBox, &QCheckBox::clicked, this, &HtmlPage::embedImgCurPage);
    updateSkin();
}

// These slots store a choice at once, so htmlFormat() finds the current values without asking the
// boxes.
void HtmlPage::htmlTitleChecked(bool isChecked) { setExportFlag(kHtmlTitle, isChecked); }
void HtmlPage::embedImgChecked(bool isChecked) { setExportFlag(kHtmlEmbed, isChecked); }
void HtmlPage::embedImgCurPage(bool isChecked) { setExportFlag(kHtmlCurrentPage, isChecked); }

void HtmlPage::htmlFormat()
{
    DataFormat::data_event2("Export", "SL054_Export_HTML", nullptr, 0);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", "HTML", "S_Export_Method", "Export_Tab", 0);
    MdiView* view = nullptr;
    JXDocument* doc = activeDocument(&view);
    if (!doc)
        return;
    const QString path = askTarget(doc, tr("Html Format") + QStringLiteral("(*.html)"), QStringLiteral(".html"), nullptr);
    if (path.isEmpty())
        return;
    setCursor(Qt::WaitCursor);
    // The file's owner is only the fallback. It is empty when the file does not exist yet or the
    // system reports no owner; a signed-in user's nickname takes its place.
    QString author = QFileInfo(path).owner();
    if (const AccountForFileMenu* account = m_frame ? m_frame->get<AccountForFileMenu>() : nullptr)
        if (account->userSignedIn())
            author = account->userNickName();
    HTMLExporter exporter(doc, author);
    exporter.setOptions(exportFlag(kHtmlTitle), exportFlag(kHtmlEmbed), exportFlag(kHtmlCurrentPage));
    // The page choice goes in twice: as the flag in setOptions() and, negated, as the last
    // argument here. With the box checked that argument is false.
    const bool ok = exporter.Export(path, QStringLiteral("Created With "), !curPageBox->isChecked());
    // Reset before the result is tested, so the failure message does not appear under a wait
    // cursor.
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        ExportRun::showFailure(this, exporter.errorString());
        return;
    }
    ExportRun::openResult(view, path);
    succeeded(QStringLiteral("HTML"));
}

// ---- SVG

SvgPage::SvgPage(QWidget* parent) : ExportWgt(parent)
{
    if (m_main)
        createContent();
}

void SvgPage::createContent()
{
    QVBoxLayout* v = makeLayout();
    addTitle(v, tr("Export to SVG"));
    addDescription(v, tr("Save to SVG vector graphics format."));
    NkToolButton* card = addCard(tr("SVG Format..."), QStringLiteral("1_svg_big.png"));
    v->addWidget(card);
    addSeparator(v);
    branchRadio = new QRadioButton(tr("Export selected branches"), this);
    allPagesRadio = new QRadioButton(QObject::tr("Export All Pages"), this);
    curPageRadio = new QRadioButton(QObject::tr("Export Current Page"), this);
    // The order decides if several flags are set: branch wins over all pages, and the current page
    // is used when neither is set. kSinglePage is not read here.
    if (exportFlag(kSvgBranch))
        branchRadio->setChecked(true);
    else if (exportFlag(kAllPages))
        allPagesRadio->setChecked(true);
    else
        curPageRadio->setChecked(true);
    // Radio buttons with the same parent exclude one another, so no button group is needed.
    for (QRadioButton* r : {branchRadio, allPagesRadio, curPageRadio}) {
        v->addWidget(r);
        m_radios << r;
    }
    v->addStretch();
    connect(card, SIGNAL(clicked()), this, SLOT(SVGFormat()));
    connect(branchRadio, &QRadioButton::clicked, this, &SvgPage::svgSelectedBranchClick);
    connect(allPagesRadio, &QRadioButton::clicked, this, &SvgPage::svgAllPagesClick);
    connect(curPageRadio, &QRadioButton::clicked, this, &SvgPage::svgCurPageClick);
    updateSkin();
}

// This slot and the next two each set one flag and clear the other two. Keep them together: a flag
// left over from an earlier choice would change what createContent() selects and what SVGFormat()
// writes.
void SvgPage::svgSelectedBranchClick(bool)
{
    setExportFlag(kSvgBranch, true);
    setExportFlag(kAllPages, false);
    setExportFlag(kSinglePage, false);
}

void SvgPage::svgAllPagesClick(bool)
{
    setExportFlag(kAllPages, true);
    setExportFlag(kSvgBranch, false);
    setExportFlag(kSinglePage, false);
}

void SvgPage::svgCurPageClick(bool)
{
    setExportFlag(kSinglePage, true);
    setExportFlag(kAllPages, false);
    setExportFlag(kSvgBranch, false);
}

void SvgPage::SVGFormat()
{
    DataFormat::data_event2("Export", "SL055_Export_SVG", nullptr, 0);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", "SVG", "S_Export_Method", "Export_Tab", 0);
    MdiView* view = nullptr;
    JXDocument* doc = activeDocument(&view);
    if (!doc || !doc->page())
        return;
    // Stays null for a page export. The branch is looked up before the save dialog, so nobody
    // picks a file name only to learn that nothing is selected.
    JXOpeObject* branch = nullptr;
    if (exportFlag(kSvgBranch)) {
        branch = view->activeMMShape();
        if (!branch) {
            CustomMsgBox::showInformation(this, QStringLiteral("SVG"), tr("You have not select any branches."));
            return;
        }
    }
    QString path = askTarget(doc, tr("Scalable Vector Graphics") + QStringLiteral("(*.svg)"), QStringLiteral(".svg"),
                             nullptr);
    if (path.isEmpty())
        return;
    path = ExportRun::withSuffix(path, QStringLiteral(".svg"));
    setCursor(Qt::WaitCursor);
    QString opened, error;
    // The writer sets opened to what should be shown, which can differ from path: with several
    // pages, "plan.svg" leads to a folder "plan" holding one file per page.
    const bool ok = ExportRun::writeSvg(doc, path, exportFlag(kAllPages), branch, &opened, &error);
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        ExportRun::showFailure(this, error);
        return;
    }
    ExportRun::openResult(view, opened);
    succeeded(QStringLiteral("SVG"));
}
