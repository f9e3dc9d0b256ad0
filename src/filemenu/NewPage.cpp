/*
 * Fills the File menu's New page with two card lists, blank templates above and local samples
 * below, and offers the same templates in a popup menu. A click only marks a card; a double click
 * or a menu entry creates the document, opens the sample, or opens a product's web page. List
 * positions carry meaning: gallery templates come first, then the Outliner card at index
 * m_gallery->count(), then the product cards. m_pendingIndex links a double click to the click
 * handling that follows it, and the hide flags in the configuration decide which product cards and
 * menu entries are made.
 */
#include "NewPage.h"
#include "FileMenuCommands.h"
#include "HelpForFileMenu.h"

#include <QApplication>
#include <iterator>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "FileMenuCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXGallery.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "MMImporter.h"
#include "PageStyleCommands.h"
#include "AppFrame.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "RibbonBackstageView.h"
#include "SensitiveData.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "TemplateItem.h"
#include "TemplateListWidget.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "SkinIcon.h"

namespace {

constexpr int NoPos = 2100000000;

// Gates the Corvane and online cards and their menu entries; the Tessaplan ones do not depend on
// it.
bool homeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

// One row ties a template name to two separate analytics calls, each of which can be left out. The
// name must equal JXTemplate::name() exactly, or nothing is recorded.
struct TemplateEvents
{
    const char* name;
    const char* event2;     // null: none
    const char* shenceType; // null: none; "" : the method only
};

// Analytics of a new document by template name.
const TemplateEvents kTemplateEvents[] = {
    {"Radial Map", "SL013_Radial_Map", "Radial_Map"},
    {"Right Map", "SL014_Right_Map", "Right_Map"},
    {"Tree Map", "SL016_Tree_Map", "Tree_Map"},
    {"Tree Map Right", nullptr, "Tree_Map_Right"},
    {"Org-Chart Map", "SL015_Org_Chart_Map", "Org_Chart_Map"},
    {"Fish Bone Right", "SL017_Fishbone_Right", "Fishbone_Right"},
    {"Fish Bone Left", "SL023_Fishbone_Left", ""},
    {"Horizontal Timeline", "SL019_Horizontal_Timeline", "Horizontal_Timeline"},
    {"Winding Timeline", "SL021_Winding_Timeline", "Winding_Timeline"},
    {"Vertical Timeline", "SL018_Vertical_Timeline", "Vertical_Timeline"},
    {"Circle Map", "SL024_Circle_Map", "Circle_Map"},
    {"Bubble Map", "SL020_Bubble_Map", nullptr},
    {"Sector Map", "SL022_Sector_Map", nullptr},
    {"Markdown", "Markdown", nullptr},
    {"Outliner", nullptr, "Outline"},
};

// The row number is passed to doubleClickedTemplateItem() as the template index, so the rows must
// follow the gallery's order. The text is translated for display, while type goes to analytics as
// it stands.
struct MenuEntry
{
    const char* text;
    const char* icon;
    const char* type;
};

const MenuEntry kMenuEntries[] = {
    {QT_TRANSLATE_NOOP("NewPage", "Mind Map"), "6_radialMap.png", "Mind Map"},
    {QT_TRANSLATE_NOOP("NewPage", "Right Map"), "6_rMap.png", "Right Map"},
    {QT_TRANSLATE_NOOP("NewPage", "Tree Map"), "6_treeMap.png", "Tree Map"},
    {QT_TRANSLATE_NOOP("NewPage", "Right Tree Map"), "6_TreemapR.png", "Tree Map Right"},
    {QT_TRANSLATE_NOOP("NewPage", "Org Chart"), "6_orgCharmap.png", "Org Chart"},
    {QT_TRANSLATE_NOOP("NewPage", "Fishbone"), "6_rFish.png", "Fishbone"},
    {QT_TRANSLATE_NOOP("NewPage", "Horizontal Timeline"), "6_htimeline.png", "Horizontal Timeline"},
    {QT_TRANSLATE_NOOP("NewPage", "Winding Timeline"), "6_timeLine.png", "Winding Timeline"},
    {QT_TRANSLATE_NOOP("NewPage", "Vertical Timeline"), "6_vTimeLine.png", "Vertical Timeline"},
    {QT_TRANSLATE_NOOP("NewPage", "Outliner"), "6_Outline.png", "Outliner"},
};

} // namespace

// The gallery is loaded here because buildPage() goes on to fill both lists from it.
NewPage::NewPage(AppFrame* frame, MdiView* canvasView, Qtitan::RibbonBackstageView* backstage, QObject* parent)
    : BasePage(frame, backstage, parent), m_canvasView(canvasView), m_gallery(new JXGallery)
{
    m_listSpacing = UnitUtil::dpiValue(24);
    m_gallery->loadTemplates();
    m_gallery->loadSamples();
}

NewPage::~NewPage() = default;

QString NewPage::noProductSiteText()
{
    return SensitiveData::missingText("home", tr("No web site is set up for this product (endpoints.xml)."));
}

// An empty result means the product cannot be opened, and callers use that to disable its card or
// menu entry. They pass an empty channel when they only want to know whether an address exists. An
// unknown object name also gives an empty string, and the online address ignores the channel.
QString NewPage::productAddress(const QString& objectName, const QString& channel)
{
    const QString& host = JXVersion::s_homePage;
    if (host.isEmpty())
        return QString();
    // The path goes through tr(), so a translation can lead to another page of the site.
    if (objectName == QLatin1String("tessaplanApp"))
        return SensitiveData::join(host, tr("/tessaplan/") + QStringLiteral("?channel=") + channel);
    if (objectName == QLatin1String("corvaneApp"))
        return SensitiveData::join(host, tr("/corvane/") + QStringLiteral("?channel=") + channel);
    if (objectName == QLatin1String("onlineApp"))
        // The web editor signs the user in by its own flow: no credentials in the address.
        return SensitiveData::join(host, QStringLiteral("app/create?from=ramifpcrec"));
    return QString();
}

// The template list has to exist before createContent(), which fills it and puts it into the
// scrolled column. The scroll area made there is then the only widget in the page's own layout.
void NewPage::buildPage()
{
    createPage(tr("New"), QStringLiteral("NewToMenu"));
    m_templateList = new TemplateListWidget(m_owner);
    m_templateList->setCursor(Qt::ArrowCursor);
    m_templateList->setSpacing(m_listSpacing);
    connect(m_templateList, &TemplateListWidget::templateItemClicked, this, &NewPage::clickedTemplateItem);
    // The signal's second argument is dropped and 0 is passed as fromMenu, which marks the call as
    // coming from a card.
    connect(m_templateList, &TemplateListWidget::templateItemDoubleClicked, this,
            [this](int index, int) { doubleClickedTemplateItem(index, 0); });
    connect(m_templateList, &TemplateListWidget::templateMenuRequested, this, &NewPage::templateMenuRequestedHandle);
    createContent();

    auto* layout = new QHBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(UnitUtil::dpiValue(34), UnitUtil::dpiValue(36), UnitUtil::dpiValue(2),
                               UnitUtil::dpiValue(2));
    layout->addWidget(m_scrollArea);
    static_cast<QWidget*>(m_page)->setLayout(layout);

    if (m_backstage) {
        const QIcon icon = themeIcon(1, QStringLiteral("1_newFile_normal.png"), QStringLiteral("1_newFile_hover.png"));
        QAction* entry = m_backstage->addPage(static_cast<QWidget*>(m_page), icon);
        if (entry) {
            SkinIcon::set(entry, themeImagePath(1, QStringLiteral("1_newFile_normal.png")));
            entry->setWhatsThis(QStringLiteral("newShowMenu"));
        }
    }
}

// Makes new widgets on each call and has no guard against a second one; buildPage() calls it once.
// The sample list is created before the fill calls, since fillExamples() returns without doing
// anything when the list is null.
void NewPage::createContent()
{
    m_exampleList = new TemplateListWidget(m_owner);
    m_exampleList->setSpacing(m_listSpacing);
    connect(m_exampleList, &TemplateListWidget::templateItemClicked, this, &NewPage::clickedExampleItem);
    connect(m_exampleList, &TemplateListWidget::templateItemDoubleClicked, this, &NewPage::doubleClickedExampleItem);
    connect(m_exampleList, &TemplateListWidget::templateMenuRequested, this, &NewPage::exampleMenuRequestedHandle);
    fillTemplates();
    fillExamples();

    QFont section = JXVersion::menuFont();
    section.setPointSize(UnitUtil::fontSize(14));
    section.setWeight(QFont::Bold);

    auto* blankLabel = new QLabel(tr("Blank Templates"));
    blankLabel->setMargin(UnitUtil::dpiValue(2));
    blankLabel->setObjectName(QStringLiteral("Sample"));
    blankLabel->setFont(section);
    blankLabel->setIndent(3);
    m_blankHeading = blankLabel;
    auto* blankRow = new QHBoxLayout;
    blankRow->setContentsMargins(UnitUtil::dpiValue(20), 0, 0, 0);
    blankRow->setAlignment(Qt::AlignBottom);
    blankRow->setSpacing(0);
    blankRow->addWidget(blankLabel);
    blankRow->addStretch();

    auto* examplesLabel = new QLabel(tr("Local Examples"));
    examplesLabel->setObjectName(QStringLiteral("Sample"));
    examplesLabel->setFont(section);
    examplesLabel->setIndent(3);
    m_examplesHeading = examplesLabel;

    m_moreButton = new QToolButton;
    m_moreButton->setText(tr("More Templates >"));
    m_moreButton->setCursor(Qt::PointingHandCursor);
    m_moreButton->setAutoRaise(false);
    m_moreButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_moreButton, &QToolButton::clicked, this, [this] {
        if (FileMenuCommands* fileMenu = m_frame ? m_frame->commands<FileMenuCommands>() : nullptr)
            fileMenu->jumpToBackstageGallery();
    });

    // Kept as a member because updateWidgetSize() changes its right margin to line the button up
    // with the last column of cards.
    m_examplesHeader = new QHBoxLayout;
    m_examplesHeader->setSpacing(0);
    m_examplesHeader->addWidget(examplesLabel);
    m_examplesHeader->addStretch();
    m_examplesHeader->addWidget(m_moreButton);

    m_scrollArea = new StartPageArea(m_owner);
    m_scrollArea->setWidgetResizable(true);
    // The card lists have fixed sizes, so a change of the area's size has to recompute them.
    connect(m_scrollArea, &StartPageArea::sigSizeEvent, this, &NewPage::updateWidgetSize);

    m_content = new QWidget(m_scrollArea);
    auto* v = new QVBoxLayout(m_content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(blankRow);
    v->addWidget(m_templateList);
    v->addSpacing(UnitUtil::dpiValue(22));
    v->addLayout(m_examplesHeader);
    v->addWidget(m_exampleList);
    v->addStretch();
    m_scrollArea->setWidget(m_content);
}

// The object name is the card's identity: it selects the address, the hide flag and the page to
// open. The hide signal is bound to the name rather than to an index, because indexes shift when a
// card before it is removed.
TemplateItem* NewPage::addProductCard(int kind, const QString& picture, const QString& title, const QString& name)
{
    auto* card = new TemplateItem(kind);
    card->setPixmapFromFile(themeImagePathLight(2, picture));
    card->setTitle(title);
    card->setObjectName(name);
    m_templateList->addTemplateItem(card);
    connect(card, &TemplateItem::hideTheItem, this, [this, name] { hideProductCard(name); });
    // The product's page is on the home site: without one the card says why it waits.
    if (productAddress(name, QString()).isEmpty()) {
        card->setEnabled(false);
        card->setToolTip(noProductSiteText());
    }
    return card;
}

// Can be called again, as the list is emptied first. The order of the additions must stay: card i
// stands for gallery template i, and the card after the last template is recognised as the outline
// by its index alone.
void NewPage::fillTemplates()
{
    if (!m_templateList)
        return;
    m_templateList->clearItems();
    for (int i = 0; i < m_gallery->count(); ++i) {
        JXTemplate* t = m_gallery->templateAt(i);
        auto* card = new TemplateItem(0);
        card->setPixmap(t->thumbnail());
        card->setTitle(t->title());
        card->setObjectName(QStringLiteral("Template Item"));
        m_templateList->addTemplateItem(card);
    }
    // Takes the index m_gallery->count(). With 12 templates at 0 to 11 the outliner is card 12,
    // and product cards start at 13.
    auto* outliner = new TemplateItem(0);
    outliner->setPixmapFromFile(themeImagePathLight(2, QStringLiteral("5_outline.png")));
    outliner->setTitle(tr("Outliner"));
    outliner->setObjectName(QStringLiteral("Outliner"));
    m_templateList->addTemplateItem(outliner);

    const JXConfig& c = config();
    if (!c.hideTessaplanCard)
        addProductCard(1, QStringLiteral("6_tessApp.png"), tr("Tessaplan: All-in-one Diagramming Software"),
                       QStringLiteral("tessaplanApp"));
    if (homeMarket() && !c.hideCorvaneCard)
        addProductCard(1, QStringLiteral("6_corvaneApp.png"), tr("Corvane: Collaborative Design Tool"),
                       QStringLiteral("corvaneApp"));
    if (homeMarket() && !c.hideOnlineCard)
        addProductCard(2, QStringLiteral("6_OnlineApp.png"), tr("Online real-time collaboration"),
                       QStringLiteral("onlineApp"));
}

// The flag keeps the card out of the next fillTemplates() and out of a popup menu built later; a
// menu that is already built keeps its entry.
void NewPage::hideProductCard(const QString& name)
{
    JXConfig& c = config();
    if (name == QLatin1String("tessaplanApp"))
        c.hideTessaplanCard = true;
    else if (name == QLatin1String("corvaneApp"))
        c.hideCorvaneCard = true;
    else if (name == QLatin1String("onlineApp"))
        c.hideOnlineCard = true;
    // The card is removed only if the current one carries the expected name, so a selection that
    // has moved meanwhile does not cost another card its place.
    const int index = m_templateList->currentIndex();
    // The card's own release made it current; the first card is never removed.
    if (index > 0 && index < m_templateList->cardCount() && m_templateList->itemAt(index)->objectName() == name)
        m_templateList->removeItemAt(index);
}

void NewPage::fillExamples()
{
    if (!m_exampleList)
        return;
    m_exampleList->clearItems();
    QStringList names;
    QList<QPixmap> pictures;
    m_gallery->sampleInfo(names, pictures);
    // Names and pictures are parallel lists, so the gallery card has to be appended to both.
    names.append(tr("MindMap Gallery"));
    pictures.append(QPixmap(themeImagePathLight(2, QStringLiteral("2_toGallery.png"))));
    for (int i = 0; i < names.size(); ++i) {
        const bool last = i == names.size() - 1;
        // The closing gallery card gets its own kind, except in the KQTM edition, where it looks
        // like a sample.
        auto* card = new TemplateItem(last && !JXVersion::isKQTM() ? 5 : 4);
        card->setTitle(names.at(i));
        // value() yields a null pixmap when there are fewer pictures than names, where at() would
        // be out of range.
        card->setPixmap(pictures.value(i));
        card->setObjectName(QStringLiteral("Example Item"));
        m_exampleList->addTemplateItem(card);
    }
}

// Has two modes. With no pending index it selects: the sample list loses its mark and the gallery
// moves to the given index. After a double click has set m_pendingIndex, the next call only
// repairs the check marks, leaves the gallery alone and clears the pending index.
void NewPage::clickedTemplateItem(int index)
{
    if (!m_templateList)
        return;
    if (m_pendingIndex < 0) {
        if (m_exampleList) {
            if (TemplateItem* c = m_exampleList->currentItem())
                c->setChecked(false);
            m_exampleList->setCurrentIndex(-1);
        }
        m_gallery->setCurrentIndex(index);
        return;
    }
    // Unchecking comes before checking, so a card that is both the clicked and the pending one
    // ends up checked. After a double click on the Outliner the pending index is 0, so the
    // Outliner card is unchecked and the first card takes the mark.
    if (TemplateItem* c = m_templateList->itemAt(index))
        c->setChecked(false);
    if (TemplateItem* c = m_templateList->itemAt(m_pendingIndex))
        c->setChecked(true);
    m_pendingIndex = -1;
}

void NewPage::templateMenuRequestedHandle(int index)
{
    // Done here as well because clickedTemplateItem() leaves the sample list untouched while an
    // index is pending.
    if (m_exampleList)
        if (TemplateItem* c = m_exampleList->currentItem())
            c->setChecked(false);
    clickedTemplateItem(index);
}

// A sample is picked alone: the blank template list drops its mark. The
// sample list opens it on the click (or at once on a double click).
void NewPage::clickedExampleItem(int index)
{
    // A click that hit no card must not clear the choice in the template list.
    if (index < 0 || !m_templateList)
        return;
    if (TemplateItem* c = m_templateList->currentItem())
        c->setChecked(false);
    m_templateList->setCurrentIndex(-1);
}

void NewPage::exampleMenuRequestedHandle(int index)
{
    clickedExampleItem(index);
}

// Stops at the first matching row. "Tree Map Right" has no event2 and sends only the second call,
// "Bubble Map" sends only the first, and "Fish Bone Left" with its empty type sends the method
// without a type.
void NewPage::recordTemplateEvents(const QString& name)
{
    for (const TemplateEvents& e : kTemplateEvents) {
        if (name != QLatin1String(e.name))
            continue;
        if (e.event2)
            DataFormat::data_event2("New", e.event2);
        // The pointer is tested before it is read, because null and the empty string mean
        // different things here.
        if (e.shenceType && *e.shenceType)
            DataFormat::data_eventShence("S_New", "S_New_Type", e.shenceType, "S_New_Method", "New_Page");
        else if (e.shenceType)
            DataFormat::data_eventShence("S_New", "S_New_Method", "New_Page");
        return;
    }
}

// The hide flags are checked again, so a double click that still reaches a card being hidden opens
// nothing.
void NewPage::openProductCard(const QString& name)
{
    const JXConfig& c = config();
    bool open = false;
    if (name == QLatin1String("corvaneApp"))
        open = !c.hideCorvaneCard && !TemplateItem::s_lastProductWasTessaplan;
    else if (name == QLatin1String("tessaplanApp"))
        open = !c.hideTessaplanCard;
    else if (name == QLatin1String("onlineApp"))
        open = !c.hideOnlineCard;
    if (!open)
        return;
    // The channel tells the site where the visit began: "ramif_rec" for a card, "ramif_new" for a
    // menu entry.
    const QString url = productAddress(name, QStringLiteral("ramif_rec"));
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl(url));
}

// Creates a document from a template. fromMenu is 0 for a card and 1 for a popup menu entry; the
// menu sends its own analytics and skips the product card check.
void NewPage::doubleClickedTemplateItem(int index, int fromMenu)
{
    if (!m_gallery || !m_exampleList || !m_owner || !m_canvasView)
        return;
    m_exampleList->setCurrentIndex(-1);
    m_gallery->setCurrentIndex(index);
    const bool outline = index == m_gallery->count();
    // The outline has no template of its own and borrows the first one for its layout and theme.
    // If the gallery has no current template the first one serves too, and an empty gallery ends
    // the call before a document is made.
    JXTemplate* t = (outline || index == 0) ? m_gallery->templateAt(0) : m_gallery->currentTemplate();
    if (!t)
        t = m_gallery->templateAt(0);
    if (!t)
        return;
    // Remembered for the next clickedTemplateItem(), which moves the check mark back to this card.
    m_pendingIndex = outline ? 0 : index;
    if (fromMenu == 0)
        recordTemplateEvents(t->name());
    // Must come before newDrawing(), since a product card opens a web page and no document. A menu
    // choice skips this, because the card that happens to be current has nothing to do with the
    // entry picked.
    if (fromMenu == 0 && m_templateList) {
        TemplateItem* current = m_templateList->currentItem();
        if (current && current->isProductCard()) {
            openProductCard(current->objectName());
            return;
        }
    }
    // A template names one theme for each skin, and skin 2 takes the dark one.
    const uint themeId = config().skin == 2 ? t->darkThemeId() : t->themeId();
    ThemeManager* themes = JXDocument::s_themeManager ? JXDocument::s_themeManager : &ThemeManager::instance();
    Theme* theme = themes->themeByID(themeId);
    // These two templates go to newDrawing() with the flag set, and the template's theme is then
    // not applied to the page below.
    const bool keepTheme = t->name() == QLatin1String("Radial Map") || t->name() == QLatin1String("Right Map");
    frame()->commands<DocumentCommands>()->newDrawing(keepTheme, outline);
    // Fetched only after newDrawing(), because the layout and theme are meant for the new
    // document's page.
    JXPage* page = m_canvasView->page();
    if (!page)
        return;
    // Both theme ids must be set for the template's layout to be applied; if either is 0 the page
    // stays as newDrawing() left it and only the action states are refreshed.
    if (t->themeId() != 0 && t->darkThemeId() != 0) {
        page->setPageLayout(t->layout(), true);
        if (theme && !keepTheme)
            page->applyTheme(theme->id, true);
        frame()->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
        m_frame->updateActionStates(192);
        m_canvasView->onViewEvent(23, NoPos, NoPos);
        m_canvasView->notifyRepaint(true);
    } else {
        m_frame->updateActionStates(64);
    }
    if (m_canvasView->m_float && m_canvasView->activeMMShape())
        m_canvasView->m_float->updateStaticFloatBtns(page, false);
}

// The analytics go out before the path is checked, so a double click on a card without an existing
// file is counted too.
void NewPage::doubleClickedExampleItem(int index, int)
{
    DataFormat::data_event2("New", "SL025_Local_Examples");
    DataFormat::data_eventShence("S_New", "S_New_Type", "Local_Examples");
    const QString path = m_gallery->samplePath(index);
    if (path.isEmpty() || !QFileInfo::exists(path) || !m_owner || !m_canvasView)
        return;
    bool ok = false;
    // The suffix test is case-sensitive. Tessaplan samples go through the importer, all others
    // through the normal document opening.
    if (path.endsWith(QLatin1String(".tspx"))) {
        m_owner->setCursor(Qt::WaitCursor);
        // Lets waiting events run before the import, which then holds the event loop until it
        // returns.
        QCoreApplication::processEvents();
        auto* importer = new MMImporter(m_canvasView);
        // The importer asks for its target document through this signal, so the connection must be
        // in place before importTspxFile() and is dropped right after it.
        const QMetaObject::Connection link = connect(importer, &MMImporter::newDocment,
                                                     m_frame->commands<FileMenuCommands>(), &FileMenuCommands::createDoc);
        bool notMindMap = false;
        ok = importer->importTspxFile(path, notMindMap);
        disconnect(link);
        m_owner->setCursor(Qt::ArrowCursor);
        // The wrong kind of document has its own message and takes precedence over the general
        // error. lastError() is read here, before the importer is deleted below.
        if (notMindMap)
            CustomMsgBox::showInformation(nullptr, tr("Import Tessaplan File"), tr("The document is not a mindmap."));
        else if (!ok)
            CustomMsgBox::showInformation(m_owner, tr("Import Tessaplan File"), importer->lastError());
        m_canvasView->scrollToMainTopic(m_canvasView->page());
        delete importer;
    } else {
        ok = frame()->commands<DocumentCommands>()->openDocumentFile(path, false, -1, false);
    }
    if (ok) {
        if (m_backstage && m_backstage->isVisible())
            m_backstage->close();
        DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "Open");
        DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "open");
        if (HelpForFileMenu* help = m_frame ? m_frame->get<HelpForFileMenu>() : nullptr)
            help->showFirstUseGuide();
        m_frame->setViewFocus();
        m_canvasView->onViewEvent(23, NoPos, NoPos);
        frame()->commands<DocumentCommands>()->makeExampleUntitled();
        return;
    }
    // Nothing was opened, so the template choice is set anew. The first call uses up a pending
    // index or clears the selection, and the second then reaches the gallery with the wanted
    // index. With no current template card the same is done through card 0 and ends at -1.
    const int d = m_templateList ? m_templateList->currentIndex() : -1;
    if (d != -1) {
        clickedTemplateItem(-1);
        clickedTemplateItem(d);
    } else if (m_templateList && m_templateList->cardCount() > 0) {
        clickedTemplateItem(0);
        clickedTemplateItem(-1);
    } else {
        clickedTemplateItem(-1);
    }
}

// Runs once, on the first showNewFileMenu(), so the configuration flags and addresses are read
// only at that moment.
void NewPage::buildNewFileMenu()
{
    m_newFileMenu = new CustomRClickMenu(m_owner, 28, 9);
    m_newFileMenu->setIconLayout(true);
    m_newFileMenu->setBadgeLook(true);
    m_newFileMenu->hide();
    // A popup also closes by itself, for example on a click elsewhere, so the flag has to follow
    // the hide signal and not just showNewFileMenu().
    connect(m_newFileMenu, &QMenu::aboutToHide, this, [this] {
        m_menuShown = false;
        if (m_backstage)
            m_backstage->setBtnStatus(0);
    });
    connect(m_newFileMenu, &CustomRClickMenu::leavePupop, this, [this] {
        if (m_backstage)
            m_backstage->setBtnStatus(0);
    });
    connect(m_newFileMenu, &CustomRClickMenu::menuShowPop, this, [this] {
        if (m_backstage)
            m_backstage->setBtnStatus(1);
    });
    for (int i = 0; i < int(std::size(kMenuEntries)); ++i) {
        const MenuEntry& e = kMenuEntries[i];
        auto* a = new QAction(QIcon(themeImagePathLight(2, QLatin1String(e.icon))), tr(e.text), m_newFileMenu);
        if (i == 3)
            a->setObjectName(QStringLiteral("TreeMapRight"));
        const QString type = QLatin1String(e.type);
        // Passing 1 suppresses the per-template analytics of a card; the entry reports the "New_+"
        // method and its type here instead.
        connect(a, &QAction::triggered, this, [this, i, type] {
            doubleClickedTemplateItem(i, 1);
            DataFormat::data_eventShence("S_New", "S_New_Method", "New_+", "S_New_Type", type);
        });
        m_newFileMenu->addAction(a);
    }
    const JXConfig& c = config();
    if (!c.hideTessaplanCard || !c.hideCorvaneCard)
        m_newFileMenu->addSeparator();
    auto addProduct = [this](const QString& text, const QString& icon, const QString& name) {
        auto* a = new QAction(QIcon(themeImagePathLight(2, icon)), text, m_newFileMenu);
        if (productAddress(name, QString()).isEmpty()) {
            a->setEnabled(false);
            a->setToolTip(noProductSiteText());
        }
        // Captures the name by value, as the parameters of addProduct are gone by the time the
        // entry is triggered. The address is worked out again then, with the menu's channel.
        connect(a, &QAction::triggered, this, [name] {
            const QString url = productAddress(name, QStringLiteral("ramif_new"));
            if (!url.isEmpty())
                QDesktopServices::openUrl(QUrl(url));
        });
        m_newFileMenu->addAction(a);
    };
    if (!c.hideTessaplanCard)
        addProduct(tr("Tessaplan: All-in-one Diagramming Software"), QStringLiteral("6_tessLogo.png"),
                   QStringLiteral("tessaplanApp"));
    if (homeMarket() && !c.hideCorvaneCard)
        addProduct(tr("Corvane: Collaborative Design Tool"), QStringLiteral("6_corvaneLogo.png"),
                   QStringLiteral("corvaneApp"));
    if (homeMarket() && !c.hideOnlineCard)
        addProduct(tr("Online real-time collaboration"), QStringLiteral("6_onlineLogo.png"),
                   QStringLiteral("onlineApp"));
}

// Toggles the menu and returns whether it is now shown. The menu is built on first use; without a
// backstage to reflect its state it is not built and the result is false.
bool NewPage::showNewFileMenu()
{
    if (!m_newFileMenu) {
        if (!m_backstage)
            return false;
        buildNewFileMenu();
    }
    // Opens relative to the scroll area's top left corner, or to the mouse when the page has no
    // content yet.
    QPoint pos = m_scrollArea ? m_scrollArea->mapToGlobal(QPoint(0, 0)) : QCursor::pos();
    pos += QPoint(-UnitUtil::dpiValue(32), UnitUtil::dpiValue(37));
    // Hiding clears the flag through aboutToHide as well.
    if (m_menuShown) {
        m_newFileMenu->hide();
        m_menuShown = false;
    } else {
        // popup() returns at once, unlike exec(), so the flag set after it describes a menu that
        // is still open.
        m_newFileMenu->popup(pos);
        m_menuShown = true;
    }
    return m_menuShown;
}

int NewPage::columnCount(int width) const
{
    return (width - UnitUtil::dpiValue(m_listSpacing) - 1) / UnitUtil::dpiValue(m_listSpacing + 172);
}

// Gives both lists the full height of their rows, so that the area around them scrolls the page as
// a whole. Runs on each size change of that area and leaves the old sizes when not even one column
// fits.
void NewPage::updateWidgetSize()
{
    if (!m_backstage || !m_templateList || !m_exampleList || !m_scrollArea)
        return;
    const int W = m_backstage->pageWidth() - UnitUtil::dpiValue(32);
    const int C = columnCount(W);
    if (C <= 0)
        return;
    const int nt = m_templateList->cardCount(), ne = m_exampleList->cardCount();
    // Rounds up to whole rows: 10 cards in 4 columns give 10 / 4 = 2 plus 1 for the remainder, so
    // 3 rows, while 8 cards give exactly 2.
    const int Rt = nt / C + (nt % C ? 1 : 0);
    const int Re = ne / C + (ne % C ? 1 : 0);
    const int H = m_templateList->cellHeight(), Wc = m_templateList->cellWidth();
    const int St = m_templateList->spacing(), Se = m_exampleList->spacing();
    // One spacing more than there are rows, for the gaps above, between and below: 3 rows need 3
    // cell heights and 4 spacings.
    m_templateList->setFixedSize(W, H * Rt + St * (Rt + 1));
    int h;
    if (ne > 0)
        h = Se * (Re + 1) + Re * H + 1;
    else
        h = qMax(m_owner->height() - (St * (Rt + 1) + H * Rt + UnitUtil::dpiValue(159)), H + 2) - 2;
    m_exampleList->setFixedSize(W, h);
    if (m_examplesHeader)
        m_examplesHeader->setContentsMargins(UnitUtil::dpiValue(20), 0, W - (Wc + St) * C, 0);
}

void NewPage::updateSkin()
{
    const QString role3 = isDarkSkin() ? QStringLiteral("#1e1e20") : QStringLiteral("#efeff7");
    if (m_content)
        m_content->setStyleSheet(themeStyleSheet(StyleSheetParams(0)));
    // The lists, labels, button and scroll area may not have been built yet, so each is tested
    // before it is styled.
    for (TemplateListWidget* list : {m_exampleList, m_templateList}) {
        if (!list)
            continue;
        StyleSheetParams p(11);
        p.backgroundColor = role3;
        p.hoverItemBackgroundColor = role3;
        list->setStyleSheet(themeStyleSheet(p));
    }
    // The headings keep the page's text colour on its background in both skins.
    const QString heading = QStringLiteral("QLabel{color: %1; background: transparent;}")
                                .arg(isDarkSkin() ? QStringLiteral("#e4e4e4") : QStringLiteral("#333333"));
    for (QLabel* label : {m_blankHeading, m_examplesHeading})
        if (label)
            label->setStyleSheet(heading);
    if (m_moreButton) {
        StyleSheetParams p(8);
        p.fontSize = 14;
        p.textColor = isDarkSkin() ? QStringLiteral("rgba(255, 255, 255, 0.8)") : QStringLiteral("#00b67f");
        m_moreButton->setStyleSheet(themeStyleSheet(p));
    }
    if (m_scrollArea) {
        StyleSheetParams p(20);
        p.backgroundColor = role3;
        const int lists = (m_templateList ? m_templateList->height() : 0) + (m_exampleList ? m_exampleList->height() : 0);
        // Depends on whether the lists plus 46 for the rest overflow the area. Unscaled, lists of
        // 500 and 300 give 846, which overflows an area 800 high and selects -1. The heights are
        // those at the time of the call, so sizes should be up to date before the skin is applied.
        p.paddingRight = lists + UnitUtil::dpiValue(46) > m_scrollArea->height() ? -1 : 0;
        m_scrollArea->setStyleSheet(themeStyleSheet(p));
        m_scrollArea->verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
    }
    updateIcon(1);
}
