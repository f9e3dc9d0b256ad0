/*
 * Puts the options page into the backstage, with a list of sections on the left and a stack of
 * section widgets on the right. Row n of the list belongs to widget n of the stack, and selecting
 * a row in the list switches the stack. createContent builds both sides and hooks the controls for
 * saving; the jump methods make sure the page exists, open the backstage and pick a section. Since
 * the backstage and the controls may not be there yet, most steps test their pointers first.
 */
#include "OptionPage.h"

#include <QAction>
#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "OptFormatPage.h"
#include "OptLanguagePage.h"
#include "OptShortcutPage.h"
#include "OptNetProxyPage.h"
#include "OptNormalPage.h"
#include "RibbonBackstageView.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "TableWidget.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "FileMenuForCanvas.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

// The text is kept untranslated and goes through tr() when the list is filled; the other two are
// picture file names without their folder.
struct SectionRow
{
    const char* text;
    const char* normal;
    const char* selected;
};

// The icon names are those of the picture folders, spelling included.
const SectionRow kRows[] = {
    {QT_TRANSLATE_NOOP("OptionPage", "General"), "1_opt_normal.png", "1_opt_normal_hover.png"},
    {QT_TRANSLATE_NOOP("OptionPage", "Format"), "1_opt_format.png", "1_opt_format_hover.png"},
    {QT_TRANSLATE_NOOP("OptionPage", "Network Proxy"), "1_opt_networkAgent.png", "1_opt_networkAgent_hover.png"},
    {QT_TRANSLATE_NOOP("OptionPage", "Language"), "1_opt_languge.png", "1_opt_language_hover.png"},
    {QT_TRANSLATE_NOOP("OptionPage", "Shortcuts"), "1_opt_shortCutKey.png", "1_opt_shortCutKey_hover.png"},
};

} // namespace

OptionPage::OptionPage(AppFrame* frame, MdiView* canvasView, RibbonBackstageView* backstage, QObject* parent)
    : BasePage(frame, backstage, parent)
    , m_canvasView(canvasView)
{
}

// Copies just the normal and selected pictures, at 24 by 24, into a new icon, so the entry does
// not depend on other sizes or modes of the source.
QIcon OptionPage::entryIcon()
{
    const QIcon source = themeIcon(CoolArea, QStringLiteral("1_option_normal.png"), QStringLiteral("1_option_hover.png"));
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected})
        icon.addPixmap(source.pixmap(QSize(24, 24), mode), mode);
    return icon;
}

// The base class makes the page; it joins the backstage only if both are there. The sections come
// later, in createContent.
void OptionPage::createOptionsPage()
{
    createPage(tr("Options"), QStringLiteral("OptionsToMenu"));
    if (m_backstage && m_page)
        m_backstage->addPage(m_page, entryIcon());
}

// Can be called again without harm: the first action is returned and no second button is made.
// Without a backstage the result is null.
QAction* OptionPage::addOptionsButton()
{
    if (!m_backstage || m_buttonAction)
        return m_buttonAction;
    QPixmap picture(UnitUtil::isSmallImgReal() ? QStringLiteral(":/skin/image32/option.png")
                                               : QStringLiteral(":/skin/image/option.png"));
    // Scaling keeps the proportions within 16 by 16 units at the current scale. A picture that
    // failed to load is left alone.
    if (UnitUtil::isScale() && !picture.isNull())
        picture = picture.scaled(UnitUtil::dpiSize(16, 16), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_buttonAction = new QAction(QIcon(picture), QString(), this);
    m_buttonAction->setToolTip(tr("Options"));
    SkinIcon::set(m_buttonAction, QStringLiteral(":/skin/image32/option.png"));
    m_buttonAction->setWhatsThis(QStringLiteral("SoftOptions"));
    connect(m_buttonAction, &QAction::triggered, this, &OptionPage::jumpToBackstageOptionGeneral);
    // The backstage may return no button; the action is kept and returned all the same.
    if (RibbonButton* button = m_backstage->addRightTopBtns(m_buttonAction, Qt::ToolButtonIconOnly, nullptr)) {
        button->setIconPath(SkinIcon::path(m_buttonAction));   // follows the skin
        // Gives way while the ribbon's tabs would otherwise have to scroll
        // (Options stays in the File menu); the ribbon decides in its layout.
        button->setProperty("ribbonGivesWay", true);
    }
    return m_buttonAction;
}

// The sections write the configuration in their own slots; the file
// follows once a burst of changes is over (equal options write nothing).
static void saveOnChange(QWidget* section)
{
    // The section is the context of each connection, so they end when it is deleted.
    JXConfig* c = &JXConfig::instance();
    auto soon = [c] { c->saveSoon(); };
    for (QAbstractButton* b : section->findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::toggled, section, soon);
    // Toggled alone is not enough: a check box emits it before clicked, and OptNormalPage stores
    // its options on clicked. Plain buttons never toggle at all.
    for (QAbstractButton* b : section->findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::clicked, section, soon);
    // In the General section the chosen format is stored on activated, which follows
    // currentIndexChanged. That works because saveSoon waits instead of writing at once.
    for (QComboBox* b : section->findChildren<QComboBox*>())
        QObject::connect(b, qOverload<int>(&QComboBox::currentIndexChanged), section, soon);
    for (QSpinBox* b : section->findChildren<QSpinBox*>())
        QObject::connect(b, qOverload<int>(&QSpinBox::valueChanged), section, soon);
    for (QDoubleSpinBox* b : section->findChildren<QDoubleSpinBox*>())
        QObject::connect(b, qOverload<double>(&QDoubleSpinBox::valueChanged), section, soon);
    for (QSlider* b : section->findChildren<QSlider*>())
        QObject::connect(b, &QAbstractSlider::valueChanged, section, soon);
    // The search goes through all levels, so the line edit inside a spin box is hooked as well.
    for (QLineEdit* b : section->findChildren<QLineEdit*>())
        QObject::connect(b, &QLineEdit::editingFinished, section, soon);
}

// Builds the page once, with m_stack as the mark, and only when the base class has made m_page.
void OptionPage::createContent()
{
    if (m_stack || !m_page)
        return;
    m_leftFrame = new QFrame(m_page);
    m_leftFrame->setObjectName(QStringLiteral("optionsLeftFrame"));
    m_leftFrame->setFixedWidth(UnitUtil::dpiValue(216));
    m_stack = new QStackedWidget(m_page);
    m_stack->setObjectName(QStringLiteral("optionsStack"));
    m_stack->setMinimumWidth(UnitUtil::dpiValue(800));

    m_title = new QLabel(tr("Options"), m_page);
    m_title->setObjectName(QStringLiteral("optionsTitle"));
    m_title->setFont(menuFont(13.5, 75));

    m_list = createLocationTable(QStringLiteral("optionsList"));
    m_list->setFont(menuFont(10, 50));
    // Connected before the list is filled, so the first selection made at the end of this method
    // already switches the stack.
    connect(m_list, &QTableWidget::currentItemChanged, this, &OptionPage::optionsItemClicked);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(UnitUtil::dpiValue(16), UnitUtil::dpiValue(8), 0, UnitUtil::dpiValue(12));
    titleRow->setSpacing(0);
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    auto* left = new QVBoxLayout(m_leftFrame);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->addLayout(titleRow);
    left->addWidget(m_list);

    m_general = new OptNormalPage(m_frame, m_canvasView, m_stack);
    m_format = new OptFormatPage(m_frame, m_stack);
    m_proxy = new OptNetProxyPage(m_frame, m_stack);
    m_language = new OptLanguagePage(m_frame, m_stack);
    m_shortcuts = new OptShortcutPage(m_frame, m_stack);
    // This order must match kRows. The jump methods also count on General being 0 and Format being
    // 1.
    const QList<OptionWgt*> sections{m_general, m_format, m_proxy, m_language, m_shortcuts};
    for (int i = 0; i < sections.size(); ++i) {
        // The controls have to exist before saveOnChange looks for them, and filling them first
        // keeps their starting values from asking for a save.
        sections[i]->createContent();
        m_stack->insertWidget(i, sections[i]);
        saveOnChange(sections[i]);
    }

    auto* right = new QHBoxLayout;
    right->setContentsMargins(UnitUtil::dpiValue(20), UnitUtil::dpiValue(24), 0, 0);
    right->addWidget(m_stack);
    auto* row = new QHBoxLayout(m_page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(UnitUtil::dpiValue(6));
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_leftFrame);
    row->addLayout(right);

    // Last, because selecting the first row switches the stack, which must hold its sections by
    // then.
    fillOptionsList();
}

// Used for the first filling and again on a change of skin, since the icons and the title color
// depend on it. Each call leads back to the first section.
void OptionPage::fillOptionsList()
{
    if (!m_list)
        return;
    {
        // Without the blocker, clearing and filling would send selection changes while the list is
        // half built. It ends with this block, so that the selection below is heard.
        const QSignalBlocker blocker(m_list);
        m_list->setRowCount(0);
        m_list->clear();
        for (const SectionRow& r : kRows) {
            const QStringList paths = themeImagePathPair(CoolArea, QLatin1String(r.normal), QLatin1String(r.selected));
            // value() gives an empty string for a path that is not in the list, where at() would
            // fail.
            auto* item = new QTableWidgetItem(iconFromPaths(paths.value(0), paths.value(1)), tr(r.text));
            item->setFont(menuFont(10, 50));
            const int at = m_list->rowCount();
            // The row has to exist first, as setItem cannot place an item in a row beyond the
            // count.
            m_list->insertRow(at);
            m_list->setItem(at, 0, item);
        }
    }
    // Signals are on again here, so this also brings the stack to General through
    // optionsItemClicked.
    m_list->setCurrentCell(0, 0);
    styleLocations(m_leftFrame, m_list);
    // The title follows the skin like the rest of the frame.
    if (m_title)
        m_title->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                                   .arg(isDarkSkin() ? QStringLiteral("#f4f4f4") : QStringLiteral("#282828")));
}

// Brings the built sections in line with the configuration; those not made yet are passed over.
void OptionPage::refreshOptions()
{
    if (m_general)
        m_general->updateFromConfig();
    if (m_format)
        m_format->updateFromConfig();
    if (m_language)
        m_language->updateFromConfig();
    // The shortcut table is rebuilt only while its section is the selected one. Otherwise
    // optionsItemClicked does it when the user gets there.
    if (m_shortcuts && m_list && m_stack && m_list->currentItem() && m_stack->widget(m_list->currentRow()) == m_shortcuts)
        m_shortcuts->updateShortcutTable();
}

// The list is refilled first, which selects General. The Shortcuts rows are then colored anew on
// the next visit, when their table is rebuilt.
void OptionPage::updateSkin()
{
    fillOptionsList();
    const QList<OptionWgt*> sections{m_general, m_format, m_proxy, m_language, m_shortcuts};
    for (OptionWgt* s : sections)
        if (s)
            s->updateSkin();
    if (m_backstage && m_page)
        m_backstage->setActionIcon(m_page, entryIcon());
}

void OptionPage::setDateFormatIndex(int index)
{
    if (m_general)
        m_general->setDateFormatIndex(index);
}

// Called with null when the list loses its current item, which leaves the shown section as it is.
void OptionPage::optionsItemClicked(QTableWidgetItem* current, QTableWidgetItem*)
{
    if (!current || !current->tableWidget() || !m_stack)
        return;
    const int row = current->row();
    if (row < 0 || row > m_stack->count())
        return;
    m_stack->setCurrentIndex(row);
    // Rebuilt on each visit, so changes made elsewhere and a new skin show up.
    if (m_shortcuts && m_stack->widget(row) == m_shortcuts)
        m_shortcuts->updateShortcutTable();
}

// Makes the page active before the backstage opens, so that it does not first show another one. If
// a part is missing it returns quietly, and callers go on to showSection, which copes with that.
void OptionPage::openOnPage()
{
    // The page is made with the other File menu pages.
    m_frame->ensureBackstagePages();
    if (!m_backstage || !m_owner || !m_page)
        return;
    m_backstage->setActivePage(m_page);
    if (FileMenuForCanvas* fileMenu = m_frame->get<FileMenuForCanvas>())
        fileMenu->activateFileMenuPage();
    m_backstage->open();
}

// The stack is set directly as well, because the list sends no signal when the row is already its
// current one.
void OptionPage::showSection(int index)
{
    if (m_stack)
        m_stack->setCurrentIndex(index);
    if (m_list)
        m_list->setCurrentCell(index, 0);
}

// The section is chosen after opening, since openOnPage may first have to create the page.
void OptionPage::jumpToBackstageOptionGeneral()
{
    openOnPage();
    showSection(0);
}

// Ends with the keyboard focus on the section's first control, if it has one.
void OptionPage::jumpToBackstageOptionFmt()
{
    DataFormat::data_eventShence("S_TopicText_Width", "TopicText_Width");
    openOnPage();
    showSection(1);
    if (m_format)
        if (QWidget* first = m_format->firstControl())
            first->setFocus(Qt::OtherFocusReason);
}

// Unlike jumpToBackstageOptionFmt, this needs the Format section to be built already and does
// nothing otherwise. The section is chosen before the backstage opens, so it is the first thing
// seen.
void OptionPage::jumpToFormatPage()
{
    // The page is made with the other File menu pages.
    m_frame->ensureBackstagePages();
    if (!m_owner || !m_backstage || !m_stack || !m_format || !m_page)
        return;
    FileMenuForCanvas* fileMenu = m_frame->get<FileMenuForCanvas>();
    if (fileMenu)
        fileMenu->refreshFileMenu();
    m_backstage->setActivePage(m_page);
    if (fileMenu)
        fileMenu->activateFileMenuPage();
    showSection(1);
    m_backstage->open();
    // The focus is set 30 ms later from the event loop, and not in the middle of opening. With
    // m_format as the context, the call is dropped if the section is deleted before then.
    QTimer::singleShot(30, m_format, &OptFormatPage::setTimelineSpinFocus);
}
