/*
 * Shows a thin row of pool colours followed by up to five recent ones, and turns mouse actions on
 * them into barHover, barLeave and barClicked signals; applying the colour is left to the
 * receivers. The mode (0 fill, 1 line, 2 text) decides, together with modifiers, button and double
 * click, which target a signal names. Cells are not widgets: cellWidth(), layoutCells(), hitTest()
 * and paintEvent() each work out positions from the same widths, so a change to one offset has to
 * be made in all of them. Recent colours and the mode live in the shared config.
 */
#include "ColorStrip.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

#include "ActionManager.h"
#include "SharedColorDialog.h"
#include "JXColor.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"
#include "PageStyleCommands.h"
#include "SkinIcon.h"

namespace {

// Scales a length to the screen and cuts off the fraction: 14 at a scale of 1.25 gives 17.
int dv(double v)
{
    return int(v * UnitUtil::dpiScale());
}

struct ModeTexts
{
    const char* button;
    const char* buttonTip;
    const char* stripTip;
};

// Indexed by m_mode, so the order must stay fill, line, text. The context given to
// QT_TRANSLATE_NOOP has to match the class name, or tr() in applyModeTexts() would not find the
// translations.
const ModeTexts kModeTexts[] = {
    {QT_TRANSLATE_NOOP("MainWinColorBar", "Fill"),
     QT_TRANSLATE_NOOP("MainWinColorBar", "Click set fill color.<p>Press Ctrl or Shift, click set text or line color.</p>"),
     QT_TRANSLATE_NOOP("MainWinColorBar", "<p>Click to set fill color.</p><p>\n(Right or Shift +) click set line color.</p><p>\n(Double or Ctrl +) click set text color.</p>")},
    {QT_TRANSLATE_NOOP("MainWinColorBar", "Line"),
     QT_TRANSLATE_NOOP("MainWinColorBar", "Click set line color.<p>Press Ctrl or Shift, click set text or fill color.</p>"),
     QT_TRANSLATE_NOOP("MainWinColorBar", "<p>Click to set line color.</p><p>\n(Right or Shift +) click set fill color.</p><p>\n(Double or Ctrl +) click set text color.</p>")},
    {QT_TRANSLATE_NOOP("MainWinColorBar", "Text"),
     QT_TRANSLATE_NOOP("MainWinColorBar", "Click set text color.<p>Press Ctrl or Shift, click set fill or line color.</p>"),
     QT_TRANSLATE_NOOP("MainWinColorBar", "<p>Click to set text color.</p><p>\n(Right or Shift +) click set line color.</p><p>\n(Double or Ctrl +) click set fill color.</p>")},
};

} // namespace

MainWinColorBar::MainWinColorBar(QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("colorStrip"));
    // Without tracking, move events would come only while a button is held and hovering would not
    // work.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setToolTipDuration(8000);
    const double s = UnitUtil::dpiScale96();

    m_modeButton = new QToolButton(this);
    m_modeButton->setObjectName(QStringLiteral("colorStripMode"));
    m_modeButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_modeButton->setAutoRaise(true);
    m_modeButton->setMinimumSize(int(26 * s), int(14 * s));
    m_modeButton->setMaximumSize(int(26 * s), int(14 * s));
    m_modeButton->setFont(JXVersion::menuFont());
    m_mode = config().colorStripMode;
    applyModeTexts();
    connect(m_modeButton, &QToolButton::clicked, this, &MainWinColorBar::styleColorChanged);

    m_moreButton = new QToolButton(this);
    const QString moreIcon = UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/5_moreColor.png")
                                                        : QStringLiteral(":/home/image/home/5_moreColor.png");
    SkinIcon::set(m_moreButton, QStringLiteral(":/home/image32/home/5_moreColor.png"));
    m_moreButton->setAutoRaise(true);
    m_moreButton->setFixedSize(dv(18), dv(14));
    m_moreButton->setIcon(QIcon(moreIcon));
    m_moreButton->setIconSize(QSize(dv(14), dv(14)));
    if (m_moreButton->icon().isNull())
        m_moreButton->setText(QStringLiteral("..."));
    m_moreButton->setToolTip(tr("More Colors..."));
    connect(m_moreButton, &QToolButton::clicked, this, &MainWinColorBar::moreColorClicked);

    m_recentLabel = new QLabel(tr("Recent"), this);
    m_recentLabel->setFont(JXVersion::menuFont());
    // No layout manages the children, so the label is sized by hand to its translated text. Its
    // width feeds cellWidth() and the position of the recent cells.
    m_recentLabel->resize(QFontMetrics(JXVersion::menuFont()).horizontalAdvance(m_recentLabel->text()) + dv(1),
                          dv(14));
}

void MainWinColorBar::applyModeTexts()
{
    // The mode comes from the config and may be out of range; the texts are then left blank
    // instead of reading past the table. The next click on the mode button brings it back into
    // range.
    if (m_mode < 0 || m_mode > 2) {
        m_modeButton->setText(QString());
        m_modeButton->setToolTip(QString());
        setToolTip(QString());
        return;
    }
    const ModeTexts& t = kModeTexts[m_mode];
    m_modeButton->setText(tr(t.button));
    m_modeButton->setToolTip(tr(t.buttonTip));
    setToolTip(tr(t.stripTip));
}

void MainWinColorBar::styleColorChanged()
{
    // Steps 0, 1, 2, 0. A negative stored mode can leave a negative remainder, for example -5
    // gives -4 % 3 = -1, which is then set to 0.
    m_mode = (m_mode + 1) % 3;
    if (m_mode < 0)
        m_mode = 0;
    applyModeTexts();
    config().colorStripMode = m_mode;
    update();
}

void MainWinColorBar::setPoolColors(const QVector<QColor>& colors)
{
    m_poolColors = colors;
    layoutCells();
}

JXView* MainWinColorBar::view() const
{
    auto* frame = AppFrame::ofWindow(m_mainWindow.data());
    return frame ? frame->commands<PageStyleCommands>()->galleryView() : nullptr;
}

bool MainWinColorBar::hasSelection() const
{
    JXView* v = view();
    return v && v->selection();
}

// Gives 0 when there is no view, document or action manager. The mouse handlers compare two
// readings to learn whether a click changed the document.
int MainWinColorBar::undoCount() const
{
    JXView* v = view();
    return v && v->document() && v->document()->actionManager() ? v->document()->actionManager()->undoCount() : 0;
}

void MainWinColorBar::showSelectNotice()
{
    const QString color = Qtitan::OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
    QToolTip::showText(QCursor::pos(),
                       QStringLiteral("<font color= %1> %2</font>").arg(color, tr("You need to select shapes.")), this);
}

// Returns at most five colour names and writes the result back to the config when it differs, so
// this getter has a side effect. A stored list of fewer than five is rebuilt from the font colours
// in text mode or the shape colours otherwise, then topped up from the other list without repeats.
// With two font colours and four shape colours, one of them shared, text mode gives 2 + 3 = 5.
// Once five are stored, the mode no longer matters.
QStringList MainWinColorBar::recentColors()
{
    JXConfig& c = config();
    QStringList list = c.colorStripRecent;
    if (list.size() < 5) {
        const bool text = m_mode == 2;
        list = text ? c.recentFontColors : c.recentShapeColors;
        if (list.size() < 5)
            for (const QString& n : text ? c.recentShapeColors : c.recentFontColors)
                if (!list.contains(n))
                    list << n;
    }
    while (list.size() > 5)
        list.removeLast();
    if (list != c.colorStripRecent)
        c.colorStripRecent = list;
    return list;
}

// Divides the width left over by the fixed parts equally among pool and recent cells, rounding
// down. At scale 1 with a width of 600, a mode button of 26, a more button of 18 and a label of
// 40, 600 - 84 - 12 leaves 504; ten pool and five recent cells get 33 each. Returns 0 when there
// are no cells or no room, so callers must check before dividing by it.
int MainWinColorBar::cellWidth()
{
    const int count = m_poolColors.size() + recentColors().size();
    if (count == 0)
        return 0;
    double reserve = 12 * UnitUtil::dpiScale();
    const int lang = JXVersion::s_langID;
    // These languages keep a further 36 scaled pixels free, which makes the cells narrower: 468 /
    // 15 = 31 in the example above.
    if (lang == 1 || lang == 2 || lang == 7 || lang == 8)
        reserve += 36 * UnitUtil::dpiScale();
    const int free = qRound(width() - m_modeButton->width() - m_moreButton->width() - m_recentLabel->width() - reserve);
    return qMax(0, free) / count;
}

// Places the label after the pool cells and the more button after the recent ones. With the widths
// above the label goes to 26 + 330 + 1 + 4 = 361 and the button to 361 + 40 + 2 + 165 + 6 = 574.
// It must run again whenever the width or the number of colours changes.
void MainWinColorBar::layoutCells()
{
    const int a = cellWidth();
    const int w = m_modeButton->width();
    const int poolCount = m_poolColors.size();
    const int labelX = poolCount ? w + a * poolCount + 1 + dv(4) : w + 1 + dv(4);
    m_recentLabel->move(labelX, 0);
    const int recentCount = recentColors().size();
    m_moreButton->move(labelX + m_recentLabel->width() + dv(2) + a * recentCount + dv(6), 0);
    update();
}

// Gives the pool index, or the pool size plus the position for a recent colour, or -1 for a miss,
// when color is left untouched. With the same widths x = 100 gives 73 / 33 = 2, a pool cell; x =
// 440 gives 12, past the ten pool cells, so it is measured from the label: (440 - 401 - 2) / 33 =
// 1, index 11.
int MainWinColorBar::hitTest(int x, QColor* color)
{
    const int a = cellWidth();
    const int w = m_modeButton->width();
    const int poolCount = m_poolColors.size();
    int index = a ? (x - w - 1) / a : 0;
    // The sign of the offset is tested separately because integer division rounds toward zero: an
    // offset of -1 would otherwise count as cell 0.
    if (x - w - 1 < 0 || index < 0 || index >= poolCount) {
        index = -1;
        const int dist = x - (m_recentLabel->geometry().right() + 1) - dv(2);
        if (dist > 0) {
            const int k = a ? dist / a : 0;
            const QStringList recent = recentColors();
            if (k >= 0 && k < recent.size()) {
                index = poolCount + k;
                if (color)
                    *color = QColor(recent.at(k));
            }
        }
    } else if (color) {
        *color = m_poolColors.at(index);
    }
    return index;
}

// Ctrl is tested first, so it wins when Shift is held too. Ctrl gives text, or fill in text mode;
// Shift gives line, or fill in line mode; a plain click gives the colour of the mode itself. The
// tips in kModeTexts describe the same choices and must be kept in step.
int MainWinColorBar::clickTarget(int mode, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        return mode == 2 ? TargetFill : TargetText;
    if (modifiers & Qt::ShiftModifier)
        return mode == 1 ? TargetFill : TargetLine;
    return mode == 1 ? TargetLine : mode == 2 ? TargetText : TargetFill;
}

void MainWinColorBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_poolColors.isEmpty()) {
        QColor color;
        const int index = hitTest(event->pos().x(), &color);
        if (index < 0 || index >= m_poolColors.size() + recentColors().size()) {
            // Remembers whether a cell was hovered, so that barLeave is sent once on leaving the
            // cells and not on each later move.
            const bool was = m_cellIndex >= 0 && m_hovering;
            m_hovering = false;
            m_cellIndex = -1;
            if (was)
                emit barLeave();
        } else if (index != m_cellIndex || !m_hovering) {
            m_hovering = true;
            m_cellIndex = index;
            // Sent on entering a cell, not on moves within it; the modifiers are those held at
            // that moment.
            emit barHover(color, clickTarget(m_mode, QApplication::keyboardModifiers()));
        }
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void MainWinColorBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_lastClickApplied = false;
    // Qt sends press, release, double click, release. The double click has already done its work,
    // so this second release just clears the flag and applies nothing.
    if (m_doubleClicked || m_poolColors.isEmpty()) {
        m_doubleClicked = false;
        return;
    }
    JXView* v = view();
    if (!v || !v->document())
        return;
    if (!v->selection()) {
        showSelectNotice();
        return;
    }
    QColor color;
    const int index = hitTest(event->pos().x(), &color);
    if (index >= 0 && color.isValid()) {
        // True for pool cells, false for colours that are already in the recent part.
        const bool record = index < m_poolColors.size();
        const int before = undoCount();
        if (event->button() == Qt::LeftButton)
            emit barClicked(color, clickTarget(m_mode, event->modifiers()), record);
        else if (event->button() == Qt::RightButton)
            emit barClicked(color, rightClickTarget(m_mode), record);
        // A longer undo list shows that the click changed the document, which a following double
        // click needs to know. This works only if the receivers of barClicked apply the colour
        // before the emit returns.
        if (undoCount() > before)
            m_lastClickApplied = true;
    }
    update();
    m_doubleClicked = false;
    QWidget::mouseReleaseEvent(event);
}

void MainWinColorBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_poolColors.isEmpty())
        return;
    JXView* v = view();
    if (!v || !v->document())
        return;
    if (!v->selection()) {
        showSelectNotice();
        return;
    }
    m_doubleClicked = true;
    QColor color;
    int index = -1;
    // Prefers the pool cell that is drawn as hovered; otherwise, as for recent colours, the
    // position decides.
    if (m_hovering && m_cellIndex >= 0 && m_cellIndex < m_poolColors.size()) {
        index = m_cellIndex;
        color = m_poolColors.at(index);
    } else {
        index = hitTest(event->pos().x(), &color);
    }
    if (index >= 0 && color.isValid()) {
        // The first click of the pair has already set the colour for the single-click target. It
        // is undone here, so that a double click in fill mode does not leave the fill changed as
        // well. When that click added no undo step, nothing is taken back, which protects earlier
        // work.
        if (m_lastClickApplied) {
            v->document()->actionManager()->undo(1);
            m_lastClickApplied = false;
        }
        emit barClicked(color, doubleClickTarget(m_mode), index < m_poolColors.size());
    }
    update();
}

void MainWinColorBar::moreColorClicked()
{
    JXView* v = view();
    if (!v || !v->selection()) {
        showSelectNotice();
        return;
    }
    const unsigned mask = m_mode == 0 ? 500 : m_mode == 1 ? 120 : 1024;
    QColor chosen = v->refectMoreColor(mask);
    // With no valid colour to start from, the dialog is given white.
    if (!chosen.isValid())
        chosen = QColor(Qt::white);
    if (!pickColorWithDialog(chosen) || !chosen.isValid())
        return;
    addCustomColor(chosen);
    // The cell width depends on how many recent colours there are, so the strip is laid out again
    // after adding one.
    layoutCells();
    // The mode number is passed directly as the target, so the two numberings have to agree.
    // Modifier keys play no part here.
    emit barClicked(chosen, m_mode, true);
}

void MainWinColorBar::leaveEvent(QEvent* event)
{
    // The state is cleared before the signal, and barLeave is sent only if a hover was active.
    const bool was = m_hovering;
    m_hovering = false;
    m_cellIndex = -1;
    update();
    if (was)
        emit barLeave();
    QWidget::leaveEvent(event);
}

void MainWinColorBar::paintEvent(QPaintEvent*)
{
    if (m_poolColors.isEmpty())
        return;
    QPainter p(this);
    const int a = cellWidth();
    if (a <= 0)
        return;
    const int w = m_modeButton->width();
    const int h = height();
    p.setPen(Qt::black);
    // Each cell is filled one pixel narrower than its step, which leaves a gap. With a button of
    // 26 and a step of 33, cell 0 fills 27 to 58, and the hover frame below falls on 26 and 59,
    // just outside the colour.
    for (int i = 0; i < m_poolColors.size(); ++i)
        p.fillRect(QRect(w + 1 + a * i, 0, a - 1, h - 1), m_poolColors.at(i));
    const QStringList recent = recentColors();
    // Must equal the start that hitTest() takes from the label's geometry. Here dv(6) stands for
    // the 4 before the label and the 2 after it: 26 + 1 + 330 + 40 + 6 = 403, the same as 401 + 2.
    const int recentX = w + 1 + a * m_poolColors.size() + m_recentLabel->width() + dv(6);
    for (int j = 0; j < recent.size(); ++j)
        p.fillRect(QRect(recentX + a * j, 0, a - 1, h - 1), QColor(recent.at(j)));
    if (m_hovering && m_cellIndex >= 0) {
        p.setBrush(Qt::NoBrush);
        if (m_cellIndex < m_poolColors.size()) {
            p.drawRect(QRect(w + a * m_cellIndex, 0, a, h - 1));
        } else {
            const int j = m_cellIndex - m_poolColors.size();
            const int x = m_recentLabel->geometry().right() + 1 + dv(2) + a * j;
            p.drawRect(QRect(x, 0, a, h - 2));
        }
    }
}

void MainWinColorBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCells();
}

void MainWinColorBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Recent colours may have changed in the config while the strip was hidden, so positions are
    // worked out again.
    layoutCells();
}

// Chooses the main window for the base class: the parent's own window if a frame belongs to it,
// else the application's main window if that has one, else none. The height is fixed, while the
// width is free and shared out among the cells.
ColorStrip::ColorStrip(QWidget* parent)
    : MainWinColorBar(AppFrame::ofWindow(parent ? parent->window() : nullptr) ? parent->window()
                      : AppFrame::ofWindow(JXDocument::s_mainWindow)   ? JXDocument::s_mainWindow
                                                                            : nullptr,
                      parent)
{
    setFixedHeight(qRound(UnitUtil::dpiScale96() * 14));
}
