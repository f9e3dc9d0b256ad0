// The legacy format panel's menus: the builders and the item each marks
// when it opens.
#include "FormatPage.h"

#include <QCheckBox>

#include "DataFormat.h"
#include "GalleryMenu.h"
#include "JXCallout.h"
#include "JXImage.h"
#include "JXLineFormat.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXShape.h"
#include "JXView.h"
#include "NewMapStyle.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "StylePictures.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"

using namespace Qtitan;

namespace {

// Factor for sizes given at 96 dpi. Callers cut the product to an int, so at 1.25 a width of 123
// becomes 153, not 154.
double s96() { return UnitUtil::dpiScale96(); }

// The folder family of an area: image32 or image, in the dark skin wimage32 or wimage.
QString family(bool darkAllowed)
{
    const bool small = UnitUtil::isSmallImgReal();
    if (darkAllowed && OfficeStyle::s_isOffice2013Dark)
        return small ? QStringLiteral("wimage32") : QStringLiteral("wimage");
    return small ? QStringLiteral("image32") : QStringLiteral("image");
}

QString dockPath(const QString& folder, const QString& name)
{
    // The three strings go in through one arg() call, so a percent sign in a name isn't taken for
    // a placeholder. For example, image32, linestyle and line_style_3.png give
    // :/dock/image32/dock/linestyle/line_style_3.png.
    const QString f = family(true);
    return QStringLiteral(":/dock/%1/dock/%2/%3").arg(f, folder, name);
}

// A picture item that keeps its resource path.
void addPictureItem(RibbonGalleryGroup* group, int mapIndex, const QPixmap& picture, const QSize& size, const QString& path)
{
    // The pixel ratio is set on a copy, which leaves the caller's picture unchanged. At a ratio of
    // 2, a pixmap 80 pixels wide is laid out as 40 wide. The path is only recorded on the item;
    // the picture shown is the one passed in.
    QPixmap p = picture;
    p.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    group->addItemFromMap(QString(), mapIndex, p, size, QColor(), 1, 0, QString())->setImagePath(path);
}

// The topic the branch menus read: the selection's own.
JXMMShape* selectedTopic(JXView* v)
{
    // Gives null for a missing view, an empty selection or a selection that isn't a topic. The
    // branch menus treat all three alike and check no item.
    JXOpeObject* sel = v ? v->selection() : nullptr;
    return sel ? sel->objToMMShape() : nullptr;
}

// The event action of a selection's type code.
const char* styleAction(int type, bool lineMenu)
{
    // A boundary has its own action in either kind of menu. Summaries and relationships have
    // theirs only when lineMenu is true, so a summary reports SL152_Summary_Style from the dash
    // menu but SL148_Topic_Shape from the fill menu.
    if (type == JXKind::Boundary)
        return "SL151_Boundary_Style";
    if (lineMenu && type == JXKind::Summary)
        return "SL152_Summary_Style";
    if (lineMenu && type == JXKind::Relationship)
        return "SL150_Relationship_Style";
    return "SL148_Topic_Shape";
}

} // namespace

int FormatPage::thicknessItem(float t)
{
    // Each limit belongs to the item above it: 0.05 gives item 0, 1 gives 1, 2 gives 2, 3.9 still
    // gives 2, 4 gives 3, and 8 or more gives 5. A negative thickness gives 0. The result is a
    // position in the six items of buildThickness(), so both must change together.
    return t < 0.1f ? 0 : t < 2 ? 1 : t < 4 ? 2 : t < 6 ? 3 : t < 8 ? 4 : 5;
}

void FormatPage::markColor(RibbonGallery* gallery, const QColor& colour)
{
    JXView* v = view();
    // Without a view, page or theme the panel index stays -1. Panel and gallery indexes are
    // different numberings, so even that value goes through galleryIndexOfPanelIndex() instead of
    // straight to the gallery.
    ThemeColor* theme = v && v->page() ? v->page()->themeColor() : nullptr;
    const int index = theme ? theme->panelColorIndex(colour) : -1;
    gallery->setCheckedIndex(NewMapStyle::galleryIndexOfPanelIndex(index));
}

// ---- colour menus

void FormatPage::showBranchLineColorPanel()
{
    // Without a page the previous mark stays; with a page but no topic selected the mark is
    // cleared.
    JXView* v = view();
    if (!v || !v->page())
        return;
    if (JXMMShape* t = selectedTopic(v))
        markColor(branchLineColor.gallery, t->reflectBranchColor().qColor());
    else
        branchLineColor.gallery->setCheckedIndex(-1);
}

void FormatPage::showBranchFillPanel()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    if (JXMMShape* t = selectedTopic(v))
        markColor(branchFill.gallery, t->reflectBranchFill().qColor());
    else
        branchFill.gallery->setCheckedIndex(-1);
}

void FormatPage::showFillColorPanel()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    JXOpeObject* sel = v->selection();
    if (!sel) {
        fill.gallery->setCheckedIndex(-1);
        return;
    }
    // Type 0 is treated as having no colour to mark. For any other type only the colour at index 0
    // is looked up, so a paint with several colours is represented by its first.
    const JXPaint paint = sel->getFillFormat();
    if (paint.type() != 0)
        markColor(fill.gallery, paint.getColorAt(0).qColor());
    else
        fill.gallery->setCheckedIndex(-1);
    DataFormat::data_event2("Topic_Style_Panel", styleAction(sel->type(), false), "Fill", 0);
}

void FormatPage::showLineColorPanel()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    JXOpeObject* sel = v->selection();
    if (!sel) {
        lineColor.gallery->setCheckedIndex(-1);
        return;
    }
    const JXPaint paint = sel->getLineFormat().paint;
    const bool coloured = paint.type() != 0;
    if (coloured)
        markColor(lineColor.gallery, paint.getColorAt(0).qColor());
    else
        lineColor.gallery->setCheckedIndex(-1);
    // Keeps the button in step with the paint just read. In Qt, setChecked() emits toggled() when
    // the state changes but not clicked(), so a handler on toggled() would run merely because the
    // menu opened.
    noLineButton->setChecked(!coloured);
    DataFormat::data_event2("Topic_Style_Panel", styleAction(sel->type(), true), "Line_Colors", 0);
}

// ---- weights, thickness, rounding, arrows, dashes

void FormatPage::buildWeights(RibbonGalleryGroup* group)
{
    // Items go in the order of lineWeights(), which lets markWeight() use a list position as an
    // item index. The number format drops trailing zeros: 1.0 is labelled 1 and 1.5 stays 1.5.
    group->clear();
    for (double w : NewMapStyle::lineWeights())
        group->addItem(QString::number(w, 'g', 6), StylePictures::weight(w), QColor(), 3, int(123 * s96()), QString());
}

void FormatPage::markWeight(RibbonGallery* gallery, double points)
{
    const QVector<double>& weights = NewMapStyle::lineWeights();
    // The points come from a pixel conversion, so they are compared with a tolerance: 1.495
    // matches a weight of 1.5, while 1.52 doesn't. With no match, the gallery isn't called at all.
    for (int i = 0; i < weights.size(); ++i)
        if (qAbs(weights.at(i) - points) < 0.01)
            gallery->setCheckedIndex(i);
}

void FormatPage::showBranchWeightMenu()
{
    if (!m_frame)
        return;
    // Build before marking: the builder clears the group, so an index checked earlier would refer
    // to items that are gone.
    buildWeights(branchWeight.group);
    if (JXMMShape* t = selectedTopic(view()))
        markWeight(branchWeight.gallery, UnitUtil::pixelToUnit(t->reflectBranchWeight(), 10));
    else
        branchWeight.gallery->setCheckedIndex(-1);
}

void FormatPage::showLineWeightMenu()
{
    if (!m_frame)
        return;
    JXView* v = view();
    JXOpeObject* sel = v ? v->selection() : nullptr;
    // Leaves before the list is built, so with nothing selected the group keeps what it held.
    // showLineDashesMenu() builds first and tests afterwards.
    if (!sel)
        return;
    DataFormat::data_event2("Topic_Style_Panel", styleAction(sel->type(), true), "Weight", 0);
    buildWeights(lineWeight.group);
    markWeight(lineWeight.gallery, UnitUtil::pixelToUnit(sel->getLineFormat().width, QStringLiteral("pt")));
}

void FormatPage::buildThickness()
{
    thickness.group->clear();
    const QSize size(int(40 * s96()), int(40 * s96()));
    // File names and map indexes count from 1, the drawn tapers from 0: n = 1 pairs taper(0) with
    // line_style_1.png and lands at gallery position 0.
    for (int n = 1; n <= 6; ++n)
        addPictureItem(thickness.group, n, StylePictures::taper(n - 1), size,
                   dockPath(QStringLiteral("linestyle"), QStringLiteral("line_style_%1.png").arg(n)));
}

void FormatPage::showBranchStyleMenu()
{
    if (!m_frame)
        return;
    buildThickness();
    if (JXMMShape* t = selectedTopic(view()))
        thickness.gallery->setCheckedIndex(thicknessItem(float(t->reflectThickness())));
    else
        thickness.gallery->setCheckedIndex(-1);
}

void FormatPage::buildRounding()
{
    rounding.group->clear();
    const int side = int(40 * UnitUtil::dpiScale());
    const QVector<int>& radii = NewMapStyle::cornerRadii();
    // value() returns 0 past the end of the list, so eight items are built even if cornerRadii()
    // holds fewer radii.
    for (int n = 1; n <= 8; ++n)
        addPictureItem(rounding.group, n, StylePictures::corner(radii.value(n - 1)), QSize(side, side),
                   dockPath(QStringLiteral("roundstyle"), QStringLiteral("round_%1.png").arg(n)));
}

void FormatPage::showBranchRoundMenu()
{
    if (!m_frame)
        return;
    buildRounding();
    JXView* v = view();
    int mark = -1;
    // A topic here implies that the view and its selection exist, so both can be used without
    // another test. The radius is cut to an int before the lookup: 10.7 is searched as 10. A
    // radius that isn't in the list gives -1, which checks nothing.
    if (selectedTopic(v)) {
        const JXLineFormat line = v->selection()->getLineFormat();
        mark = NewMapStyle::cornerRadii().indexOf(int(line.cornerRadius));
    }
    rounding.gallery->setCheckedIndex(mark);
}

void FormatPage::buildArrows(RibbonGalleryGroup* group)
{
    group->clear();
    // This width is also multiplied by the pixel ratio, unlike the dash items: a scale of 1.5 and
    // a ratio of 2 give 495. Items follow arrowCodes(), so a position in that list is also the
    // item index.
    for (int code : NewMapStyle::arrowCodes())
        group->addItem(QString(), StylePictures::branchArrow(code), QColor(), 3, int(165 * s96() * UnitUtil::s_pixelRatio),
                       QString());
}

void FormatPage::showBranchArrowMenu()
{
    if (!m_frame)
        return;
    buildArrows(branchArrow.group);
    JXMMShape* t = selectedTopic(view());
    if (!t) {
        branchArrow.gallery->setCheckedIndex(-1);
        return;
    }
    const QVector<int>& arrows = NewMapStyle::arrowCodes();
    const int i = arrows.indexOf(t->reflectArrow());
    // An arrow code missing from the list gets the index just past the last built item, which
    // keeps it apart from the -1 used when no topic is selected. showMMConnectArrowsMenu() passes
    // -1 for an unlisted code instead.
    branchArrow.gallery->setCheckedIndex(i < 0 ? arrows.size() : i);
}

void FormatPage::showMMConnectArrowsMenu()
{
    if (!m_frame)
        return;
    buildArrows(lineArrow.group);
    JXView* v = view();
    if (JXOpeObject* sel = v ? v->selection() : nullptr)
        lineArrow.gallery->setCheckedIndex(NewMapStyle::arrowCodes().indexOf(sel->getLineFormat().endArrow.type));
}

void FormatPage::buildDashes(RibbonGalleryGroup* group)
{
    group->clear();
    // Dash n sits at item n - 1, so dashes 1 to 10 fill items 0 to 9. Both dash menus subtract 1
    // to find their mark.
    for (int n = 1; n <= 10; ++n)
        group->addItem(QString(), StylePictures::dash(n), QColor(), 3, int(165 * s96()), QString());
}

void FormatPage::showBranchDashMenu()
{
    if (!m_frame)
        return;
    buildDashes(branchDash.group);
    // Dash 0 becomes -1 here and checks nothing, whereas showLineDashesMenu() checks the first
    // item for it.
    if (JXMMShape* t = selectedTopic(view()))
        branchDash.gallery->setCheckedIndex(t->reflectDash() - 1);
    else
        branchDash.gallery->setCheckedIndex(-1);
}

void FormatPage::showLineDashesMenu()
{
    if (!m_frame)
        return;
    buildDashes(lineDash.group);
    JXView* v = view();
    JXOpeObject* sel = v ? v->selection() : nullptr;
    if (!sel)
        return;
    DataFormat::data_event2("Topic_Style_Panel", styleAction(sel->type(), true), "Dashes", 0);
    const int d = sel->getLineFormat().dash;
    lineDash.gallery->setCheckedIndex(d > 0 ? d - 1 : 0);
}

// ---- shapes and shadows

void FormatPage::buildShapes(int kind)
{
    // Clearing and sizing come before the kind is examined, so an unknown kind ends with an empty
    // group rather than the outlines of the previous selection.
    shape.group->clear();
    const double s = s96();
    shape.group->setSize(QSize(int(60 * s), int(50 * s)));
    const char* name = nullptr;
    int count = 0;
    switch (kind) {
    case 0: name = "topic"; count = 30; break;
    case 1: name = "callout"; count = 15; break;
    case 2: name = "summary"; count = 10; break;
    case 3: name = "boundary"; count = 10; break;
    case 4: name = "relationship"; count = 4; break;
    case 8: name = "fish"; count = 10; break;
    default: return;
    }
    // The model draws fewer topic and callout outlines than the list names.
    count = qMin(count, StylePictures::shapeCount(kind));
    const QString light = UnitUtil::isSmallImgReal() ? QStringLiteral("image32") : QStringLiteral("image");
    const QString folder = QStringLiteral(":/map/%1/map/").arg(light);
    for (int n = 1; n <= count; ++n) {
        // Files are numbered from 1 and map indexes from 0: the third topic outline uses
        // 1_topic3.png with index 2.
        QString path = folder + QStringLiteral("1_%1%2.png").arg(QLatin1String(name)).arg(n);
        // Turns :/map/image32/map/ into :/map/wimage32/map/. replace() changes every occurrence,
        // so the folder word must not also appear in a file name.
        if (OfficeStyle::s_isOffice2013Dark)
            path.replace(light, QStringLiteral("w") + light);
        addPictureItem(shape.group, n - 1, StylePictures::shape(kind, n), QSize(int(50 * s), int(40 * s)), path);
    }
}

void FormatPage::showChangeShapeMenu()
{
    JXView* v = view();
    if (!m_frame || !v)
        return;
    JXOpeObject* sel = v->selection();
    if (!sel) {
        shape.gallery->setCheckedIndex(-1);
        return;
    }
    const int type = sel->type();
    // The same choice as styleAction(type, true), written out again; a change to the action names
    // has to be made in both places.
    const char* action = type == JXKind::Boundary ? "SL151_Boundary_Style"
                       : type == JXKind::Summary ? "SL152_Summary_Style"
                       : type == JXKind::Relationship ? "SL150_Relationship_Style" : "SL148_Topic_Shape";
    DataFormat::data_event2("Topic_Style_Panel", action, type == JXKind::Relationship ? "Shape_Theme" : "Shape_Style", 0);
    JXShape* own = sel->objToShape();
    const NewMapStyle::ShapeMenuTarget target = NewMapStyle::shapeMenuTarget(sel);
    const int kind = target.kind;
    JXShape* marked = nullptr;
    // In a multiple selection the mark follows the reference item's shape. If there is no
    // reference item, or it has no shape, the selection's own shape is used. If that is missing
    // too, the list is still built for the kind but nothing is checked.
    if (target.multi && target.multi->refItem())
        marked = target.multi->refItem()->objToShape();
    buildShapes(kind);
    if (!marked)
        marked = own;
    if (!marked) {
        shape.gallery->setCheckedIndex(-1);
        return;
    }
    // Shape styles count from 1 and items from 0, so style 3 checks item 2. A style of 0 or less
    // checks the first item.
    const int style = marked->shapeStyleForUI();
    shape.gallery->setCheckedIndex(style > 0 ? style - 1 : 0);
}

void FormatPage::buildShadows()
{
    // The order of additions fixes which shadow each item means, because separators take an index
    // too. No Shadow is item 1 after its separator at 0, the Outer pictures are 3 to 11, Inner 13
    // to 21 and Perspective 23 to 27. Adding, removing or moving an entry shifts those after it,
    // so shadowModeOfItem() must be changed to match.
    shadow.group->clear();
    const double s = s96();
    const QSize size(int(40 * s), int(40 * s));
    const QString home = UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/");
    shadow.group->addSeparator(tr("No Shadow"));
    addPictureItem(shadow.group, 0, StylePictures::shadow(0), size, QStringLiteral(":/home/image32/home/5_noshadow.png"));
    struct Run
    {
        const char* title;
        const char* folder;
        QStringList names;
    };
    // QT_TR_NOOP only marks a title for translation and leaves the text as it is; the lookup
    // happens in the tr() call in the loop.
    const Run runs[] = {
        {QT_TR_NOOP("Outer"), "shadow_1/",
         {"rightbuttom.png", "buttom.png", "leftbuttom.png", "right.png", "ground.png", "left.png", "righttop.png", "top.png",
          "lefttop.png"}},
        {QT_TR_NOOP("Inner"), "shadow_2/",
         {"lefttop.png", "top.png", "righttop.png", "right.png", "ground.png", "left.png", "leftbuttom.png", "buttom.png",
          "rightbuttom.png"}},
        {QT_TR_NOOP("Perspective"), "shadow_3/",
         {"leftback.png", "rightback.png", "buttom.png", "leftbuttom.png", "rightbuttom.png"}},
    };
    for (const Run& run : runs) {
        shadow.group->addSeparator(tr(run.title));
        for (int i = 0; i < run.names.size(); ++i) {
            // The count is read before the item is added, so it equals the index that item will
            // get. The map index i can't serve here, as it starts again at 0 in each run.
            const int mode = shadowModeOfItem(shadow.group->itemCount());
            addPictureItem(shadow.group, i, StylePictures::shadow(mode), size,
                       home + QLatin1String(run.folder) + run.names.at(i));
        }
    }
}

void FormatPage::showShadowPopMenu()
{
    JXView* v = view();
    // The event needs a selection, but the list is built either way. No item is checked for the
    // current shadow.
    if (JXOpeObject* sel = v ? v->selection() : nullptr)
        DataFormat::data_event2("Topic_Style_Panel",
                                sel->type() == JXKind::Boundary ? "SL151_Boundary_Style" : "SL148_Topic_Shape", "Shadow", 0);
    buildShadows();
}

// ---- relationships and pictures

void FormatPage::buildTextPaths()
{
    textPath.group->clear();
    // The order matters: showTextPathMenu() uses pathTextStyle directly as the item index, so
    // style 2 must stay the third entry, textpath_down.png.
    static const char* const names[] = {"textpath_normal.png", "textpath_up.png", "textpath_down.png", "textpath_middle.png"};
    const QSize size(int(50 * s96()), int(40 * s96()));
    for (int i = 0; i < 4; ++i)
        addPictureItem(textPath.group, i, StylePictures::textPath(i), size,
                   dockPath(QStringLiteral("textpath"), QLatin1String(names[i])));
}

void FormatPage::showTextPathMenu()
{
    if (!m_frame)
        return;
    buildTextPaths();
    JXView* v = view();
    if (JXRelatConnector* r = v && v->selection() ? v->selection()->objToRelatConnector() : nullptr)
        textPath.gallery->setCheckedIndex(r->pathTextStyle);
}

void FormatPage::showRelationStyleMenu() {}

void FormatPage::showRelationBeginTypeMenu()
{
    JXView* v = view();
    // The arrow type is itself the item index, with no lookup in arrowCodes(), and the gallery
    // isn't filled here. Its items must therefore already stand in the order of the type values;
    // the same holds for the end arrow.
    if (JXRelatConnector* r = v && v->selection() ? v->selection()->objToRelatConnector() : nullptr)
        beginArrow.gallery->setCheckedIndex(r->getLineFormat().beginArrow.type);
}

void FormatPage::showRelationEndTypeMenu()
{
    JXView* v = view();
    if (JXRelatConnector* r = v && v->selection() ? v->selection()->objToRelatConnector() : nullptr)
        endArrow.gallery->setCheckedIndex(r->getLineFormat().endArrow.type);
}

void FormatPage::showImgPostionMenu()
{
    JXView* v = view();
    JXOpeObject* sel = v ? v->selection() : nullptr;
    JXItem* picture = sel ? sel->objToItem() : nullptr;
    // The menu applies to a picture whose direct parent is a topic. For other selections the
    // gallery keeps its earlier size and mark.
    if (!picture || picture->type() != JXKind::Picture)
        return;
    JXItem* owner = picture->itemParent();
    JXMMShape* topic = owner ? owner->objToMMShape() : nullptr;
    if (!topic)
        return;
    const double s = s96();
    // Callouts get a narrower and taller gallery than other topics: at a scale of 1.5 it is 330 by
    // 96 against 411 by 84. The topic's imagePos() is then used unchanged as the item index.
    imagePosition.gallery->setBaseSize(topic->objToCallout() ? QSize(int(220 * s), int(64 * s)) : QSize(int(274 * s), int(56 * s)));
    imagePosition.gallery->setCheckedIndex(topic->imagePos());
}
