/*
 * Shows one shared tooltip window with an optional icon, a title and a text. showToolTip creates
 * the window on first use, then fills it, fits it to the screen and shows it; later calls reuse
 * the same window. The window filters the application's events to hide itself on input or when the
 * pointer leaves the owner widget.
 */
#include "RibbonToolTip.h"

#include "OfficeStyle.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace Qtitan {

int RibbonToolTip::s_wrapMode = RibbonToolTip::NativeWrap;

namespace {
// Becomes null by itself if the window is deleted, and the next showToolTip then creates a new
// one.
QPointer<RibbonToolTip> g_tip;
}

RibbonToolTip::RibbonToolTip(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    // Mouse events pass through to whatever lies under the tip, and showing it does not take
    // activation from the current window.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    const double s = OfficeStyle::dpiScale();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(int(10 * s), int(7 * s), int(10 * s), int(8 * s));
    outer->setSpacing(int(8 * s));
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignTop);
    outer->addWidget(m_icon, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(int(4 * s));
    m_title = new QLabel(this);
    m_text = new QLabel(this);
    m_title->setTextFormat(Qt::AutoText);
    m_text->setTextFormat(Qt::AutoText);
    QFont tf = m_title->font();
    tf.setBold(true);
    m_title->setFont(tf);
    col->addWidget(m_title);
    col->addWidget(m_text);
    outer->addLayout(col);
    // Input goes to other widgets, so the tip has to watch the whole application to know when to
    // hide.
    qApp->installEventFilter(this);
}

void RibbonToolTip::setContent(const QString& title, const QString& text, const QIcon& icon)
{
    const RibbonColors& c = OfficeStyle::colors();
    const double s = OfficeStyle::dpiScale();
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c.tipText);
    pal.setColor(QPalette::Window, c.tipBack);
    m_title->setPalette(pal);
    m_text->setPalette(pal);
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
    const bool wrap = s_wrapMode != NoWrap;
    m_text->setWordWrap(wrap);
    // The label is reused, so both width limits are set each time to undo those of the previous
    // text. At scale 1.5, wrapped text is at most 450 pixels wide, and text over 40 characters at
    // least 300, which avoids a tall narrow column.
    m_text->setMaximumWidth(wrap ? int(300 * s) : QWIDGETSIZE_MAX);
    m_text->setMinimumWidth(wrap && text.size() > 40 ? int(200 * s) : 0);
    const int is = int(32 * s);
    m_icon->setVisible(!icon.isNull());
    if (!icon.isNull())
        m_icon->setPixmap(icon.pixmap(is, is));
    // showToolTip reads the width and height straight after this call, so the size must be settled
    // here.
    adjustSize();
}

void RibbonToolTip::showToolTip(const QPoint& pos, const QString& title, const QString& text, const QIcon& icon, QWidget* w)
{
    // An icon alone is not enough to show a tip.
    if (title.isEmpty() && text.isEmpty()) {
        hideToolTip();
        return;
    }
    if (!g_tip)
        g_tip = new RibbonToolTip(nullptr);
    g_tip->m_owner = w;
    g_tip->setContent(title, text, icon);
    QPoint p = pos;
    if (QScreen* scr = QGuiApplication::screenAt(pos)) {
        const QRect area = scr->availableGeometry();
        if (p.x() + g_tip->width() > area.right())
            p.setX(area.right() - g_tip->width());
        // Flips the tip above the given point. With the area's bottom at 1039, y = 1000 and a
        // height of 80, the tip moves to 1000 - 80 - 24 = 896.
        if (p.y() + g_tip->height() > area.bottom())
            p.setY(pos.y() - g_tip->height() - 24);
        // Done last, so a tip wider than the screen keeps its left edge in view.
        p.setX(qMax(p.x(), area.left()));
    }
    g_tip->move(p);
    g_tip->show();
    g_tip->raise();
}

void RibbonToolTip::hideToolTip()
{
    if (g_tip)
        g_tip->hide();
}

bool RibbonToolTip::isToolTipVisible() { return g_tip && g_tip->isVisible(); }
// Null until the first tip has been shown.
RibbonToolTip* RibbonToolTip::instance() { return g_tip; }
// Takes effect the next time content is set; a tip already on screen is not laid out again.
void RibbonToolTip::setWrapMode(int mode) { s_wrapMode = mode; }
int RibbonToolTip::wrapMode() { return s_wrapMode; }
QString RibbonToolTip::title() const { return m_title->text(); }
QString RibbonToolTip::text() const { return m_text->text(); }

// Returns false in every case, so the click or key that hides the tip still reaches its target.
bool RibbonToolTip::eventFilter(QObject* o, QEvent* e)
{
    if (!isVisible())
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        hide();
        break;
    case QEvent::Leave:
        // Leave events of all widgets pass through here; only the owner's may hide the tip.
        if (o == m_owner)
            hide();
        break;
    default:
        break;
    }
    return false;
}

void RibbonToolTip::paintEvent(QPaintEvent*)
{
    const RibbonColors& c = OfficeStyle::colors();
    QPainter p(this);
    p.fillRect(rect(), c.tipBack);
    p.setPen(c.tipBorder);
    // A one-pixel outline reaches one pixel beyond the given width and height, so the rectangle is
    // shrunk to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace Qtitan
