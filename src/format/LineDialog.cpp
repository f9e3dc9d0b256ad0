/*
 * Edits the line of a JXItem: three mode buttons choose a page of a stack, and the solid and
 * gradient pages each carry their own line style page. setTarget loads the controls from the item;
 * edits come back as signals, are packed into a JXLineFormat and leave through apply, together
 * with a mask and a released flag. The mode number is shared by the buttons, the stack pages and
 * currentIndexChaned, so their order must stay the same. The dialog wraps the page in a scroll
 * area and follows its mode changes with its own size.
 */
#include "LineDialog.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "GradientWidget.h"
#include "JXItem.h"
#include "JXPage.h"
#include "JXShapeFormat.h"
#include "JXVersion.h"
#include "JXView.h"
#include "LineStylePage.h"
#include "AppFrame.h"
#include "OfficeStyle.h"
#include "PanelLook.h"
#include "ScrollArea.h"
#include "SolidFormat.h"
#include "ThemeFormatTarget.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "WindowTheme.h"

// Builds a three-stop linear gradient around the base colour: tint -20 at position 0, the
// unchanged base at 0.65 and tint -40 at 1. setTarget uses it as the starting gradient.
JXPaint LineColorPage::startGradient(const JXColor& base)
{
    JXColor first = base, last = base;
    first.modifyTint(-20);
    last.modifyTint(-40);
    const JXColor colours[3] = {first, base, last};
    const float positions[3] = {0.f, 0.65f, 1.f};
    JXPaint p;
    p.setGradient(JXPaint::Linear, colours, positions, 3, 90, 0);
    return p;
}

LineColorPage::LineColorPage(AppFrame* appFrame, QWidget* parent) : QWidget(parent), m_frame(appFrame)
{
    // Without a frame no control is built: the button list stays empty and the panel pointers
    // null, which is why the other methods test m_frame first.
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    setFont(JXVersion::menuFont());
    setBackgroundRole(QPalette::Window);
    setFixedSize(int(330 * s), int(492 * s));

    auto* group = new QGroupBox(this);
    auto* radioLayout = new QVBoxLayout(group);
    radioLayout->setSpacing(int(5 * s));
    for (const QString& text : {tr("No line"), tr("Solid line"), tr("Gradient line")}) {
        auto* r = new QRadioButton(text, group);
        r->setFont(JXVersion::menuFont());
        r->setFocusPolicy(Qt::NoFocus);
        radioLayout->addWidget(r);
        m_modeButtons.append(r);
        connect(r, &QRadioButton::clicked, this, &LineColorPage::radioCheched);
    }
    // The "No line" button is hidden but kept, so that index 1 still means solid and 2 gradient.
    // Checking it is also how a line without paint leaves both visible buttons unchecked.
    m_modeButtons[0]->hide();
    m_modeButtons[0]->setChecked(true);

    m_stack = new QStackedWidget(this);
    m_solidPanel = new SolidFormat(m_stack, true);
    m_gradientPanel = new GradientWidget(m_stack, true);
    m_solidPanel->setFrame(m_frame);
    m_gradientPanel->setFrame(m_frame);
    LineStylePage* solidStyle = m_solidPanel->attachLineStylePage();
    LineStylePage* gradientStyle = m_gradientPanel->attachLineStylePage();
    // An empty page takes stack index 0, so that the stack index equals the mode number.
    m_stack->addWidget(new QWidget(m_stack));
    m_stack->addWidget(m_solidPanel);
    m_stack->addWidget(m_gradientPanel);
    connect(m_solidPanel, &SolidFormat::colorChanged, this, &LineColorPage::solidLineChanged);
    connect(m_gradientPanel, &GradientWidget::gradientChanged, this, &LineColorPage::gradientLineChanged);
    connect(solidStyle, &LineStylePage::lineStyleChanged, this, &LineColorPage::lineStyleChanged);
    connect(gradientStyle, &LineStylePage::lineStyleChanged, this, &LineColorPage::lineStyleChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, int(6 * s), 0);
    layout->setSpacing(0);
    layout->addWidget(group);
    layout->addWidget(m_stack);
    layout->addStretch(1);
}

QSize LineColorPage::sizeHint() const
{
    return QSize(int(332 * UnitUtil::dpiScale96()), 400);
}

// Returns 0 for none, 1 for solid, 2 for gradient, or -1 when no button is checked or none was
// built.
int LineColorPage::checkedMode() const
{
    for (int i = 0; i < m_modeButtons.size(); ++i)
        if (m_modeButtons[i]->isChecked())
            return i;
    return -1;
}

QWidget* LineColorPage::modePanel(int index) const
{
    return index == 1 ? static_cast<QWidget*>(m_solidPanel) : index == 2 ? m_gradientPanel : nullptr;
}

// The theme target has to be set before the item is loaded, because setTarget leaves m_themeTarget
// alone. It stays in force through later plain setTarget calls until this method is called again,
// with null to go back to the view.
void LineColorPage::setThemeTarget(JXItem* item, ThemeFormatTarget* target)
{
    m_themeTarget = target;
    setTarget(item);
}

// Loads the controls from the item. A null item disables the page and clears m_target, but leaves
// the controls showing their last values. A paint type outside the handled ones leaves index at
// -1, so the checked button stays as it was and the stack shows its page.
void LineColorPage::setTarget(JXItem* item)
{
    if (!m_frame)
        return;
    PanelLookState state;
    if (QWidget* panel = modePanel(checkedMode()))
        setPanelEnabledLook(state, panel, item != nullptr);
    setEnabled(item != nullptr);
    m_target = item;
    if (!item)
        return;
    // Both panels first get a starting paint, from theme colour 4 or mid grey (128, 128, 128)
    // without a theme. The panel matching the item's real paint is overwritten below; the other
    // keeps the starting paint for when the user switches to it.
    if (JXPage* page = item->page()) {
        ThemeColor* theme = page->themeColor();
        JXColor c;
        if (theme)
            c.setThemeColor(4, theme->getColorByPos(4, 0), 0);
        else
            c.setColor(QColor(128, 128, 128));
        m_solidPanel->setPaint(JXPaint(c));
        m_gradientPanel->setPaint(startGradient(c));
    }
    const JXLineFormat line = item->getLineFormat();
    const int t = line.paint.type();
    int index = -1;
    // There is no paint to load here, but both style pages take the line, so width, dash and
    // arrows are right whichever mode is chosen next.
    if (t == JXPaint::None) {
        index = 0;
        m_solidPanel->lineStylePage()->setLineFormat(line);
        m_gradientPanel->lineStylePage()->setLineFormat(line);
    } else if (t == JXPaint::Solid) {
        index = 1;
        m_solidPanel->setLineFormat(line);
    } else if (t >= JXPaint::Linear && t <= JXPaint::Rectangular) {
        index = 2;
        m_gradientPanel->setLineFormat(line);
    }
    if (index >= 0) {
        // setChecked does not emit clicked, so radioCheched does not run and loading an item does
        // not write a format back to it. The index signal must therefore be sent by hand.
        m_modeButtons[index]->setChecked(true);
        emit currentIndexChaned(index);
    }
    m_stack->setCurrentIndex(qMax(0, checkedMode()));
}

void LineColorPage::fitGradientBar()
{
    if (m_gradientPanel)
        m_gradientPanel->fitBarWidth();
}

// An index of -1 stands for the checked mode; if that is -1 too, the size is left alone. The extra
// 50 for the gradient mode is not scaled: at a scale of 1.5 the height is int(1045.5 + 50) = 1095.
void LineColorPage::fitSize(int index)
{
    if (index == -1)
        index = checkedMode();
    const double d = UnitUtil::dpiScale();
    if (index == 0 || index == 1)
        setFixedSize(int(336 * d), int(487 * d));
    else if (index == 2)
        setFixedSize(int(336 * d), int(697 * d + 50));
}

void LineColorPage::updateRadioStyle()
{
    const QString sheet = Qtitan::OfficeStyle::s_isOffice2013Dark ? QStringLiteral("QRadioButton{color:#e4e9eb;}")
                                                                   : QStringLiteral("QRadioButton{color:#3b3b3b;}");
    for (QRadioButton* r : m_modeButtons)
        r->setStyleSheet(sheet);
}

// The single way out for edits. A theme target takes precedence over the view, and without an
// active view the change is dropped. m_frame is used unchecked, so callers must have tested it.
void LineColorPage::apply(const JXLineFormat& line, unsigned mask, bool released)
{
    JXShapeFormat format;
    format.line = line;
    if (m_themeTarget) {
        m_themeTarget->setFormat(format, mask, released);
        return;
    }
    if (JXView* view = m_frame->actionStateView())
        view->setFormat(format, mask, released);
}

// Runs on user clicks only. The new format carries just the paint of the chosen panel, or none;
// its width, dash and arrow fields are defaults, not the target's values. Mask 120 goes out with
// it to mark the change.
void LineColorPage::radioCheched()
{
    if (!m_frame || !m_target)
        return;
    const int i = checkedMode();
    m_stack->setCurrentIndex(qMax(0, i));
    JXLineFormat line;
    if (i == 1)
        line.paint = m_solidPanel->paint();
    else if (i == 2)
        line.paint = m_gradientPanel->paint();
    else
        line.paint.setNone();
    apply(line, 120, true);
    fitSize(i);
    emit currentIndexChaned(i);
    // Comes after the stack page and the page size have changed, so the bar is fitted to the final
    // layout.
    if (i == 2)
        fitGradientBar();
}

void LineColorPage::solidLineChanged(unsigned mask, bool released)
{
    if (!m_frame)
        return;
    JXLineFormat line;
    line.paint = m_solidPanel->paint();
    apply(line, mask, released);
}

void LineColorPage::gradientLineChanged(unsigned mask, bool released)
{
    if (!m_frame)
        return;
    JXLineFormat line;
    line.paint = m_gradientPanel->paint();
    apply(line, mask, released);
}

// Both style pages report here. Unlike the colour slots, this one passes on the whole format held
// by the sending page.
void LineColorPage::lineStyleChanged(unsigned mask, JXLineFormat& lineFormat, bool isReleased)
{
    if (!m_frame || !m_target)
        return;
    apply(lineFormat, mask, isReleased);
}

void LineColorPage::mouseReleaseEvent(QMouseEvent* event)
{
    // Taking the focus to the page first ends any spin box edit in progress, since Qt emits
    // editingFinished on focus loss; then the focus goes to the view. In theme mode the focus
    // stays where it is.
    if (m_frame && !m_themeTarget) {
        setFocus();
        m_frame->setViewFocus();
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- LineDialog

LineDialog::LineDialog(AppFrame* appFrame, QWidget* parent) : CustomDialog(parent), m_frame(appFrame)
{
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(tr("Line"));
    setThinShadow(true);
    connect(this, &CustomDialog::closeClicked, this, [this] { m_frame->setViewFocus(); });
    m_page = new LineColorPage(m_frame, this);
    connect(m_page, &LineColorPage::currentIndexChaned, this, &LineDialog::currentIndexChaned);
    // Passing this along with the callback ties the skin notification to the dialog.
    if (WindowTheme* skins = m_frame ? m_frame->get<WindowTheme>() : nullptr)
        skins->onSkinApplied(this, [this] { this->applySkin(); });
    auto* scroll = new ScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("background:transparent;"));
    scroll->setWidget(m_page);
    auto* layout = new QVBoxLayout;
    const QMargins margins(int(5 * s), int(42 * s), int(5 * s), int(5 * s));
    layout->setContentsMargins(margins);
    layout->addWidget(scroll);
    setContentLayout(layout, margins);
    updateShadowStyle();
    // Gives the dialog its solid-mode size before any target has been set; later sizes follow the
    // page's signal.
    currentIndexChaned(1);
}

// Sizes the page after loading, because fitSize(-1) reads the mode that setTarget has just
// checked.
void LineDialog::setTarget(JXItem* item)
{
    if (!m_page)
        return;
    m_page->setTarget(item);
    m_page->fitGradientBar();
    m_page->fitSize(-1);
}

void LineDialog::setThemeTarget(JXItem* item, ThemeFormatTarget* target)
{
    if (!m_page)
        return;
    m_page->setThemeTarget(item, target);
    m_page->fitGradientBar();
    m_page->fitSize(-1);
}

void LineDialog::currentIndexChaned(int index)
{
    const double s = UnitUtil::dpiScale96();
    if (index == 0 || index == 1)
        setDialogSize(int(400 * s), int(596 * s));
    else if (index == 2)
        setDialogSize(int(405 * s), int(660 * s));
}

void LineDialog::applySkin()
{
    updateShadowStyle();
    applyFormatDialogPalette(this);
    if (m_page)
        m_page->updateRadioStyle();
}

// Refreshes radio colours and palette on each showing, so the dialog comes up in the current skin.
void LineDialog::showEvent(QShowEvent* event)
{
    if (m_page)
        m_page->updateRadioStyle();
    applyFormatDialogPalette(this);
    QDialog::showEvent(event);
}
