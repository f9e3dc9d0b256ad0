// What the items of the theme editor's drop-downs do to the sample map, and
// how each drop-down marks the current value when it opens.
#include "CustomThemeDialog.h"

#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXFilePathManager.h"
#include "JXFontComboBox.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "ShapeLook.h"
#include "ThemeRecords.h"
#include "JXThemeView.h"
#include "AppFrame.h"
#include "PageStyleCommands.h"
#include "RibbonGallery.h"
#include "SharedColorDialog.h"
#include "SizeComboBox.h"
#include "StyleButton.h"
#include "TableWidget.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QToolButton>

using namespace Qtitan;

namespace {

double toPoints(double px) { return px * 72.0 / 96.0; }
double toPixels(double pt) { return pt * 96.0 / 72.0; }

// An item that is null or holds no colour gives an invalid QColor, since dynamic_cast then yields
// null. The click handlers rely on this: their isValid() test also covers the null item, so they
// can call item->getIndex() after it.
QColor itemColor(RibbonGalleryItem* item)
{
    auto* c = dynamic_cast<GalleryItemColor*>(item);
    return c ? c->color().qColor() : QColor();
}

// A chosen colour keeps the alpha of a solid paint, else it is opaque.
QColor withAlphaOf(const JXPaint& paint, QColor c)
{
    // With a solid paint of alpha 128 the new colour also gets 128. A picture, a gradient or no
    // paint gives 255. Any alpha that c brought along is replaced.
    c.setAlpha(paint.type() == JXPaint::Solid ? paint.getSolidColor().qColor().alpha() : 255);
    return c;
}

// Position of the record with the id in a theme record list, -1 when absent.
template <typename List, typename Id>
int positionOfId(List& list, Id id)
{
    // The first match wins. Casting the record's id to the type of the wanted id keeps signed and
    // unsigned ids comparable. The result goes straight to setCheckedIndex, where -1 leaves no
    // item marked.
    for (int i = 0; i < list.count(); ++i)
        if (Id(list[i].id) == id)
            return i;
    return -1;
}

} // namespace

// ---- shared

bool CustomThemeDialog::pickColor(QColor& colour)
{
    return pickColorWithDialog(colour);
}

// Marks the item of a colour panel that matches the colour. The colour is first looked up in the
// page's colour theme, and that index is then turned into an item index. Without a page, a colour
// theme or a valid colour the mark is cleared with -1, so callers pass an invalid QColor to say
// "nothing to mark".
void CustomThemeDialog::checkColor(RibbonGallery* g, const QColor& colour)
{
    if (!g)
        return;
    ThemeColor* theme = m_page ? m_page->themeColor() : nullptr;
    g->setCheckedIndex(theme && colour.isValid() ? colorItemIndex(theme->panelColorIndex(colour)) : -1);
}

// Picks the parts of the editor that suit the row of the kind table. Widgets tied to a
// relationship and widgets tied to other shapes swap places, then the five sections are shown or
// hidden as a whole.
void CustomThemeDialog::showSections(int row)
{
    const bool relation = row == RelationshipRow;
    for (QWidget* w : m_shapeOnly)
        w->setVisible(!relation);
    for (QWidget* w : m_relationOnly)
        w->setVisible(relation);
    const bool page = row == PageRow;
    const bool noText = row == SummaryRow || row == BoundaryRow;
    // Counts on the topic rows from MainIdeaRow to SubTopicRow being contiguous, with no other
    // kind between them. The same range test is used in updateDefaultButtons and
    // updateColorButtons, so a new row has to fit all three.
    const bool branch = row >= MainIdeaRow && row <= SubTopicRow;
    // Section 0 belongs to the page, 1 and 2 to every other row, 3 to topics, and 4 to rows with
    // text. SummaryRow gives {no, yes, yes, no, no}, and MainIdeaRow gives {no, yes, yes, yes,
    // yes}.
    const bool shown[5] = {page, !page, !page, branch, !page && !noText};
    for (int i = 0; i < 5; ++i)
        if (m_sections[i])
            m_sections[i]->setVisible(shown[i]);
}

void CustomThemeDialog::resizeShapeGallery(int row)
{
    const QSize size = row == CalloutRow                           ? QSize(242, 201)
                       : row == RelationshipRow                     ? QSize(182, 51)
                       : row == SummaryRow || row == BoundaryRow    ? QSize(242, 151)
                                                                    : QSize(242, 401);
    if (auto* g = gallery(QStringLiteral("changeShape"))) {
        // The gallery gets scaled pixels, with fractions cut off: at a scale of 1.5, 242 x 401
        // becomes 363 x 601. The menu below is handed the unscaled size.
        const double t = UnitUtil::dpiScale96();
        g->setBaseSize(QSize(int(size.width() * t), int(size.height() * t)));
        g->setMinimumSize(g->baseSize());
    }
    if (m_changeShapeMenu)
        m_changeShapeMenu->setGallerySize(size, 0);
}

void CustomThemeDialog::refreshSections()
{
    // The table reports row -1 when nothing is selected. That case, like a table that does not
    // exist yet, falls back to the page row.
    refreshControls(m_kindTable && m_kindTable->currentRow() >= 0 ? m_kindTable->currentRow() : PageRow);
}

// Brings the whole editor in line with one row of the kind table. The steps read the page and the
// current object, so call this after a change has been made to them, not before.
void CustomThemeDialog::refreshControls(int row)
{
    showSections(row);
    resizeShapeGallery(row);
    updateDefaultButtons(row);
    updateColorButtons(row);
    updateTextControls(row);
    if (m_page)
        enableColorButtons(row, m_page->rainbowMode());
    // No shadow item stays marked after a refresh, which is why itemClickedShapeShadow sets its
    // mark after applying the shadow.
    if (auto* g = gallery(QStringLiteral("shadow")))
        g->setCheckedIndex(-1);
    if (m_view)
        m_view->viewport()->update();
}

namespace {

// A paint on a colour button: its first colour when solid, no colour when none, else the paint.
void showPaint(StyleButton* b, const JXPaint& paint)
{
    if (!b)
        return;
    if (paint.type() == JXPaint::Solid)
        b->setColor(QBrush(paint.getColorAt(0).qColor()));
    else if (paint.isNone())
        b->setColor(QBrush(), true);
    else
        b->setPaint(paint);
}

} // namespace

// Enables each "back to default" button just when its reset would change something, by comparing
// the current values with those of the source theme. Buttons 0 to 3 belong to the page row, 4 to 7
// to shapes.
void CustomThemeDialog::updateDefaultButtons(int row)
{
    JXShape* s = currentObject();
    // The page row needs no current object, but the other rows do. On this early return the
    // buttons keep the state they had.
    if (!m_sourceTheme || !m_page || (row != PageRow && !s))
        return;
    // Everything starts disabled, so a button that does not apply to the row stays off without a
    // branch of its own. For a shape that is no topic, for instance, buttons 6 and 7 are not
    // touched again.
    for (QToolButton* b : m_defaultButtons)
        b->setEnabled(false);
    auto enable = [this](int i, bool on) {
        if (QToolButton* b = defaultButton(i))
            b->setEnabled(on);
    };
    if (row == PageRow) {
        // The theme's background: its effect's colour, else its colour theme's.
        ThemeEffect* effect = m_sourceTheme->effectTheme();
        // An effect with an invalid background counts as having none, so the first colour of the
        // colour theme is used in that case too.
        QColor themeColour = effect ? effect->background : QColor();
        if (!themeColour.isValid())
            if (ThemeColor* colours = m_sourceTheme->colorTheme())
                themeColour = colours->colors[0];
        const JXPaint& fill = m_page->fill();
        const QColor pageColour = fill.isNone() ? ThemeStyle::pageBackground(m_page) : fill.getColorAt(0).qColor();
        const int code = m_sourceTheme->background;
        // Background codes 0, 1 and 100 do not stand for a picture; any other code does.
        const bool themePicture = code != 1 && code != 0 && code != 100;
        const bool pagePicture = fill.type() == JXPaint::Picture;
        // Comparing rgba() includes the alpha, so a background that differs from the theme's in
        // opacity alone still enables the button. A picture on one side and none on the other
        // enables it too.
        enable(0, pageColour.rgba() != themeColour.rgba() || themePicture != pagePicture);
        enable(1, m_page->textThemeId() != m_sourceTheme->textId || uint(m_page->colorThemeNo()) != m_sourceTheme->colorId);
        enable(2, m_page->rainbowMode() != m_sourceTheme->rainbow);
        enable(3, m_page->effectIndex() != m_sourceTheme->effectIndex);
        return;
    }
    const bool rainbow = m_page->rainbowMode() != 0;
    JXMMShape* t = s->objToMMShape();
    TopicStyle now, theme, frameTheme;
    // Both styles start out equal, so a comparison can find a difference only after one of the
    // branches below has set them.
    int styleNow = s->shapeStyleForUI(), styleTheme = styleNow;
    // A topic's theme values can be asked for directly, and one style serves both the shape and
    // the frame comparison. Other shapes have to be reset on trial to find theirs.
    if (t) {
        now = ThemeStyle::topicStyle(t);
        styleNow = now.shape;
        theme = frameTheme = ThemeStyle::topicThemeStyle(t);
        styleTheme = theme.shape;
    } else {
        // What each reset would give, the shape left as it was.
        now = ThemeStyle::shapeStyleOf(s);
        now.shadow = s->getShadowFormat();
        // The trial resets work on the real shape, so its look is captured first and restored
        // after each one. Nothing may return between a reset and its restore, or the sample map
        // would keep the theme's look.
        const ShapeLook kept = ShapeLook::capture(s);
        ThemeStyle::resetToTheme(s, JXShape::CustomFill | JXShape::CustomShadow | JXShape::CustomShape);
        theme = ThemeStyle::shapeStyleOf(s);
        theme.shadow = s->getShadowFormat();
        styleTheme = s->shapeStyleForUI();
        kept.restore(s);
        // The line is reset in a second trial that starts from the restored shape. In this way
        // theme holds the result of the fill, shadow and shape reset, and frameTheme that of the
        // frame reset alone.
        ThemeStyle::resetToTheme(s, JXShape::CustomLine);
        frameTheme = ThemeStyle::shapeStyleOf(s);
        kept.restore(s);
    }
    // In a rainbow mode a different fill does not count, so only the shadow or the shape style can
    // enable the button.
    enable(4, (!rainbow && !(now.fill == theme.fill)) || !(now.shadow == theme.shadow) || styleNow != styleTheme);
    const JXLineFormat& a = now.line;
    const JXLineFormat& b = frameTheme.line;
    // In a rainbow mode the line's paint is left out and just width, dash and corner radius are
    // compared; otherwise the whole line format is. The 1 is added because qFuzzyCompare is
    // relative and fails near zero: 0 against 1e-13 would differ, 1 against 1 + 1e-13 does not.
    enable(5, rainbow ? (!qFuzzyCompare(1 + a.width, 1 + b.width) || a.dash != b.dash
                         || !qFuzzyCompare(1 + a.cornerRadius, 1 + b.cornerRadius))
                      : !(a == b));
    if (t && row >= MainIdeaRow && row <= SubTopicRow)
        enable(6, now.branchColor.rgba() != theme.branchColor.rgba() || !qFuzzyCompare(1 + now.branchWidth, 1 + theme.branchWidth)
                      || now.branchDash != theme.branchDash || now.branchArrow != theme.branchArrow
                      || now.connector != theme.connector || !qFuzzyCompare(1 + now.thickness, 1 + theme.thickness));
    // Font comparison is for topics alone; other shapes leave theme.font at its default, which
    // would be no basis for a comparison.
    if (t) {
        const QFont& f = now.font;
        const QFont& g = theme.font;
        enable(7, f.family() != g.family() || !qFuzzyCompare(f.pointSizeF(), g.pointSizeF()) || f.italic() != g.italic()
                      || f.underline() != g.underline() || f.stretch() != g.stretch());
    }
}

// Shows the current paints on the colour buttons of the row. For the page row it marks the rainbow
// and effect galleries instead, and switches the button that removes the background.
void CustomThemeDialog::updateColorButtons(int row)
{
    if (m_sections[3])
        m_sections[3]->setVisible(row >= MainIdeaRow && row <= SubTopicRow);
    if (row == PageRow) {
        if (!m_page)
            return;
        if (m_removeBackground)
            m_removeBackground->setEnabled(!m_page->fill().isNone());
        if (auto* g = gallery(QStringLiteral("rainbow")))
            g->setCheckedIndex(m_page->rainbowMode());
        if (auto* g = gallery(QStringLiteral("effect")))
            g->setCheckedIndex(m_page->effectIndex());
        return;
    }
    JXShape* s = currentObject();
    if (!s)
        return;
    const JXLineFormat line = s->getLineFormat();
    // A relationship is just a line, so its paint goes on the frame button and the fill button is
    // left as it is.
    if (row == RelationshipRow) {
        showPaint(m_frameColorButton, line.paint);
        return;
    }
    if (row == SummaryRow || row == BoundaryRow) {
        showPaint(m_fillButton, s->getFillFormat());
        showPaint(m_frameColorButton, line.paint);
        return;
    }
    // The remaining rows are for topics. A current object that is not one leaves the buttons
    // unchanged.
    JXMMShape* t = s->objToMMShape();
    if (!t)
        return;
    showPaint(m_fillButton, t->getFillFormat());
    showPaint(m_frameColorButton, line.paint);
    if (m_branchColorButton) {
        if (line.paint.type() == JXPaint::Solid)
            m_branchColorButton->setColor(QBrush(t->reflectBranchColor().qColor()));
        else if (!line.paint.isNone())
            m_branchColorButton->setPaint(line.paint);
    }
}

// Fill, frame and branch colours can be edited in mode 0 alone. The fill button is also off for
// relationships and summaries, whatever the mode. refreshControls calls this after
// updateColorButtons, so the paint shown and the enabled state are set separately.
void CustomThemeDialog::enableColorButtons(int row, int rainbowMode)
{
    const bool plain = rainbowMode == 0;
    if (m_fillButton)
        m_fillButton->setEnabled(plain && row != RelationshipRow && row != SummaryRow);
    for (StyleButton* b : {m_frameColorButton, m_branchColorButton})
        if (b)
            b->setEnabled(plain);
}

void CustomThemeDialog::updateTextControls(int row)
{
    if (row == PageRow || row == SummaryRow || row == BoundaryRow)
        return;
    refreshTextControls();
    JXShape* s = currentObject();
    JXText* text = s ? s->text() : nullptr;
    // The button takes the colour of the text only while the list of recent font colours is empty.
    // Once there are recent colours it keeps what it shows, since a click on it applies the first
    // of them, not the colour of the current text.
    if (text && m_textColorButton && JXConfig::instance().recentFontColors.isEmpty())
        m_textColorButton->setColor(QBrush(text->textFormat().foreground));
}

// Copies the font of the current topic into the text controls. The null test on m_familyBox stands
// for all of them: the three style buttons and the size box must exist whenever the family box
// does.
void CustomThemeDialog::refreshTextControls()
{
    JXShape* current = currentObject();
    JXMMShape* t = current ? current->objToMMShape() : nullptr;
    if (!t || !m_familyBox)
        return;
    const QFont f = ThemeStyle::topicFont(t);
    // setChecked emits toggled when the state changes. Blocking the signals keeps this display of
    // the topic's font from being taken for an edit by the user.
    for (QToolButton* b : {m_boldButton, m_italicButton, m_underlineButton})
        b->blockSignals(true);
    m_boldButton->setChecked(f.bold());
    m_italicButton->setChecked(f.italic());
    m_underlineButton->setChecked(f.underline());
    for (QToolButton* b : {m_boldButton, m_italicButton, m_underlineButton})
        b->blockSignals(false);
    // The blockers last to the end of the function, so they cover both boxes while their values
    // are set.
    const QSignalBlocker a(m_sizeBox);
    const QSignalBlocker b(m_familyBox);
    // The 'g' format drops needless zeros: 12 points shows as "12" and 10.5 as "10.5".
    // textFontSize can parse this form again.
    m_sizeBox->setCurrentText(QString::number(f.pointSizeF(), 'g', 6));
    m_familyBox->setCurrentFont(f);
}

// The one place where the page's background changes: the paint, the on/off flag and the kind are
// set together so that they agree. It neither checks m_page nor records an undo step, so callers
// do both first.
void CustomThemeDialog::setPageBackground(const JXPaint& paint)
{
    m_page->setFill(paint);
    m_page->setBackground(!paint.isNone());
    // No paint gives kind 0, a picture 3, and anything else, such as a solid colour, 2.
    m_page->setBackgroundKind(paint.isNone() ? 0 : paint.type() == JXPaint::Picture ? 3 : 2);
    if (m_removeBackground)
        m_removeBackground->setEnabled(!paint.isNone());
    if (m_view)
        m_view->viewport()->update();
    updateDefaultButtons(m_kindTable && m_kindTable->currentRow() >= 0 ? m_kindTable->currentRow() : PageRow);
}

// ---- page section

void CustomThemeDialog::showPageColorPanel()
{
    fillEditorColorGroup();
    // The conditional yields a temporary, whose life is extended by binding it to this reference,
    // so fill stays valid to the end of the function.
    const JXPaint& fill = m_page ? m_page->fill() : JXPaint();
    checkColor(gallery(QStringLiteral("pageColor")), fill.isNone() ? QColor() : fill.getColorAt(0).qColor());
}

void CustomThemeDialog::itemClickedPageColor(RibbonGalleryItem* item)
{
    QColor c = itemColor(item);
    if (!m_page || !c.isValid())
        return;
    // The alpha is taken from the old background, so this has to happen before setPageBackground
    // replaces it.
    c = withAlphaOf(m_page->fill(), c);
    // Item 98 gives position 0 and item 100 gives 2, while items before 98 give a negative
    // position. The other colour panels count in the same way.
    const int position = item->getIndex() - 98;
    pushUndo({});
    JXPaint paint;
    paint.setSolidColor(JXColor(c));
    setPageBackground(paint);
    // name() gives the form #rrggbb without alpha, so the list of recent colours remembers the hue
    // but not the opacity.
    JXConfig::instance().insertShapeColor(c.name(), position);
    if (m_frame)
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
}

void CustomThemeDialog::morePageColors()
{
    if (!m_page)
        return;
    // The dialog opens on the page's present colour, or on white when the page has no fill.
    QColor c = m_page->fill().isNone() ? QColor(Qt::white) : m_page->fill().getColorAt(0).qColor();
    // The undo step is recorded after the dialog, so cancelling it leaves no empty step behind.
    if (!pickColor(c))
        return;
    pushUndo({});
    JXPaint paint;
    paint.setSolidColor(JXColor(withAlphaOf(m_page->fill(), c)));
    setPageBackground(paint);
}

void CustomThemeDialog::showPageBackgroundMenu()
{
    // Picture numbers count from 1 and gallery items from 0, so picture 3 marks item 2. A page
    // without a picture clears the mark.
    if (auto* g = gallery(QStringLiteral("background")))
        g->setCheckedIndex(m_page && m_page->fill().type() == JXPaint::Picture ? m_page->fill().pictureNumber() - 1 : -1);
}

void CustomThemeDialog::itemClickedPageImage(RibbonGalleryItem* item)
{
    if (!m_page || !item)
        return;
    // The reverse of the mark in showPageBackgroundMenu: item 2 loads 3.png from the background
    // folder.
    const int number = item->getIndex() + 1;
    const QString path =
        JXFilePathManager::dataFolder(QStringLiteral("background")) + QString::number(number) + QStringLiteral(".png");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // The bytes are decoded once as a test. A missing, unreadable or damaged image therefore ends
    // here, before an undo step is recorded or the page is changed.
    if (QImage::fromData(bytes).isNull())
        return;
    pushUndo({});
    JXPaint paint;
    // The number is kept with the bytes because showPageBackgroundMenu needs it to mark the item
    // again.
    paint.setPicture(number, path, bytes);
    setPageBackground(paint);
}

void CustomThemeDialog::removePageBackground()
{
    if (!m_page || m_page->fill().isNone())
        return;
    pushUndo({});
    setPageBackground(JXPaint());
}

void CustomThemeDialog::showPageThemeTextMenu()
{
    // The page stores the id of its text theme, not a position, so the id is looked up in the
    // list. A theme that is no longer in the list leaves nothing marked.
    if (auto* g = gallery(QStringLiteral("themeFont")); g && m_page)
        g->setCheckedIndex(positionOfId(ThemeManager::instance().textThemes, m_page->textThemeId()));
}

// Works by position, the reverse of the lookup in showPageThemeTextMenu. The order matters: record
// the undo step, apply the theme, lay the map out again, then refresh the controls from the
// result.
void CustomThemeDialog::itemClickedThemeText(RibbonGalleryItem* item)
{
    ThemeText* text = item ? ThemeManager::instance().textThemes.textThemeAt(item->getIndex()) : nullptr;
    if (!m_page || !text)
        return;
    pushUndo({}, true);
    m_page->applyThemeText(text->id, true);
    relayout();
    refreshSections();
}

void CustomThemeDialog::showPageColorMenu()
{
    if (auto* g = gallery(QStringLiteral("themeColor")); g && m_page)
        g->setCheckedIndex(positionOfId(ThemeManager::instance().colorThemes, m_page->colorThemeNo()));
}

void CustomThemeDialog::itemClickedThemeColor(RibbonGalleryItem* item)
{
    ThemeColor* colors = item ? ThemeManager::instance().colorThemes.clrThemeAt(item->getIndex()) : nullptr;
    if (!m_page || !colors)
        return;
    pushUndo({}, true);
    m_page->applyThemeColor(colors->id, true);
    fillEditorColorGroup();
    relayout();
    refreshSections();
    // refreshSections does not touch the mark of this gallery, so it is set here.
    if (auto* g = gallery(QStringLiteral("themeColor")))
        g->setCheckedIndex(item->getIndex());
}

void CustomThemeDialog::itemClickedPageRainbow(RibbonGalleryItem* item)
{
    // Clicking the mode that is already in use does nothing, which saves an undo step without a
    // change and a needless layout.
    if (!m_page || !item || item->getIndex() == m_page->rainbowMode())
        return;
    pushUndo({}, true);
    m_page->applyRainbowMode(item->getIndex(), true);
    relayout();
    refreshSections();
}

void CustomThemeDialog::itemHoverPageRainbow(RibbonGalleryItem* item)
{
    // QT_TR_NOOP only marks the texts for translation; tr() looks them up when the tip is shown,
    // so the language in use at that moment counts. The order has to follow the mode numbers,
    // since the item index is both the mode and the position here.
    static const char* const names[] = {QT_TR_NOOP("Single color"), QT_TR_NOOP("Rainbow"), QT_TR_NOOP("Symmetrical"),
                                        QT_TR_NOOP("Alternate")};
    if (auto* g = gallery(QStringLiteral("rainbow")); g && item && item->getIndex() >= 0 && item->getIndex() < 4)
        g->setToolTip(hoverTip(tr(names[item->getIndex()])));
}

void CustomThemeDialog::itemClickedPageEffect(RibbonGalleryItem* item)
{
    if (!m_page || !item)
        return;
    if (item->getIndex() != m_page->effectIndex()) {
        pushUndo({});
        m_page->setEffectIndex(item->getIndex());
        m_view->viewport()->update();
        updateDefaultButtons(m_kindTable && m_kindTable->currentRow() >= 0 ? m_kindTable->currentRow() : PageRow);
    }
    // Done even when the effect is unchanged, so that a click on the current item leaves it
    // marked.
    if (auto* g = gallery(QStringLiteral("effect")))
        g->setCheckedIndex(item->getIndex());
}

void CustomThemeDialog::itemHoverPageEffect(RibbonGalleryItem* item)
{
    static const char* const names[] = {QT_TR_NOOP("Normal"), QT_TR_NOOP("Hand-Drawn style")};
    if (auto* g = gallery(QStringLiteral("effect")); g && item && item->getIndex() >= 0 && item->getIndex() < 2)
        g->setToolTip(hoverTip(tr(names[item->getIndex()])));
}

// Wraps the name in rich text with a light colour for the dark Office 2013 theme and a dark one
// otherwise, so the tip stays readable on both.
QString CustomThemeDialog::hoverTip(const QString& name)
{
    const QString colour = OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
    return QStringLiteral("<font color=") + colour + QStringLiteral(">") + name + QStringLiteral("</font>");
}

// ---- shape section

void CustomThemeDialog::showFillColorPanel()
{
    fillEditorColorGroup();
    JXShape* current = currentObject();
    const JXPaint fill = current ? current->getFillFormat() : JXPaint();
    // For a fill with several colours the first one is marked. No fill clears the mark and checks
    // the "no fill" entry below instead.
    checkColor(gallery(QStringLiteral("fillColor")), current && !fill.isNone() ? fill.getColorAt(0).qColor() : QColor());
    if (m_noFill)
        m_noFill->setChecked(current && fill.isNone());
}

void CustomThemeDialog::itemClickedShapeColor(RibbonGalleryItem* item)
{
    const QColor c = itemColor(item);
    JXShape* current = currentObject();
    if (!current || !c.isValid())
        return;
    const int position = item->getIndex() - 98;
    JXShapeFormat format;
    // The format carries just the new fill, with the opacity of the old one if that was solid: a
    // half-transparent fill stays half transparent in its new colour.
    format.fill.setSolidColor(JXColor(withAlphaOf(current->getFillFormat(), c)));
    setFormat(format, 501, true);
    JXConfig::instance().insertShapeColor(c.name(), position);
    if (m_frame)
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
}

void CustomThemeDialog::moreFillColors()
{
    JXShape* current = currentObject();
    if (!current)
        return;
    QColor c = current->getFillFormat().getColorAt(0).qColor();
    if (!pickColor(c))
        return;
    JXShapeFormat format;
    format.fill.setSolidColor(JXColor(withAlphaOf(current->getFillFormat(), c)));
    setFormat(format, 501, true);
}

void CustomThemeDialog::noShapeFill()
{
    if (!currentObject())
        return;
    JXShapeFormat format;
    format.fill.setNone();
    setFormat(format, 500, true);
    // Set after setFormat, so that this light grey is what the button shows for "no fill".
    if (m_fillButton)
        m_fillButton->setColor(QBrush(QColor(220, 220, 220)));
}

void CustomThemeDialog::showChangeShapeMenu()
{
    fillChangeShapeGroup();
    JXShape* current = currentObject();
    const int style = current ? current->shapeStyleForUI() : -1;
    // Styles count from 1 and items from 0, so style 5 marks item 4. Styles 0 and 1 both mark item
    // 0, and no current object clears the mark.
    if (auto* g = gallery(QStringLiteral("changeShape")))
        g->setCheckedIndex(!current ? -1 : style <= 1 ? 0 : style - 1);
}

void CustomThemeDialog::itemClickedReplaceShape(RibbonGalleryItem* item)
{
    if (!item || !currentObject())
        return;
    const int style = item->getIndex() + 1;
    // The change is written against the shape handed in, not against currentObject(), because
    // editKind decides which shapes it runs on. The style is captured by value, so the lambda does
    // not depend on the gallery item.
    editKind([style](JXShape* s) {
        s->setShapeStyle(style);
        // The bit records that the shape is the user's own choice and no longer the theme's. It is
        // added with an "or" so that the bits for fill, line and shadow survive.
        s->setCustomFormatBits(s->customFormatBits() | JXShape::CustomShape);
    });
    refreshSections();
}

void CustomThemeDialog::itemClickedShapeShadow(RibbonGalleryItem* item)
{
    if (!item || !currentObject())
        return;
    // shadowPresetOf may give a negative value for an item, which is raised to preset 0.
    const int preset = qMax(0, shadowPresetOf(item->getIndex()));
    JXShadow shadow;
    shadow.setPreShadow(preset);
    setShadow(shadow, 20, true);
    if (auto* g = gallery(QStringLiteral("shadow")))
        g->setCheckedIndex(item->getIndex());
}

void CustomThemeDialog::showRelationBeginMenu()
{
    // The arrow galleries exist for relationships. The arrow type itself serves as the item index,
    // without the shift by one that styles and dashes need.
    if (JXShape* s = currentObject(); s && s->type() == JXKind::Relationship)
        gallery(QStringLiteral("beginArrow"))->setCheckedIndex(s->getLineFormat().beginArrow.type);
}

void CustomThemeDialog::showRelationEndMenu()
{
    if (JXShape* s = currentObject(); s && s->type() == JXKind::Relationship)
        gallery(QStringLiteral("endArrow"))->setCheckedIndex(s->getLineFormat().endArrow.type);
}

void CustomThemeDialog::itemClickedBeginType(RibbonGalleryItem* item)
{
    JXShape* current = currentObject();
    if (!item || !current)
        return;
    JXShapeFormat format;
    // The whole current line is copied first, so that width, paint, dash and the arrow at the
    // other end go along unchanged and just the one type differs.
    format.line = current->getLineFormat();
    format.line.beginArrow.type = qint16(item->getIndex());
    setFormat(format, 107, true);
}

void CustomThemeDialog::itemClickedEndType(RibbonGalleryItem* item)
{
    JXShape* current = currentObject();
    if (!item || !current)
        return;
    JXShapeFormat format;
    format.line = current->getLineFormat();
    format.line.endArrow.type = qint16(item->getIndex());
    setFormat(format, 109, true);
}

// ---- frame section

void CustomThemeDialog::showFrameColorPanel()
{
    fillEditorColorGroup();
    JXShape* current = currentObject();
    const JXLineFormat line = current ? current->getLineFormat() : JXLineFormat();
    // A line without paint clears the mark and checks the "no line" entry instead, in the same way
    // as for the fill.
    checkColor(gallery(QStringLiteral("frameColor")),
               current && !line.paint.isNone() ? line.paint.getColorAt(0).qColor() : QColor());
    if (m_noLine)
        m_noLine->setChecked(current && line.paint.isNone());
}

void CustomThemeDialog::itemClickedFrameColor(RibbonGalleryItem* item)
{
    const QColor c = itemColor(item);
    JXShape* current = currentObject();
    if (!current || !c.isValid())
        return;
    const int position = item->getIndex() - 98;
    JXShapeFormat format;
    format.line.paint.setSolidColor(JXColor(withAlphaOf(current->getLineFormat().paint, c)));
    setFormat(format, 120, true);
    JXConfig::instance().insertShapeColor(c.name(), position);
    if (m_frame)
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
}

void CustomThemeDialog::moreFrameColors()
{
    JXShape* current = currentObject();
    if (!current)
        return;
    QColor c = current->getLineFormat().getColor().qColor();
    if (!pickColor(c))
        return;
    JXShapeFormat format;
    // The old line's alpha replaces the one that came back from the dialog, so a pick changes the
    // colour but not the opacity of a solid line.
    format.line.paint.setSolidColor(JXColor(withAlphaOf(current->getLineFormat().paint, c)));
    setFormat(format, 120, true);
}

void CustomThemeDialog::noFrameLine()
{
    if (!currentObject())
        return;
    JXShapeFormat format;
    format.line.paint.setNone();
    setFormat(format, 120, true);
    if (m_frameColorButton)
        m_frameColorButton->setColor(QBrush(QColor(220, 220, 220)));
}

void CustomThemeDialog::showFrameWeightMenu()
{
    // The width is stored in pixels and the list of weights is in points, hence the conversion: a
    // line of 2 px looks for 1.5 pt.
    if (JXShape* s = currentObject())
        gallery(QStringLiteral("frameWeight"))->setCheckedIndex(weightItem(toPoints(s->getLineFormat().width), true));
}

void CustomThemeDialog::itemClickedFrameWeight(RibbonGalleryItem* item)
{
    // The item index is used as a position in weights(), so an item past its end is ignored.
    if (!item || !currentObject() || item->getIndex() >= weights().size())
        return;
    JXShapeFormat format;
    format.line.width = float(toPixels(weights()[item->getIndex()]));
    setFormat(format, 101, true);
    gallery(QStringLiteral("frameWeight"))->setCheckedIndex(item->getIndex());
}

void CustomThemeDialog::showFrameDashesMenu()
{
    if (JXShape* s = currentObject()) {
        const int dash = s->getLineFormat().dash;
        // Dash styles count from 1. Values 0 and 1 both mark the first item, and dash 3 marks item
        // 2, which itemClickedFrameDashes turns back into 3.
        gallery(QStringLiteral("frameDash"))->setCheckedIndex(dash < 2 ? 0 : dash - 1);
    }
}

void CustomThemeDialog::itemClickedFrameDashes(RibbonGalleryItem* item)
{
    if (!item || !currentObject())
        return;
    JXShapeFormat format;
    format.line.dash = item->getIndex() + 1;
    setFormat(format, 102, true);
    gallery(QStringLiteral("frameDash"))->setCheckedIndex(item->getIndex());
}

void CustomThemeDialog::showFrameRoundMenu()
{
    JXShape* s = currentObject();
    if (!s || !s->objToMMShape())
        return;
    // The radius is cut to a whole number before the search, so 5.7 looks for 5. A radius that is
    // not in the list gives -1 and clears the mark.
    const int radius = int(s->getLineFormat().cornerRadius);
    gallery(QStringLiteral("frameRound"))->setCheckedIndex(cornerRadii().indexOf(radius));
}

void CustomThemeDialog::itemClickedFrameRound(RibbonGalleryItem* item)
{
    if (!item || !currentObject() || item->getIndex() >= cornerRadii().size())
        return;
    JXShapeFormat format;
    format.line.cornerRadius = float(cornerRadii()[item->getIndex()]);
    setFormat(format, 104, true);
    gallery(QStringLiteral("frameRound"))->setCheckedIndex(item->getIndex());
}

// ---- branch section

void CustomThemeDialog::showLineColorPanel()
{
    fillEditorColorGroup();
    JXShape* s = currentObject();
    if (JXMMShape* t = s ? s->objToMMShape() : nullptr; t && m_page)
        checkColor(gallery(QStringLiteral("branchColor")), t->reflectBranchColor().qColor());
}

void CustomThemeDialog::itemClickedLineColor(RibbonGalleryItem* item)
{
    const QColor c = itemColor(item);
    JXShape* s = currentObject();
    if (!s || !s->objToMMShape() || !c.isValid())
        return;
    const int position = item->getIndex() - 98;
    editKind([c](JXShape* shape) {
        // Checked again for each shape, since the test on the current object above says nothing
        // about the others that editKind may pass in.
        if (JXMMShape* t = shape->objToMMShape())
            t->setBranchColor(JXColor(c));
    }, false);
    JXConfig::instance().insertShapeColor(c.name(), position);
    refreshSections();
}

void CustomThemeDialog::moreLineColors()
{
    JXShape* s = currentObject();
    JXMMShape* t = s ? s->objToMMShape() : nullptr;
    if (!t)
        return;
    QColor c = t->reflectBranchColor().qColor();
    if (!pickColor(c))
        return;
    // Unlike fill and frame, the branch takes the picked colour as it is, with its own alpha.
    editKind([c](JXShape* shape) {
        if (JXMMShape* topic = shape->objToMMShape())
            topic->setBranchColor(JXColor(c));
    }, false);
    refreshSections();
}

void CustomThemeDialog::showLineWeightMenu()
{
    JXShape* s = currentObject();
    if (JXMMShape* t = s ? s->objToMMShape() : nullptr)
        gallery(QStringLiteral("branchWeight"))->setCheckedIndex(weightItem(toPoints(t->reflectBranchWeight()), false));
}

void CustomThemeDialog::itemClickedLineWeight(RibbonGalleryItem* item)
{
    JXShape* s = currentObject();
    if (!item || !s || !s->objToMMShape() || item->getIndex() >= weights().size())
        return;
    const double px = toPixels(weights()[item->getIndex()]);
    editKind([px](JXShape* shape) {
        if (JXMMShape* t = shape->objToMMShape())
            t->setBranchWeight(px);
    });
}

void CustomThemeDialog::showLineStyleMenu()
{
    JXShape* s = currentObject();
    if (JXMMShape* t = s ? s->objToMMShape() : nullptr)
        gallery(QStringLiteral("connector"))->setCheckedIndex(ThemeStyle::topicStyle(t).connector);
}

void CustomThemeDialog::itemClickedLineStyle(RibbonGalleryItem* item)
{
    JXShape* s = currentObject();
    if (!item || !s || !s->objToMMShape())
        return;
    const int style = item->getIndex();
    editKind([style](JXShape* shape) {
        if (JXMMShape* t = shape->objToMMShape()) {
            t->setConnectorStyle(style);
            // Marks the connector as the topic's own rather than the theme's.
            t->setBranchFlags(t->branchFlags() | ThemeStyle::kOwnConnectorStyle);
            // The connector also settles the arrow. Styles 8 and 9 set arrow code 4; any other
            // style clears the OwnArrow flag, so an arrow chosen earlier no longer counts as the
            // topic's own. The flags are read afresh for this, which keeps kOwnConnectorStyle, set
            // just above.
            if (style == 8 || style == 9)
                t->setBranchArrow(4);
            else
                t->setBranchFlags(t->branchFlags() & ~JXMMShape::OwnArrow);
        }
    });
}

void CustomThemeDialog::showLineThicknessMenu()
{
    JXShape* s = currentObject();
    if (JXMMShape* t = s ? s->objToMMShape() : nullptr)
        gallery(QStringLiteral("thickness"))->setCheckedIndex(thicknessItem(t->reflectThickness()));
}

void CustomThemeDialog::itemClickedLineThickness(RibbonGalleryItem* item)
{
    JXShape* s = currentObject();
    if (!item || !s || !s->objToMMShape())
        return;
    static const double thickness[6] = {0, 1, 3, 5, 7, 9};
    // The index is clamped before the lookup: item 2 gives 3, and an item past the end gives 9
    // instead of reading outside the table.
    const double value = thickness[qBound(0, item->getIndex(), 5)];
    editKind([value](JXShape* shape) {
        if (JXMMShape* t = shape->objToMMShape())
            t->setBranchThickness(value);
    });
}

void CustomThemeDialog::showLineDashMenu()
{
    JXShape* s = currentObject();
    // Dash values 0 and 1 both mark the first item; dash 4 marks item 3. The click handler adds
    // the 1 again.
    if (JXMMShape* t = s ? s->objToMMShape() : nullptr)
        gallery(QStringLiteral("branchDash"))->setCheckedIndex(qMax(0, t->reflectDash() - 1));
}

void CustomThemeDialog::itemClickedLineDash(RibbonGalleryItem* item)
{
    JXShape* s = currentObject();
    if (!item || !s || !s->objToMMShape())
        return;
    const int dash = item->getIndex() + 1;
    editKind([dash](JXShape* shape) {
        if (JXMMShape* t = shape->objToMMShape())
            t->setBranchDash(dash);
    }, false);
}

void CustomThemeDialog::showLineArrowMenu()
{
    JXShape* s = currentObject();
    // Arrow codes are not item positions, so both directions go through branchArrowTypes(): a
    // search here, an index in itemClickedLineArrow. The order of that list must therefore match
    // the order of the gallery's items.
    if (JXMMShape* t = s ? s->objToMMShape() : nullptr)
        gallery(QStringLiteral("branchArrow"))->setCheckedIndex(branchArrowTypes().indexOf(t->reflectArrow()));
}

void CustomThemeDialog::itemClickedLineArrow(RibbonGalleryItem* item)
{
    JXShape* s = currentObject();
    if (!item || !s || !s->objToMMShape() || item->getIndex() >= branchArrowTypes().size())
        return;
    const int code = branchArrowTypes()[item->getIndex()];
    editKind([code](JXShape* shape) {
        if (JXMMShape* t = shape->objToMMShape())
            t->setBranchArrow(code);
    }, false);
}

// ---- text section

void CustomThemeDialog::showTextColorPanel()
{
    fillEditorColorGroup();
    JXShape* s = currentObject();
    if (JXMMShape* t = s ? s->objToMMShape() : nullptr)
        checkColor(gallery(QStringLiteral("textColor")), ThemeStyle::topicStyle(t).textColor);
}

// Stores the colour in all three places where a text format holds one, so that they cannot
// disagree. updateTextControls, for example, reads foreground.
static JXTextFormat colourFormat(const QColor& c)
{
    JXTextFormat f;
    f.textColor = JXColor(c);
    f.foreground = c;
    f.charFormat.setForeground(c);
    return f;
}

void CustomThemeDialog::itemClickedFontColor(RibbonGalleryItem* item)
{
    const QColor c = itemColor(item);
    if (!c.isValid() || !currentObject())
        return;
    // The format holds nothing but the colour, and the TextColor flag says that this is the part
    // to apply. The other text handlers pair one set value with its flag in the same way.
    setTextFormat(colourFormat(c), JXTextFormat::TextColor);
    m_textColorButton->setColor(QBrush(c));
    JXConfig::instance().insertFontColor(c.name(), item->getIndex() - 98);
}

void CustomThemeDialog::moreFontColors()
{
    JXShape* s = currentObject();
    JXMMShape* t = s ? s->objToMMShape() : nullptr;
    if (!t)
        return;
    QColor c = ThemeStyle::topicStyle(t).textColor;
    if (!pickColor(c))
        return;
    setTextFormat(colourFormat(c), JXTextFormat::TextColor);
    m_textColorButton->setColor(QBrush(c));
}

void CustomThemeDialog::recentFontColorClicked()
{
    const QStringList recent = JXConfig::instance().recentFontColors;
    // The list comes from the configuration, so its first entry is checked to be a readable colour
    // before it is applied.
    if (recent.isEmpty() || !QColor::isValidColor(recent.first()))
        return;
    setTextFormat(colourFormat(QColor(recent.first())), JXTextFormat::TextColor);
}

void CustomThemeDialog::textFontFamily(const QString& family)
{
    if (!family.isEmpty()) {
        JXTextFormat f;
        f.charFormat.setFontFamily(family);
        setTextFormat(f, JXTextFormat::Family);
    }
    // The focus goes back to the map even when no family was given, so that typing does not stay
    // in the box.
    if (m_view)
        m_view->setFocus();
}

void CustomThemeDialog::textFontSize(const QString& size)
{
    bool ok = false;
    const double points = size.toDouble(&ok);
    if (ok && points > 0) {
        JXTextFormat f;
        f.charFormat.setFontPointSize(points);
        setTextFormat(f, JXTextFormat::Size);
    }
    if (m_view)
        m_view->setFocus();
}

// Adds the step to the size of the current topic's font and applies the sum as a new size. All
// text that setTextFormat reaches therefore gets this one size, rather than each piece growing
// from its own.
static void stepFontSize(CustomThemeDialog* dialog, double step)
{
    JXShape* s = dialog->currentObject();
    JXMMShape* t = s ? s->objToMMShape() : nullptr;
    if (!t)
        return;
    const double points = ThemeStyle::topicFont(t).pointSizeF() + step;
    // The result must stay above 1 point: from 2 points a step down is refused, from 2.5 it gives
    // 1.5.
    if (points <= 1)
        return;
    JXTextFormat f;
    f.charFormat.setFontPointSize(points);
    dialog->setTextFormat(f, JXTextFormat::Size);
}

void CustomThemeDialog::plusFontSize()
{
    stepFontSize(this, 1);
}

void CustomThemeDialog::reduceFontSize()
{
    stepFontSize(this, -1);
}

void CustomThemeDialog::textBold()
{
    JXTextFormat f;
    // The button has already switched when this runs, so its state is the wanted one. On QFont's
    // weight scale from 0 to 99, 75 is bold and 50 is normal. Italic and underline read their
    // buttons in the same way.
    f.charFormat.setFontWeight(m_boldButton->isChecked() ? 75 : 50);
    setTextFormat(f, JXTextFormat::Weight);
}

void CustomThemeDialog::textItalic()
{
    JXTextFormat f;
    f.charFormat.setFontItalic(m_italicButton->isChecked());
    setTextFormat(f, JXTextFormat::Italic);
}

void CustomThemeDialog::textUnderline()
{
    JXTextFormat f;
    f.charFormat.setFontUnderline(m_underlineButton->isChecked());
    setTextFormat(f, JXTextFormat::Underline);
}
