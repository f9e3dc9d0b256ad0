// The document tab strip: layout, painting, scrolling, dragging and the
// slide-title mode. The commands on tabs are in MdiTitleCommands.cpp.
#include "MdiTitle.h"

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXSlideSheet.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "SlidesForCanvas.h"
#include "WindowDocks.h"
#include "TopicContentForCanvas.h"
#include "SkinIcon.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using Qtitan::OfficeStyle;

namespace {

// Tab geometry is measured with this scale, while the strip's fixed height and its child widgets
// use s96(), so keep each number with the helper it was written for.
double s()
{
    return UnitUtil::dpiScale();
}

double s96()
{
    return UnitUtil::dpiScale96();
}

// Truncates instead of rounding, so a sum of scaled parts can fall short of the scaled sum: at
// 1.25, sc(15) + sc(15) is 36 but sc(30) is 37. Hit areas and painting should therefore scale the
// same pieces.
int sc(double v)
{
    return int(v * s());
}

bool dark()
{
    return OfficeStyle::s_isOffice2013Dark;
}

QColor pick(const QColor& light, const QColor& darkColor)
{
    return dark() ? darkColor : light;
}

// The area appears twice in the path: "dock" and "6_doc.png" give ":/dock/image/dock/6_doc.png",
// or ":/dock/image32/dock/6_doc.png" when isSmallImgReal() holds.
QString iconPath(const QString& area, const QString& name)
{
    const QString folder = UnitUtil::isSmallImgReal() ? QStringLiteral("image32") : QStringLiteral("image");
    return QStringLiteral(":/%1/%2/%1/%3").arg(area, folder, name);
}

} // namespace

// ---- tab records ----------------------------------------------------------

QString MdiButton::elidedTitle(JXDocument* doc)
{
    // A null document still yields a visible tab text. Otherwise the name is cut in the middle to
    // 150 scaled pixels, which also bounds how wide relayoutTabs() can make a tab.
    if (!doc)
        return QStringLiteral("Error");
    QString name = doc->fileName();
    if (name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        name.chop(5);
    return QFontMetrics(JXVersion::menuFont()).elidedText(name, Qt::ElideMiddle, int(150 * s()));
}

QString MdiButton::toolTipText(JXDocument* doc)
{
    // Shows the path, or the file name while the document has no path. The text is cut every 40
    // characters so that a long path without spaces still wraps: 100 characters become lines of
    // 40, 40 and 20.
    if (!doc)
        return QString();
    const QString text = doc->filePath().isEmpty() ? doc->fileName() : doc->filePath();
    QStringList lines;
    for (int i = 0; i < text.size(); i += 40)
        lines << text.mid(i, 40);
    return lines.join(QStringLiteral("<br>"));
}

// ---- construction ----------------------------------------------------------

MdiTitle::MdiTitle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiTitle"));
    // Climbs the parent chain until a widget belongs to a frame. If none does, m_frame and m_view
    // stay null, which is why the handlers test them before use.
    for (QWidget* w = parent; w && !m_frame; w = w->parentWidget())
        m_frame = AppFrame::ofWindow(w);
    m_view = m_frame ? m_frame->mdiView() : nullptr;

    setFont(JXVersion::menuFont());
    // Without tracking, move events would arrive only while a button is held, and neither hover
    // painting nor tool tips would follow the pointer.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setFixedHeight(int(24 * s96()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto makeScroll = [this](const QString& name) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFixedSize(int(21 * s96()), int(23 * s96()));
        b->setIconSize(QSize(int(16 * s96()), int(16 * s96())));
        b->setIcon(QIcon(iconPath(QStringLiteral("backstage"), name)));
        SkinIcon::set(b, QStringLiteral(":/backstage/image32/backstage/") + name);
        // The strip gets no move events while the pointer is over these child buttons, so
        // eventFilter() clears the tab hover for them.
        b->installEventFilter(this);
        b->hide();
        return b;
    };
    m_leftBtn = makeScroll(QStringLiteral("2_forward.png"));
    m_rightBtn = makeScroll(QStringLiteral("2_next.png"));
    connect(m_leftBtn, &QToolButton::clicked, this, &MdiTitle::moveLeft);
    connect(m_rightBtn, &QToolButton::clicked, this, &MdiTitle::moveRight);

    m_slideLabel = new QLabel(this);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    m_slideLabel->setFont(bold);
    m_slideLabel->setFixedHeight(int(23 * s96()));
    m_slideLabel->hide();
    m_gapLabel = new QLabel(this);
    m_gapLabel->setFixedWidth(int(4 * s96()));
    m_gapLabel->hide();
    m_hideSlideBtn = new QToolButton(this);
    m_hideSlideBtn->setFixedSize(int(24 * s96()), int(23 * s96()));
    m_hideSlideBtn->setToolTip(tr("Hide slide."));
    m_hideSlideBtn->setObjectName(QStringLiteral("Slide"));
    m_hideSlideBtn->hide();
    connect(m_hideSlideBtn, &QToolButton::clicked, this, [this]() { setSlideTitleShow(false, nullptr); });

    m_layout = new QHBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addStretch();
    m_layout->addWidget(m_leftBtn, 1);
    m_layout->addWidget(m_rightBtn, 1);
    m_layout->addWidget(m_slideLabel, 1);
    m_layout->addWidget(m_gapLabel, 1);
    m_layout->addWidget(m_hideSlideBtn, 1);
    // The spacer's 120 units are exactly the difference between the two values of m_rightReserve,
    // 163 and 43. Change them together, here and in setRightPanelOpen().
    m_panelSpacer = new QSpacerItem(int(120 * s96()), 23, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (config().rightPanelOpen) {
        m_rightReserve = 43;
    } else {
        m_rightReserve = 163;
        m_layout->addSpacerItem(m_panelSpacer);
    }
    // These two enter the layout only in slide-title mode, where they push the label to the
    // middle. Until then the layout does not own them.
    m_leftSpacer = new QSpacerItem(int(5000 * s96()), 23, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_rightSpacer = new QSpacerItem(int(5000 * s96()), 23, QSizePolicy::Expanding, QSizePolicy::Minimum);
    relayoutTabs();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(m_layout);
    outer->addStretch();
    refreshPixmaps();
    applySkin();
}

MdiTitle::~MdiTitle()
{
    // The running slides point at tabs, so they are ended before the tabs are deleted.
    stopSlides();
    qDeleteAll(m_tabs);
    // Spacers not in the layout are ours to delete.
    auto owned = [this](QSpacerItem* item) { return m_layout->indexOf(item) < 0; };
    if (owned(m_leftSpacer))
        delete m_leftSpacer;
    if (owned(m_rightSpacer))
        delete m_rightSpacer;
    if (owned(m_panelSpacer))
        delete m_panelSpacer;
}

QPixmap MdiTitle::makeDotPixmap()
{
    // Works in device pixels and treats a pixel ratio that is not positive as 1. With a scale of 1
    // and a ratio of 2 the pixmap is 22 pixels square and the dot inside it 14 wide.
    const double q = s96() * (UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0);
    QPixmap pix(int(11 * q), int(11 * q));
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = pick(QColor(97, 97, 97), QColor(220, 220, 220));
    p.setPen(c);
    p.setBrush(c);
    p.drawEllipse(QRectF(2 * q, 2 * q, 7 * q, 7 * q));
    return pix;
}

void MdiTitle::refreshPixmaps()
{
    // Drawn at device pixels; painted into their logical squares.
    const double q = s96() * (UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0);
    auto square = [&](int side) {
        QPixmap pix(side, side);
        pix.fill(Qt::transparent);
        return pix;
    };
    m_dotPix = makeDotPixmap();
    // Both crosses share one shape on the same 11-unit square as the dot, so drawMark() can swap
    // the three pixmaps in one place without anything shifting.
    auto cross = [&](const QColor& c) {
        QPixmap pix = square(int(11 * q));
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(c, 2 * q);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(3 * q, 3 * q), QPointF(8 * q, 8 * q));
        p.drawLine(QPointF(8 * q, 3 * q), QPointF(3 * q, 8 * q));
        return pix;
    };
    m_closePix = cross(pick(QColor(152, 152, 152), QColor(190, 190, 190)));
    m_closeHoverPix = cross(pick(QColor(97, 97, 97), QColor(220, 220, 220)));
    m_docPix = QPixmap(iconPath(QStringLiteral("dock"), QStringLiteral("6_doc.png")));
    m_lockPix = QPixmap(iconPath(QStringLiteral("pro"), QStringLiteral("5_encryption.png")));
    update();
}

void MdiTitle::applySkin()
{
    // The palette depends on the skin and, in light skins, on m_slideMode, so this must run again
    // whenever either changes. setSlideTitleShow() does so at its end.
    QPalette pal = palette();
    const QString family = JXVersion::menuFont().family();
    if (dark()) {
        pal.setColor(QPalette::Window, QColor(QStringLiteral("#1f1f21")));
        const QString icon = UnitUtil::isSmallImgReal() ? QStringLiteral(":/dock/wimage32/dock/1_libclose.png")
                                                         : QStringLiteral(":/dock/wimage/dock/1_libclose.png");
        m_hideSlideBtn->setIcon(QIcon(icon));
        m_hideSlideBtn->setStyleSheet(QStringLiteral("QToolButton:hover{background-color:#2b2d2e}"));
        m_slideLabel->setStyleSheet(QStringLiteral("color: #ffffff;"));
        setStyleSheet(QStringLiteral("QWidget{background-color:transparent;} QToolTip{font-family: %1;"
                                     "background-color: #353738; color:#e4e4e4;}")
                              .arg(family));
    } else {
        pal.setColor(QPalette::Window, QColor(m_slideMode ? QStringLiteral("#e5f8f2") : QStringLiteral("#ffffff")));
        m_hideSlideBtn->setIcon(QIcon(iconPath(QStringLiteral("dock"), QStringLiteral("1_libclose.png"))));
        m_hideSlideBtn->setStyleSheet(QStringLiteral("QToolButton:hover{background-color:#D1E4DE}"));
        m_slideLabel->setStyleSheet(QStringLiteral("color: #3c3c3c;"));
        setStyleSheet(QStringLiteral("QWidget{background-color:transparent;} QToolTip{font-family: %1; "
                                     "background-color: #ffffff; color:#3c3c3c;}")
                              .arg(family));
    }
    setPalette(pal);
    update();
}

void MdiTitle::setRightPanelOpen(bool open)
{
    // Checking the layout first makes repeated calls with the same value harmless; otherwise the
    // one spacer could be added twice. removeItem() does not delete it, so it can be put back
    // later.
    const bool inLayout = m_layout->indexOf(m_panelSpacer) >= 0;
    if (open) {
        m_rightReserve = 43;
        if (inLayout)
            m_layout->removeItem(m_panelSpacer);
    } else {
        m_rightReserve = 163;
        if (!inLayout)
            m_layout->addSpacerItem(m_panelSpacer);
    }
    relayoutTabs();
}

// ---- layout and scrolling ------------------------------------------------------

void MdiTitle::relayoutTabs()
{
    // Rebuilds every tab's place from left to right, in strip coordinates that do not include
    // m_offset. layoutRect is where a tab belongs and drawnRect where it is painted; making them
    // equal here also drops any displacement left by a slide.
    const QFontMetrics fm(JXVersion::menuFont());
    const int minWidth = int(110 * s());
    int x = 0;
    for (MdiButton* tab : m_tabs) {
        const int text = fm.horizontalAdvance(tab->title);
        // The 62 units leave room for the icon at the left and the mark at the right. At scale 1 a
        // text of 100 pixels gives a tab of 162, while one of 30 gets the minimum of 110.
        int width = qMax(minWidth, text + int(62 * s()));
        if (tab->encrypted) {
            const int lock = int(16 * s());
            // The lock widens the tab only if it would not fit into the minimum width. At scale 1
            // a text of 30 needs 108 and stays at 110; a text of 40 needs 118, so its 110 grows to
            // 126.
            if (minWidth < lock + text + int(62 * s()))
                width += lock;
        }
        tab->width = width;
        tab->layoutRect = QRect(x, 0, width, int(24 * s()));
        tab->drawnRect = tab->layoutRect;
        x += width;
    }
    m_runWidth = x;
    updateMoveBtnState();
    update();
}

int MdiTitle::tabRunWidth() const
{
    // The run includes the reserve at the right end, so comparing it with width() tells whether
    // the tabs fit without entering that reserve. QRect::right() is the last pixel inside, hence
    // the + 1.
    if (m_tabs.isEmpty())
        return 0;
    return m_tabs.last()->layoutRect.right() + 1 + int(m_rightReserve * s());
}

void MdiTitle::updateMoveBtnState()
{
    const int run = tabRunWidth();
    // Scrolling exists only while the tabs do not fit and the strip shows tabs. In the other case
    // the scroll position is dropped, so the run starts at the left edge again.
    if (width() < run && !m_slideMode) {
        m_leftBtn->show();
        m_rightBtn->show();
    } else {
        m_leftBtn->hide();
        m_rightBtn->hide();
        m_offset = 0;
    }
    // m_offset is zero or negative, and one pixel of slack is allowed at both ends. With a width
    // of 800 and a run of 1000, the right button is enabled at -150 and disabled from -199 on.
    m_leftBtn->setEnabled(m_offset < -1);
    m_rightBtn->setEnabled(!(m_offset < -1 && width() - run + 1 >= m_offset));
}

void MdiTitle::moveLeft()
{
    // Scrolls by a fixed step, then stops where the first tab touches the left edge.
    m_offset += sc(140);
    if (!m_tabs.isEmpty() && width() < tabRunWidth() && m_tabs.first()->drawnRect.left() + m_offset > 0)
        m_offset = -m_tabs.first()->drawnRect.left();
    if (m_offset > 0)
        m_offset = 0;
    updateMoveBtnState();
    update();
}

void MdiTitle::moveRight()
{
    m_offset -= sc(140);
    const int run = tabRunWidth();
    // Stops where the end of the run, reserve included, meets the right edge. With a width of 800
    // and a run of 1000, a step from -140 leads to -280 and is pulled back to -200.
    if (!m_tabs.isEmpty() && m_tabs.first()->drawnRect.left() + m_offset < 0 && run + m_offset < width())
        m_offset = width() - run;
    if (m_offset > 0)
        m_offset = 0;
    updateMoveBtnState();
    update();
}

void MdiTitle::keepActiveTabVisible()
{
    // Goes by the view's document, not by m_current. A tab near an edge is scrolled far enough to
    // show its neighbour too, so that the user can go on clicking in that direction.
    const int i = indexOf(m_view ? m_view->document() : nullptr);
    if (i >= 0) {
        const int z = sc(45);
        const int w = width();
        MdiButton* tab = m_tabs[i];
        const int left = tab->layoutRect.left();
        const int right = tab->layoutRect.right() + 1;
        const int last = m_tabs.size() - 1;
        if (i > 0 && i < last) {
            // The tab is cut off or close to the right edge. At scale 1 and a width of 800, a tab
            // from 700 to 820 with a next tab of 120, not the last, gives -140 and then -183: the
            // tab is drawn from 517, its neighbour ends at 757, and 43 pixels stay free.
            if (m_offset + right + z > w && m_offset + left >= 0) {
                m_offset = w - right - m_tabs[i + 1]->width;
                if (i + 1 != last)
                    m_offset -= z - sc(2);
                const int lastRight = m_tabs[last]->layoutRect.right() + 1;
                // Near the end of the run this position would scroll past the last tab, so that
                // tab is placed 43 units before the right edge instead.
                if (w - lastRight >= m_offset)
                    m_offset = w - lastRight - sc(43);
            } else if (m_offset + left - z < 0 && m_offset + right <= w) {
                // The mirrored case at the left edge. With the tab at 320 and a previous tab of
                // 110, the offset becomes -210 and then -167, so the previous tab starts at 43 and
                // a piece of the one before it shows.
                m_offset = m_tabs[i - 1]->width - left;
                if (i != 1)
                    m_offset += z - sc(2);
                m_offset = qMin(m_offset, 0);
            }
        } else if (i == 0 && m_offset + left < 0) {
            m_offset = 0;
        } else if (i == last && i > 0 && m_offset + right > w && m_offset + left >= 0) {
            m_offset = w - right - int(m_rightReserve * s());
        }
        if (m_offset > 0)
            m_offset = 0;
    }
    updateMoveBtnState();
    // The tabs may have moved under a resting pointer, which sends no move event, so the hover is
    // worked out again from the cursor position.
    updateHover(mapFromGlobal(QCursor::pos()));
}

void MdiTitle::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayoutTabs();
    const int w = width();
    // The first resize has no earlier width to compare with and counts as no change.
    const int delta = m_lastWidth ? w - m_lastWidth : 0;
    if (!m_tabs.isEmpty()) {
        // Finds the first and last tabs that are at least partly in view; in strip coordinates the
        // visible part runs from -m_offset to w - m_offset. The tab halfway between them decides
        // which edge stays put.
        int first = 0;
        while (first < m_tabs.size() - 1 && m_tabs[first]->layoutRect.right() + 1 <= -m_offset)
            ++first;
        int last = m_tabs.size() - 1;
        while (last > 0 && m_tabs[last]->layoutRect.left() >= w - m_offset)
            --last;
        const int middle = first + (last - first) / 2;
        const int run = tabRunWidth();
        // When shrinking, the scroll follows only if the current tab lies right of the middle one.
        // When growing, it follows unless the current tab lies right of the middle and tabs are
        // still hidden at the right, which the new space then reveals.
        if ((delta < 0 && middle < m_current) || (delta >= 0 && !(middle < m_current && w - run - 1 < m_offset))) {
            // The run fitted before and no longer does, so its end is aligned with the new right
            // edge: a run of 900 going from 1000 to 850 gives -50.
            if (run + 1 < m_lastWidth && delta + m_lastWidth < run + 1)
                m_offset = delta + m_lastWidth + m_offset - run;
            else if (delta + m_offset <= 0 && w < run + 1)
                m_offset += delta;
            else
                m_offset = 0;
        }
        if (m_offset > 0)
            m_offset = 0;
    }
    // Stored only after the scroll sums above, which need the width from before this resize.
    m_lastWidth = w;
    relayoutTabs();
    updateMoveBtnState();
}

// ---- painting ---------------------------------------------------------------

bool MdiTitle::rightPanelButtonShown() const
{
    // The button is offered only while the panel is closed in the configuration and the frame
    // reports no side panel width. Painting and hit testing both ask here, so an undrawn button
    // cannot be clicked.
    if (config().rightPanelOpen || !m_frame)
        return false;
    return m_frame->sidePanelWidth() <= 0;
}

int MdiTitle::rightZoneWidth()
{
    // Measured once and kept, with 0 meaning not measured yet. The label's font size and the parts
    // of the sum must match what paintEvent() draws; without the label the zone is 35 pixels at
    // scale 1.
    if (m_rightZoneWidth == 0) {
        int label = 0;
        if (JXVersion::s_langPackingID == 4) {
            QFont f = font();
            f.setPointSize(9);
            label = QFontMetrics(f).horizontalAdvance(tr("Panel")) + sc(2);
        }
        m_rightZoneWidth = sc(6) + sc(24) + label + sc(5);
    }
    return m_rightZoneWidth;
}

bool MdiTitle::inRightZone(const QPoint& pos)
{
    return rightPanelButtonShown() && pos.x() >= width() - rightZoneWidth() && pos.x() <= width();
}

QRect MdiTitle::closeRect(const MdiButton* tab) const
{
    // Hit testing uses layoutRect, so a tab that is still sliding already answers at its final
    // place. At scale 1 the area is 15 pixels wide and leaves 2 pixels on either side of the
    // 11-pixel mark that is drawn.
    const QRect r = tab->layoutRect.translated(m_offset, 0);
    return QRect(r.left() + tab->width - sc(24), int(5.5 * s()), sc(15), sc(15));
}

QRect MdiTitle::lockRect(const MdiButton* tab) const
{
    const QRect r = tab->layoutRect.translated(m_offset, 0);
    return QRect(r.left() + tab->width - sc(38), (sc(24) - 16) / 2, sc(16), sc(16));
}

void MdiTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int theme = 8 + config().skin;
    // The palette colour is the fallback: dark mode and the skins 0 and 1 replace it with fixed
    // fills. The same colour later covers the right end of the strip, so tabs seem to vanish
    // beneath it.
    QColor background = palette().color(QPalette::Window);
    if (dark())
        background = QColor(24, 24, 25);
    else if (theme == 8)
        background = QColor(242, 242, 247);
    else if (theme == 9)
        background = QColor(241, 241, 241);
    p.fillRect(rect(), background);
    p.setPen(pick(QColor(225, 225, 232), QColor(51, 51, 54)));
    p.drawLine(0, height() - 1, width(), height() - 1);
    // In slide-title mode the label and its close button are child widgets, so only the background
    // and the bottom line are painted here.
    if (m_slideMode)
        return;

    const int h = sc(24);
    const QColor textColor = pick(QColor(QStringLiteral("#3c3c3c")), QColor(QStringLiteral("#e4e4e4")));
    auto drawBody = [&](const MdiButton* tab, const QRect& r) {
        p.drawPixmap(QRect(r.left() + sc(8), (h - sc(14)) / 2, sc(14), sc(14)), m_docPix);
        p.setPen(textColor);
        p.setFont(JXVersion::menuFont());
        p.drawText(QRect(r.left() + sc(30), 0, tab->width, sc(23)), Qt::AlignLeft | Qt::AlignVCenter, tab->title);
    };
    // One spot serves three marks. A hovered cross comes first, even on a modified document, so it
    // can still be closed there; otherwise a modified document shows the dot. An unmodified one
    // shows the plain cross, on the current tab permanently and on others only under the pointer.
    auto drawMark = [&](const MdiButton* tab, const QRect& r, bool current) {
        const QRect mark(r.right() + 1 - sc(22), (h - sc(11)) / 2, sc(11), sc(11));
        const bool modified = tab->document && tab->document->isModified();
        if (tab->closeHovered)
            p.drawPixmap(mark, m_closeHoverPix);
        else if (current ? !modified : (tab->hovered && !modified))
            p.drawPixmap(mark, m_closePix);
        else if (modified)
            p.drawPixmap(mark, m_dotPix);
    };
    auto drawLock = [&](const QRect& r) {
        p.drawPixmap(QRect(r.right() + 1 - sc(40), (h - sc(16)) / 2, sc(16), sc(16)), m_lockPix);
    };
    // The current tab is left for last so that it lies over its neighbours while it is dragged.
    // The others use drawnRect, which may be on its way to layoutRect during a slide.
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (i == m_current)
            continue;
        const MdiButton* tab = m_tabs[i];
        const QRect r = tab->drawnRect.translated(m_offset, 0);
        if (tab->hovered)
            p.fillRect(QRect(r.left(), 0, tab->width, h), pick(QColor(250, 250, 252), QColor(42, 42, 44)));
        p.setPen(pick(QColor(225, 225, 232), QColor(QStringLiteral("#414344"))));
        p.drawLine(r.right(), 0, r.right(), h);
        drawBody(tab, r);
        if (tab->encrypted && tab->hovered)
            drawLock(r);
        drawMark(tab, r, false);
    }
    if (m_current >= 0 && m_current < m_tabs.size()) {
        const MdiButton* tab = m_tabs[m_current];
        const QRect r = tab->layoutRect.translated(m_offset + m_dragOffset, 0);
        p.save();
        // Keeps a dragged or partly scrolled tab from painting across the scroll buttons' area.
        if (m_leftBtn->isVisible())
            p.setClipRect(QRect(0, 0, m_leftBtn->geometry().left(), height()));
        p.fillRect(QRect(r.left(), 0, tab->width - int(s()), h), pick(Qt::white, QColor(59, 59, 60)));
        if (m_current == 0)
            p.fillRect(QRectF(r.left(), 0, 1.5 * s(), h), pick(QColor(242, 242, 247), QColor(59, 59, 60)));
        p.setPen(pick(QColor(225, 225, 232), QColor(QStringLiteral("#2b2d2e"))));
        p.drawLine(r.right(), 0, r.right(), h);
        drawBody(tab, r);
        if (tab->encrypted)
            drawLock(r);
        drawMark(tab, r, true);
        p.restore();
    }
    // The reserve at the right end stays clear of tabs.
    const int reserve = int(m_rightReserve * s() + s());
    p.fillRect(QRect(width() - reserve, 0, reserve, height() - 1), background);
    if (m_leftBtn->isVisible())
        p.fillRect(QRect(m_leftBtn->geometry().left(), 0, width() - m_leftBtn->geometry().left(), height() - 1),
                   background);
    // Must come after the clearing fills above, which would otherwise wipe out the button.
    if (rightPanelButtonShown()) {
        const int zw = rightZoneWidth();
        const QRect zone(width() - zw, 0, zw, height());
        if (m_rightZoneHovered)
            p.fillRect(zone, pick(QColor(250, 250, 252), QColor(42, 42, 44)));
        p.setPen(pick(QColor(QStringLiteral("#e1e1e8")), QColor(QStringLiteral("#353537"))));
        p.drawLine(zone.left(), 0, zone.left(), height() - int(s()));
        const QString folder = dark() ? QStringLiteral(":/dock/wimage/dock/") : QStringLiteral(":/dock/image/dock/");
        QPixmap icon(folder + QStringLiteral("rightPanelIcon.png"));
        if (!icon.isNull())
            p.drawPixmap(QPoint(zone.left() + sc(6), 0),
                         icon.scaled(sc(24), sc(24), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (JXVersion::s_langPackingID == 4) {
            QFont f = font();
            f.setPointSize(9);
            p.setFont(f);
            p.setPen(pick(QColor(QStringLiteral("#222222")), QColor(QStringLiteral("#e4e4e4"))));
            p.drawText(QRect(zone.left() + sc(32), 0, zw - sc(32), sc(23)), Qt::AlignLeft | Qt::AlignVCenter,
                       tr("Panel"));
        }
    }
}

// ---- mouse -------------------------------------------------------------------

int MdiTitle::tabAt(int x) const
{
    // Looks at x only, so callers that may hold a point above or below the strip must check that
    // themselves, as updateHover() does. Takes the scroll into account but not a drag, and returns
    // -1 beside the tabs.
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QRect r = m_tabs[i]->layoutRect.translated(m_offset, 0);
        if (x >= r.left() && x <= r.right())
            return i;
    }
    return -1;
}

void MdiTitle::buttonChecked(MdiButton* btn)
{
    const int i = m_tabs.indexOf(btn);
    if (i < 0)
        return;
    // The current index is set even if the document is already shown, because dragging moves the
    // tab at m_current. The signal goes out only for a real change of document.
    m_current = i;
    if (!m_view || btn->document != m_view->document())
        emit docChanged(btn->document);
}

void MdiTitle::mousePressEvent(QMouseEvent* event)
{
    // A right click in the middle of a left-button drag must not reset the state of that drag.
    if (m_slideMode || (event->button() == Qt::RightButton && m_dragOffset != 0))
        return;
    m_pressedClose = -1;
    m_pressConsumed = false;
    m_pressPos = event->pos();
    m_pressX = event->pos().x();
    // Remembers whether the press was on the tabs or in the empty space after them; only the
    // former lets the current tab follow the mouse.
    m_pressInRun = !m_tabs.isEmpty() && m_pressX <= m_tabs.last()->layoutRect.right() + m_offset;
    for (MdiButton* t : m_tabs)
        t->checked = t->hovered = false;
    MdiButton* current = nullptr;
    const int i = tabAt(m_pressX);
    if (i >= 0) {
        MdiButton* tab = m_tabs[i];
        // A press on the cross neither selects the tab nor starts a drag. The closing waits for
        // the release, so the user can still move off the cross.
        if (event->button() == Qt::LeftButton && closeRect(tab).contains(event->pos())) {
            m_pressedClose = i;
            update();
            return;
        }
        if (m_pressX <= m_tabs.last()->drawnRect.right() + m_offset) {
            tab->checked = true;
            current = tab;
            m_contextDoc = tab->document;
        }
    }
    if (current)
        buttonChecked(current);
    update();
}

void MdiTitle::updateHover(const QPoint& pos)
{
    for (MdiButton* t : m_tabs)
        t->hovered = t->closeHovered = false;
    m_hover = rect().contains(pos) ? tabAt(pos.x()) : -1;
    if (m_hover >= 0) {
        MdiButton* tab = m_tabs[m_hover];
        tab->hovered = true;
        tab->closeHovered = closeRect(tab).contains(pos);
    }
}

void MdiTitle::mouseMoveEvent(QMouseEvent* event)
{
    // While a cross is held down, moves are ignored and cannot turn into a drag.
    if (m_slideMode || m_pressedClose >= 0)
        return;
    const QPoint pos = event->pos();
    for (MdiButton* t : m_tabs)
        t->hovered = t->closeHovered = false;
    m_hover = tabAt(pos.x());
    QString tip;
    if (m_hover >= 0) {
        MdiButton* tab = m_tabs[m_hover];
        if (closeRect(tab).contains(pos))
            tip = tr("Close document") + QStringLiteral(" (Ctrl+W)");
        else if (tab->encrypted && lockRect(tab).contains(pos))
            tip = tr("This file is encrypted, click here to unencrypt.");
        else
            tip = MdiButton::toolTipText(tab->document);
        if (event->buttons() == Qt::NoButton) {
            tab->hovered = true;
            tab->closeHovered = closeRect(tab).contains(pos);
        }
    }
    // Small movements during a click do not count as a drag. At scale 1, moving 3 right and 2 down
    // is a distance of 5, over the limit of 4, and shifts the tab by 3.
    if ((event->buttons() & Qt::LeftButton)
        && (pos - m_pressPos).manhattanLength() > int(4 * s())) {
        if (m_pressInRun)
            m_dragOffset = pos.x() - m_pressX;
        m_dragging = true;
        reorderWhileDragging();
    }
    // The panel button is painted over the tabs, so its tool tip wins over that of a tab beneath
    // it.
    m_rightZoneHovered = inRightZone(pos);
    if (m_rightZoneHovered)
        tip = tr("Click to expand the right panel.");
    setToolTip(tip);
    update();
}

void MdiTitle::reorderWhileDragging()
{
    // Swaps the dragged tab with a neighbour once its leading edge reaches the neighbour's middle,
    // at most one place per mouse move. Only the order in m_tabs changes here; the document list
    // follows in mouseReleaseEvent().
    if (m_current < 0 || m_current >= m_tabs.size() || m_tabs.size() < 2)
        return;
    MdiButton* dragged = m_tabs[m_current];
    const int left = dragged->layoutRect.left() + m_dragOffset;
    const int right = dragged->layoutRect.right() + 1 + m_dragOffset;
    const int last = m_tabs.size() - 1;
    auto mid = [](const MdiButton* t) { return t->layoutRect.left() + t->width / 2; };
    int swapWith = -1;
    if (m_current > 0) {
        const MdiButton* n = m_tabs[m_current - 1];
        if (m_current < last) {
            if (left <= mid(n) && (n->layoutRect.left() < left || n->layoutRect.right() + 1 >= right))
                swapWith = m_current - 1;
        } else if (left >= n->layoutRect.left() && left <= mid(n)) {
            swapWith = m_current - 1;
        }
    }
    if (swapWith < 0 && m_current < last) {
        const MdiButton* n = m_tabs[m_current + 1];
        if (right >= mid(n))
            swapWith = m_current + 1;
    }
    if (swapWith < 0)
        return;
    MdiButton* neighbour = m_tabs[swapWith];
    const bool neighbourMovesRight = swapWith < m_current;
    m_tabs.swapItemsAt(m_current, swapWith);
    // The dragged tab keeps following the mouse from its new place.
    const int oldLeft = dragged->layoutRect.left();
    // The two tabs together keep their span, so exchanging them inside it leaves the rest of the
    // layout untouched.
    if (neighbourMovesRight) {
        dragged->layoutRect.moveLeft(neighbour->layoutRect.left());
        neighbour->layoutRect.moveLeft(dragged->layoutRect.left() + dragged->width);
    } else {
        neighbour->layoutRect.moveLeft(oldLeft);
        dragged->layoutRect.moveLeft(oldLeft + neighbour->width);
    }
    // The new place is taken out of the drag offset and added to the press position, so the tab
    // does not jump. A tab of 120 at 0, dragged 50 past a neighbour of 100, moves to 100 with an
    // offset of -50 and is still drawn at 50; the next move continues from there.
    m_dragOffset -= dragged->layoutRect.left() - oldLeft;
    m_pressX += dragged->layoutRect.left() - oldLeft;
    dragged->drawnRect = dragged->layoutRect;
    // Must precede startSlide(), which reads the dragged tab's width through m_current.
    m_current = swapWith;
    startSlide(neighbour, neighbourMovesRight);
}

void MdiTitle::startSlide(MdiButton* neighbour, bool movesRight)
{
    // The neighbour is drawn where it was and slides to its place in four steps.
    const int width = m_tabs[m_current]->width;
    neighbour->drawnRect = neighbour->layoutRect.translated(movesRight ? -width : width, 0);
    auto* timer = new QTimer(this);
    timer->setInterval(28);
    m_slideTabs.insert(timer, neighbour);
    m_slideSteps.insert(timer, 0);
    m_slideLeft.insert(timer, !movesRight);
    if (movesRight)
        connect(timer, &QTimer::timeout, this, &MdiTitle::timerLeftFinished, Qt::DirectConnection);
    else
        connect(timer, &QTimer::timeout, this, &MdiTitle::timerRightFinished, Qt::DirectConnection);
    timer->start();
}

void MdiTitle::timerLeftFinished()
{
    // Despite the name, this one serves a neighbour that slides to the right. sender() identifies
    // the timer, so the slot is of use only when called by a timeout.
    docItemAnimation(qobject_cast<QTimer*>(sender()), false);
}

void MdiTitle::timerRightFinished()
{
    // The counterpart for a neighbour that slides to the left.
    docItemAnimation(qobject_cast<QTimer*>(sender()), true);
}

void MdiTitle::docItemAnimation(QTimer* timer, bool isLeft)
{
    MdiButton* tab = m_slideTabs.value(timer);
    // The tab may have been closed since the last tick. Its pointer is only compared with the
    // list, not followed, and the slide then ends by dropping its map entries and timer.
    if (!timer || !tab || !m_tabs.contains(tab) || m_current < 0 || m_current >= m_tabs.size()) {
        if (timer) {
            m_slideTabs.remove(timer);
            m_slideSteps.remove(timer);
            m_slideLeft.remove(timer);
            timer->deleteLater();
        }
        return;
    }
    const int width = m_tabs[m_current]->width;
    const int step = ++m_slideSteps[timer];
    const int quarter = width / 4;
    // The last step takes what the integer division left over: a width of 110 moves by 27, 27, 27
    // and 29.
    const int move = step < 4 ? quarter : width - 3 * quarter;
    tab->drawnRect.translate(isLeft ? -move : move, 0);
    if (step >= 4) {
        // Settles on the exact place even if the current tab, and with it the width used for the
        // steps, changed during the slide.
        tab->drawnRect = tab->layoutRect;
        timer->stop();
        m_slideTabs.remove(timer);
        m_slideSteps.remove(timer);
        m_slideLeft.remove(timer);
        timer->deleteLater();
    }
    update();
}

void MdiTitle::stopSlides()
{
    for (auto it = m_slideTabs.begin(); it != m_slideTabs.end(); ++it) {
        it.key()->stop();
        it.key()->deleteLater();
        // Tabs no longer in the list are skipped, since their pointers must not be followed.
        if (m_tabs.contains(it.value()))
            it.value()->drawnRect = it.value()->layoutRect;
    }
    m_slideTabs.clear();
    m_slideSteps.clear();
    m_slideLeft.clear();
}

void MdiTitle::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_slideMode || !m_view)
        return;
    // The pressed cross is copied before the state is cleared, so that an early return below
    // leaves nothing behind for the next click.
    const int pressedClose = m_pressedClose;
    m_pressedClose = -1;
    m_pressInRun = false;
    m_appendAtEnd = false;
    m_dragging = false;
    m_dragOffset = 0;
    if (event->button() != Qt::RightButton) {
        // Slides end before the tabs are laid out again. With m_dragOffset at 0, this drops the
        // dragged tab into its slot.
        stopSlides();
        relayoutTabs();
        // Tested before the tabs, because the button covers whatever tab lies beneath it.
        if (inRightZone(event->pos())) {
            if (m_frame)
                m_frame->require<WindowDocks>()->closeDockWidget(true);
            return;
        }
        if (m_current >= 0 && m_current < m_tabs.size()) {
            MdiButton* cur = m_tabs[m_current];
            if (cur->encrypted && lockRect(cur).contains(event->pos()) && m_frame) {
                if (TopicContentForCanvas* topics = m_frame->get<TopicContentForCanvas>())
                    topics->deletePassword();
                update();
                return;
            }
        }
        // A release on a close cross closes that tab (not the end of a double click).
        int target = pressedClose;
        if (target < 0 || target >= m_tabs.size())
            target = tabAt(event->pos().x());
        // After a press on a cross, the release must be on that same tab's cross to close it.
        if (event->button() == Qt::LeftButton && target >= 0 && target < m_tabs.size()
            && closeRect(m_tabs[target]).contains(event->pos()) && !m_doubleClickRelease) {
            MdiButton* tab = m_tabs[target];
            tab->hovered = tab->closeHovered = true;
            closeTab(tab, false);
            // Tells a following double click that the click was already used. Otherwise a quick
            // double click on the last tab's cross would close it and then open a new document in
            // the empty strip.
            m_pressConsumed = true;
            relayoutTabs();
        }
        // The flag covers just the one release that ends a double click.
        m_doubleClickRelease = false;
        for (MdiButton* t : m_tabs)
            t->checked = false;
        m_released = tabAt(event->pos().x());
        keepActiveTabVisible();
        if (event->button() == Qt::LeftButton && m_current >= 0 && m_current < m_tabs.size()) {
            JXDocument* doc = m_view->document();
            const int at = JXView::s_documents.indexOf(doc);
            // Carries a finished drag over to the shared document list, which must keep the order
            // of the tabs. Dragging A to the end of A, B, C leaves m_current at 2; removing A
            // gives B, C, and inserting at 2 gives B, C, A.
            if (doc && at >= 0 && at != m_current && m_tabs[m_current]->document == doc) {
                JXView::s_documents.removeAt(at);
                JXView::s_documents.insert(qMin(m_current, JXView::s_documents.size()), doc);
                m_view->rebuildDocumentMenu();
            }
            relayoutTabs();
            m_tabs[m_current]->checked = true;
        }
    }
    update();
}

void MdiTitle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_slideMode)
        return;
    // Set before newDocument is emitted, so that a slot called directly already sees it; the next
    // release or leave clears it.
    m_appendAtEnd = true;
    m_doubleClickRelease = true;
    if (!m_pressConsumed) {
        // A double click opens a document only on free space: anywhere in an empty strip, or with
        // the left button to the right of the last tab.
        if (m_tabs.isEmpty()
            || (event->button() == Qt::LeftButton && event->pos().x() > m_tabs.last()->layoutRect.right() + m_offset))
            emit newDocument();
    }
    m_pressConsumed = false;
    relayoutTabs();
}

void MdiTitle::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Ends a drag, a pressed cross and any slide in the same way as a release, so the strip does
    // not keep half-finished states when the pointer is gone.
    m_pressedClose = -1;
    m_pressInRun = false;
    m_appendAtEnd = false;
    m_dragging = false;
    m_dragOffset = 0;
    m_rightZoneHovered = false;
    stopSlides();
    relayoutTabs();
    // The index is checked again because tabs may have been closed since it was set.
    if (m_hover >= 0 && m_hover < m_tabs.size())
        m_tabs[m_hover]->hovered = m_tabs[m_hover]->closeHovered = false;
    m_hover = -1;
    update();
}

bool MdiTitle::eventFilter(QObject* watched, QEvent* event)
{
    // Clears a hover left on a tab when the pointer moved from it onto a scroll button, and
    // repaints only if there was one. The event is passed on, so the button still reacts itself.
    if ((watched == m_leftBtn || watched == m_rightBtn) && event->type() == QEvent::HoverMove) {
        bool any = false;
        for (MdiButton* t : m_tabs) {
            any = any || t->hovered || t->closeHovered;
            t->hovered = t->closeHovered = false;
        }
        if (any)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

void MdiTitle::viewSetFocus()
{
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

// ---- slide-title mode ---------------------------------------------------------

void MdiTitle::setSlideTitleShow(bool isSlideShow, JXSlideShow* slide)
{
    const int index = slide ? slide->activeIndex() : 0;
    // A slide show without an active page (index -1) leaves the mode even if showing was
    // requested. A null slide show enters it with the general title.
    if (isSlideShow && !(slide && index == -1)) {
        m_slideMode = true;
        m_slideLabel->show();
        m_gapLabel->show();
        m_hideSlideBtn->show();
        m_leftBtn->hide();
        m_rightBtn->hide();
        // This can be called again while the mode is on, for another slide, so each spacer is
        // inserted only if it is not yet in the layout.
        if (m_layout->indexOf(m_leftSpacer) < 0)
            m_layout->insertSpacerItem(0, m_leftSpacer);
        if (m_layout->indexOf(m_rightSpacer) < 0)
            m_layout->addSpacerItem(m_rightSpacer);
        if (SlidesForCanvas* slides = m_frame ? m_frame->get<SlidesForCanvas>() : nullptr)
            slides->showSlideView(true);
        QString text = tr("Slide title");
        if (slide && slide->activePage()) {
            QFont f = JXVersion::menuFont();
            f.setPointSize(9);
            QString name = slide->activePage()->name();
            // The label has a single line, so line breaks are taken out before the name is
            // shortened. Numbering starts at 1: an active index of 2 is shown as "Slide 3: ".
            name.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
            text = tr("Slide") + QLatin1Char(' ') + QString::number(index + 1) + QStringLiteral(": ")
                + QFontMetrics(f).elidedText(name, Qt::ElideRight, int(320 * s96()));
        }
        m_slideLabel->setText(text);
    } else {
        m_slideMode = false;
        m_slideLabel->hide();
        m_gapLabel->hide();
        m_hideSlideBtn->hide();
        // Only detaches the spacers, without deleting them; they can be inserted again, and the
        // destructor deletes them if they are still outside the layout.
        m_layout->removeItem(m_leftSpacer);
        m_layout->removeItem(m_rightSpacer);
        if (SlidesForCanvas* slides = m_frame ? m_frame->get<SlidesForCanvas>() : nullptr)
            slides->showSlideView(false);
        // Needs m_slideMode to be false already, or the scroll buttons would stay hidden even when
        // the tabs do not fit.
        updateMoveBtnState();
    }
    applySkin();
    update();
}
