/*
 * Builds the font section of a side panel and keeps it in step with the text on the canvas. A user
 * action becomes a JXTextFormat holding the new value plus a mask naming the changed property, and
 * apply() hands both to the frame's current view. Hovering over a list or gallery takes the same
 * path with the preview flag set, and hoverLeaveFont() ends the preview. In the other direction
 * updateFromTextFormat() reads the format in force, and refreshControls() puts it into the
 * controls without setting off their slots. Last used colours and the same-type option live in
 * config(), which the split buttons read when their main part is pressed.
 */
#include "DKFontSettingPage.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFragment>
#include <QToolButton>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "CustomCheckBox.h"
#include "CustomFontDialog.h"
#include "CustomLabelText.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFontComboBox.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXShape.h"
#include "ThemeStyle.h"
#include "JXText.h"
#include "JXVersion.h"
#include "JXView.h"
#include "Line.h"
#include "AppFrame.h"
#include "PanelLook.h"
#include "PageStyleCommands.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "SharedColorDialog.h"
#include "SizeComboBox.h"
#include "StyleButton.h"
#include "StylePictures.h"
#include "ThemeRecords.h"
#include "ThemeManager.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

// Bounds in points for typed sizes and for the one-point steps. Size previews and the text setup
// dialog do not pass through them.
constexpr double kMinSize = 5;
constexpr double kMaxSize = 200;

// The slots that report an event call this before they test for a page, so a press with no map
// open is reported as well.
void fontEvent(const char* name)
{
    DataFormat::data_event2("NavigationBar", "Font", name, 0);
}

// Picks the picture folder for the current image size: in the small case the image32 path is used
// as given, otherwise ":/home/image32/home/2_align.png" becomes ":/home/image/home/2_align.png". A
// path without "/image32/" comes back unchanged. With real set, the choice rests on
// isSmallImgReal() instead of isSmallImg().
QString picture(const QString& image32Path, bool real = false)
{
    const bool small = real ? UnitUtil::isSmallImgReal() : UnitUtil::isSmallImg();
    if (small)
        return image32Path;
    QString p = image32Path;
    return p.replace(QStringLiteral("/image32/"), QStringLiteral("/image/"));
}

QString darkPicture(const QString& image32Path)
{
    QString p = image32Path;
    return p.replace(QStringLiteral("/image32/"), QStringLiteral("/wimage32/"));
}

// Gallery item of a panel colour index: the standard colours sit one place
// further on, behind the "Standard Colors" separator.
int galleryIndexOfPanelIndex(int index)
{
    return index < 84 ? index : index + 1;
}

JXTextFormat sizeFormat(double size)
{
    JXTextFormat f;
    f.charFormat.setFontPointSize(size);
    return f;
}

// The colour is stored twice, as the format's own textColor and as the foreground brush of the
// character format. Both are read back in this class: showFontColorPanel() takes textColor from a
// selection, while showTextColours() takes the brush. Keep the two equal.
JXTextFormat colourFormat(const QColor& c)
{
    JXTextFormat f;
    f.textColor = JXColor(c);
    f.charFormat.setForeground(QBrush(c, Qt::SolidPattern));
    return f;
}

} // namespace

// The frame must be looked up before buildUi(), which takes the highlight gallery's group and the
// panel width from it. It may be null, so later uses test m_frame first.
DKFontSettingPage::DKFontSettingPage(QWidget* parent) : QWidget(parent)
{
    m_frame = AppFrame::ofWindow(parent);
    setObjectName(QStringLiteral("DKFontSettingPage"));
    buildUi();
}

JXView* DKFontSettingPage::view() const
{
    return m_frame ? m_frame->actionStateView() : nullptr;
}

bool DKFontSettingPage::hasPage() const
{
    JXView* v = view();
    return v && v->page();
}

// The null test covers calls made before buildUi() has created the check box, which happens near
// its end; until then the option counts as off.
bool DKFontSettingPage::sameType() const
{
    return m_sameType && m_sameType->isChecked();
}

bool DKFontSettingPage::optionState() const
{
    return sameType();
}

// Common exit for the changes made here, previewed or final. The mask tells the view which
// properties of the format count, so a caller fills in just those and leaves the rest at their
// defaults. With no view the call does nothing.
void DKFontSettingPage::apply(const JXTextFormat& format, unsigned mask, bool preview)
{
    if (JXView* v = view())
        v->setTextFormat(format, mask, preview, sameType());
}

void DKFontSettingPage::applySize(double size, bool preview)
{
    apply(sizeFormat(size), JXTextFormat::Size, preview);
}

// The radius is cut to a whole pixel: a scale of 1.25 gives 7.5 and so 7px. Both placeholders are
// filled by one arg() call, which keeps a percent sign inside the first value from being taken for
// a placeholder.
QString DKFontSettingPage::buttonStyleSheet(bool dark, double scale, const QString& indicatorFolder) const
{
    const QString radius = QString::number(int(6 * scale));
    const QString indicator = QStringLiteral(":/shortbar/%1/shortbar/indicator.png").arg(indicatorFolder);
    if (dark)
        return QStringLiteral("QToolButton {background-color: none; border-radius: %1px;}QToolButton:hover{background-color: #4c4c4d;}"
                              "QToolButton:checked{background-color: #7700b67f;}QToolButton::menu-indicator{image:url(%2);}")
            .arg(radius, indicator);
    return QStringLiteral("QToolButton {background-color: none; border-radius: %1px;}QToolButton:hover{background-color: rgba(0, 0, 0, 0.05);}"
                          "QToolButton:checked{background-color: #3300b67f;}QToolButton::menu-indicator{image:url(%2);}")
        .arg(radius, indicator);
}

QString DKFontSettingPage::frameStyleSheet(bool dark, double scale) const
{
    const QString radius = QString::number(int(6 * scale));
    return dark ? QStringLiteral("QFrame{background-color: #353537; border: 1px solid #535355; border-radius: %1px;}").arg(radius)
                : QStringLiteral("QFrame{background-color: #ffffff; border: 1px solid #e6e6e6; border-radius: %1px;}").arg(radius);
}

void DKFontSettingPage::createFamilyBox()
{
    const double s = UnitUtil::dpiScale96();
    m_familyBox = new JXFontComboBox(this);
    m_familyBox->setObjectName(QStringLiteral("FontComboBox"));
    m_familyBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_familyBox->setMaxVisibleItems(15);
    m_familyBox->setInsertPolicy(QComboBox::NoInsert);
    m_familyBox->setFixedHeight(int(28 * s));
    if (m_familyBox->lineEdit())
        m_familyBox->lineEdit()->setFont(JXVersion::menuFont());
    // textActivated comes from a choice by the user and not from setCurrentIndex(), so refreshing
    // the box does not write the family back to the text.
    connect(m_familyBox, &QComboBox::textActivated, this, &DKFontSettingPage::textFamily);
    connect(m_familyBox, &JXFontComboBox::itemHovered, this, &DKFontSettingPage::textFamilyPreview);
    connect(m_familyBox, &JXFontComboBox::leavePupop, this, &DKFontSettingPage::hoverLeaveFont);
}

void DKFontSettingPage::createSizeBox()
{
    const double s = UnitUtil::dpiScale96();
    m_sizeBox = new SizeComboBox(this);
    m_sizeBox->setObjectName(QStringLiteral("FontComboBox"));
    m_sizeBox->setMaxVisibleItems(18);
    m_sizeBox->setFixedSize(int(48 * s), int(28 * s));
    m_sizeBox->setEditable(true);
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    if (m_sizeBox->lineEdit())
        m_sizeBox->lineEdit()->setFont(JXVersion::menuFont());
    for (double size : JXVersion::s_fontSizeList)
        m_sizeBox->addItem(QIcon(), QString::number(size, 'g', 6));
    connect(m_sizeBox, &QComboBox::textActivated, this, &DKFontSettingPage::textSize);
    // A typed size that is not in the list is not "activated" by the box itself.
    if (QLineEdit* edit = m_sizeBox->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            // A text that matches a list entry is left to textActivated above; handling it here
            // too would apply the same size twice.
            if (m_sizeBox->findText(edit->text()) < 0)
                textSize(edit->text());
        });
    connect(m_sizeBox, &SizeComboBox::itemHovered, this, &DKFontSettingPage::textSizePreview);
    connect(m_sizeBox, &SizeComboBox::leavePupop, this, &DKFontSettingPage::hoverLeaveFont);
}

StyleButton* DKFontSettingPage::colourButton(const QString& tip, const QString& objectName, const QString& image32Path,
                                             const QString& glyphName)
{
    const double s = UnitUtil::dpiScale96();
    auto* b = new StyleButton(this);
    b->setButtonType(11);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    b->setAutoRaise(true);
    b->setFixedSize(int(31 * s), int(28 * s));
    b->setToolTip(tip);
    SkinIcon::set(b, objectName);
    b->setPixmap(StylePictures::pictureOr(picture(image32Path), glyphName, int(20 * s)), true);
    return b;
}

// Builds a complete highlight menu and wires it to this page's slots, so several buttons can each
// have their own. The gallery is handed out through galleryOut when the caller wants it; null is
// accepted. Without a frame the gallery is left with no colour group.
GalleryMenu* DKFontSettingPage::makeHighlightMenu(QWidget* parent, RibbonGallery** galleryOut)
{
    const double s = UnitUtil::dpiScale96();
    auto* menu = new GalleryMenu(parent, frameWidget(m_frame));
    connect(menu, &QMenu::aboutToShow, this, &DKFontSettingPage::showLightColorMenu);
    auto* gallery = new RibbonGallery;
    gallery->setBaseSize(int(142 * s), int(112 * s));
    gallery->setMaximumSize(int(142 * s), int(112 * s));
    gallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_frame)
        gallery->setGalleryGroup(m_frame->commands<PageStyleCommands>()->textBackgroundGroup());
    connect(gallery, &RibbonGallery::itemClicked, this, &DKFontSettingPage::itemClickedTextBkColor);
    connect(gallery, &RibbonGallery::itemMoveHover, this, &DKFontSettingPage::itemMoveHoverLightColor);
    connect(gallery, &RibbonGallery::leaveGallery, this, &DKFontSettingPage::hoverLeaveFont);
    connect(gallery, &RibbonGallery::itemGalleryClick, menu, &GalleryMenu::galleryClick);
    const QString noFillPath = QStringLiteral(":/home/image32/home/5_noFill.png");
    const QString moreColorPath = QStringLiteral(":/home/image32/home/5_moreColor.png");
    auto* noColor = new CustomBtn(QIcon(picture(noFillPath)), tr("No Color"), menu, false, false);
    SkinIcon::set(noColor, noFillPath);
    auto* moreBk = new CustomBtn(QIcon(picture(moreColorPath)), tr("More Colors..."), menu, false, false);
    SkinIcon::set(moreBk, moreColorPath);
    connect(noColor, &QPushButton::clicked, this, &DKFontSettingPage::textNoBkColor);
    connect(moreBk, &QPushButton::clicked, this, &DKFontSettingPage::textMoreBkColor);
    // A push button emits released before clicked, so the menu gets its galleryClick() before the
    // colour slot runs. For "More Colors..." this means the menu is told before the colour dialog
    // opens.
    for (CustomBtn* b : {noColor, moreBk})
        connect(b, &QPushButton::released, menu, &GalleryMenu::galleryClick);
    menu->addSeparator();
    auto* highlightLayout = new QVBoxLayout;
    highlightLayout->setContentsMargins(0, 0, 0, 0);
    highlightLayout->setSpacing(int(5 * s));
    highlightLayout->addWidget(gallery);
    highlightLayout->addWidget(noColor);
    highlightLayout->addWidget(moreBk);
    menu->setMenuLayout(highlightLayout, QSize(142, 112), 2);
    if (galleryOut)
        *galleryOut = gallery;
    return menu;
}

void DKFontSettingPage::buildUi()
{
    const double s = UnitUtil::dpiScale96();
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    createFamilyBox();
    createSizeBox();

    auto toolButton = [this, s](const QSize& size) {
        auto* b = new QToolButton(this);
        b->setFixedSize(int(size.width() * s), int(size.height() * s));
        b->setAutoRaise(true);
        return b;
    };
    m_grow = toolButton(QSize(30, 28));
    m_grow->setToolTip(tr("<b>Grow font (Ctrl+Shift+.)</b><br/>Increase font size."));
    SkinIcon::set(m_grow, QStringLiteral(":/home/image32/home/2_fontsizeup.png"));
    connect(m_grow, &QToolButton::clicked, this, &DKFontSettingPage::plusFontSize);
    m_shrink = toolButton(QSize(30, 28));
    m_shrink->setToolTip(tr("<b>Shrink font (Ctrl+Shift+,)</b><br/>Decrease font size."));
    SkinIcon::set(m_shrink, QStringLiteral(":/home/image32/home/2_fontsizedown.png"));
    connect(m_shrink, &QToolButton::clicked, this, &DKFontSettingPage::reduceFontSize);
    const QString buttonSheet = buttonStyleSheet(dark, s, QStringLiteral("image32"));

    // Each row holds the address of the member to fill, so one loop can create the four buttons
    // and still leave them in their named fields. QT_TR_NOOP only marks the tip for translation;
    // the tr() call in the loop does the lookup.
    struct Emphasis { QToolButton** button; const char* light; const char* tip; void (DKFontSettingPage::*slot)(); };
    const Emphasis emphasis[] = {
        {&m_bold, ":/note/image32/note/2_bold.png", QT_TR_NOOP("<b>Bold (Ctrl+B)</b><br/>Make the selected text bold."), &DKFontSettingPage::textBold},
        {&m_italic, ":/note/image32/note/2_italic.png", QT_TR_NOOP("<b>Italic (Ctrl+I)</b><br/>Italicize the selected text."), &DKFontSettingPage::textItalic},
        {&m_underline, ":/note/image32/note/2_under.png", QT_TR_NOOP("<b>Underline (Ctrl+U)</b><br/>Underline the selected text."), &DKFontSettingPage::textUnderline},
        {&m_strike, ":/note/image32/note/2_strikethrough.png", QT_TR_NOOP("Draw a line through <br />the middle of the <br />selected text."), &DKFontSettingPage::charStrikethrough},
    };
    for (const Emphasis& e : emphasis) {
        QToolButton* b = toolButton(QSize(30, 26));
        b->setIconSize(QSize(int(20 * s), int(20 * s)));
        b->setCheckable(true);
        const QString path = QString::fromLatin1(e.light);
        b->setIcon(QIcon(dark ? darkPicture(path) : path));
        b->setToolTip(tr(e.tip));
        connect(b, &QToolButton::clicked, this, e.slot);
        *e.button = b;
    }
    QFont italic = m_italic->font();
    italic.setItalic(true);
    m_italic->setFont(italic);
    QFont underline = m_underline->font();
    underline.setUnderline(true);
    m_underline->setFont(underline);

    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    struct Align { QAction** action; const char* text; const char* themeName; const char* file; };
    const Align aligns[] = {{&m_left, QT_TR_NOOP("&Left"), "format-justify-left", "2_left.png"},
                            {&m_center, QT_TR_NOOP("&Center"), "format-justify-center", "2_center.png"},
                            {&m_right, QT_TR_NOOP("&Right"), "format-justify-right", "2_right.png"},
                            {&m_justify, QT_TR_NOOP("&Justify"), "format-justify-fill", "2_justify.png"}};
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Indexes into aligns. In a right-to-left layout the first and third entries change places,
    // giving right, centre, left, justify. The order in which the actions join the group is the
    // order in which alignActions() and the menu list them.
    const int order[2][4] = {{0, 1, 2, 3}, {2, 1, 0, 3}};
    const QString noteFolder = dark ? QStringLiteral(":/note/wimage32/note/") : QStringLiteral(":/note/image32/note/");
    for (int k : order[rtl ? 1 : 0]) {
        const Align& a = aligns[k];
        // The bundled picture is the fallback for when the desktop icon theme has no icon of that
        // name.
        auto* action = new QAction(QIcon::fromTheme(QLatin1String(a.themeName), QIcon(noteFolder + QLatin1String(a.file))),
                                   tr(a.text), m_alignGroup);
        action->setCheckable(true);
        action->setPriority(QAction::LowPriority);
        *a.action = action;
    }
    connect(m_alignGroup, &QActionGroup::triggered, this, &DKFontSettingPage::textAlign);

    m_alignButton = new StyleButton(this);
    m_alignButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SkinIcon::set(m_alignButton, QStringLiteral(":/home/image32/home/2_align.png"));
    m_alignButton->setAutoRaise(true);
    m_alignButton->setFixedSize(int(31 * s), int(26 * s));
    m_alignButton->setPopupMode(QToolButton::InstantPopup);
    // The grow, shrink and align buttons must exist by now, because setSkinGlyphs() uses them
    // without a test. The text colour button is created further down and is skipped in this first
    // call.
    setSkinGlyphs(dark);
    m_alignButton->setToolTip(tr("Align text to the special edge."));
    auto* alignMenu = new CustomRClickMenu(m_alignButton);
    alignMenu->addActions(m_alignGroup->actions());
    connect(alignMenu, &QMenu::aboutToShow, this, &DKFontSettingPage::showAlignMenu);
    m_alignButton->setMenu(alignMenu);
    for (QToolButton* b : {m_grow, m_shrink, m_bold, m_italic, m_underline, m_strike, static_cast<QToolButton*>(m_alignButton)})
        b->setStyleSheet(buttonSheet);

    // Highlight: split button with the highlight gallery.
    m_highlightButton = colourButton(tr("Highlight text."), QStringLiteral(":/dock/image32/dock/1_highlighter.png"),
                                     QStringLiteral(":/shortbar/image32/shortbar/fontHighLight.png"), QStringLiteral("highlight"));
    // The button is split: its main part applies the stored highlight again, while the arrow opens
    // the gallery menu set below.
    connect(m_highlightButton, &QToolButton::clicked, this, &DKFontSettingPage::recentFontBkColorClicked);
    const QColor lastHighlight(config().lastHighlightColor);
    if (!config().lastHighlightColor.isEmpty() && lastHighlight.isValid())
        m_highlightButton->setColor(QBrush(lastHighlight));
    m_highlightMenu = makeHighlightMenu(this, &m_highlightGallery);
    m_highlightButton->setMenu(m_highlightMenu);

    // Text colour: split button with the font colour gallery.
    // The text colour picture lives with the note editor's pictures.
    m_textColorButton = colourButton(tr("<b>Text color (Ctrl+Shift+D)</b><br/>Change the text color."),
                                     QStringLiteral(":/dock/image32/dock/1_fontcolor.png"),
                                     QStringLiteral(":/note/image32/note/1_fontcolor.png"), QStringLiteral("fontcolor"));
    connect(m_textColorButton, &QToolButton::clicked, this, &DKFontSettingPage::recentFontColorClicked);
    // Called a second time because the text colour button now exists and gets the picture that the
    // first call had to leave out.
    setSkinGlyphs(dark);
    if (!config().recentFontColors.isEmpty() && QColor(config().recentFontColors.first()).isValid())
        m_textColorButton->setColor(QBrush(QColor(config().recentFontColors.first())));
    m_fontColorMenu = new GalleryMenu(this, frameWidget(m_frame));
    connect(m_fontColorMenu, &QMenu::aboutToShow, this, &DKFontSettingPage::showFontColorPanel);
    m_textColorGallery = new RibbonGallery;
    m_textColorGallery->setBaseSize(int(266 * s), int(200 * s));
    m_textColorGallery->setMaximumSize(int(266 * s), int(200 * s));
    m_textColorGallery->setLabelsVisible(true);
    m_textColorGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textColorGallery->setGalleryGroup(PageStyleCommands::s_textColorGroup);
    connect(m_textColorGallery, &RibbonGallery::itemClicked, this, &DKFontSettingPage::itemClickedFontColor);
    connect(m_textColorGallery, &RibbonGallery::itemMoveHover, this, &DKFontSettingPage::itemMoveHoverFontColor);
    connect(m_textColorGallery, &RibbonGallery::leaveGallery, this, &DKFontSettingPage::hoverLeaveFont);
    connect(m_textColorGallery, &RibbonGallery::itemGalleryClick, m_fontColorMenu, &GalleryMenu::galleryClick);
    const QString moreColorPath = QStringLiteral(":/home/image32/home/5_moreColor.png");
    auto* moreFont = new CustomBtn(QIcon(picture(moreColorPath)), tr("More Colors..."), m_fontColorMenu, false, false);
    SkinIcon::set(moreFont, moreColorPath);
    connect(moreFont, &QPushButton::clicked, this, &DKFontSettingPage::moreFontColor);
    connect(moreFont, &QPushButton::released, m_fontColorMenu, &GalleryMenu::galleryClick);
    m_fontColorMenu->addSeparator();
    auto* fontLayout = new QVBoxLayout;
    fontLayout->setContentsMargins(0, 0, 0, 0);
    fontLayout->setSpacing(int(5 * s));
    fontLayout->addWidget(m_textColorGallery);
    fontLayout->addWidget(moreFont);
    m_fontColorMenu->setMenuLayout(fontLayout, QSize(266, 200), 1);
    m_fontColorMenu->setGallery(m_textColorGallery);
    m_textColorButton->setMenu(m_fontColorMenu);

    // Header.
    auto* title = new CustomLabelText(tr("Font"), this);
    title->setMargin(0);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setFont(JXVersion::menuFont());
    m_more = new QToolButton(this);
    m_more->setText(tr("More"));
    m_more->setAutoRaise(true);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setToolTip(tr("More options."));
    m_more->setFont(JXVersion::menuFont());
    m_more->setStyleSheet(QStringLiteral("QToolButton{color:#00B67F; border:none; background:transparent;}"));
    connect(m_more, &QToolButton::clicked, this, &DKFontSettingPage::optionFont);

    m_sameType = new CustomCheckBox(tr("Apply to the same type of topics"), this);
    m_sameType->setFont(JXVersion::menuFont());
    // The panel width limits the label of the check box. Without a frame the base width is taken
    // as 296, so at scale 1 the label gets 296 - 40 = 256 pixels. The 40 is not scaled.
    const int dockWidth = m_frame ? int(m_frame->sidePanelBaseWidth() * s) : int(296 * s);
    m_sameType->setPixmap(QPixmap(), dockWidth - 40);
    m_sameType->setChecked(config().sameTypeFormat);
    connect(m_sameType, &QCheckBox::clicked, this, &DKFontSettingPage::changeFontForSameLevel);

    m_emphasisFrame = new QFrame(this);
    m_emphasisFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    m_emphasisFrame->setStyleSheet(frameStyleSheet(dark, s));
    auto* emphasisRow = new QHBoxLayout(m_emphasisFrame);
    emphasisRow->setContentsMargins(0, 0, 0, 0);
    emphasisRow->setSpacing(int(2 * s));
    auto separator = [this, s] {
        auto* l = new Line(m_emphasisFrame);
        l->colour = QColor(230, 230, 230);
        l->setFixedSize(1, int(12 * s));
        return l;
    };
    emphasisRow->addWidget(m_bold);
    emphasisRow->addWidget(separator());
    emphasisRow->addWidget(m_italic);
    emphasisRow->addWidget(separator());
    emphasisRow->addWidget(m_underline);
    emphasisRow->addWidget(separator());
    emphasisRow->addWidget(m_strike);
    emphasisRow->addWidget(separator());
    emphasisRow->addWidget(m_alignButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(10 * s));
    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_more);
    layout->addLayout(header);
    auto* fontRow = new QHBoxLayout;
    fontRow->setSpacing(int(4 * s));
    fontRow->addWidget(m_familyBox);
    fontRow->addWidget(m_sizeBox);
    fontRow->addWidget(m_grow);
    fontRow->addSpacing(int(2 * s));
    fontRow->addWidget(m_shrink);
    fontRow->addSpacing(int(2 * s));
    layout->addLayout(fontRow);
    auto* row = new QHBoxLayout;
    row->setSpacing(int(4 * s));
    row->addWidget(m_emphasisFrame);
    row->addSpacing(int(2 * s));
    row->addWidget(m_textColorButton);
    row->addWidget(m_highlightButton);
    layout->addLayout(row);
    layout->addWidget(m_sameType);

    // Focus stays on the canvas.
    if (m_frame)
        if (QWidget* canvas = static_cast<QWidget*>(m_frame->mdiView()))
            for (QWidget* w : {static_cast<QWidget*>(m_grow), static_cast<QWidget*>(m_shrink), static_cast<QWidget*>(m_bold),
                               static_cast<QWidget*>(m_italic), static_cast<QWidget*>(m_underline), static_cast<QWidget*>(m_strike),
                               static_cast<QWidget*>(m_alignButton), static_cast<QWidget*>(m_highlightButton),
                               static_cast<QWidget*>(m_textColorButton), static_cast<QWidget*>(m_sameType)})
                w->setFocusProxy(canvas);
}

QList<QAction*> DKFontSettingPage::alignActions() const
{
    return m_alignGroup ? m_alignGroup->actions() : QList<QAction*>();
}

namespace {
// What a text leaves to its theme (font, size, weight, colour) filled in from
// the theme, so the controls show what the canvas shows.
void addThemeDefaults(QTextCharFormat& format, JXOpeObject* object)
{
    // A selection of several objects has no shape of its own, so its reference item stands in for
    // it. If that gives no shape either, the format is left as it is.
    JXShape* shape = object ? object->objToShape() : nullptr;
    if (!shape)
        if (JXMultiSel* ms = object ? object->objToMultiSel() : nullptr)
            shape = ms->refItem() ? ms->refItem()->objToShape() : nullptr;
    if (!shape)
        return;
    // Topics get their style from the topic rules of the theme and other shapes from the general
    // ones.
    JXMMShape* topic = shape->objToMMShape();
    const TopicStyle style = topic ? ThemeStyle::topicStyle(topic) : ThemeStyle::shapeStyleOf(shape);
    // Only properties the text does not set itself are filled in, so an explicit size of 14
    // survives a theme size of 12. A theme size that is not positive is ignored, as a font sized
    // in pixels reports -1 points.
    if (!format.hasProperty(QTextFormat::FontPointSize) && style.font.pointSizeF() > 0)
        format.setFontPointSize(style.font.pointSizeF());
    if (!format.hasProperty(QTextFormat::FontFamily))
        format.setFontFamily(style.font.family());
    // 75 and 50 are the bold and normal weights on the scale used throughout this page;
    // refreshControls() and textBold() compare against the same two numbers.
    if (!format.hasProperty(QTextFormat::FontWeight))
        format.setFontWeight(style.font.bold() ? 75 : 50);
    if (!format.hasProperty(QTextFormat::FontItalic))
        format.setFontItalic(style.font.italic());
    if (!format.hasProperty(QTextFormat::ForegroundBrush) && style.textColor.isValid())
        format.setForeground(style.textColor);
}
} // namespace

// Reads the format the controls should show. The source is the text being edited, else the text of
// the active topic, else the selection as a whole. False comes back only when there is no page,
// and format is then untouched; with a page but nothing selected the result is a default format
// and true.
bool DKFontSettingPage::updateFromTextFormat(QTextCharFormat& format) const
{
    JXView* v = view();
    JXPage* page = v ? v->page() : nullptr;
    if (!page)
        return false;
    JXMMShape* active = v->activeMMShape();
    JXText* text = v->m_editText ? v->m_editText : (active ? active->text() : nullptr);
    if (!text) {
        JXOpeObject* sel = v->selection();
        format = sel ? sel->getTextFormat().charFormat : JXTextFormat().charFormat;
        addThemeDefaults(format, sel);
        return true;
    }
    if (text->isEditing(false) && JXText::s_richEdit) {
        QTextCursor cursor = JXText::s_richEdit->textCursor();
        // With the cursor at the end of the selection, the editor's current format already
        // describes the last selected character. With the cursor at the start it would describe
        // the character before the selection, so that case goes through the fragments below.
        if (!cursor.hasSelection() || cursor.selectionEnd() == cursor.position()) {
            format = JXText::s_richEdit->currentCharFormat();
        } else {
            format = QTextCharFormat();
            // Walks forward from the block holding the cursor and keeps the format of the last
            // fragment that begins before the selection ends. With a selection from 3 to 10 and
            // fragments starting at 0, 5 and 10, the walk stops at 10 and returns the format of
            // the one at 5.
            for (QTextBlock block = cursor.block(); block.isValid(); block = block.next()) {
                bool past = false;
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    if (f.position() >= cursor.selectionEnd()) {
                        past = true;
                        break;
                    }
                    format = f.charFormat();
                }
                // The break inside the inner loop leaves just the current block; this flag ends
                // the walk over the blocks too.
                if (past)
                    break;
            }
        }
        // While editing above 100 percent the editor's sizes are taken as enlarged by the zoom, so
        // 24 points at zoom 2 are reported as 12. Zoom below 1 is handled in showSizeIn() instead.
        const double zoom = page->zoomFactor();
        if (zoom > 1 && format.hasProperty(QTextFormat::FontPointSize))
            format.setFontPointSize(format.fontPointSize() / zoom);
        return true;
    }
    format = text->textFormat().charFormat;
    // The theme has to come from the object that owns the text: the active topic if there is one,
    // otherwise the selection.
    addThemeDefaults(format, active ? static_cast<JXOpeObject*>(active) : v->selection());
    return true;
}

// Refreshes on each showing, since the selection may have changed while the page was hidden.
void DKFontSettingPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshControls();
}

bool DKFontSettingPage::isFontBoxVisible() const
{
    return m_familyBox && m_familyBox->isVisible();
}

// Copies the state of the canvas into the controls. Nothing here may change the text: the boxes
// are filled with their signals blocked, and setChecked() on a button does not emit clicked, to
// which the format slots are connected.
void DKFontSettingPage::refreshControls()
{
    JXView* v = view();
    QTextCharFormat f;
    if (!m_familyBox)
        return;
    // No map: nothing to show, rather than the boxes' own font.
    if (!v || !v->page()) {
        for (QComboBox* box : {static_cast<QComboBox*>(m_familyBox), static_cast<QComboBox*>(m_sizeBox)}) {
            const QSignalBlocker block(box);
            // Dropping the index alone is not enough for an editable box, so its edit text is
            // emptied explicitly as well.
            box->setCurrentIndex(-1);
            if (box->isEditable())
                box->setEditText(QString());
        }
        for (QToolButton* b : {m_bold, m_italic, m_underline, m_strike})
            b->setChecked(false);
        return;
    }
    if (!updateFromTextFormat(f))
        return;
    // A missing weight counts as normal. The button shows as pressed for exactly 75, so an
    // in-between weight such as 63 leaves it up.
    const int weight = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : 50;
    m_bold->setChecked(weight == 75);
    m_italic->setChecked(f.fontItalic());
    // Underlining can be stored as an underline style or just as the font's underline property;
    // either one presses the button.
    m_underline->setChecked(f.underlineStyle() != QTextCharFormat::NoUnderline || f.fontUnderline());
    m_strike->setChecked(f.fontStrikeOut());

    showSizeIn(m_sizeBox, f.fontPointSize(), v);
    showFamilyIn(m_familyBox, f.fontFamily());
    JXMMShape* active = v->activeMMShape();
    // The colour buttons follow a single text that is edited or active. For any other selection
    // they keep the colours they had.
    JXText* text = v->m_editText ? v->m_editText : (active ? active->text() : nullptr);
    if (text)
        showTextColours(m_highlightButton, m_textColorButton, f);
    showAlignMenu();
}

// Shows a size in the box without applying it. The edit text is written last and decides what is
// seen, so a size missing from the list, say 13.5, still appears although no entry is selected.
void DKFontSettingPage::showSizeIn(SizeComboBox* box, double size, JXView* v)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(-1);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).toDouble() == size) {
            box->setCurrentIndex(i);
            break;
        }
    double shown = size;
    // Counterpart of the division in updateFromTextFormat(), for zoom below 1 while editing: 6
    // points at zoom 0.5 are shown as 12. The test for a positive zoom keeps the division from
    // running on zero.
    const double zoom = v && v->page() ? v->page()->zoomFactor() : 1;
    if (zoom < 1 && v->isEditting() && zoom > 0)
        shown /= zoom;
    // Rounds to one decimal and then drops a trailing zero: 13.46 becomes 13.5, and 12.0 becomes
    // 12.
    box->setEditText(QString::number(QString::asprintf("%.1f", shown).toDouble(), 'g', 6));
}

// Selects the entry for a family without applying it. An exact, case-sensitive match is preferred;
// otherwise names that contain one another are accepted, because a font may be listed under a
// longer or shorter name than the text carries.
void DKFontSettingPage::showFamilyIn(JXFontComboBox* box, const QString& family)
{
    const QSignalBlocker block(box);
    int exact = box->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        box->setCurrentIndex(exact);
    } else if (!family.isEmpty()) {
        // The loop runs to the end, so the last partial match wins: for a family "Foo", with "Foo
        // Light" and later "Foo Wide" in the list, "Foo Wide" is selected.
        for (int i = 0; i < box->count(); ++i) {
            const QString t = box->itemText(i);
            if (t.contains(family) || family.contains(t))
                box->setCurrentIndex(i);
        }
    }
    // Putting the cursor at the front makes a name too long for the box show its beginning.
    if (box->lineEdit())
        box->lineEdit()->setCursorPosition(0);
}

// The stored colours take precedence over those of the text because the main part of each split
// button applies the stored one; the button thus shows what a press will do. The text's own
// colours are used while nothing valid is stored, with white as the last resort for the highlight.
void DKFontSettingPage::showTextColours(StyleButton* highlight, StyleButton* textColour, const QTextCharFormat& f)
{
    const QColor last(config().lastHighlightColor);
    if (!config().lastHighlightColor.isEmpty() && last.isValid())
        highlight->setColor(QBrush(last));
    else if (f.hasProperty(QTextFormat::BackgroundBrush))
        highlight->setColor(f.background());
    else
        highlight->setColor(QBrush(Qt::white), true);
    if (!config().recentFontColors.isEmpty() && QColor(config().recentFontColors.first()).isValid())
        textColour->setColor(QBrush(QColor(config().recentFontColors.first())));
    else
        textColour->setColor(f.foreground());
}

JXTextFormat DKFontSettingPage::textColourFormat(const QColor& colour)
{
    return colourFormat(colour);
}

JXTextFormat DKFontSettingPage::highlightFormat(const QColor& colour)
{
    JXTextFormat f;
    f.charFormat.setBackground(QBrush(colour, Qt::SolidPattern));
    return f;
}

// Sets the pictures that depend on the skin. It runs twice from buildUi() and again on each theme
// change, so it has to be repeatable and must cope with the text colour button not being there
// yet.
void DKFontSettingPage::setSkinGlyphs(bool dark)
{
    const int side = int(20 * UnitUtil::dpiScale96());
    auto glyph = [dark, side](const char* image32Path, const char* name) {
        return StylePictures::pictureOr(picture(QLatin1String(image32Path)), QLatin1String(name), side, dark);
    };
    m_grow->setIcon(QIcon(glyph(":/home/image32/home/2_fontsizeup.png", "fontsizeup")));
    m_shrink->setIcon(QIcon(glyph(":/home/image32/home/2_fontsizedown.png", "fontsizedown")));
    m_alignButton->setPixmap(glyph(":/home/image32/home/2_align.png", "align"), true);
    if (m_textColorButton) {
        const QString light = QStringLiteral(":/note/image32/note/1_fontcolor.png");
        // The order of the two path helpers does no harm: once darkPicture() has turned
        // "/image32/" into "/wimage32/", picture() finds no "/image32/" and leaves the dark path
        // alone.
        m_textColorButton->setPixmap(StylePictures::pictureOr(picture(dark ? darkPicture(light) : light), QStringLiteral("fontcolor"),
                                                              side, dark),
                                     true);
    }
}

// Restyles the existing widgets for a light or dark theme, without rebuilding the page. The family
// box is the first control buildUi() creates, so its absence means there is nothing to restyle.
void DKFontSettingPage::applyTheme(bool dark)
{
    if (!m_familyBox)
        return;
    setSkinGlyphs(dark);
    const double d = UnitUtil::dpiScale();
    const QString sheet = buttonStyleSheet(dark, d, QStringLiteral("wimage32"));
    for (QToolButton* b : {m_bold, m_italic, m_underline, m_strike, static_cast<QToolButton*>(m_alignButton), m_grow, m_shrink})
        b->setStyleSheet(sheet);
    const QString folder = dark ? QStringLiteral(":/note/wimage32/note/") : QStringLiteral(":/note/image32/note/");
    // The files and the actions below are paired by position; a change to one list needs the same
    // change in the other.
    const char* files[] = {"2_left.png", "2_center.png", "2_right.png", "2_justify.png"};
    QAction* actions[] = {m_left, m_center, m_right, m_justify};
    for (int i = 0; i < 4; ++i)
        actions[i]->setIcon(QIcon(QPixmap(folder + QLatin1String(files[i]))));
    m_emphasisFrame->setStyleSheet(frameStyleSheet(dark, d));
    m_bold->setIcon(QIcon(folder + QStringLiteral("2_bold.png")));
    m_italic->setIcon(QIcon(folder + QStringLiteral("2_italic.png")));
    m_underline->setIcon(QIcon(folder + QStringLiteral("2_under.png")));
    m_strike->setIcon(QIcon(folder + QStringLiteral("2_strikethrough.png")));
}

// ---- changes

void DKFontSettingPage::textFamily(const QString& name)
{
    fontEvent("Font Family");
    if (!hasPage())
        return;
    // The focus returns to the canvas even when the name turns out to be empty, so typing goes on
    // in the map and not in the box.
    if (m_frame)
        m_frame->setViewFocus();
    if (name.isEmpty())
        return;
    JXTextFormat f;
    f.charFormat.setFontFamily(name);
    apply(f, JXTextFormat::Family);
}

// Shows the hovered family on the canvas without making it final. An index outside the list yields
// an empty text and is ignored.
void DKFontSettingPage::textFamilyPreview(int index)
{
    if (!hasPage() || !m_familyBox)
        return;
    const QString name = m_familyBox->itemText(index);
    if (name.isEmpty())
        return;
    JXTextFormat f;
    f.charFormat.setFontFamily(name);
    apply(f, JXTextFormat::Family, true);
}

void DKFontSettingPage::textSize(const QString& size)
{
    fontEvent("Font Size");
    if (!hasPage())
        return;
    if (m_frame)
        m_frame->setViewFocus();
    // Letters read as 0, which the bounds make 5.
    applySize(qBound(kMinSize, size.toDouble(), kMaxSize));
}

void DKFontSettingPage::textSizePreview(int index)
{
    if (!hasPage() || !m_sizeBox)
        return;
    const double v = m_sizeBox->itemText(index).toDouble();
    // An entry that is not a number, or an index outside the list, reads as 0 and is skipped.
    // Unlike textSize(), a preview does not raise it to the smallest size.
    if (v > 0)
        applySize(v, true);
}

// Adds one point to the size read from the text, up to the limit: 12 becomes 13 and 200 stays 200.
// In contrast to stepFontSize() it neither marks the change as zooming nor writes to the size box.
void DKFontSettingPage::textSizeAdd()
{
    QTextCharFormat f;
    if (!updateFromTextFormat(f))
        return;
    applySize(qBound(kMinSize, f.fontPointSize() + 1, kMaxSize));
}

void DKFontSettingPage::textSizeSub()
{
    QTextCharFormat f;
    if (!updateFromTextFormat(f))
        return;
    applySize(qBound(kMinSize, f.fontPointSize() - 1, kMaxSize));
}

void DKFontSettingPage::plusFontSize()
{
    fontEvent("Increase Font Size");
    if (hasPage())
        stepFontSize(true);
}

void DKFontSettingPage::reduceFontSize()
{
    fontEvent("Decrease Font Size");
    if (hasPage())
        stepFontSize(false);
}

// Shared by the grow and shrink buttons. It needs a selection that has a text, takes the size from
// the text and not from the box, and moves it by one point.
void DKFontSettingPage::stepFontSize(bool up)
{
    JXView* v = view();
    if (!v || !v->page() || !v->selection())
        return;
    JXMMShape* active = v->activeMMShape();
    JXText* text = active ? active->text() : v->selection()->text();
    if (!text)
        return;
    QTextCharFormat current;
    // The result need not be tested, because false is returned only without a page and that was
    // ruled out above.
    updateFromTextFormat(current);
    double value = (current.hasProperty(QTextFormat::FontPointSize) ? current.fontPointSize()
                                                                     : text->textFormat().pointSize())
        + (up ? 1 : -1);
    // Tested before the bounds are applied, so the outcome differs by value: shrinking from 1
    // gives 0 and does nothing, while shrinking from 3 gives 2, which the bounds then raise to 5.
    if (value < 1)
        return;
    value = qBound(kMinSize, value, kMaxSize);
    // The flag is shared by all texts and has to cover exactly this one change. Do not put a
    // return between setting and clearing it, or later size changes would also count as zooming.
    JXText::s_isTextZooming = true;
    applySize(value);
    JXText::s_isTextZooming = false;
    if (m_frame)
        m_frame->setViewFocus();
    // Shows the new size at once, with the box's signals blocked. It is the bounded value, so a
    // step up from 200 still reads 200.
    if (m_sizeBox) {
        const QSignalBlocker block(m_sizeBox);
        m_sizeBox->setEditText(QString::number(value, 'g', 6));
    }
}

// Ends a preview of family, size, text colour or highlight. It passes the same check box state
// that apply() gave to the preview.
void DKFontSettingPage::hoverLeaveFont()
{
    if (JXView* v = view())
        v->hoverLeave(0, sameType());
}

void DKFontSettingPage::textBold()
{
    fontEvent("Text Bold");
    QTextCharFormat current;
    if (!updateFromTextFormat(current))
        return;
    // The new weight is derived from the text and not from the button. Just 50 turns bold; 75 and
    // any other weight go back to 50.
    const int weight = current.hasProperty(QTextFormat::FontWeight) ? current.fontWeight() : 50;
    JXTextFormat f;
    f.charFormat.setFontWeight(weight == 50 ? 75 : 50);
    apply(f, JXTextFormat::Weight);
}

void DKFontSettingPage::textItalic()
{
    fontEvent("Text Italic");
    QTextCharFormat current;
    if (!updateFromTextFormat(current))
        return;
    JXTextFormat f;
    f.charFormat.setFontItalic(!current.fontItalic());
    apply(f, JXTextFormat::Italic);
}

void DKFontSettingPage::textUnderline()
{
    fontEvent("Text Underline");
    QTextCharFormat current;
    if (!updateFromTextFormat(current))
        return;
    // A click has already flipped a visible button, so its state is the wanted one. When the
    // button is hidden its state may be stale, and the wanted value is then the opposite of what
    // the text has.
    const bool on = m_underline && m_underline->isVisible()
        ? m_underline->isChecked()
        : !(current.underlineStyle() != QTextCharFormat::NoUnderline || current.fontUnderline());
    JXTextFormat f;
    f.charFormat.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    apply(f, JXTextFormat::Underline);
}

void DKFontSettingPage::charStrikethrough()
{
    fontEvent("Strikethrough");
    QTextCharFormat current;
    if (!updateFromTextFormat(current))
        return;
    // Same rule as for underline: a visible button already shows the wanted state, a hidden one is
    // replaced by the opposite of the text's state.
    const bool on = m_strike && m_strike->isVisible() ? m_strike->isChecked() : !current.fontStrikeOut();
    JXTextFormat f;
    f.charFormat.setFontStrikeOut(on);
    apply(f, JXTextFormat::StrikeOut);
}

// A shortcut does not flip the button as a click would, so that is done here. setChecked() does
// not emit clicked, hence textBold() runs once. It decides from the text, so for bold the flip
// only keeps the button in step.
void DKFontSettingPage::shortCutTextBold()
{
    m_bold->setChecked(!m_bold->isChecked());
    textBold();
}

void DKFontSettingPage::shortCutTextItalic()
{
    m_italic->setChecked(!m_italic->isChecked());
    textItalic();
}

// Here the flip is essential: textUnderline() takes its value from the button when that is
// visible, and would otherwise apply the underline state already in force.
void DKFontSettingPage::shortCutTextUnderline()
{
    m_underline->setChecked(!m_underline->isChecked());
    textUnderline();
}

// The choice goes into the configuration, from which buildUi() presets the check box. The text
// already on the canvas is not changed.
void DKFontSettingPage::changeFontForSameLevel()
{
    config().sameTypeFormat = m_sameType->isChecked();
}

void DKFontSettingPage::refreshActions()
{
    if (m_frame)
        m_frame->updateActionStates(2);
}

// ---- text colour

void DKFontSettingPage::itemClickedFontColor(RibbonGalleryItem* item)
{
    fontEvent("Text Color");
    auto* colour = dynamic_cast<GalleryItemColor*>(item);
    if (!colour || !hasPage())
        return;
    // Applying refreshes the colour groups (the item goes): read it first.
    const QColor c = colour->color().qColor();
    // Has to be read before apply() as well, for the same reason as the colour. Index 98 gives
    // position 0 and 97 gives -1, the value moreFontColor() passes for a colour from the dialog.
    const int position = item->getIndex() - 98;
    apply(colourFormat(c), JXTextFormat::TextColor);
    // Stored after the change has been applied; recentFontColorClicked() and showTextColours()
    // take the first entry of this list.
    config().insertFontColor(c.name(), position);
    if (m_frame)
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
    m_textColorButton->setColor(QBrush(c));
    refreshActions();
}

void DKFontSettingPage::itemMoveHoverFontColor(RibbonGalleryItem* item)
{
    if (!item || !hasPage())
        return;
    auto* colour = dynamic_cast<GalleryItemColor*>(item);
    // Pointing at an item that is not a colour previews an empty format under the text colour
    // mask, which replaces the preview of the colour pointed at before.
    apply(colour ? colourFormat(colour->color().qColor()) : JXTextFormat(), JXTextFormat::TextColor, true);
}

void DKFontSettingPage::moreFontColor()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    // The colour goes into the dialog as the starting choice and comes back through the same
    // variable. If the dialog reports false, nothing is applied or recorded.
    QColor c = v->refectMoreColor(JXTextFormat::TextColor);
    if (!pickColorWithDialog(c))
        return;
    addCustomColor(c);
    apply(colourFormat(c), JXTextFormat::TextColor);
    config().insertFontColor(c.name(), -1);
    if (m_frame)
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
    m_textColorButton->setColor(QBrush(c));
    refreshActions();
}

void DKFontSettingPage::recentFontColorClicked()
{
    fontEvent("Text Recent Color");
    if (config().recentFontColors.isEmpty() || !hasPage())
        return;
    // The names come from the configuration and may not parse as colours; an invalid one is
    // skipped.
    const QColor c(config().recentFontColors.first());
    if (c.isValid())
        apply(colourFormat(c), JXTextFormat::TextColor);
}

void DKFontSettingPage::showFontColorPanel()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    // The gallery is filled first because the index checked at the end counts the items it then
    // holds.
    if (m_frame)
        m_frame->commands<PageStyleCommands>()->fillColorGallery();
    // While editing, the colour at the cursor counts; otherwise it is the colour of the selection.
    // With neither, the colour stays invalid and no item gets checked.
    QColor current;
    if (v->isEditting() && JXText::s_richEdit)
        current = JXText::s_richEdit->currentCharFormat().foreground().color();
    else if (JXOpeObject* sel = v->selection())
        current = sel->getTextFormat().textColor.qColor();
    // -1 clears the check mark, for a colour that is not among the theme's panel colours. A panel
    // index is shifted past the separator: 83 stays 83, while 84 becomes 85.
    int checked = -1;
    if (ThemeColor* theme = v->page()->themeColor(); theme && current.isValid()) {
        const int i = theme->panelColorIndex(current);
        if (i >= 0)
            checked = galleryIndexOfPanelIndex(i);
    }
    m_textColorGallery->setCheckedIndex(checked);
}

// ---- highlight

void DKFontSettingPage::applyBackground(const QColor& colour)
{
    apply(highlightFormat(colour), JXTextFormat::Highlight);
}

void DKFontSettingPage::itemClickedTextBkColor(RibbonGalleryItem* item)
{
    fontEvent("Text Background Color");
    if (!item || !hasPage())
        return;
    // The item index doubles as the position in textBackgroundColors, so the gallery must list the
    // colours in the same order. Indexes outside the list are ignored.
    const int i = item->getIndex();
    if (i < 0 || i >= PageStyleCommands::textBackgroundColors.size())
        return;
    const QColor c = PageStyleCommands::textBackgroundColors.at(i);
    applyBackground(c);
    config().lastHighlightColor = c.name();
    m_highlightButton->setColor(QBrush(c));
    refreshActions();
}

void DKFontSettingPage::itemMoveHoverLightColor(RibbonGalleryItem* item)
{
    if (!item || !hasPage())
        return;
    // Same lookup and bounds as in the click handler, so the previewed colour is the one a click
    // would apply.
    const int i = item->getIndex();
    if (i < 0 || i >= PageStyleCommands::textBackgroundColors.size())
        return;
    JXTextFormat f;
    f.charFormat.setBackground(QBrush(PageStyleCommands::textBackgroundColors.at(i), Qt::SolidPattern));
    apply(f, JXTextFormat::Highlight, true);
}

void DKFontSettingPage::textNoBkColor()
{
    if (!hasPage())
        return;
    // "No colour" is a fully transparent white and not a missing brush, so it goes through the
    // same path as any other highlight and replaces the one the text had.
    const QColor none(255, 255, 255, 0);
    applyBackground(none);
    // The name must keep the alpha: here it is "#00ffffff", whereas the plain name() would give
    // "#ffffff". recentFontBkColorClicked() turns the stored name back into a colour and would
    // then paint opaque white.
    config().lastHighlightColor = none.name(QColor::HexArgb);
    m_highlightButton->setColor(QBrush(Qt::white), true);
    refreshActions();
}

void DKFontSettingPage::textMoreBkColor()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    // Works like moreFontColor(): the current highlight is the starting choice, and a false result
    // from the dialog leaves both the text and the stored colour alone.
    QColor c = v->refectMoreColor(JXTextFormat::Highlight);
    if (!pickColorWithDialog(c))
        return;
    addCustomColor(c);
    if (m_frame)
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
    applyBackground(c);
    config().lastHighlightColor = c.name();
    m_highlightButton->setColor(QBrush(c));
    refreshActions();
}

void DKFontSettingPage::recentFontBkColorClicked()
{
    fontEvent("Text Recent Background Color");
    const QString name = config().lastHighlightColor;
    // The stored name may carry an alpha, so after "No Color" a press on the button removes the
    // highlight from the next text too.
    const QColor c(name);
    if (name.isEmpty() || !c.isValid() || !hasPage())
        return;
    applyBackground(c);
}

void DKFontSettingPage::showLightColorMenu()
{
    // makeHighlightMenu() connects each menu it builds to this slot, so the one about to open is
    // found through sender(). Called directly, without a signal, the slot does nothing.
    auto* menu = qobject_cast<QMenu*>(sender());
    JXView* v = view();
    // A menu with two actions or fewer is left alone, since at(2) would reach past the end of its
    // list.
    if (!menu || !v || menu->actions().size() <= 2)
        return;
    QAction* third = menu->actions().at(2);
    third->setCheckable(true);
    // The comparison includes the alpha, so the entry is checked for the transparent white that
    // textNoBkColor() applies and not for an opaque white highlight.
    third->setChecked(v->refectMoreColor(JXTextFormat::Highlight) == QColor(255, 255, 255, 0));
}

// ---- alignment

void DKFontSettingPage::textAlign(QAction* actAlign)
{
    fontEvent("Text Align");
    if (!hasPage() || !actAlign)
        return;
    // Left is the fallback as well: an action other than the three tested below aligns to the
    // left.
    Qt::Alignment align = Qt::AlignLeft;
    if (actAlign == m_center)
        align = Qt::AlignHCenter;
    else if (actAlign == m_right)
        align = Qt::AlignRight;
    else if (actAlign == m_justify)
        align = Qt::AlignJustify;
    JXTextFormat f;
    // The alignment is written to the block format and to the format's own horizontal value;
    // showAlignMenu() reads the latter back through getHAlign().
    f.blockFormat.setAlignment(align);
    f.setHAlign(int(align));
    apply(f, JXTextFormat::Alignment);
    alignmentChanged(align);
}

// Runs when the menu opens and at the end of refreshControls(). The alignment comes from the open
// editor, else from the edited or active text, else from the selection; if none is there it stays
// 0, which matches no action.
void DKFontSettingPage::showAlignMenu()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    int align = 0;
    JXMMShape* active = v->activeMMShape();
    JXText* text = v->m_editText ? v->m_editText : (active ? active->text() : nullptr);
    if (text && text->isEditing(false) && JXText::s_richEdit)
        align = int(JXText::s_richEdit->alignment());
    else if (text)
        align = text->textFormat().getHAlign();
    else if (JXOpeObject* sel = v->selection())
        align = sel->getTextFormat().getHAlign();
    alignmentChanged(Qt::Alignment(align));
}

// Updates the menu's check mark and the button picture, and leaves the text alone.
void DKFontSettingPage::alignmentChanged(Qt::Alignment align)
{
    QAction* action = nullptr;
    // The flags are tested bit by bit because the value may also hold a vertical part: left
    // combined with vertical centring still selects the left action.
    if (align & Qt::AlignLeft)
        action = m_left;
    else if (align & Qt::AlignHCenter)
        action = m_center;
    else if (align & Qt::AlignRight)
        action = m_right;
    else if (align & Qt::AlignJustify)
        action = m_justify;
    if (action) {
        // In the exclusive group this unchecks the previous action. It does not emit triggered, so
        // textAlign() is not called again from here.
        action->setChecked(true);
        const double d = UnitUtil::dpiScale();
        // The side is 20 or 40 pixels times the scale; at 1.5 that is 30 or 60.
        const int side = int((UnitUtil::isSmallImgReal() ? 20 : 40) * d);
        m_alignButton->setPixmap(action->icon().pixmap(side, side), true);
    } else {
        m_alignButton->setPixmap(m_alignButton->picture(), true);
    }
    m_alignButton->update();
}

// ---- text setup dialog

void DKFontSettingPage::optionFont()
{
    // Opens the dialog on the format now in force and waits for it to close. Any result other than
    // Accepted leaves the text as it was.
    JXView* v = view();
    if (!v || !v->page())
        return;
    CustomFontDialog dialog(m_frame ? frameWidget(m_frame) : this);
    dialog.setWindowTitle(tr("Text Setup"));
    QTextCharFormat current;
    // The page was tested above, so this succeeds and the dialog starts from the text's values,
    // with theme defaults filled in when the text is not being edited.
    updateFromTextFormat(current);
    JXTextFormat start;
    start.charFormat = current;
    dialog.setInitialFormat(start);
    dialog.setCurrentFont(start.font());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const JXTextFormat chosen = dialog.currentTextFormat();
    // Only the properties changed in the dialog are applied, so a selection with mixed formats
    // keeps its other differences. Accepting without a change gives a mask of 0 and applies
    // nothing.
    if (dialog.changedMask)
        apply(chosen, dialog.changedMask);
    refreshActions();
}
