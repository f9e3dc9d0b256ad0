/*
 * Builds a small floating toolbar over the map and keeps it beside the selected object. The
 * constructor makes four stacked pages whose buttons open menus owned mostly by the style panel,
 * and setSelection maps the object to a kind, the kind to a page, and refreshes the colour
 * swatches. Placement runs apart from that: paint and resize events of the viewport start a zero
 * timer, follow() checks the active tool, and updatePosition() looks for a free spot or parks the
 * bar. Without a frame or style panel the constructor stops before creating m_stack, which is why
 * later methods test it first.
 */
#include "ShortcutBar.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "CanvasMenus.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DKFontSettingPage.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "JXBoundary.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFontComboBox.h"
#include "JXLineFormat.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPaint.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "JXTool.h"
#include "JXView.h"
#include "JXVersion.h"
#include "Line.h"
#include "FormatCommands.h"
#include "AppFrame.h"
#include "PanelLook.h"
#include "PageStyleCommands.h"
#include "MdiView.h"
#include "NewMapStyle.h"
#include "OfficeStyle.h"
#include "PageEngine.h"
#include "SizeComboBox.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "SidePanelsForFormat.h"
#include "WindowTheme.h"
#include "HoverPanel.h"

namespace {

// Prefers the configuration set on JXDocument and falls back to the shared instance while that
// pointer is null. It returns a reference, so callers read the current values on each call.
JXConfig& barConfig()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

double barScale()
{
    return UnitUtil::dpiScale();
}

// Scales a design size to the screen and drops the fraction: at a scale of 1.25, 6 becomes 7 (from
// 7.5). A length of 1 can become 0 at scales below 1, so callers that need a visible line add
// their own minimum.
int barPx(double v)
{
    return int(v * barScale());
}

bool isDarkSkin()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

// One set of colours per skin. The strings go straight into style sheets, while shadowAlpha is the
// 0 to 255 alpha of a black QColor, so it must stay a number.
struct SkinColours
{
    const char* background;
    const char* border;
    const char* hover;
    const char* pressed;
    const char* caption;
    int shadowAlpha;
};

constexpr SkinColours kLight{"rgba(255, 255, 255, 1)", "rgba(229, 229, 229, 1)", "rgba(0, 0, 0, 0.05)",
                             "rgba(0, 0, 0, 0.1)", "#3b3b3b", 25};
constexpr SkinColours kDark{"rgba(28, 28, 30, 1)", "rgba(39, 39, 41, 1)", "rgba(255, 255, 255, 0.05)",
                            "rgba(255, 255, 255, 0.1)", "#e4e9eb", 63};

// Menus whose pop-up offset the layout mode sets and whose hide time a caption click reads.
qint64 menuHideTime(QMenu* menu, bool* known)
{
    // The known flag tells a menu with no hide time to report from one whose time is really 0. The
    // caption click opens menus of other classes without testing the pause.
    if (auto* g = qobject_cast<GalleryMenu*>(menu)) {
        *known = true;
        return g->lastHideTime();
    }
    if (auto* c = qobject_cast<CustomRClickMenu*>(menu)) {
        *known = true;
        return c->lastHideTime();
    }
    *known = false;
    return 0;
}

// Sets the vertical offset only and leaves menus of other classes as they are, so a caller can
// pass whatever menu a button holds.
void setMenuOffset(QMenu* menu, int y)
{
    if (auto* g = qobject_cast<GalleryMenu*>(menu))
        g->setOffset(0, y);
    else if (auto* c = qobject_cast<CustomRClickMenu*>(menu))
        c->setPopupOffset(0, y);
}

// Takes every item out of a layout without deleting the widgets.
void emptyLayout(QLayout* layout)
{
    // takeAt hands over ownership of each item. A nested layout is its own item, so it is emptied
    // first and then deleted once as a layout, and the continue keeps it from being deleted a
    // second time. Deleting a widget's item leaves the widget alive for the next arrangement.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout()) {
            emptyLayout(inner);
            delete inner;
            continue;
        }
        delete item;
    }
}

} // namespace

// The bar's drop shadow, blurred once per size and colour from the bar's own
// background and then only drawn under it. A drop shadow effect on the bar
// renders the whole bar into a pixmap and blurs it on every paint, which each
// selection that moves the bar paid (a few ms a step on a large map).
class ShortcutBarShadow : public QGraphicsEffect
{
public:
    // The bar is both the QObject parent and the widget whose style draws the background in
    // makePicture, so it has to outlive the effect.
    ShortcutBarShadow(QWidget* bar, QPointF offset, qreal blur)
        : QGraphicsEffect(bar), m_bar(bar), m_offset(offset), m_blur(blur)
    {
    }
    void setColor(const QColor& color)
    {
        // An unchanged colour keeps the cached picture. A new one clears it, and the blur is then
        // redone in the next draw rather than here.
        if (color == m_color)
            return;
        m_color = color;
        m_picture = QPixmap();
        update();
    }
    // As the drop shadow's: the blur reaches its radius around the moved rect.
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        // With offset (0, 5) and blur 25, a 300 by 60 bar gives x from -25 to 325 and y from -20
        // to 90, so 350 by 110. makePicture and draw both use this rectangle, which keeps the
        // picture's size and its position in step.
        return rect.united(rect.translated(m_offset).adjusted(-m_blur, -m_blur, m_blur, m_blur));
    }

protected:
    void draw(QPainter* painter) override
    {
        const QRectF shape = sourceBoundingRect(Qt::LogicalCoordinates);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The picture depends on the bar's size and the screen's pixel ratio, so either change
        // rebuilds it. Moving the bar changes neither and reuses the blur.
        if (m_picture.isNull() || m_pictureSize != shape.size().toSize() || m_pictureRatio != ratio)
            makePicture(shape.size().toSize(), ratio);
        painter->drawPixmap(boundingRectFor(shape).topLeft(), m_picture);
        drawSource(painter);
    }

private:
    // Qt's drop shadow of the bar's background (its style sheet's rounded
    // panel) alone, without the panel.
    void makePicture(const QSize& size, qreal ratio)
    {
        m_pictureSize = size;
        m_pictureRatio = ratio;
        // The image is sized in device pixels but painted in logical ones: at ratio 2, a 300 by 60
        // bar gets 600 by 120 pixels, and the painter still works in 300 by 60.
        QImage panel(size * ratio, QImage::Format_ARGB32_Premultiplied);
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        {
            // The block ends the painter before the image is turned into a pixmap below.
            QPainter p(&panel);
            QStyleOption option;
            option.initFrom(m_bar);
            option.rect = QRect(QPoint(), size);
            m_bar->style()->drawPrimitive(QStyle::PE_Widget, &option, &p, m_bar);
        }
        // The scene lives on the stack and owns the pixmap item, which in turn owns the effect, so
        // returning from this method frees all three.
        QGraphicsScene scene;
        QGraphicsPixmapItem* item = scene.addPixmap(QPixmap::fromImage(panel));
        auto* drop = new QGraphicsDropShadowEffect;
        drop->setOffset(m_offset);
        drop->setBlurRadius(m_blur);
        drop->setColor(m_color);
        item->setGraphicsEffect(drop);
        const QRectF area = boundingRectFor(QRectF(QPointF(), QSizeF(size)));
        QImage out((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        out.setDevicePixelRatio(ratio);
        out.fill(Qt::transparent);
        {
            QPainter p(&out);
            scene.render(&p, QRectF(QPointF(), area.size()), area);
            // The scene draws the panel together with its shadow, so the panel's shape is cut out
            // again here. It has to sit where the scene put it: with an area starting at (-25,
            // -20), the panel is drawn at (25, 20).
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.drawImage(-area.topLeft(), panel);
        }
        m_picture = QPixmap::fromImage(out);
    }

    QWidget* m_bar;
    QPointF m_offset;
    qreal m_blur;
    QColor m_color = QColor(0, 0, 0, 0);
    QPixmap m_picture;
    QSize m_pictureSize;
    qreal m_pictureRatio = 1.0;
};

ShortcutBar::ShortcutBar(QWidget* parent, AppFrame* appFrame, QWidget* stylePanel)
    : QWidget(parent), m_frame(appFrame), m_stylePanel(qobject_cast<NewMapStyle*>(stylePanel))
{
    // An explicit hide keeps the bar from appearing along with its parent. It first shows when
    // updatePosition finds a place for it.
    hide();
    if (!m_frame || !m_stylePanel)
        return;
    setMouseTracking(true);
    setObjectName(QStringLiteral("ShortcutBarMainWindow"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // The order matters: the pages put m_moreMenu on their More buttons, and applyTheme further
    // down walks the buttons and captions that the pages registered.
    buildMoreMenu();
    buildPages();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(barPx(6), barPx(6), barPx(6), barPx(6));
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    applyTheme();
    installEventFilter(this);
    if (WindowTheme* skins = m_frame ? m_frame->get<WindowTheme>() : nullptr)
        skins->onSkinApplied(this, [this] { this->applyTheme(); });
    // Whatever changes what the view shows (zoom, drill, layout, undo, a new
    // page) repaints it: the bar then follows its item or steps aside.
    m_followTimer = new QTimer(this);
    // A single shot with no delay gathers a burst of paint events: each one restarts the same
    // timer, and follow() runs once when control returns to the event loop. Placing the bar
    // directly from a paint event would move widgets in the middle of painting.
    m_followTimer->setSingleShot(true);
    m_followTimer->setInterval(0);
    connect(m_followTimer, &QTimer::timeout, this, [this] {
        // Marks the call as caused by a repaint, so that updatePosition may skip the search when
        // nothing it compares has changed. It is cleared right after, and calls from elsewhere
        // place the bar afresh.
        m_repaintOnly = true;
        follow();
        m_repaintOnly = false;
    });
    // The bar follows repaints only when its parent is a scroll area, since the map's paint events
    // arrive at the viewport and not at the area itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) {
        m_viewport = area->viewport();
        m_viewport->installEventFilter(this);
    }
    // Laid out when a page is first shown: a bar never shown loads none of its pictures.
}

void ShortcutBar::buildMoreMenu()
{
    // Both actions are members because the topic page's insert menu receives them as well. A text
    // change made in applyLayoutMode then shows in both menus.
    m_iconsAction = new QAction(tr("Display only icons"), this);
    connect(m_iconsAction, &QAction::triggered, this, &ShortcutBar::changeLayout);
    m_turnOffAction = new QAction(tr("Turn off the Mini Toolbar"), this);
    connect(m_turnOffAction, &QAction::triggered, this, &ShortcutBar::closeShortBarShow);
    m_moreMenu = new CustomRClickMenu(tr("More"), this);
    m_moreMenu->addAction(m_iconsAction);
    m_moreMenu->addAction(m_turnOffAction);
    m_moreMenu->setPopupOffset(0, barPx(22));
}

void ShortcutBar::buildPages()
{
    m_stack = new QStackedWidget(this);
    // Creates all four page widgets in array order before any is filled, so the index in m_pages
    // equals the index in the stack and the build methods can use m_pages freely.
    for (QWidget*& p : m_pages) {
        p = new QWidget(m_stack);
        m_stack->addWidget(p);
    }
    m_stack->setCurrentIndex(TopicPage);
    buildTopicPage();
    buildBoundaryPage();
    buildSummaryPage();
    buildRelationshipPage();
}

QWidget* ShortcutBar::page(int index) const
{
    return index >= 0 && index < 4 ? m_pages[index] : nullptr;
}

StyleButton* ShortcutBar::button(int pageIndex, const QString& caption) const
{
    // The key holds the caption as translated by addPageButton, so callers must pass the same tr()
    // text. An unknown pair gives the map's default, a null pointer, which callers check.
    return m_buttons.value(qMakePair(pageIndex, caption));
}

QLabel* ShortcutBar::captionOf(QToolButton* b) const
{
    // Searches the label-to-button map backwards by value, which is a linear scan but over a few
    // captions. Buttons without a caption, such as those in the font block, give null.
    return m_captionButtons.key(b, nullptr);
}

// Chooses how a caption fits under its 36 pixel button. At d = 1 the limit is 56: a text 40 wide
// stays on one line in a label of 46. A single word 70 wide is shortened to 56, gets a label of 62
// and keeps its full text as a tooltip. Several words wrap in 56, or in 60 with a tooltip when
// there are more than two or one of them is wider than 56.
ShortcutBar::Caption ShortcutBar::captionFor(const QString& text, const QFontMetrics& metrics, double d)
{
    Caption c;
    c.text = text;
    const int w = metrics.horizontalAdvance(text);
    const int limit = int(56 * d);
    if (w < limit) {
        c.width = w + int(6 * d);
        return c;
    }
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() <= 1) {
        c.text = metrics.elidedText(text, Qt::ElideRight, limit);
        c.toolTip = text;
        c.width = int(62 * d);
        return c;
    }
    c.wrap = true;
    c.width = limit;
    bool wide = words.size() > 2;
    for (const QString& word : words)
        wide = wide || metrics.horizontalAdvance(word) > limit;
    if (wide) {
        c.toolTip = text;
        c.width = int(60 * d);
    }
    return c;
}

// Makes a button with its caption below and enters both in the lookup tables. Those tables drive
// the rest: m_captions for showing and colouring, m_captionButtons for caption clicks, m_buttons
// for swatches and m_pictures for the skin. A button left out of m_pictures would neither be
// themed nor have its menu offset on a press.
StyleButton* ShortcutBar::addPageButton(QHBoxLayout* row, int pageIndex, const QString& text, QMenu* menu, int type,
                                        const QString& picture)
{
    auto* b = new StyleButton(m_pages[pageIndex]);
    b->setFixedSize(barPx(36), barPx(36));
    b->setButtonType(type);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setFocusPolicy(Qt::NoFocus);

    QFont font = JXVersion::menuFont();
    font.setPointSize(UnitUtil::fontSize(8));
    auto* label = new QLabel(m_pages[pageIndex]);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    const Caption c = captionFor(text, QFontMetrics(font), barScale());
    label->setText(c.text);
    label->setToolTip(c.toolTip);
    label->setWordWrap(c.wrap);
    label->setFixedWidth(c.width);
    // The label has no click handling of its own. The bar's event filter turns a release on it
    // into opening the button's menu.
    label->installEventFilter(this);
    m_captions << label;
    m_captionButtons.insert(label, b);

    if (menu)
        b->setMenu(menu);
    // Lets the bar see the press before the button does, because the menu offset must be set
    // before InstantPopup opens the menu.
    b->installEventFilter(this);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(b, 0, Qt::AlignHCenter);
    column->addWidget(label, 0, Qt::AlignHCenter | Qt::AlignTop);
    row->addLayout(column);
    m_buttons.insert(qMakePair(pageIndex, text), b);
    m_pictures.insert(b, picture);
    return b;
}

void ShortcutBar::addSeparator(QHBoxLayout* row)
{
    // The line takes its parent from the row, so the row must already belong to a page, directly
    // or through an outer layout. For a loose layout parentWidget() is null.
    auto* line = new Line(row->parentWidget());
    line->kind = 1;
    // Keeps the line at least one pixel wide: at a scale of 0.75, barPx(1) is 0.
    line->setFixedWidth(qMax(1, barPx(1)));
    row->addSpacing(barPx(6));
    row->addWidget(line, 0, Qt::AlignHCenter);
    row->addSpacing(barPx(6));
}

// Lays out the font block on the left and the style buttons on the right. The block is built first
// because it adds itself to m_topicLayout, and the row is attached before use so that separators
// find a parent. Without a font panel there is no block and the leading separator is dropped too.
void ShortcutBar::buildTopicPage()
{
    NewMapStyle* s = m_stylePanel;
    m_topicLayout = new QHBoxLayout(m_pages[TopicPage]);
    m_topicLayout->setContentsMargins(0, 0, 0, 0);
    m_topicLayout->setSpacing(0);
    buildFontBlock();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_topicLayout->addLayout(row);
    if (m_fontBlock)
        addSeparator(row);
    addPageButton(row, TopicPage, tr("Shape"), s->shape.menu, 2, QStringLiteral("shapeStyle.png"));
    addPageButton(row, TopicPage, tr("Fill"), s->topicFill.menu, 14, QString());
    addPageButton(row, TopicPage, tr("Border"), s->lineColor.menu, 15, QStringLiteral("border.png"));
    addSeparator(row);
    addPageButton(row, TopicPage, tr("Branch"), m_frame->commands<PageStyleCommands>()->connectStyleMenu(), 2, QStringLiteral("branchStyle.png"));
    addPageButton(row, TopicPage, tr("Connector"), s->branchLineColor.menu, 15, QStringLiteral("line.png"));
    addSeparator(row);
    // Until the main window has its insert menu, More holds the bar's own entries.
    addPageButton(row, TopicPage, tr("More"), m_moreMenu, 2, QStringLiteral("moreOption.png"));
    ensureTopicMoreMenu();
}

// Replaces the simple More menu by an insert menu that also carries the bar's two actions. It is
// tried while building and again whenever a topic or callout page is shown, until the main
// window's insert menu exists; after that m_topicMoreMenu ends the attempts.
void ShortcutBar::ensureTopicMoreMenu()
{
    StyleButton* more = button(TopicPage, tr("More"));
    CanvasMenus* menus = m_frame ? m_frame->commands<CanvasMenus>() : nullptr;
    if (m_topicMoreMenu || !more || !menus || !menus->insertMenu())
        return;
    QMenu* insert = menus->createInsertMenu();
    // Passing the window flags keeps the menu a pop-up. The setParent overload without flags
    // clears them, which would turn the menu into an ordinary child inside the bar.
    insert->setParent(this, insert->windowFlags());
    insert->addSeparator();
    insert->addAction(m_iconsAction);
    insert->addAction(m_turnOffAction);
    m_topicMoreMenu = insert;
    more->setMenu(insert);
}

// Builds a page from a table in which an entry without a caption stands for a separator. The
// tables hold captions marked with QT_TR_NOOP, and the translation happens here, so the text
// stored in m_buttons matches a later tr() of the same word.
void ShortcutBar::buildRow(int pageIndex, const QVector<PageButton>& buttons)
{
    auto* row = new QHBoxLayout(m_pages[pageIndex]);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const PageButton& b : buttons) {
        if (!b.caption)
            addSeparator(row);
        else
            addPageButton(row, pageIndex, tr(b.caption), b.menu, b.type, QString::fromLatin1(b.picture));
    }
}

void ShortcutBar::buildBoundaryPage()
{
    const NewMapStyle* s = m_stylePanel;
    buildRow(BoundaryPage, {{QT_TR_NOOP("Fill"), s->boundaryFill.menu, 14, ""},
                            {QT_TR_NOOP("Shape"), s->shape.menu, 2, "shapeStyle.png"},
                            {QT_TR_NOOP("Color"), s->lineColor.menu, 15, "boundary.png"},
                            {},
                            {QT_TR_NOOP("Weight"), s->lineWeight.menu, 2, "width.png"},
                            {QT_TR_NOOP("Dashes"), s->topicDashes.menu, 2, "dash.png"},
                            {},
                            {QT_TR_NOOP("Shadow"), s->shadow.menu, 2, "shadow.png"},
                            {},
                            {QT_TR_NOOP("More"), m_moreMenu, 2, "moreOption.png"}});
}

void ShortcutBar::buildSummaryPage()
{
    const NewMapStyle* s = m_stylePanel;
    buildRow(SummaryPage, {{QT_TR_NOOP("Color"), s->summaryLineColor.menu, 15, "line.png"},
                           {QT_TR_NOOP("Shape"), s->shape.menu, 2, "summaryStyle.png"},
                           {},
                           {QT_TR_NOOP("Weight"), s->lineWeight.menu, 2, "width.png"},
                           {QT_TR_NOOP("Dashes"), s->topicDashes.menu, 2, "dash.png"},
                           {},
                           {QT_TR_NOOP("More"), m_moreMenu, 2, "moreOption.png"}});
}

// The menus come from the style panel, and some are shared between pages: the shape menu also
// serves the topic, boundary and summary pages. Anything set on such a menu for one button
// therefore shows up wherever else it is opened.
void ShortcutBar::buildRelationshipPage()
{
    const NewMapStyle* s = m_stylePanel;
    buildRow(RelationshipPage, {{QT_TR_NOOP("Color"), s->relationLineColor.menu, 15, "line.png"},
                                {QT_TR_NOOP("Weight"), s->lineWeight.menu, 2, "width.png"},
                                {QT_TR_NOOP("Dashes"), s->topicDashes.menu, 2, "dash.png"},
                                {},
                                {QT_TR_NOOP("Line Style"), s->shape.menu, 2, "lineStyle.png"},
                                {QT_TR_NOOP("Text Style"), s->textPath.menu, 2, "relaTextStyle.png"},
                                {},
                                {QT_TR_NOOP("Start"), s->beginArrow.menu, 2, "begin.png"},
                                {QT_TR_NOOP("End"), s->endArrow.menu, 2, "end.png"},
                                {},
                                {QT_TR_NOOP("More"), m_moreMenu, 2, "moreOption.png"}});
}

// ---- font block -------------------------------------------------------------

void ShortcutBar::buildFontBlock()
{
    // Without a font panel to connect to, the block is not made at all. Code that touches its
    // controls tests m_fontBlock for that reason.
    DKFontSettingPage* f = SidePanelsForFormat::fontPanelOf(m_frame, false);
    if (!f)
        return;
    m_fontBlock = new QWidget(m_pages[TopicPage]);

    m_familyBox = new JXFontComboBox(m_fontBlock);
    m_familyBox->setFixedSize(barPx(112), barPx(24));
    m_familyBox->setMaxVisibleItems(15);
    m_familyBox->setInsertPolicy(QComboBox::NoInsert);
    // textActivated is sent for a choice by the user and not for a change made in code, so
    // refreshFontControls can show a format here without applying it back to the selection.
    connect(m_familyBox, &QComboBox::textActivated, f, &DKFontSettingPage::textFamily);
    connect(m_familyBox, &JXFontComboBox::itemHovered, f, &DKFontSettingPage::textFamilyPreview);
    connect(m_familyBox, &JXFontComboBox::leavePupop, f, &DKFontSettingPage::hoverLeaveFont);

    m_sizeBox = new SizeComboBox(m_fontBlock);
    m_sizeBox->setObjectName(QStringLiteral("FontComboBox"));
    m_sizeBox->setFixedSize(barPx(50), barPx(24));
    m_sizeBox->setMaxVisibleItems(18);
    m_sizeBox->setEditable(true);
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    // The 'g' format drops trailing zeros, so 12 is listed as "12" and 10.5 as "10.5".
    for (double size : JXVersion::s_fontSizeList)
        m_sizeBox->addItem(QIcon(), QString::number(size, 'g', 6));
    connect(m_sizeBox, &QComboBox::textActivated, f, &DKFontSettingPage::textSize);
    connect(m_sizeBox, &SizeComboBox::itemHovered, f, &DKFontSettingPage::textSizePreview);
    connect(m_sizeBox, &SizeComboBox::leavePupop, f, &DKFontSettingPage::hoverLeaveFont);

    auto tool = [this](bool checkable) {
        auto* b = new QToolButton(m_fontBlock);
        b->setFixedSize(barPx(24), barPx(24));
        b->setAutoRaise(true);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_bold = tool(true);
    m_bold->setToolTip(tr("Bold"));
    connect(m_bold, &QToolButton::clicked, f, &DKFontSettingPage::textBold);
    m_italic = tool(true);
    m_italic->setToolTip(tr("Italic"));
    connect(m_italic, &QToolButton::clicked, f, &DKFontSettingPage::textItalic);
    m_grow = tool(false);
    m_grow->setToolTip(tr("Grow Font"));
    connect(m_grow, &QToolButton::clicked, f, &DKFontSettingPage::textSizeAdd);
    m_shrink = tool(false);
    m_shrink->setToolTip(tr("Shrink Font"));
    connect(m_shrink, &QToolButton::clicked, f, &DKFontSettingPage::textSizeSub);

    // Makes a button in two parts: a click on the main part applies the most recent colour, and
    // the arrow opens the colour menu.
    auto split = [this](const QString& tip) {
        auto* b = new StyleButton(m_fontBlock);
        b->setFixedSize(barPx(32), barPx(24));
        b->setButtonType(11);
        b->setAutoRaise(true);
        b->setPopupMode(QToolButton::MenuButtonPopup);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(tip);
        return b;
    };
    m_highlight = split(tr("Text Highlight Color"));
    connect(m_highlight, &QToolButton::clicked, this, &ShortcutBar::recentFontBkColorClicked);
    const QColor lastHighlight(barConfig().lastHighlightColor);
    if (!barConfig().lastHighlightColor.isEmpty() && lastHighlight.isValid())
        m_highlight->setColor(QBrush(lastHighlight));
    m_highlight->setMenu(f->makeHighlightMenu(this));

    m_textColor = split(tr("Font Color"));
    connect(m_textColor, &QToolButton::clicked, this, &ShortcutBar::recentFontColorClicked);
    if (!barConfig().recentFontColors.isEmpty() && QColor(barConfig().recentFontColors.first()).isValid())
        m_textColor->setColor(QBrush(QColor(barConfig().recentFontColors.first())));
    // The dock's own font colour menu: one menu for both.
    DKFontSettingPage* font = SidePanelsForFormat::fontPanelOf(m_frame, false);
    m_textColor->setMenu(font ? font->fontColorMenu() : nullptr);

    m_topicLayout->addWidget(m_fontBlock);
    // The outer layout starts empty. applyLayoutMode fills it with the two-row or the compact
    // arrangement when the topic page is first shown.
    new QVBoxLayout(m_fontBlock);
    m_fontBlock->layout()->setContentsMargins(0, 0, 0, 0);
}

QLayout* ShortcutBar::twoRowBlock() const
{
    return m_twoRow;
}

QLayout* ShortcutBar::compactRow() const
{
    return m_compact;
}

void ShortcutBar::recentFontColorClicked()
{
    DataFormat::data_event2("NavigationBar", "Font", "Text Recent Color", 0);
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    // Nothing is applied without a stored colour, a view and a page. The list must be tested
    // before first() is called, which requires a list that is not empty.
    if (barConfig().recentFontColors.isEmpty() || !view || !view->page())
        return;
    const QColor c(barConfig().recentFontColors.first());
    // The selection only, whatever the dock's "same type" box says.
    if (c.isValid())
        view->setTextFormat(DKFontSettingPage::textColourFormat(c), JXTextFormat::TextColor, false, false);
}

void ShortcutBar::recentFontBkColorClicked()
{
    DataFormat::data_event2("NavigationBar", "Font", "Text Recent Background Color", 0);
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    const QString name = barConfig().lastHighlightColor;
    const QColor c(name);
    // The last two arguments match those used for the text colour, so both recent-colour buttons
    // reach the same selection.
    if (name.isEmpty() || !c.isValid() || !view || !view->page())
        return;
    view->setTextFormat(DKFontSettingPage::highlightFormat(c), JXTextFormat::Highlight, false, false);
}

// Shows the current text format in the bar's font controls. It depends on updateFromTextFormat
// filling the format; when that returns false, the controls keep what they showed before.
void ShortcutBar::refreshFontControls()
{
    DKFontSettingPage* f = SidePanelsForFormat::fontPanelOf(m_frame, false);
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    QTextCharFormat format;
    if (!f || !m_fontBlock || !view || !f->updateFromTextFormat(format))
        return;
    // A format without a weight counts as 50, normal on Qt 5's weight scale, where 75 is bold. The
    // button is checked for exactly 75, so a demi-bold 63 leaves it up. setChecked does not send
    // clicked, so nothing is applied.
    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : 50;
    m_bold->setChecked(weight == 75);
    m_italic->setChecked(format.fontItalic());
    DKFontSettingPage::showSizeIn(m_sizeBox, format.fontPointSize(), view);
    DKFontSettingPage::showFamilyIn(m_familyBox, format.fontFamily());
    JXMMShape* active = view->activeMMShape();
    // The colour swatches change only while text is being edited or the active shape has text.
    // Otherwise they keep the colours that a click would apply again.
    if (view->m_editText || (active && active->text()))
        DKFontSettingPage::showTextColours(m_highlight, m_textColor, format);
}

// ---- swatches ---------------------------------------------------------------

void ShortcutBar::updateButtonColors(int kind)
{
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    // Reads the view's current selection rather than taking an object, so the kind passed in has
    // to describe that same selection.
    JXOpeObject* sel = view && view->page() ? view->selection() : nullptr;
    if (!sel)
        return;
    // Solid paints show their colour, none a transparent swatch; others leave the swatch.
    auto show = [](StyleButton* b, const JXPaint& paint) {
        if (!b)
            return;
        if (paint.type() == JXPaint::Solid)
            b->setColor(QBrush(paint.getColorAt(0).qColor()));
        else if (paint.type() == JXPaint::None)
            b->setColor(QBrush(Qt::transparent), true);
    };
    const JXPaint fill = sel->getFillFormat();
    const JXPaint line = sel->getLineFormat().paint;
    switch (kind) {
    case Topic:
    case Callout: {
        show(button(TopicPage, tr("Fill")), fill);
        show(button(TopicPage, tr("Border")), line);
        // A multiple selection is represented by its reference item. If there is none, or it is no
        // topic shape, the connector swatch keeps its colour while Fill and Border are already
        // updated.
        JXMultiSel* multi = sel->objToMultiSel();
        JXItem* ref = multi ? multi->refItem() : nullptr;
        JXMMShape* topic = multi ? (ref ? ref->objToMMShape() : nullptr) : sel->objToMMShape();
        StyleButton* connector = button(TopicPage, tr("Connector"));
        if (!topic || !connector)
            break;
        // The branch is drawn whether or not the topic has a border.
        connector->setColor(QBrush(topic->reflectBranchColor().qColor()));
        break;
    }
    case Summary:
        show(button(SummaryPage, tr("Color")), line);
        break;
    case Boundary:
        show(button(BoundaryPage, tr("Fill")), fill);
        show(button(BoundaryPage, tr("Color")), line);
        break;
    case Relationship:
        show(button(RelationshipPage, tr("Color")), line);
        break;
    default:
        break;
    }
}

// ---- page choice and placement ----------------------------------------------

int ShortcutBar::kindOf(JXOpeObject* object, bool* hide)
{
    *hide = false;
    // Two results are kept apart: hide set to true means the bar must go, while -1 with hide false
    // means no page fits and the current page stays. Null is reported as hide, so callers that
    // return on it need no null test of their own.
    if (!object) {
        *hide = true;
        return -1;
    }
    JXMultiSel* multi = object->objToMultiSel();
    if (!multi) {
        switch (object->type()) {
        case JXKind::Picture:
        case JXKind::Clipart: *hide = true; return -1;
        case JXKind::Relationship: return Relationship;
        case JXKind::Summary: return Summary;
        case JXKind::Boundary: return Boundary;
        case JXKind::Callout: return Callout;
        default: return Topic;
        }
    }
    // The order of these tests decides mixed cases, as the first match wins. If none applies, the
    // reference item's own type is tried for a summary, boundary or relationship.
    if (multi->isPicture()) {
        *hide = true;
        return -1;
    }
    if (multi->isSummary())
        return Summary;
    if (multi->isBoundary())
        return Boundary;
    if (multi->isRelatConnector())
        return Relationship;
    if (multi->isCallout())
        return Callout;
    if (multi->hasMMTopic() || multi->hasMMShape())
        return Topic;
    if (JXItem* ref = multi->refItem()) {
        switch (ref->type()) {
        case JXKind::Summary: return Summary;
        case JXKind::Boundary: return Boundary;
        case JXKind::Relationship: return Relationship;
        default: break;
        }
    }
    return -1;
}

int ShortcutBar::pageOfKind(int kind)
{
    // Callouts share the topic page, and so does any other value, including -1. The result is thus
    // a valid index into m_pages for every input.
    switch (kind) {
    case Summary: return SummaryPage;
    case Boundary: return BoundaryPage;
    case Relationship: return RelationshipPage;
    default: return TopicPage;
    }
}

// Entry point for a changed selection: hides the bar for objects it cannot serve, switches to the
// right page otherwise, and then leaves the visibility update to FormatCommands. The second
// argument is not used.
void ShortcutBar::setSelection(JXOpeObject* object, bool)
{
    if (!m_stack)
        return;
    bool hideBar = false;
    const int kind = kindOf(object, &hideBar);
    if (hideBar) {
        hide();
        return;
    }
    if (kind >= 0)
        showPage(kind);
    if (m_frame)
        m_frame->commands<FormatCommands>()->updateMiniToolbar();
}

// Updates the swatches, and for topics and callouts the font controls, without switching the page
// or moving the bar. It suits a format change on an object that stays selected.
void ShortcutBar::refreshContents(JXOpeObject* object)
{
    bool hideBar = false;
    const int kind = kindOf(object, &hideBar);
    if (hideBar || kind < 0 || !m_stack)
        return;
    updateButtonColors(kind);
    if (kind == Topic || kind == Callout)
        refreshFontControls();
}

void ShortcutBar::showPage(int kind)
{
    if (kind == Topic || kind == Callout)
        ensureTopicMoreMenu();
    QWidget* p = m_pages[pageOfKind(kind)];
    // The page must be current before applyLayoutMode runs, since that method sizes the stack to
    // the current page. Repeated selections of the same kind skip the costlier layout work through
    // m_lastPage.
    m_stack->setCurrentWidget(p);
    if (p != m_lastPage)
        applyLayoutMode();
    m_lastPage = p;
    updateButtonColors(kind);
}

// Computes the preferred position from the item's rectangle alone; obstacles are handled later by
// freePlacement. With d = 1, a topic at (200, 300) and a bar 80 high give (200, 190), which is 30
// above the topic. A relationship centres the bar over its label, and an unknown kind starts from
// the bar's present position.
std::optional<QPoint> ShortcutBar::placement(int kind, const QRect& bar, const QRectF& r, const QRectF& label,
                                             const QSize& view, double d)
{
    const QPoint tl = r.topLeft().toPoint();
    const QPoint br = r.bottomRight().toPoint();
    const int w = bar.width();
    const int h = bar.height();
    int x = bar.x();
    int y = bar.y();
    switch (kind) {
    case Topic:
        x = tl.x();
        y = int(tl.y() - (h + 30 * d));
        break;
    case Summary:
        x = int(tl.x() + r.width());
        y = int(tl.y() - h - 10 * d);
        break;
    case Boundary:
        x = int(tl.x() + r.width() + 30 * d);
        y = tl.y();
        break;
    case Relationship: {
        const QPoint p = label.topLeft().toPoint();
        x = int(p.x() + label.width() / 2 - w / 2);
        y = int(p.y() + label.height() / 2 - h - 20 * d);
        break;
    }
    default:
        break;
    }
    // An item wholly outside the view gets no position, and updatePosition then hides and parks
    // the bar.
    if (tl.x() >= view.width() || br.x() <= 0 || br.y() <= 0 || tl.y() >= view.height())
        return std::nullopt;
    int dx = 0;
    // Past the right edge the bar is pulled back to 13 units from it: in a view 1000 wide, x = 700
    // and w = 400 give dx = -113, so the bar spans 587 to 987. A boundary's bar would then cover
    // the boundary, so it first moves below it.
    if (x < 0) {
        dx = -x;
    } else if (x + w + 13 * d > view.width()) {
        if (kind == Boundary)
            y = int(y + r.height() + 10 * d);
        dx = int(view.width() - x - w - 13 * d);
    }
    int dy = 0;
    // Above the top edge, the bar is mirrored through the item's centre. For a topic at y = 50
    // with height 40 and a bar 80 high, y is -60 and the bar's centre -20; the topic's centre is
    // 70, so dy = 180 and y becomes 120. That is 30 below the topic's bottom at 90, the same gap
    // as above.
    if (y < 0) {
        if (kind == Boundary)
            dy = -y;
        else
            dy = int(2 * ((tl.y() + r.height() / 2) - (y + h - h / 2)));
    } else if (y + h > view.height()) {
        // Below the bottom edge, a bar that starts lower than the item's top goes above the item
        // with a gap of 10; any other is pushed up until it ends at the view's edge.
        dy = y > tl.y() ? int((tl.y() - y - h) - 10 * d) : view.height() - y - h;
    }
    return QPoint(x + dx, y + dy);
}

// Looks for the spot nearest the item where the bar covers no obstacle. The wished position,
// clamped to the view, wins at once if it is free. Otherwise the search steps up and down from the
// item in three columns, then sideways if nothing was found, and returns no value when every walk
// leaves the view.
std::optional<QPoint> ShortcutBar::freePlacement(const QPoint& first, const QSize& bar, const QRectF& itemF,
                                                 const QVector<QRect>& topics, const QSize& view, double d)
{
    const QRect area(QPoint(0, 0), view);
    // A bar larger than the view can't fit anywhere. This test also has to come before the clamps
    // below, which need an upper bound that is not negative.
    if (bar.width() > view.width() || bar.height() > view.height())
        return std::nullopt;
    // The gap is at least as large as the margin at every scale (10 against 4 at d = 1), so one
    // step of the walk clears the obstacle that caused it.
    const int gap = qMax(1, int(10 * d));
    const int margin = qMax(1, int(4 * d));
    const QRect item = itemF.toAlignedRect();
    // The first topic the bar at `b` would cover (with a small margin), or null.
    auto blockers = [&](const QRect& b) {
        // Joins the rectangles of all obstacles touched, not just the first, so a walk passes a
        // whole cluster in one step.
        QRect hit;
        const QRect grown = b.adjusted(-margin, -margin, margin, margin);
        for (const QRect& t : topics)
            if (grown.intersects(t))
                hit = hit.isNull() ? t : hit.united(t);
        return hit;
    };
    auto clampX = [&](int x) { return qBound(0, x, view.width() - bar.width()); };
    auto clampY = [&](int y) { return qBound(0, y, view.height() - bar.height()); };
    const QRect start(QPoint(clampX(first.x()), clampY(first.y())), bar);
    if (blockers(start).isNull())
        return start.topLeft();

    // Steps from a start in one direction past whatever is in the way.
    enum Dir { Up, Down, Right, Left };
    auto walk = [&](QPoint p, Dir dir) -> std::optional<QPoint> {
        // Each round moves further in one direction, past the joined obstacle, and ends when the
        // spot is free or the bar leaves the view. The count of 200 bounds the work on a crowded
        // map.
        for (int guard = 0; guard < 200; ++guard) {
            const QRect b(p, bar);
            if (!area.contains(b))
                return std::nullopt;
            const QRect hit = blockers(b);
            if (hit.isNull())
                return p;
            switch (dir) {
            case Up: p.setY(hit.top() - gap - bar.height()); break;
            case Down: p.setY(hit.bottom() + 1 + gap); break;
            case Right: p.setX(hit.right() + 1 + gap); break;
            case Left: p.setX(hit.left() - gap - bar.width()); break;
            }
        }
        return std::nullopt;
    };
    // Three columns to try: the wished x, right edges aligned, and centred. For an item from 300
    // to 399 and a bar 60 wide, the last two give 340 and 319.
    const int xs[] = {clampX(first.x()), clampX(item.right() + 1 - bar.width()),
                      clampX(item.center().x() - bar.width() / 2)};
    QVector<QPoint> found;
    for (int x : xs) {
        if (auto p = walk(QPoint(x, item.top() - gap - bar.height()), Up))
            found.append(*p);
        if (auto p = walk(QPoint(x, item.bottom() + 1 + gap), Down))
            found.append(*p);
    }
    // Beside the item only when neither above nor below is free.
    if (found.isEmpty()) {
        const int y = clampY(item.center().y() - bar.height() / 2);
        if (auto p = walk(QPoint(item.right() + 1 + gap, y), Right))
            found.append(*p);
        if (auto p = walk(QPoint(item.left() - gap - bar.width(), y), Left))
            found.append(*p);
    }
    // The nearest to the item; on a tie the earlier (above before below).
    std::optional<QPoint> best;
    qint64 bestDistance = 0;
    for (const QPoint& p : found) {
        const QRect b(p, bar);
        // Measures the distance between edges, with 0 on an axis where bar and item overlap. A bar
        // directly above with a gap of 10 gives dy = 11, because right() and bottom() are the last
        // pixel inside, and so a distance of 121; directly below gives the same, and the strict
        // comparison keeps the one found first.
        const qint64 dx = qMax(0, qMax(item.left() - b.right(), b.left() - item.right()));
        const qint64 dy = qMax(0, qMax(item.top() - b.bottom(), b.top() - item.bottom()));
        const qint64 distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

QVector<QRect> ShortcutBar::panelsIn(MdiView* view)
{
    // the panels floating over the map (HoverPanel): the view's own
    // (find, ideas) and the window's (spelling, comments)
    QVector<QRect> out;
    if (!view)
        return out;
    const QRect shown = view->viewport()->rect();
    auto add = [&](const QWidget* w) {
        // Pop-ups and tooltips go away by themselves and must not push the bar around. The bar
        // itself is left out too, or it would be its own obstacle.
        const Qt::WindowType type = w->windowType();
        if (!w->isVisible() || type == Qt::Popup || type == Qt::ToolTip || w == view->viewport()
            || qobject_cast<const ShortcutBar*>(w))
            return;
        // The panels have different parents, so their position is taken through global coordinates
        // to bring them all into the view's system.
        const QRect r(view->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size());
        if (r.intersects(shown))
            out.append(r);
    };
    // only the panels: the view's other children (scroll bars, the topics'
    // float buttons) come and go with every selection
    for (QObject* o : view->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            if (HoverPanel::isMarked(w))
                add(w);
    // the window's floating panels are its own children: the whole widget tree
    // is not searched on every placement
    if (QWidget* top = view->window())
        for (QWidget* w : top->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (HoverPanel::isMarked(w) && w->parentWidget() != view)
                add(w);
    return out;
}

// Gathers what the bar may not cover: topics in view, floating panels, and the item itself. The
// page's grid is used when it exists, and otherwise all shapes of the page are visited.
QVector<QRect> ShortcutBar::obstaclesIn(MdiView* view, JXOpeObject* item, const QRectF& itemRect,
                                        const QRectF& label, const QVector<QRect>& panels)
{
    QVector<QRect> out;
    if (!view)
        return out;
    const QRect shown = view->viewport()->rect();
    // The final test uses the shape's outline in viewport pixels, so both ways of finding topics
    // end with the same check.
    auto add = [&](JXMMShape* t) {
        const QRect r = view->pageRectToViewport(t->getOperateOutline(false)).toAlignedRect();
        if (r.intersects(shown))
            out.append(r);
    };
    if (JXPage* page = view->page()) {
        // The page's grid gives the topics near the view without a walk over all of them.
        if (PageEngine* engine = PageEngine::peek(page)) {
            const QRectF near = view->viewportRectToPage(shown).adjusted(-64, -64, 64, 64);
            // most of what the grid gives near the view is a branch line passing
            // by: a topic that lies outside the view is passed over first
            const QRectF inView = view->viewportRectToPage(shown.adjusted(-4, -4, 4, 4));
            // The grid holds untyped pointers to JXOpeObject, and anything that is not a topic
            // shape is skipped. The rectangle is widened by 1 before the test because an empty
            // QRectF intersects nothing.
            for (void* h : engine->grid.query(near))
                if (JXMMShape* t = static_cast<JXOpeObject*>(h)->objToMMShape())
                    if (inView.intersects(t->rect().adjusted(-1, -1, 1, 1)) && !t->isHidden())
                        add(t);
        } else {
            for (JXMMShape* t : page->getMMShapeAll(true))
                add(t);
        }
    }
    out += panels;
    // For a relationship only the text label blocks the bar, not the connector's own rectangle, so
    // the bar may lie over the area the line spans.
    if (item && item->objToRelatConnector()) {
        if (!label.isEmpty())
            out.append(label.toAlignedRect());
    } else if (!itemRect.isEmpty()) {
        out.append(itemRect.toAlignedRect());
    }
    return out;
}

// Places the bar for an object and shows it, or parks it if there is no room. placement() proposes
// a point, freePlacement() moves it clear of the obstacles, and the widget is touched only when
// the result differs from what is there.
void ShortcutBar::updatePosition(JXOpeObject* object)
{
    bool hideBar = false;
    kindOf(object, &hideBar);
    // kindOf reports null as hidden, so this return also protects the use of object just below.
    if (hideBar || !m_stack)
        return;
    JXOpeObject* item = object;
    // A multiple selection is placed by its reference item; without one the method returns and
    // leaves the bar where it is.
    if (JXMultiSel* multi = object->objToMultiSel())
        item = multi->refItem();
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    if (!view || !item)
        return;
    const QRectF r = view->pageRectToViewport(item->getOperateOutline(false));
    int kind = -1;
    QRectF label;
    // The kind is worked out from the placed item and not from kindOf, because a group's page and
    // the shape of its reference item can differ. An item that matches none keeps -1 and starts
    // from the bar's present position.
    if (item->objToMMShape()) {
        kind = Topic;
    } else if (item->type() == JXKind::Summary) {
        kind = Summary;
    } else if (item->objToBoundary()) {
        kind = Boundary;
    } else if (JXRelatConnector* rel = item->objToRelatConnector()) {
        kind = Relationship;
        if (JXText* text = rel->text())
            label = view->pageRectToViewport(text->getOutline());
    }
    const QSize shown = view->viewport()->size();
    const QVector<QRect> panels = panelsIn(view);
    // Moving or painting the bar can repaint the viewport, which starts the timer again. Comparing
    // the item's rectangle, the view size and the panels ends that circle and saves the obstacle
    // search.
    if (m_repaintOnly && isVisible() && r == m_placedFor && shown == m_placedIn && panels == m_placedBeside)
        return;
    m_placedFor = r;
    m_placedIn = shown;
    m_placedBeside = panels;
    std::optional<QPoint> at = placement(kind, geometry(), r, label, shown, barScale());
    if (at)
        at = freePlacement(*at, size(), kind == Relationship && !label.isEmpty() ? label : r,
                           obstaclesIn(view, item, r, label, panels), shown, barScale());
    if (!at) {
        // The order matters: hiding a visible bar calls hideEvent, which clears m_parked, so the
        // flag has to be set afterwards. While parked, the bar still reacts to viewport repaints
        // and comes back once there is room.
        hide();
        m_parked = true;
        return;
    }
    if (*at != pos())
        move(*at);
    m_parked = false;
    if (isHidden()) {
        show();
        raise();
    }
}

// Runs after a repaint of the map. It steps aside while the tool drags, resizes or draws a
// relationship, and otherwise places the bar for the current selection.
void ShortcutBar::follow()
{
    JXView* view = m_frame ? m_frame->actionStateView() : nullptr;
    if (!view || !view->m_tool || !m_stack)
        return;
    const JXTool* tool = view->m_tool;
    if (tool->m_isDraggingFlag || tool->m_isResizingFlag || tool->m_isDrawingRelationFlag
        || tool->mode() == JXTool::ModeRelationship) {
        hide();
        return;
    }
    bool hideBar = false;
    // updatePosition would merely return for such a selection and leave the bar on screen, so the
    // hiding has to be done here.
    kindOf(view->m_selection, &hideBar);
    if (hideBar) {
        hide();
        return;
    }
    updatePosition(view->m_selection);
}

void ShortcutBar::hideEvent(QHideEvent* event)
{
    // A hide from anywhere else means the bar is no longer waiting for room, so repaints must not
    // bring it back. updatePosition sets the flag again after its own hide.
    m_parked = false;
    QWidget::hideEvent(event);
}

// ---- layout modes -----------------------------------------------------------

void ShortcutBar::applyLayoutMode()
{
    if (!m_stack)
        return;
    // The height of the bar without captions, used as the base for the shift at the end. delta0
    // must be taken now, before the captions change visibility and the bar is resized.
    const int base = barPx(12) + 36;
    const int delta0 = height() - base;
    QWidget* current = m_stack->currentWidget();
    for (QLabel* label : qAsConst(m_captions))
        label->setVisible(m_captionsShown);
    // The font block is rearranged only while its page is current. If captions are switched on
    // another page, the block catches up when showPage returns to the topic page.
    if (m_fontBlock && current == m_pages[TopicPage]) {
        const bool twoRows = m_captionsShown;
        if ((twoRows && !m_twoRow) || (!twoRows && !m_compact)) {
            auto* outer = static_cast<QVBoxLayout*>(m_fontBlock->layout());
            // Deletes the old inner layouts, so both pointers must be cleared before one is
            // created again. The controls themselves survive and go into the new arrangement.
            emptyLayout(outer);
            m_twoRow = nullptr;
            m_compact = nullptr;
            // The compact row leaves out the family box and the grow and shrink buttons. They have
            // to be hidden, since a widget without a layout would stay where it last was.
            m_familyBox->setVisible(twoRows);
            m_grow->setVisible(twoRows);
            m_shrink->setVisible(twoRows);
            if (twoRows) {
                m_twoRow = new QVBoxLayout;
                m_twoRow->setContentsMargins(0, 0, 0, 0);
                m_twoRow->setSpacing(0);
                auto* first = new QHBoxLayout;
                first->setSpacing(0);
                first->addWidget(m_familyBox);
                first->addSpacing(barPx(6));
                first->addWidget(m_sizeBox);
                auto* second = new QHBoxLayout;
                second->setSpacing(0);
                for (QWidget* w : std::initializer_list<QWidget*>{m_bold, m_italic, m_textColor, m_highlight, m_grow, m_shrink})
                    second->addWidget(w);
                m_twoRow->addLayout(first);
                m_twoRow->addSpacing(barPx(4));
                m_twoRow->addLayout(second);
                outer->addLayout(m_twoRow);
            } else {
                m_compact = new QHBoxLayout;
                m_compact->setContentsMargins(0, 0, 0, 0);
                m_compact->setSpacing(barPx(2));
                for (QWidget* w : std::initializer_list<QWidget*>{m_sizeBox, m_bold, m_italic, m_textColor, m_highlight})
                    m_compact->addWidget(w);
                outer->addLayout(m_compact);
            }
        }
    }
    m_iconsAction->setText(m_captionsShown ? tr("Display only icons") : tr("Display icons above texts"));
    if (current) {
        current->adjustSize();
        // A stacked widget asks for the size of its largest page. Fixing it to the current page
        // keeps a narrow page from getting the width of the topic page.
        m_stack->setFixedSize(current->sizeHint());
    }
    adjustSize();
    // Keeps the lower edge in place at scale 1. With a base of 48 and a height of 70 with
    // captions, switching them off gives k = 22 and moves the smaller bar down by 22; switching
    // them on gives -22 and moves the larger one up.
    const int k = m_captionsShown ? base - height() : delta0;
    move(x(), y() + int(k * barScale()));
}

void ShortcutBar::changeLayout()
{
    m_captionsShown = !m_captionsShown;
    applyLayoutMode();
}

void ShortcutBar::closeShortBarShow()
{
    // Asks first, and only an answer of 1 turns the bar off. The change goes through
    // FormatCommands rather than a plain hide(), which the next selection could undo.
    const int answer = CustomMsgBox::showInformationButtons(
        frameWidget(m_frame), tr("Mini Toolbar"),
        tr("Are you sure to turn off the Mini Toolbar?  You can re-enable it in Options>General."), tr("OK"));
    if (answer == 1 && m_frame)
        m_frame->commands<FormatCommands>()->setMiniToolbarVisible(false);
}

// ---- events and skin --------------------------------------------------------

bool ShortcutBar::menuMayOpen(qint64 hiddenAt, qint64 now)
{
    // A press on a caption closes its open menu, and the release would then open it again at once.
    // The pause stops that: a menu hidden at 1000 and clicked at 1080 opens only if 80 is more
    // than ReopenPauseMs. A time of 0 stands for a menu not yet hidden.
    return hiddenAt == 0 || now - hiddenAt > ReopenPauseMs;
}

void ShortcutBar::offsetMenuOf(QToolButton* b)
{
    QMenu* menu = b->menu();
    if (!menu)
        return;
    // Below the caption (or the button in icons-only mode), for this opening only:
    // most menus are the style panel's, which opens them without an offset.
    QLabel* caption = captionOf(b);
    // With captions shown, the menu opens below the text: a caption 14 high at scale 1 gives an
    // offset of 20. With icons only the offset is 6.
    setMenuOffset(menu, m_captionsShown && caption ? caption->sizeHint().height() + barPx(6) : barPx(6));
    // The connection is kept on the heap so that the lambda can disconnect itself when the menu
    // hides. It resets the offset, disconnects and then frees the handle, in that order, so the
    // handler runs once.
    auto* once = new QMetaObject::Connection;
    *once = connect(menu, &QMenu::aboutToHide, this, [menu, once] {
        setMenuOffset(menu, 0);
        QObject::disconnect(*once);
        delete once;
    });
}

bool ShortcutBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport) {
        // Starts the timer when the bar is visible or parked, so a bar hidden for another reason
        // costs nothing while the map repaints. The event is passed on in every case.
        if ((event->type() == QEvent::Paint || event->type() == QEvent::Resize) && (isVisible() || m_parked))
            m_followTimer->start();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // m_pictures holds just the page buttons, which keeps other tool buttons out. The filter
        // runs before the button handles the press, so the offset is in place when the menu opens.
        if (auto* b = qobject_cast<QToolButton*>(watched); b && m_pictures.contains(b))
            offsetMenuOf(b);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A click on a caption acts like one on its button. It is handled on release, so the
        // offset is set here as well, because the button itself saw no press.
        if (auto* label = qobject_cast<QLabel*>(watched))
            if (QToolButton* b = m_captionButtons.value(label))
                if (QMenu* menu = b->menu()) {
                    bool known = false;
                    const qint64 hidden = menuHideTime(menu, &known);
                    if (!known || menuMayOpen(hidden, QDateTime::currentMSecsSinceEpoch())) {
                        offsetMenuOf(b);
                        b->showMenu();
                    }
                }
    }
    return QWidget::eventFilter(watched, event);
}

void ShortcutBar::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself; without this
    // primitive the bar's panel and border would be missing.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

QString ShortcutBar::pictureFolder(bool dark) const
{
    // Joins skin and size into the resource path: dark with small pictures gives
    // ":/shortbar/wimage32/shortbar/", light without them ":/shortbar/image/shortbar/".
    return QStringLiteral(":/shortbar/%1image%2/shortbar/")
        .arg(dark ? QStringLiteral("w") : QString(), UnitUtil::isSmallImgReal() ? QStringLiteral("32") : QString());
}

void ShortcutBar::setButtonStyle(QToolButton* b, const QString& picture, const QString& checkedPicture, bool dark)
{
    const SkinColours& c = dark ? kDark : kLight;
    const QString folder = pictureFolder(dark);
    b->setStyleSheet(QStringLiteral("QToolButton {background-color: none; border-radius: %1px;}"
                                    "QToolButton:hover{background-color: %2;}QToolButton:pressed{background-color: %3;}"
                                    "QToolButton::menu-indicator{image:none;}")
                         .arg(QString::number(barPx(4)), QLatin1String(c.hover), QLatin1String(c.pressed)));
    // Pictures are read through QImage and drawn by the button: a style-sheet
    // image would enter the global pixmap cache, whose timer wakes an idle window.
    auto load = [&folder](const QString& file) { return QPixmap::fromImage(QImage(folder + file)); };
    // A StyleButton receives a pixmap and draws it itself, so the icon code below is for plain
    // tool buttons.
    if (auto* style = qobject_cast<StyleButton*>(b)) {
        if (!picture.isEmpty())
            style->setPixmap(load(picture), false);
        return;
    }
    // The two pictures go to the Off and On states, so a checkable button such as Bold changes its
    // picture by itself when setChecked is called.
    QIcon icon;
    if (!picture.isEmpty())
        icon.addPixmap(load(picture), QIcon::Normal, QIcon::Off);
    if (!checkedPicture.isEmpty())
        icon.addPixmap(load(checkedPicture), QIcon::Normal, QIcon::On);
    b->setIcon(icon);
    b->setIconSize(b->size());
}

void ShortcutBar::applyTheme()
{
    if (!m_stack)
        return;
    const bool dark = isDarkSkin();
    const SkinColours& c = dark ? kDark : kLight;
    // The effect is made once, and setGraphicsEffect hands it to the bar. Later skin changes only
    // set the colour, which drops the blurred picture when it differs.
    if (!m_shadow) {
        m_shadow = new ShortcutBarShadow(this, QPointF(0, 5 * barScale()), 25);
        setGraphicsEffect(m_shadow);
    }
    m_shadow->setColor(QColor(0, 0, 0, c.shadowAlpha));
    // The selector names the bar's object name from the constructor, so background and border stay
    // on the bar and do not spread to its child widgets.
    setStyleSheet(QStringLiteral("QWidget#ShortcutBarMainWindow {background-color:%1;border-radius:6px;border: 1px solid %2;}")
                      .arg(QLatin1String(c.background), QLatin1String(c.border)));
    // Runs again on every skin change, so each page button gets its style sheet and its picture
    // from the matching folder anew.
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        setButtonStyle(it.key(), it.value(), QString(), dark);
    if (m_fontBlock) {
        setButtonStyle(m_bold, QStringLiteral("fontBold.png"), QStringLiteral("fontBoldSelect.png"), dark);
        setButtonStyle(m_italic, QStringLiteral("fontItaliy.png"), QStringLiteral("fontItaliySelect.png"), dark);
        setButtonStyle(m_grow, QStringLiteral("fontSizeAdd.png"), QString(), dark);
        setButtonStyle(m_shrink, QStringLiteral("fontSizeSub.png"), QString(), dark);
        // Not through QPixmap(path), which fills the global pixmap cache and starts its timer.
        m_highlight->setPixmap(QPixmap::fromImage(QImage(pictureFolder(dark) + QStringLiteral("fontHighLight.png"))), true);
        m_textColor->setPixmap(QPixmap::fromImage(QImage(pictureFolder(dark) + QStringLiteral("textColor.png"))), true);
    }
    const QString captionSheet = QStringLiteral("QLabel{color: %1}").arg(QLatin1String(c.caption));
    for (QLabel* label : qAsConst(m_captions))
        label->setStyleSheet(captionSheet);
}
