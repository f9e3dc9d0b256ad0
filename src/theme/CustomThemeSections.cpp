// The style column of the custom theme editor: the page, shape, frame,
// branch and text sections, their drop-downs and what their items do.
#include "CustomThemeDialog.h"

#include "CustomBtn.h"
#include "FillDialog.h"
#include "JXFilePathManager.h"
#include "LineDialog.h"
#include "ShadowDialog.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXFontComboBox.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXText.h"
#include "JXThemeView.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "SharedColorDialog.h"
#include "SizeComboBox.h"
#include "StyleButton.h"
#include "StylePictures.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"
#include "ThemeUi.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

#include <QApplication>
#include <algorithm>
#include <iterator>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qtitan;

using ThemeUi::sc;
using ThemeUi::ss;

namespace {

// A section button's picture: our own drawing ":/themeeditor/<name>.svg",
// rendered sharp for the screen.
QPixmap buttonPicture(const QString& name)
{
    // The pixmap is made in device pixels, and its ratio is set once drawing is done. While the
    // ratio is still 1 the SVG fills the whole pixel area; afterwards the pixmap reports its
    // logical size. With a ratio of 2 and a side of 32, 64 by 64 pixels are drawn and shown as 32
    // by 32.
    const qreal ratio = qApp->devicePixelRatio();
    const int side = sc(32);
    QPixmap pm(QSize(side, side) * ratio);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/themeeditor/") + name + QStringLiteral(".svg"));
    QPainter p(&pm);
    svg.render(&p);
    // The painter is closed before the pixmap it draws on is changed and returned.
    p.end();
    pm.setDevicePixelRatio(ratio);
    return pm;
}

// Paints the first ten colours of the theme as equal bands, left to right, so c.colors must hold
// at least ten entries. The band edges are computed as fractions of the full width, so a width
// that ten does not divide leaves no strip over at the right: at 175 each band is 17.5 wide.
QPixmap themeColorStrip(const ThemeColor& c)
{
    const int w = sc(140), h = sc(16);
    QPixmap pm(w, h);
    pm.fill(Qt::white);
    QPainter p(&pm);
    for (int i = 0; i < 10; ++i)
        p.fillRect(QRectF(i * w / 10.0, 0, w / 10.0, h), c.colors[size_t(i)]);
    return pm;
}

// The order is the item order of the connector gallery and must match the names array in
// initBranchSection, which is read with the same index. Index 2, the curve, is also the face of
// the connector button.
const QStringList& connectorPictures()
{
    static const QStringList v{"1_line.png", "2_arc.png", "3_curve.png", "4_elbow.png", "5_round.png",
                               "6_arc2.png", "7_round2.png", "8_centre.png", "9_arrow.png", "10_arrow2.png"};
    return v;
}

// Shape kinds of the style pictures for a topic-kind row.
int pictureKind(int row)
{
    // Rows without a case of their own, the page and the topic rows among them, share kind 0, and
    // so does -1 from a table without a current row. Kind 4 gets special treatment in
    // fillChangeShapeGroup.
    switch (row) {
    case CustomThemeDialog::CalloutRow: return 1;
    case CustomThemeDialog::SummaryRow: return 2;
    case CustomThemeDialog::BoundaryRow: return 3;
    case CustomThemeDialog::RelationshipRow: return 4;
    default: return 0;
    }
}

} // namespace

// ---- value tables

const QVector<double>& CustomThemeDialog::weights()
{
    // Both weight menus add one item per entry in this order, so a gallery position is an index
    // into this list. weightItem turns a value back into such a position.
    static const QVector<double> v{0.25, 0.75, 1, 1.5, 2.25, 3, 4, 5, 6};
    return v;
}

// Finds the menu position of a weight with a tolerance of 0.01, since the points may come from a
// calculation: 2.25 gives 4, while 2 is not offered and gives -1. The last flag picks the last
// match instead of the first; with entries at least 0.25 apart no more than one can match, so both
// settings give the same answer.
int CustomThemeDialog::weightItem(double points, bool last)
{
    int found = -1;
    for (int i = 0; i < weights().size(); ++i)
        if (qAbs(weights()[i] - points) < 0.01) {
            found = i;
            if (!last)
                break;
        }
    return found;
}

// Sorts a free thickness value into one of the six items of the thickness gallery, whose positions
// are 0 to 5. Each upper limit belongs to the next item: 1.9 gives 1, 2 gives 2, and 8 or more
// gives 5.
int CustomThemeDialog::thicknessItem(double t)
{
    return t < 0.1 ? 0 : t < 2 ? 1 : t < 4 ? 2 : t < 6 ? 3 : t < 8 ? 4 : 5;
}

// Translates a position in the branch arrow menu into an arrow code. The codes are neither sorted
// nor contiguous, so a position must never be used as a code: position 3 stands for code 11. The
// menu height in initBranchSection is written for these 13 entries.
const QVector<int>& CustomThemeDialog::branchArrowTypes()
{
    static const QVector<int> v{0, 3, 4, 11, 5, 12, 6, 13, 19, 18, 30, 22, 31};
    return v;
}

// Radii by position in the rounded corner gallery. Eight cells of 46 fill its 186 by 92 area as
// two rows of four, so more entries need a taller gallery or scrolling.
const QVector<int>& CustomThemeDialog::cornerRadii()
{
    static const QVector<int> v{0, 2, 4, 6, 8, 12, 16, 20};
    return v;
}

// Turns a position in the shadow gallery into a preset number, where the four captions take up
// positions too. Position 0 is the first caption and 1 is the no-shadow item, preset 0. Positions
// 3 to 11 give presets 1 to 9, 13 to 21 give 10 to 18, and 23 to 27 give 19 to 23. Positions 2, 12
// and 22 are captions and have no preset of their own, so pass item positions.
int CustomThemeDialog::shadowPresetOf(int position)
{
    if (position <= 1)
        return position - 1;
    if (position <= 11)
        return position - 2;
    if (position <= 21)
        return position - 3;
    return position - 4;
}

// ---- building

void CustomThemeDialog::fillEditorColorGroup()
{
    // Refills the one colour group that the colour menus share, so a single call updates them
    // together. m_colorGroup must exist already, but the page may be missing.
    ThemeColor* theme = m_page ? m_page->themeColor() : nullptr;
    // Clearing comes before the theme check, so that without a theme the menus end up empty
    // instead of keeping the colours of an earlier one.
    m_colorGroup->clear();
    if (!theme)
        return;
    // The blocks and their captions must keep this order, because colorItemIndex works with fixed
    // positions: panel index 83 stays 83, but 84 becomes 85 to step over a caption. Another
    // separator or block further up would move the check mark to the wrong colour.
    GalleryItemColor::fillThemeColors(m_colorGroup, theme);
    m_colorGroup->addSeparator(tr("Standard Colors"));
    GalleryItemColor::fillStandardColors(m_colorGroup);
    m_colorGroup->addSeparator(tr("Recent Used Colors"));
    GalleryItemColor::fillRecentShapeColors(m_colorGroup);
}

// Builds the caption row of a style group with its Default button, wired to the given reset slot.
// The button is appended to m_defaultButtons, so the order of the calls fixes the numbers
// defaultButton uses: four from the page section, then shape, frame, branch and text. A header
// added in between shifts the later ones. The caller still has to put the returned row into a
// layout.
QWidget* CustomThemeDialog::sectionHeader(QWidget* section, const QString& caption,
                                          void (CustomThemeDialog::*reset)())
{
    auto* row = new QWidget(section);
    auto* label = new QLabel(caption, row);
    label->setMinimumWidth(sc(87));
    auto* button = new QToolButton(row);
    button->setText(tr("Default"));
    // Without a focus policy a click on the button leaves the keyboard focus where it was, for
    // instance in a text field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(sc(23));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, reset);
    m_defaultButtons.append(button);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(label);
    h->addStretch(1);
    h->addWidget(button);
    return row;
}

// Makes a button of the style column that opens its menu on a plain click; the menu is attached
// later by galleryMenu or colorMenu. A button meant to act directly has to change the popup mode,
// as the remove background button does. A negative type leaves the button type as StyleButton sets
// it.
StyleButton* CustomThemeDialog::styleButton(const QString& tip, const QPixmap& picture, int type)
{
    auto* b = new StyleButton(m_styleColumn);
    b->setFixedSize(ss(47, 35));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setIconSize(ss(32, 32));
    b->setPixmap(picture, true);
    b->setPopupMode(QToolButton::InstantPopup);
    if (type >= 0)
        b->setButtonType(type);
    // Callers pass translated tips, so the object name changes with the interface language.
    b->setObjectName(tip + QStringLiteral("-StyleButton"));
    return b;
}

// Lays the buttons out from the left, with the stretch taking the rest of the width. A box layout
// gives hidden widgets no room, so when some buttons of a row are hidden the others close up. The
// returned layout has no parent until the caller adds it to the section's layout.
static QHBoxLayout* buttonRow(const QVector<QWidget*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(sc(27));
    row->setContentsMargins(sc(20), 0, 0, 0);
    for (QWidget* w : buttons)
        row->addWidget(w);
    row->addStretch(1);
    return row;
}

// Builds a drop-down around a gallery of its own and returns it with an empty group for the caller
// to fill. The click slot gets the picked item. A show slot, if given, runs each time the menu is
// about to open, which is the moment to bring its check mark or contents up to date. An options
// slot adds a More Options button below the gallery.
CustomThemeDialog::Menu CustomThemeDialog::galleryMenu(StyleButton* button, const QString& name, const QSize& cell,
                                                       const QSize& base, bool labels,
                                                       void (CustomThemeDialog::*show)(),
                                                       void (CustomThemeDialog::*click)(RibbonGalleryItem*),
                                                       void (CustomThemeDialog::*options)())
{
    Menu m;
    m.menu = new GalleryMenu(this, 0);
    // The slot may be null: the shadow menu has nothing to do on opening.
    if (show)
        connect(m.menu, &QMenu::aboutToShow, this, show);
    m.group = new RibbonGalleryGroup(this);
    m.group->setSize(cell);
    m.gallery = new RibbonGallery;
    m.gallery->setGalleryGroup(m.group);
    m.gallery->setBaseSize(base);
    m.gallery->setMinimumSize(base);
    m.gallery->setLabelsVisible(labels);
    m.gallery->setScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m.gallery, &RibbonGallery::itemClicked, this, click);
    connect(m.gallery, &RibbonGallery::itemGalleryClick, m.menu, &GalleryMenu::galleryClick);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m.gallery);
    int rows = 0;
    if (options) {
        auto* more = new CustomBtn(QIcon(), tr("More Options..."), m.menu, false, true);
        // A button emits released before clicked, so the menu gets its galleryClick before the
        // options slot opens a modal dialog.
        connect(more, &QPushButton::clicked, this, options);
        connect(more, &QPushButton::released, m.menu, &GalleryMenu::galleryClick);
        box->setSpacing(sc(6));
        box->addWidget(more);
        rows = 1;
    }
    // The last argument is the number of buttons placed under the gallery, here 0 or 1. It has to
    // follow any change to the rows added above.
    m.menu->setMenuLayout(box, base, rows);
    if (button)
        button->setMenu(m.menu);
    // The name is the key for gallery(). It must be unique, because a second insert under the same
    // name replaces the first gallery.
    m_galleries.insert(name, m.gallery);
    return m;
}

// Like galleryMenu, but the gallery shows the shared m_colorGroup, so the group must exist first
// and the caller must not fill it. Every such menu ends with More Colors. A none slot adds two
// further buttons, one that removes the fill or line and one that opens the matching options
// dialog. Unlike in galleryMenu, the button may not be null.
CustomThemeDialog::Menu CustomThemeDialog::colorMenu(StyleButton* button, const QString& name,
                                                     void (CustomThemeDialog::*show)(),
                                                     void (CustomThemeDialog::*click)(RibbonGalleryItem*),
                                                     void (CustomThemeDialog::*more)(),
                                                     void (CustomThemeDialog::*none)())
{
    Menu m;
    m.menu = new GalleryMenu(this, 0);
    connect(m.menu, &QMenu::aboutToShow, this, show);
    m.group = m_colorGroup;
    m.gallery = new RibbonGallery;
    m.gallery->setGalleryGroup(m_colorGroup);
    m.gallery->setBaseSize(ss(266, 200));
    m.gallery->setMaximumSize(ss(266, 200));
    m.gallery->setLabelsVisible(true);
    m.gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m.gallery, &RibbonGallery::itemClicked, this, click);
    connect(m.gallery, &RibbonGallery::itemGalleryClick, m.menu, &GalleryMenu::galleryClick);
    const QString moreIcon = UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/5_moreColor.png")
                                                        : QStringLiteral(":/home/image/home/5_moreColor.png");
    auto* moreButton = new CustomBtn(QIcon(moreIcon), tr("More Colors..."), m.menu, false, false);
    SkinIcon::set(moreButton, QStringLiteral(":/home/image32/home/5_moreColor.png"));
    // As in galleryMenu, released reaches the menu before clicked starts the colour choice.
    connect(moreButton, &QPushButton::clicked, this, more);
    connect(moreButton, &QPushButton::released, m.menu, &GalleryMenu::galleryClick);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    // With several buttons the spacing is kept small so that they sit close together, and the gap
    // below the gallery is added separately.
    box->setSpacing(sc(none ? 1 : 6));
    box->addWidget(m.gallery);
    if (none)
        box->addSpacing(sc(5));
    box->addWidget(moreButton);
    int rows = 1;
    if (none) {
        // The menu's name decides between fill and line: the caption, the member that keeps the
        // button and the dialog behind More Options all follow from it. If the key in
        // initShapeSection were renamed alone, the fill menu would offer No Line and m_noFill
        // would stay null.
        const bool fill = name == QLatin1String("fillColor");
        auto* noButton = new CustomBtn(QIcon(QStringLiteral(":/home/image/home/5_noFill.png")),
                                       fill ? tr("No Fill") : tr("No Line"), m.menu, false, false);
        SkinIcon::set(noButton, QStringLiteral(":/home/image32/home/5_noFill.png"));
        // Checkable, so the button can show that the shape has no fill or line as well as set it.
        // A click toggles the check mark too, before the slot runs.
        noButton->setCheckable(true);
        connect(noButton, &QPushButton::clicked, this, none);
        connect(noButton, &QPushButton::released, m.menu, &GalleryMenu::galleryClick);
        (fill ? m_noFill : m_noLine) = noButton;
        auto* options = new CustomBtn(QIcon(), tr("More Options..."), m.menu, false, true);
        connect(options, &QPushButton::clicked, this,
                fill ? &CustomThemeDialog::moreFillOptions : &CustomThemeDialog::moreLineOptions);
        connect(options, &QPushButton::released, m.menu, &GalleryMenu::galleryClick);
        box->addWidget(noButton);
        box->addWidget(options);
        // More Colors, the none button and More Options make three rows below the gallery.
        rows = 3;
    }
    m.menu->setMenuLayout(box, QSize(266, 200), rows);
    button->setMenu(m.menu);
    m_galleries.insert(name, m.gallery);
    return m;
}

// Creates the five section widgets with their layouts first, then fills them and stacks them in
// the column. m_styleColumn and m_colorGroup must exist before this runs. The init calls must stay
// in this order, because each appends its Default buttons to m_defaultButtons and the numbers of
// those buttons depend on it.
void CustomThemeDialog::initStylePanel()
{
    QWidget* sections[5];
    for (QWidget*& w : sections) {
        w = new QWidget(m_styleColumn);
        // The fixed vertical policy keeps a section at the height its contents ask for, so spare
        // height goes to the stretch at the end of the column.
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // It has to be a QVBoxLayout: the init functions fetch it with an unchecked static_cast.
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(sc(3), sc(3), sc(3), sc(3));
        v->setSpacing(sc(6));
    }
    std::copy(std::begin(sections), std::end(sections), std::begin(m_sections));
    initPageSection(sections[0]);
    initShapeSection(sections[1]);
    initFrameSection(sections[2]);
    initBranchSection(sections[3]);
    initTextSection(sections[4]);
    auto* column = new QVBoxLayout(m_styleColumn);
    column->setContentsMargins(sc(6), sc(6), sc(17), sc(6));
    column->setSpacing(sc(30));
    for (QWidget* w : sections)
        column->addWidget(w);
    column->addStretch(1);
}

// Fills the page section with its four groups: background, font and colour, rainbow, and effect.
// The page may be null; then the remove button starts disabled and no gallery item is checked.
void CustomThemeDialog::initPageSection(QWidget* section)
{
    auto* v = static_cast<QVBoxLayout*>(section->layout());
    v->addWidget(sectionHeader(section, tr("Page Style:"), &CustomThemeDialog::defaultBackground));
    StyleButton* colours = styleButton(tr("Background colors"),
                                       buttonPicture(QStringLiteral("background_color")));
    StyleButton* pictures = styleButton(tr("Background pictures"),
                                        buttonPicture(QStringLiteral("background_picture")));
    m_removeBackground = styleButton(tr("Remove background"),
                                     buttonPicture(QStringLiteral("background_remove")));
    // This button has no menu and acts on its click, so the instant popup mode set by styleButton
    // is undone.
    m_removeBackground->setPopupMode(QToolButton::DelayedPopup);
    m_removeBackground->setEnabled(m_page && !m_page->fill().isNone());
    connect(m_removeBackground, &QToolButton::clicked, this, &CustomThemeDialog::removePageBackground);
    v->addLayout(buttonRow({colours, pictures, m_removeBackground}));
    v->addSpacing(sc(30));
    v->addWidget(sectionHeader(section, tr("Font and Color:"), &CustomThemeDialog::defaultTextAndColor));
    StyleButton* fonts = styleButton(tr("Theme font"),
                                     buttonPicture(QStringLiteral("theme_font")));
    StyleButton* themeColors = styleButton(tr("Theme color"),
                                           buttonPicture(QStringLiteral("theme_color")));
    v->addLayout(buttonRow({fonts, themeColors}));
    v->addSpacing(sc(30));
    v->addWidget(sectionHeader(section, tr("Rainbow Color:"), &CustomThemeDialog::defaultRainbow));

    // Rainbow and effect galleries sit in the section itself.
    auto inlineGallery = [&](const QString& name, const QString& folder, const QString& file, int count,
                             int width, void (CustomThemeDialog::*click)(RibbonGalleryItem*),
                             void (CustomThemeDialog::*hover)(RibbonGalleryItem*)) {
        // Fills a one-row gallery from numbered pictures. File numbers start at 1 and positions at
        // 0, so position 0 shows rainbow_1.png. The width passed in is the cells plus 3: four
        // cells of 54 make 216, hence 219, and two make 108, hence 111. A changed count therefore
        // needs a new width, as the scroll bar is off.
        auto* group = new RibbonGalleryGroup(this);
        group->setSize(ss(54, 35));
        for (int i = 0; i < count; ++i) {
            const QString path = folder + file.arg(i + 1);
            RibbonGalleryItem* item = group->addItem(QString(), QPixmap(path).scaled(ss(40, 35), Qt::KeepAspectRatio,
                                                                                   Qt::SmoothTransformation));
            item->setItemStyle(1);
            // The text holds the picture's resource path, not a caption for the user.
            item->setText(path);
        }
        auto* g = new RibbonGallery(section);
        g->setGalleryGroup(group);
        g->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        g->setBaseSize(ss(width, 35));
        g->setFixedSize(ss(width, 35));
        g->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setBorderVisible(true);
        g->setLabelsVisible(true);
        connect(g, &RibbonGallery::itemClicked, this, click);
        connect(g, &RibbonGallery::itemMoveHover, this, hover);
        m_galleries.insert(name, g);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(sc(20), 0, 0, 0);
        row->addWidget(g);
        row->addStretch(1);
        v->addLayout(row);
    };
    inlineGallery(QStringLiteral("rainbow"), QStringLiteral(":/dock/image/dock/rainbow/"),
                  QStringLiteral("rainbow_%1.png"), 4, 219, &CustomThemeDialog::itemClickedPageRainbow,
                  &CustomThemeDialog::itemHoverPageRainbow);
    v->addSpacing(sc(30));
    v->addWidget(sectionHeader(section, tr("Effect:"), &CustomThemeDialog::defaultEffect));
    inlineGallery(QStringLiteral("effect"), QStringLiteral(":/dock/image/dock/handwrite/"),
                  QStringLiteral("handwrite_%1.png"), 2, 111, &CustomThemeDialog::itemClickedPageEffect,
                  &CustomThemeDialog::itemHoverPageEffect);
    // The page's mode and effect are used directly as gallery positions. This must come after both
    // inlineGallery calls, since gallery() returns null for a name that is not registered yet.
    if (m_page) {
        gallery(QStringLiteral("rainbow"))->setCheckedIndex(m_page->rainbowMode());
        gallery(QStringLiteral("effect"))->setCheckedIndex(m_page->effectIndex());
    }

    // No none slot is passed, because removing the background has a button of its own.
    colorMenu(colours, QStringLiteral("pageColor"), &CustomThemeDialog::showPageColorPanel,
              &CustomThemeDialog::itemClickedPageColor, &CustomThemeDialog::morePageColors, nullptr);

    // Background pictures: one item per numbered picture of the folder.
    const QString folder = JXFilePathManager::dataFolder(QStringLiteral("background"));
    // Counts the files in the folder, whatever their names, and the loop below then expects them
    // to be named 1.png up to that count. A gap in the numbers or a foreign file leads to an item
    // with an empty thumbnail.
    const int count = int(QDir(folder).entryList(QDir::Files, QDir::Name).size());
    // Rounds up to full rows of seven: 14 pictures need 2 rows and 15 need 3. The width of 378
    // below is seven cells of 54.
    const int rows = (count + 6) / 7;
    Menu bg = galleryMenu(pictures, QStringLiteral("background"), ss(54, 54),
                          QSize(sc(378) + sc(2), sc(54) * rows), false, &CustomThemeDialog::showPageBackgroundMenu,
                          &CustomThemeDialog::itemClickedPageImage);
    // The thumbnail's side is in screen pixels, with both the interface scale and the pixel ratio
    // applied. At a scale of 1.5 and a ratio of 1 it is 72.
    const int side = int(48 * UnitUtil::dpiScale() * UnitUtil::s_pixelRatio);
    for (int i = 1; i <= count; ++i) {
        QPixmap thumb(side, side);
        thumb.fill(QColor(255, 255, 255, 0));
        QImage picture(folder + QString::number(i) + QStringLiteral(".png"));
        // A picture that cannot be loaded still gets its item, with a transparent thumbnail, so
        // position n keeps standing for picture n + 1.
        if (!picture.isNull()) {
            QPainter p(&thumb);
            p.drawImage(QRect(0, 0, side, side), picture.scaled(side, side, Qt::KeepAspectRatioByExpanding));
        }
        bg.group->addItem(QString(), thumb)->setItemStyle(1);
    }

    ThemeManager& m = ThemeManager::instance();
    // The list is read straight from the theme manager, and an item's position equals its index
    // there. The height allows for at least one row, so an empty list does not give a menu of
    // height zero.
    Menu fontMenu = galleryMenu(fonts, QStringLiteral("themeFont"), ss(224, 46),
                                QSize(sc(224), sc(46) * qMax(1, m.textThemes.count())), true,
                                &CustomThemeDialog::showPageThemeTextMenu, &CustomThemeDialog::itemClickedThemeText);
    for (int i = 0; i < m.textThemes.count(); ++i) {
        const ThemeText& t = m.textThemes[i];
        // A text theme without a name is listed under its font family.
        RibbonGalleryItem* item = fontMenu.group->addItem(t.name.isEmpty() ? t.family : t.name);
        item->setItemStyle(3);
    }
    Menu colorThemes = galleryMenu(themeColors, QStringLiteral("themeColor"), ss(240, 20),
                                   QSize(sc(243), sc(20) * qMax(1, m.colorThemes.count())), true,
                                   &CustomThemeDialog::showPageColorMenu, &CustomThemeDialog::itemClickedThemeColor);
    // Positions again match the indices of the manager's list, here for colour themes, each with
    // its strip of ten colours.
    for (int i = 0; i < m.colorThemes.count(); ++i) {
        RibbonGalleryItem* item = colorThemes.group->addItem(m.colorThemes[i].name, themeColorStrip(m.colorThemes[i]));
        item->setItemStyle(3);
    }
}

// Fills the shape section, which serves both ordinary shapes and relationships. Buttons for both
// uses share one row, and the two lists filled here say which to hide: fill, shape and shadow for
// relationships, the two arrow buttons for everything else.
void CustomThemeDialog::initShapeSection(QWidget* section)
{
    auto* v = static_cast<QVBoxLayout*>(section->layout());
    v->addWidget(sectionHeader(section, tr("Shape Style:"), &CustomThemeDialog::defaultShapeFmt));
    m_fillButton = styleButton(tr("Fill"), buttonPicture(QStringLiteral("fill_color")), 10);
    StyleButton* shape = styleButton(tr("Shape style"), StylePictures::shape(0, 2));
    StyleButton* shadow = styleButton(tr("Shadow"), StylePictures::shadow(1));
    m_beginArrowButton = styleButton(tr("Begin arrow type."), StylePictures::arrowType(1, true, false));
    m_endArrowButton = styleButton(tr("End arrow type."), StylePictures::arrowType(1, false, false));
    m_shapeOnly = {m_fillButton, shape, shadow};
    m_relationOnly = {m_beginArrowButton, m_endArrowButton};
    v->addLayout(buttonRow({m_fillButton, shape, shadow, m_beginArrowButton, m_endArrowButton}));

    // The name fillColor is what makes colorMenu build the No Fill variant.
    colorMenu(m_fillButton, QStringLiteral("fillColor"), &CustomThemeDialog::showFillColorPanel,
              &CustomThemeDialog::itemClickedShapeColor, &CustomThemeDialog::moreFillColors,
              &CustomThemeDialog::noShapeFill);
    Menu change = galleryMenu(shape, QStringLiteral("changeShape"), ss(60, 50), ss(242, 400), false,
                              &CustomThemeDialog::showChangeShapeMenu, &CustomThemeDialog::itemClickedReplaceShape);
    // The menu is created empty. Its group and menu are kept as members because the shapes on
    // offer depend on the picked row, and fillChangeShapeGroup refills the group.
    m_changeShapeGroup = change.group;
    m_changeShapeMenu = change.menu;
    const double s = UnitUtil::dpiScale();
    // Up to a scale of 1 the height is the scaled 596. Above that the fixed 10 is not scaled: at
    // 1.5 the result is 586 * 1.5 + 10 = 889.
    const int shadowHeight = s <= 1 ? sc(596) : int(586 * s + 10);
    Menu shadows = galleryMenu(shadow, QStringLiteral("shadow"), ss(56, 56), QSize(sc(170), shadowHeight), true,
                               nullptr, &CustomThemeDialog::itemClickedShapeShadow,
                               &CustomThemeDialog::moreShadowOptions);
    // Captions and items must be added in exactly this order and number, because shadowPresetOf
    // works out the preset from the position. Any change here has to be made there as well.
    shadows.group->addSeparator(tr("No Shadow"));
    shadows.group->addItem(QString(), StylePictures::shadow(0));
    // QT_TR_NOOP marks the words for translation while leaving them as plain literals; tr looks
    // them up when the captions are added.
    const char* kinds[3] = {QT_TR_NOOP("Outer"), QT_TR_NOOP("Inner"), QT_TR_NOOP("Perspective")};
    const int counts[3] = {9, 9, 5};
    // The preset number runs on across the three groups: 1 to 9 outer, 10 to 18 inner, 19 to 23
    // perspective. 0 is the no-shadow item above.
    int preset = 1;
    for (int k = 0; k < 3; ++k) {
        shadows.group->addSeparator(tr(kinds[k]));
        for (int i = 0; i < counts[k]; ++i)
            shadows.group->addItem(QString(), StylePictures::shadow(preset++));
    }
    // Builds the begin and end arrow menus alike, apart from the button, key, slots and pictures.
    // Without captions in between, a position equals the arrow type, 0 to 49.
    for (bool begin : {true, false}) {
        Menu arrows = galleryMenu(begin ? m_beginArrowButton : m_endArrowButton,
                                  begin ? QStringLiteral("beginArrow") : QStringLiteral("endArrow"), ss(170, 26),
                                  ss(193, 300), true,
                                  begin ? &CustomThemeDialog::showRelationBeginMenu : &CustomThemeDialog::showRelationEndMenu,
                                  begin ? &CustomThemeDialog::itemClickedBeginType : &CustomThemeDialog::itemClickedEndType);
        for (int type = 0; type < 50; ++type)
            arrows.group->addItem(QString(), StylePictures::arrowType(type, begin, OfficeStyle::s_isOffice2013Dark))
                ->setItemStyle(3);
    }
}

// Rebuilds the change-shape gallery for the current row of the kind table, or for the page row
// while there is no table. initShapeSection must have created the group. Styles count from 1, so
// the item at position 0 is style 1.
void CustomThemeDialog::fillChangeShapeGroup()
{
    m_changeShapeGroup->clear();
    m_changeShapeGroup->setSize(ss(60, 50));
    const int kind = pictureKind(m_kindTable ? m_kindTable->currentRow() : 0);
    // Relationships, kind 4, take a fixed three styles instead of asking StylePictures for the
    // count.
    const int count = kind == 4 ? 3 : StylePictures::shapeCount(kind);
    for (int style = 1; style <= count; ++style)
        m_changeShapeGroup->addItem(QString(), StylePictures::shape(kind, style));
}

// Fills the frame section with line colour, weight, dashes and rounded corners. The weight and
// dash menus and the No Line variant of the colour menu each lead to the line dialog through their
// More Options button.
void CustomThemeDialog::initFrameSection(QWidget* section)
{
    auto* v = static_cast<QVBoxLayout*>(section->layout());
    v->addWidget(sectionHeader(section, tr("Frame Style:"), &CustomThemeDialog::defaultFrameFmt));
    m_frameColorButton = styleButton(tr("Line colors"),
                                     buttonPicture(QStringLiteral("line_color")), 10);
    StyleButton* weight = styleButton(tr("Weight"), StylePictures::weight(1));
    StyleButton* dashes = styleButton(tr("Dashes"), StylePictures::dash(2));
    StyleButton* round = styleButton(tr("Rounded corner"), StylePictures::corner(8), 2);
    v->addLayout(buttonRow({m_frameColorButton, weight, dashes, round}));

    colorMenu(m_frameColorButton, QStringLiteral("frameColor"), &CustomThemeDialog::showFrameColorPanel,
              &CustomThemeDialog::itemClickedFrameColor, &CustomThemeDialog::moreFrameColors,
              &CustomThemeDialog::noFrameLine);
    Menu w = galleryMenu(weight, QStringLiteral("frameWeight"), ss(180, 26), ss(180, 236), true,
                         &CustomThemeDialog::showFrameWeightMenu, &CustomThemeDialog::itemClickedFrameWeight,
                         &CustomThemeDialog::moreLineOptions);
    // The g format drops trailing zeros, so the captions read 0.25, 1 and 1.5. Nine rows of 26
    // make 234, which fits the gallery height of 236.
    for (double pt : weights())
        w.group->addItem(QString::number(pt, 'g', 6), StylePictures::weight(pt))->setItemStyle(3);
    Menu d = galleryMenu(dashes, QStringLiteral("frameDash"), ss(178, 26), ss(180, 261), false,
                         &CustomThemeDialog::showFrameDashesMenu, &CustomThemeDialog::itemClickedFrameDashes,
                         &CustomThemeDialog::moreLineOptions);
    // Dash styles count from 1, so position 0 is dash 1. The ten rows take 260 of the 261 height.
    for (int dash = 1; dash <= 10; ++dash)
        d.group->addItem(QString(), StylePictures::dash(dash))->setItemStyle(3);
    Menu r = galleryMenu(round, QStringLiteral("frameRound"), ss(46, 46), ss(186, 92), true,
                         &CustomThemeDialog::showFrameRoundMenu, &CustomThemeDialog::itemClickedFrameRound);
    for (int radius : cornerRadii())
        r.group->addItem(QString(), StylePictures::corner(radius))->setItemStyle(1);
}

// Fills the branch section in two button rows. Its menus have no More Options and its colour menu
// no No Line entry, unlike their frame counterparts. Weights and dashes use the same values and
// order as the frame menus, so positions mean the same in both.
void CustomThemeDialog::initBranchSection(QWidget* section)
{
    auto* v = static_cast<QVBoxLayout*>(section->layout());
    v->addWidget(sectionHeader(section, tr("Branch Style:"), &CustomThemeDialog::defaultLineFmt));
    m_branchColorButton = styleButton(tr("Branch line colors"),
                                      buttonPicture(QStringLiteral("line_color")), 10);
    StyleButton* weight = styleButton(tr("Branch line weight"), StylePictures::weight(1.5), 2);
    const QString connectorFolder = QStringLiteral(":/dock/image/dock/connectorstyle/");
    StyleButton* connector = styleButton(tr("Connector style"), QPixmap(connectorFolder + connectorPictures()[2]));
    StyleButton* thickness = styleButton(tr("Branch thickness"), StylePictures::taper(4), 2);
    StyleButton* arrows = styleButton(tr("Branch arrows"), StylePictures::branchArrow(4));
    StyleButton* dashes = styleButton(tr("Branch dashes"), StylePictures::dash(2));
    v->addLayout(buttonRow({m_branchColorButton, weight}));
    v->addSpacing(sc(6));
    v->addLayout(buttonRow({connector, thickness, arrows, dashes}));

    colorMenu(m_branchColorButton, QStringLiteral("branchColor"), &CustomThemeDialog::showLineColorPanel,
              &CustomThemeDialog::itemClickedLineColor, &CustomThemeDialog::moreLineColors, nullptr);
    Menu w = galleryMenu(weight, QStringLiteral("branchWeight"), ss(180, 26), ss(180, 236), true,
                         &CustomThemeDialog::showLineWeightMenu, &CustomThemeDialog::itemClickedLineWeight);
    for (double pt : weights())
        w.group->addItem(QString::number(pt, 'g', 6), StylePictures::weight(pt))->setItemStyle(3);
    Menu c = galleryMenu(connector, QStringLiteral("connector"), ss(56, 56), ss(226, 170), false,
                         &CustomThemeDialog::showLineStyleMenu, &CustomThemeDialog::itemClickedLineStyle);
    // Names in the order of connectorPictures; a new connector needs an entry in both lists and a
    // higher count in the loop.
    const char* names[10] = {QT_TR_NOOP("Line"), QT_TR_NOOP("Arc"), QT_TR_NOOP("Curve"), QT_TR_NOOP("Elbow"),
                             QT_TR_NOOP("Round"), QT_TR_NOOP("Side Arc"), QT_TR_NOOP("Spider"),
                             QT_TR_NOOP("Centre"), QT_TR_NOOP("Arrow 1"), QT_TR_NOOP("Arrow 2")};
    for (int i = 0; i < 10; ++i) {
        RibbonGalleryItem* item = c.group->addItem(QString(), QPixmap(connectorFolder + connectorPictures()[i]));
        item->setItemStyle(1);
        // The item has no caption, so its translated name is given as the tool tip and also stored
        // under UserRole for code that handles the item.
        item->setToolTip(tr(names[i]));
        item->setData(Qt::UserRole, tr(names[i]));
    }
    Menu t = galleryMenu(thickness, QStringLiteral("thickness"), ss(46, 46), ss(140, 92), true,
                         &CustomThemeDialog::showLineThicknessMenu, &CustomThemeDialog::itemClickedLineThickness);
    // The six tapers, 0 to 5, are the positions thicknessItem returns. Three cells of 46 fit the
    // width of 140, which gives two rows.
    for (int i = 0; i < 6; ++i)
        t.group->addItem(QString(), StylePictures::taper(i))->setItemStyle(1);
    Menu d = galleryMenu(dashes, QStringLiteral("branchDash"), ss(178, 26), ss(180, 261), false,
                         &CustomThemeDialog::showLineDashMenu, &CustomThemeDialog::itemClickedLineDash);
    for (int dash = 1; dash <= 10; ++dash)
        d.group->addItem(QString(), StylePictures::dash(dash))->setItemStyle(3);
    // 13 is the number of codes in branchArrowTypes, so the whole list shows without scrolling. It
    // has to grow with that list.
    Menu a = galleryMenu(arrows, QStringLiteral("branchArrow"), ss(178, 26), QSize(sc(180), 13 * sc(26)), false,
                         &CustomThemeDialog::showLineArrowMenu, &CustomThemeDialog::itemClickedLineArrow);
    for (int code : branchArrowTypes())
        a.group->addItem(QString(), StylePictures::branchArrow(code))->setItemStyle(3);
}

// Fills the text section with two rows: family, size and the grow and shrink buttons, then bold,
// italic, underline and the text colour.
void CustomThemeDialog::initTextSection(QWidget* section)
{
    auto* v = static_cast<QVBoxLayout*>(section->layout());
    v->addWidget(sectionHeader(section, tr("Text Style:"), &CustomThemeDialog::defaultTextFmt));
    const QFont menuFont = JXVersion::menuFont();
    m_familyBox = new JXFontComboBox(section);
    m_familyBox->setObjectName(QStringLiteral("FontComboBox"));
    m_familyBox->setFixedSize(ss(130, 26));
    m_familyBox->setMaxVisibleItems(18);
    m_familyBox->setFont(menuFont);
    m_sizeBox = new SizeComboBox(section);
    m_sizeBox->setObjectName(QStringLiteral("FontComboBox"));
    m_sizeBox->setFixedSize(ss(38, 26));
    m_sizeBox->setMaxVisibleItems(18);
    m_sizeBox->setFont(menuFont);
    // Editable, so a size outside the preset list can be typed in.
    m_sizeBox->setEditable(true);
    for (double size : JXVersion::s_fontSizeList)
        m_sizeBox->addItem(QString::number(size, 'g', 6));
    // activated is emitted when the user makes a choice, not when code sets the index. The boxes
    // can therefore be brought in line with the picked shape without causing an edit;
    // currentIndexChanged would react to both.
    connect(m_familyBox, QOverload<const QString&>::of(&QComboBox::activated), this,
            &CustomThemeDialog::textFontFamily);
    connect(m_sizeBox, QOverload<const QString&>::of(&QComboBox::activated), this, &CustomThemeDialog::textFontSize);

    // Makes a plain action button. The shortcut belongs to the button and triggers its click, so
    // mouse and keyboard take the same path.
    auto tool = [&](const QString& glyph, const QString& tip, const QKeySequence& key) {
        auto* b = new QToolButton(section);
        b->setFixedSize(ss(30, 26));
        b->setAutoRaise(true);
        b->setToolTip(tip);
        b->setIcon(QIcon(StylePictures::pictureOr(QStringLiteral(":/home/image/home/2_") + glyph + ".png", glyph,
                                                  sc(16))));
        b->setShortcut(key);
        return b;
    };
    QToolButton* grow = tool(QStringLiteral("fontsizeup"), tr("<b>Grow font (Ctrl+Shift+.)</b><br/>Increase font size."),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period));
    QToolButton* shrink = tool(QStringLiteral("fontsizedown"),
                               tr("<b>Shrink font (Ctrl+Shift+,)</b><br/>Decrease font size."),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma));
    connect(grow, &QToolButton::clicked, this, &CustomThemeDialog::plusFontSize);
    connect(shrink, &QToolButton::clicked, this, &CustomThemeDialog::reduceFontSize);
    // Makes a checkable button whose letter is drawn in the style it stands for. The QFont setter
    // is passed in as a member pointer, so one helper serves bold, italic and underline.
    auto emphasis = [&](const QString& text, const QString& tip, const QKeySequence& key, void (QFont::*set)(bool)) {
        auto* b = new QToolButton(section);
        b->setFixedSize(ss(30, 26));
        b->setAutoRaise(true);
        b->setCheckable(true);
        b->setToolTip(tip);
        b->setText(text);
        // Must stay after setText, which replaces a button's shortcut with the mnemonic of the new
        // text.
        b->setShortcut(key);
        // A widget's font is read-only in place, so a copy is changed and set back.
        QFont f = b->font();
        (f.*set)(true);
        b->setFont(f);
        return b;
    };
    m_boldButton = emphasis(QStringLiteral("B"), tr("<b>Bold (Ctrl+B)</b><br/>Make the selected text bold."),
                            QKeySequence(Qt::CTRL | Qt::Key_B), &QFont::setBold);
    m_italicButton = emphasis(QStringLiteral("I"), tr("<b>Italic (Ctrl+I)</b><br/>Italicize the selected text."),
                              QKeySequence(Qt::CTRL | Qt::Key_I), &QFont::setItalic);
    m_underlineButton = emphasis(QStringLiteral("U"),
                                 tr("<b>Underline (Ctrl+U)</b><br/>Underline the selected text."),
                                 QKeySequence(Qt::CTRL | Qt::Key_U), &QFont::setUnderline);
    // clicked is not emitted by setChecked, so updating the check marks from code does not start
    // an edit.
    connect(m_boldButton, &QToolButton::clicked, this, &CustomThemeDialog::textBold);
    connect(m_italicButton, &QToolButton::clicked, this, &CustomThemeDialog::textItalic);
    connect(m_underlineButton, &QToolButton::clicked, this, &CustomThemeDialog::textUnderline);

    m_textColorButton = new StyleButton(section);
    m_textColorButton->setButtonType(11);
    m_textColorButton->setFixedSize(ss(34, 26));
    // Splits the button: the main part emits clicked and goes to recentFontColorClicked, while the
    // arrow part opens the colour menu.
    m_textColorButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_textColorButton->setAutoRaise(true);
    m_textColorButton->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    m_textColorButton->setToolTip(tr("<b>Text color (Ctrl+Shift+D)</b><br/>Change the text color."));
    m_textColorButton->setPixmap(StylePictures::glyph(QStringLiteral("fontcolor"), sc(16)), false);
    SkinIcon::set(m_textColorButton, QStringLiteral(":/dock/image32/dock/1_fontcolor.png"));
    const QStringList recent = JXConfig::instance().recentFontColors;
    // The button starts out showing the first of the recent font colours. With an empty list it
    // keeps the colour StyleButton gives it.
    if (!recent.isEmpty()) {
        QColor c;
        c.setNamedColor(recent.first());
        m_textColorButton->setColor(QBrush(c));
    }
    connect(m_textColorButton, &QToolButton::clicked, this, &CustomThemeDialog::recentFontColorClicked);
    colorMenu(m_textColorButton, QStringLiteral("textColor"), &CustomThemeDialog::showTextColorPanel,
              &CustomThemeDialog::itemClickedFontColor, &CustomThemeDialog::moreFontColors, nullptr);

    auto* row1 = new QHBoxLayout;
    row1->setContentsMargins(sc(22), 0, 0, 0);
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (QWidget* w : {static_cast<QWidget*>(m_familyBox), static_cast<QWidget*>(m_sizeBox),
                       static_cast<QWidget*>(grow), static_cast<QWidget*>(shrink)})
        row1->addWidget(w);
    row1->addStretch(1);
    auto* row2 = new QHBoxLayout;
    row2->setContentsMargins(sc(22), 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(m_boldButton), static_cast<QWidget*>(m_italicButton),
                       static_cast<QWidget*>(m_underlineButton), static_cast<QWidget*>(m_textColorButton)})
        row2->addWidget(w);
    row2->addStretch(1);
    v->addLayout(row1);
    v->addLayout(row2);
}

// The fill, line and shadow dialogs edit the picked kind through setFormat
// and setShadow, modally, as frameless windows of their own.
void CustomThemeDialog::moreFillOptions()
{
    // The dialog lives on the stack and exec blocks until it is closed, so the object picked here
    // stays its subject for the whole run.
    FillDialog dialog(m_frame, this);
    // setWindowFlags replaces the flags as a whole and hides a visible window, so it is called
    // before exec shows the dialog.
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setObjectForTheme(currentObject(), this);
    dialog.fitGradientBar();
    dialog.exec();
}

// Serves the More Options buttons of the frame colour, weight and dash menus alike.
void CustomThemeDialog::moreLineOptions()
{
    LineDialog dialog(m_frame, this);
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    JXShape* current = currentObject();
    // With no current object the dialog is given a null item, but this editor is still its target.
    dialog.setThemeTarget(current ? current->objToItem() : nullptr, this);
    dialog.exec();
}

// Follows the same steps as moreLineOptions, but the edits come back through setShadow.
void CustomThemeDialog::moreShadowOptions()
{
    ShadowDialog dialog(m_frame, this);
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    JXShape* current = currentObject();
    dialog.setThemeTarget(current ? current->objToItem() : nullptr, this);
    dialog.exec();
}
