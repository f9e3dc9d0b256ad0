/*
 * Runs step-by-step tours: userWizardTours builds the data, the overlay shows one step at a time,
 * and a list dialog reports which tour was pressed. Panel buttons, keys and clicks in the bright
 * rectangle change m_index, and showStep then clamps it, sets the text and slides m_bright to the
 * rectangle from stepRect. Each move of m_bright repaints the shade and places the panel again.
 * Overlay and main window share origin and size, so a rectangle in main window coordinates also
 * fits the overlay. Closing the panel emits exit, which closes and deletes the overlay.
 */
#include "UserWizard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <optional>

#include "AppFrame.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"

namespace userwizard {
// Truncates instead of rounding: 5 at a scale of 1.5 gives 7.
int wpx(double v) { return int(v * UnitUtil::dpiScale()); }
int wpx96(double v) { return int(v * UnitUtil::dpiScale96()); }
} // namespace userwizard
using namespace userwizard;

// Looks the target widgets up in the frame at the time of the call. Kind-3 steps carry no target,
// because stepRect finds their rectangle from the central topic.
QList<UserWizardTour> userWizardTours(AppFrame& frame)
{
    using Target = AppFrame::GuideTarget;
    // Converts the text as Latin-1, so the literals must stay within that character set.
    const auto step = [&frame](std::optional<Target> target, int kind, const char* text, int page) {
        UserWizardStep s;
        s.target = target ? frame.guideTarget(*target) : nullptr;
        s.kind = kind;
        s.text = QLatin1String(text);
        s.ribbonPage = page;
        return s;
    };
    return {
        {QStringLiteral("DockablePanel"),
         {step(Target::Home, 1, "Click home", 5), step(Target::Register, 1, "Click Register", 5),
          step(Target::SidePanelTab1, 1, "Change Style", -1), step(Target::SidePanelTab2, 1, "OutLine", -1)}},
        {QStringLiteral("Insert Topic"), {step(std::nullopt, 3, "Select Shape", -1), step(Target::Subtopic, 1, "Add sub shape", 0)}},
        {QStringLiteral("Insert Picture"),
         {step(std::nullopt, 3, "Select Shape", -1), step(Target::Picture, 1, "Insert Picture", 0)}},
    };
}

// ---- buttons

void HoverButton::enterEvent(QEvent* event)
{
    emit onHover();
    QPushButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    emit onLeave();
    QPushButton::leaveEvent(event);
}

RoundButton::RoundButton(const QString& text, QWidget* parent)
    : HoverButton(text, parent)
{
    // The timers are members with a parent. This causes no double deletion: members are destroyed
    // before the QObject base deletes its children, and by then they have left the child list.
    m_grow.setParent(this);
    m_shrink.setParent(this);
    m_grow.setInterval(m_interval);
    m_shrink.setInterval(m_interval);
    connect(&m_grow, &QTimer::timeout, this, &RoundButton::asi_bgrad);
    connect(&m_shrink, &QTimer::timeout, this, &RoundButton::aso_bgrad);
    connect(this, &HoverButton::onHover, this, &RoundButton::hover);
    connect(this, &HoverButton::onLeave, this, &RoundButton::leave);
}

// Stops the shrink timer before starting the other one, otherwise both would change m_radius in
// turn and the disc would hang between two sizes.
void RoundButton::hover()
{
    if (!isEnabled())
        return;
    m_shrink.stop();
    m_grow.start();
}

// A disabled button still shrinks while its disc is showing. Previous, for example, is disabled on
// reaching the first step with the pointer on it, and its disc must still go away afterwards.
void RoundButton::leave()
{
    if (!isEnabled() && m_radius <= 1)
        return;
    m_grow.stop();
    m_shrink.start();
}

// Adds 2 per 15 ms tick up to half the inner width. A button 70 wide has the limit (70 - 2) / 2 =
// 34: 17 ticks reach it and the 18th stops the timer.
void RoundButton::asi_bgrad()
{
    if (m_radius < (width() - 2) / 2)
        m_radius += m_step;
    else
        m_grow.stop();
    update();
}

// Subtracts only from a radius of at least 2, so with a step of 2 it never becomes negative.
void RoundButton::aso_bgrad()
{
    if (m_radius < 2)
        m_shrink.stop();
    else
        m_radius -= m_step;
    update();
}

// Draws the whole button itself and does not call the base class, so no style frame appears. The
// order matters: outline, disc, then text, which would otherwise vanish under the disc.
void RoundButton::paintEvent(QPaintEvent*)
{
    const int w = width() - 2;
    const int h = height() - 2;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(132, 185, 215, 170), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Arc angles are in sixteenths of a degree: 5760 = 360 * 16, the full ellipse.
    p.drawArc(QRect(1, 1, w - 1, h - 1), 0, 5760);
    p.setBrush(QColor(132, 185, 215));
    p.setPen(Qt::transparent);
    p.drawEllipse(QPointF(w * 0.5, h * 0.5), m_radius, m_radius);
    if (!text().isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? QColor(0, 0, 0, 136) : QColor(0, 0, 0, 60));
        p.setOpacity(1);
        p.drawText(QRect(1, 1, w, h), Qt::AlignHCenter | Qt::AlignVCenter, text());
    }
}

// ---- the panel

UserWizardFloatWidget::UserWizardFloatWidget(QWidget* overlay)
    : CustomDialog(overlay)
{
    // These flags name no window type, so the dialog becomes an ordinary child of the overlay and
    // move() takes overlay coordinates.
    setWindowFlags(Qt::FramelessWindowHint);
    // Panel and buttons refuse the focus so that Tab, Space and Escape keep reaching the overlay's
    // keyPressEvent.
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(overlay);
    m_label = new QLabel(QStringLiteral("test"), this);
    m_label->setWordWrap(true);
    auto* exitButton = new QPushButton(tr("Exit"), this);
    m_previous = new RoundButton(tr("Previous"), this);
    m_next = new RoundButton(tr("Next"), this);
    exitButton->setFocusPolicy(Qt::NoFocus);
    m_previous->setFocusPolicy(Qt::NoFocus);
    m_next->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(wpx96(6));
    row->addWidget(exitButton);
    row->addStretch();
    row->addWidget(m_previous);
    row->addWidget(m_next);
    auto* body = new QVBoxLayout;
    body->addWidget(m_label);
    body->addStretch();
    body->addLayout(row);
    setContentLayout(body);
    resizeDialog(wpx(220), wpx(110));
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_previous, &QPushButton::clicked, this, &UserWizardFloatWidget::prevWizard);
    connect(m_next, &QPushButton::clicked, this, &UserWizardFloatWidget::nextWizard);
    // Stays hidden until placePanel has a position for it.
    hide();
}

void UserWizardFloatWidget::paintEvent(QPaintEvent* event)
{
    // The temporary painter ends with this statement, before the base class paints on the same
    // widget.
    QPainter(this).fillRect(rect(), Qt::white);
    CustomDialog::paintEvent(event);
}

// Exit and any other way of closing the panel pass through here. The overlay's deletion on close
// is deferred, so the panel still exists when the base class handles the event.
void UserWizardFloatWidget::closeEvent(QCloseEvent* event)
{
    emit exit();
    CustomDialog::closeEvent(event);
}

// ---- the overlay

UserWizardBackPixmap::UserWizardBackPixmap(AppFrame& frame, QWidget* mainWindow, const UserWizardTour& tour)
    : QWidget(mainWindow)
    , m_frame(frame)
    , m_main(mainWindow)
    , m_tour(tour)
{
    setObjectName(QStringLiteral("UserWizardBackPixmap"));
    // A picture of the window itself: the screen cannot be read everywhere.
    if (m_main)
        m_screenshot = m_main->grab();
    setMouseTracking(true);
    // A window of its own, unlike the panel, which is why refit positions it in global
    // coordinates.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    if (m_main)
        m_main->installEventFilter(this);
    refit();
    // The panel must exist before showStep, which writes its label and button state.
    m_panel = new UserWizardFloatWidget(this);
    connect(m_panel, &UserWizardFloatWidget::prevWizard, this, &UserWizardBackPixmap::previewWizard);
    connect(m_panel, &UserWizardFloatWidget::nextWizard, this, &UserWizardBackPixmap::nextWizard);
    connect(m_panel, &UserWizardFloatWidget::exit, this, &QWidget::close);
    showStep();
}

void UserWizardBackPixmap::refit()
{
    if (!m_main)
        return;
    setFixedSize(m_main->size());
    move(m_main->mapToGlobal(QPoint(0, 0)));
}

// Only observes: the event goes on to the main window as usual.
bool UserWizardBackPixmap::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_main && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        refit();
    return QWidget::eventFilter(watched, event);
}

// Gives a null rectangle when the main window, view, page, central topic or target is gone.
// m_index must be in range here, which showStep ensures before calling.
QRect UserWizardBackPixmap::stepRect() const
{
    if (!m_main || m_tour.steps.isEmpty())
        return QRect();
    const UserWizardStep& s = m_tour.steps.at(m_index);
    if (s.kind == 3) {
        MdiView* view = m_frame.mdiView();
        JXPage* page = view ? view->m_page : nullptr;
        JXMMShape* centre = page ? page->centerTopic(false) : nullptr;
        if (!centre)
            return QRect();
        // Goes from page to viewport to main window coordinates. mapTo requires the viewport to be
        // a descendant of m_main.
        const QRect inView = view->pageRectToViewport(centre->rect()).toRect();
        return QRect(view->viewport()->mapTo(m_main, inView.topLeft()), inView.size());
    }
    if (!s.target)
        return QRect();
    return QRect(m_main->mapFromGlobal(s.target->mapToGlobal(QPoint(0, 0))), s.target->size());
}

void UserWizardBackPixmap::showStep()
{
    if (m_tour.steps.isEmpty())
        return;
    // Callers change m_index without checking it. Next on the last of four steps goes from 3 to 4
    // and is brought back to 3 here.
    m_index = qBound(0, m_index, int(m_tour.steps.size()) - 1);
    const UserWizardStep& s = m_tour.steps.at(m_index);
    if (s.kind == 1 && s.ribbonPage != -1)
        QTimer::singleShot(200, this, &UserWizardBackPixmap::changeMainMenuIndex);
    const QRect to = stepRect();
    m_panel->label()->setText(s.text);
    m_panel->previousButton()->setEnabled(m_index != 0);
    // Starts from the current m_bright, so the rectangle slides over from the previous step. The
    // animation deletes itself when it stops.
    auto* move = new QVariantAnimation(this);
    move->setEasingCurve(QEasingCurve::InOutCubic);
    move->setStartValue(m_bright);
    move->setEndValue(to);
    connect(move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_bright = value.toRect();
        update();
        placePanel();
    });
    connect(move, &QVariantAnimation::finished, this, [this, to] {
        m_bright = to;
        placePanel();
    });
    move->start(QAbstractAnimation::DeleteWhenStopped);
    refit();
    update();
}

void UserWizardBackPixmap::changeMainMenuIndex()
{
    if (m_tour.steps.isEmpty())
        return;
    // Reads the step that is current when the 200 ms are over. The user may have moved on to one
    // with page -1 by then, hence the check below.
    const int page = m_tour.steps.at(m_index).ribbonPage;
    if (Qtitan::RibbonBar* bar = m_frame.ribbonBar())
        if (page >= 0)
            bar->setCurrentPage(page);
    if (m_main) {
        // The picture without the overlay on it.
        hide();
        // The old picture still shows the previous ribbon page, so a new one is taken after the
        // switch.
        m_screenshot = m_main->grab();
        show();
    }
    update();
}

// Tries below, then above, then inside the rectangle. With gap 5, a panel of 220 x 110 and height
// 600, a rectangle at (300, 100) of 80 x 30 gives x = 300 + 80 - 220 - 5 = 155 and y = 135. At y =
// 550 there is no room below (690 > 600), so the panel goes to 440. At y = 50 with height 540
// neither side fits and it goes to 55.
QPoint UserWizardBackPixmap::panelPosition(const QRect& r) const
{
    const int g = wpx(5);
    const int ph = m_panel->height();
    // The pixmap's height is in device pixels; dividing by the pixel ratio gives the units of the
    // widget coordinates.
    const int h = m_screenshot.isNull() ? height() : int(m_screenshot.height() / m_screenshot.devicePixelRatio());
    const int x = r.x() + r.width() - m_panel->width() - g;
    if (r.y() + r.height() + ph <= h)
        return QPoint(x, r.y() + r.height() + g);
    if (r.y() >= ph)
        return QPoint(x, r.y() - ph);
    return QPoint(x, r.y() + g);
}

void UserWizardBackPixmap::placePanel()
{
    m_panel->move(panelPosition(m_bright));
    m_panel->show();
}

void UserWizardBackPixmap::previewWizard()
{
    --m_index;
    showStep();
}

void UserWizardBackPixmap::nextWizard()
{
    ++m_index;
    showStep();
}

void UserWizardBackPixmap::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = m_bright.contains(event->pos());
    // Repaints only when the pointer crosses the edge, not on every mouse move.
    if (inside != m_hover) {
        m_hover = inside;
        update();
    }
}

// Carries out the step for the user and then advances. A kind-1 step whose target is gone or is no
// QToolButton just advances.
void UserWizardBackPixmap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bright.contains(event->pos()) || m_tour.steps.isEmpty())
        return;
    const UserWizardStep& s = m_tour.steps.at(m_index);
    if (s.kind == 1) {
        if (auto* button = qobject_cast<QToolButton*>(s.target.data())) {
            if (QAction* action = button->defaultAction())
                action->activate(QAction::Trigger);
            else
                emit button->clicked(true);
        }
    } else if (s.kind == 3) {
        if (MdiView* view = m_frame.mdiView())
            view->selectMapHome();
    }
    // Comes after the action, so the next rectangle is measured with the action's effect in place.
    ++m_index;
    showStep();
}

void UserWizardBackPixmap::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        close();
        return;
    case Qt::Key_Backtab: --m_index; break;
    // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the modifier; both go back.
    case Qt::Key_Tab: event->modifiers() & Qt::ShiftModifier ? --m_index : ++m_index; break;
    case Qt::Key_Space: ++m_index; break;
    default: return;
    }
    showStep();
}

void UserWizardBackPixmap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawPixmap(0, 0, m_screenshot);
    const int w = width();
    const int h = height();
    const QRect r = m_bright;
    const QColor shade(0, 0, 0, 210);
    // Four strips around the bright rectangle; in this mode black at alpha 210 leaves about 18% of
    // the picture's brightness. They must not overlap, or the overlap would be darkened twice. For
    // a rectangle at (100, 50) of 80 x 30 the side strips cover rows 50 to 78 and the last strip
    // starts at bottom() = 79.
    p.fillRect(QRect(0, 0, w, r.top()), shade);
    p.fillRect(QRect(0, r.top(), r.left(), r.height() - 1), shade);
    p.fillRect(QRect(r.right(), r.top(), w - r.right(), r.height() - 1), shade);
    p.fillRect(QRect(0, r.bottom(), w, h - r.bottom()), shade);
    if (m_hover && !m_tour.steps.isEmpty()) {
        if (m_tour.steps.at(m_index).kind == 3) {
            p.setPen(Qt::blue);
            p.drawRect(r);
        } else {
            // Multiplying by this grey dims the rectangle to about 82% as hover feedback.
            p.fillRect(r, QColor(QStringLiteral("#d2d2d2")));
        }
    }
    p.restore();
}

// ---- the list of tours

UserWizardDisplayDialog::UserWizardDisplayDialog(QWidget* parent, const QList<UserWizardTour>& tours)
    : CustomDialog(parent)
{
    setObjectName(QStringLiteral("UserWizardDisplayDialog"));
    setWindowTitle(QStringLiteral("Wizard"));
    setFont(JXVersion::menuFont());
    m_list = new QListWidget(this);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setMovement(QListView::Static);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFont(JXVersion::menuFont());
    for (int row = 0; row < tours.size(); ++row) {
        auto* item = new QListWidgetItem(tours.at(row).name, m_list);
        item->setSizeHint(QSize(0, wpx96(24)));
        // Keeps the index into the tours list, which wizardClick hands to its receiver.
        item->setData(Qt::UserRole, row);
    }
    connect(m_list, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* item) { emit wizardClick(item->data(Qt::UserRole).toInt()); });
    auto* body = new QVBoxLayout;
    body->setSpacing(wpx(10));
    body->addWidget(m_list);
    setContentLayout(body);
    setDialogSize(wpx(300), wpx(506));
    recolour();
}

void UserWizardDisplayDialog::recolour()
{
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    for (int row = 0; row < m_list->count(); ++row) {
        const bool even = row % 2 == 0;
        const QColor c = dark ? QColor(even ? "#192021" : "#1f1f21") : (even ? QColor(250, 250, 250) : QColor("#ffffff"));
        m_list->item(row)->setBackground(c);
    }
}

// The skin may have changed since the dialog was last visible, so the rows are coloured again
// before each show.
void UserWizardDisplayDialog::showEvent(QShowEvent* event)
{
    recolour();
    CustomDialog::showEvent(event);
}
