/*
 * Builds the idea panel and links its input, colour box and font menu to the cards in m_cards.
 * Text finished in the input goes through ideaEditFinished, which adds a card in the current
 * colour group or selects the card that already has that text. The view holds the index of the
 * group in use, while the settings hold the colours, the font size index and whether the panel is
 * shown. Dragging the right edge only resizes the frame, and resizeEvent then lays the cards out
 * again for the new width.
 */
#include "IdeaTotalFrame.h"

#include "BrainstormCommands.h"
#include "CustomComboBox.h"
#include "CustomLineEdit.h"
#include "CustomMenu.h"
#include "CustomMsgBox.h"
#include "DragWidget.h"
#include "IdeaColorDialog.h"
#include "IdeaPanelFontSteps.h"
#include "IdeaSettings.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "ScrollArea.h"
#include "StyleButton.h"
#include "UnitUtil.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Falls back to a fixed rectangle when there is no primary screen, so the sizes derived from it
// never become zero.
QRect screenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1600, 1000);
}

// The area name appears twice in the resource path: "dock" and "1_libclose.png" in the light style
// with normal images give ":/dock/image/dock/1_libclose.png". The dark style puts a "w" before the
// folder name, and small images add "32" after it.
QPixmap buttonPicture(const QString& area, const QString& name)
{
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImgReal();
    const QString folder = dark ? (small ? "wimage32" : "wimage") : (small ? "image32" : "image");
    QPixmap pm(QStringLiteral(":/%1/%2/%1/%3").arg(area, folder, name));
    pm.setDevicePixelRatio(UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0);
    return pm;
}

// Sets both background roles in all three colour groups, so the colour stays the same when the
// window loses focus or the widget is disabled.
void fillRoles(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, c);
        pal.setColor(g, QPalette::Window, c);
    }
    w->setPalette(pal);
}
}

IdeaTotalFrame::IdeaTotalFrame(MdiView* view, AppFrame* frame)
    : IdeaPanel(view)
    , m_view(view)
    , m_frame(frame)
{
    setAutoFillBackground(true);
    setMouseTracking(true);
    // Leaves the child pointers null when view or frame is missing. The other methods test them
    // before use for this reason.
    if (!view || !frame)
        return;
    const double s = UnitUtil::dpiScale();
    const QRect G = screenRect();
    setMinimumWidth(int(237 * s));
    setMaximumWidth(G.width());
    // Starts at a quarter of the screen width: 480 on a screen 1920 wide, as long as the limits
    // set above allow it.
    resize(int(G.width() * 0.25), int(G.height() - 36 * s + 1));
    move(0, 0);

    QFont font10 = JXVersion::menuFont();
    font10.setPointSize(10);
    m_title = new QLabel(tr("Collect your ideas and add to the mind map"), this);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_title->setMinimumHeight(int(22 * s));
    m_title->setFont(font10);

    auto* sizeMenu = new CustomMenu(this);
    m_fontSizes = new QActionGroup(this);
    m_fontSizes->setExclusive(true);
    for (int i = 0; i < IdeaPanelFontSteps::Count; ++i) {
        QAction* a = sizeMenu->addAction(QString::fromLatin1(IdeaPanelFontSteps::Steps[i].label));
        a->setCheckable(true);
        // The position in Steps is the stored value, so the menu must keep the table's order. A
        // stored index outside the table leaves no entry checked.
        a->setChecked(i == ideaSettings().ideaFontSizeIndex);
        m_fontSizes->addAction(a);
    }
    connect(m_fontSizes, &QActionGroup::triggered, this, &IdeaTotalFrame::ideaFontSizeChanged);

    auto* sizeButton = new StyleButton(this);
    sizeButton->setButtonType(2);
    sizeButton->setFixedSize(int(30 * s), int(23 * s));
    sizeButton->setAutoRaise(true);
    sizeButton->setToolTip(tr("Font Size"));
    sizeButton->setMenu(sizeMenu);
    sizeButton->setPopupMode(QToolButton::InstantPopup);
    sizeButton->setPixmap(buttonPicture(QStringLiteral("view"), QStringLiteral("3_fontsize.png")), false);
    auto* closeButton = new StyleButton(this);
    closeButton->setObjectName(QStringLiteral("ideaPanelClose"));
    closeButton->setButtonType(2);
    closeButton->setFixedSize(int(23 * s), int(23 * s));
    closeButton->setAutoRaise(true);
    closeButton->setCursor(Qt::ArrowCursor);
    closeButton->setToolTip(tr("Close"));
    closeButton->setPixmap(buttonPicture(QStringLiteral("dock"), QStringLiteral("1_libclose.png")), false);
    connect(closeButton, &QToolButton::clicked, this, &IdeaTotalFrame::closeIdeaWidget);

    auto* top = new QHBoxLayout;
    top->setSpacing(int(6 * s));
    top->addWidget(m_title);
    top->addStretch();
    top->addWidget(sizeButton);
    top->addWidget(closeButton);

    m_groups = new CustomComboBox(this);
    m_groups->setAutoFillBackground(true);
    m_groups->setToolTip(tr("Select Group"));
    m_groups->setFixedSize(int(62 * s), int(25 * s));
    m_groups->setIconSize(QSize(int(56 * s), int(23 * s)));
    m_groups->setMaxVisibleItems(20);
    // activated comes only from a choice by the user, so setColorGroupIndex can change the box
    // without calling back into colorGroupChanged. It also fires when the current entry is chosen
    // again.
    connect(m_groups, QOverload<int>::of(&QComboBox::activated), this, &IdeaTotalFrame::colorGroupChanged);

    m_input = new CustomLineEdit(this);
    m_input->setObjectName(QStringLiteral("ideaInput"));
    m_input->setFixedHeight(int(25 * s));
    m_input->setAcceptDrops(true);
    m_input->setPlaceholderText(tr("Please enter your idea."));
    m_input->setAutoFillBackground(true);
    m_input->setFont(font10);
    // editingFinished is emitted on Enter and also when the input loses focus. ideaEditFinished
    // and closeIdeaWidget block signals because of the second case.
    connect(m_input, &QLineEdit::editingFinished, this, &IdeaTotalFrame::ideaEditFinished);

    auto* second = new QHBoxLayout;
    second->setSpacing(int(6 * s));
    second->addWidget(m_groups);
    second->addWidget(m_input);

    m_scrollArea = new ScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollArea->setAutoFillBackground(true);
    m_scrollArea->setCursor(Qt::ArrowCursor);
    m_scrollArea->verticalScrollBar()->setCursor(Qt::ArrowCursor);
    // The scroll area leaves the size of m_cards alone; setIdeaSheet and resizeEvent pass the
    // available width to layoutIdeaLabels instead.
    m_scrollArea->setWidgetResizable(false);
    m_cards = new DragWidget(view, m_scrollArea);
    m_cards->setContentsMargins(int(6 * s), int(7 * s), int(12 * s), int(7 * s));
    m_cards->setCursor(Qt::ArrowCursor);
    m_scrollArea->setWidget(m_cards);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(int(9 * s), int(7 * s), int(9 * s), int(9 * s));
    main->setSpacing(int(6 * s));
    main->addLayout(top);
    main->addSpacing(int(2 * s));
    main->addLayout(second);
    main->addWidget(m_scrollArea);

    // Keys such as Delete reach the canvas; only the input and the card
    // editor keep the focus themselves.
    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_groups),
                       static_cast<QWidget*>(m_scrollArea), static_cast<QWidget*>(m_cards)})
        w->setFocusProxy(this);
    // Completes the chain: the four widgets above pass focus to this frame, and the frame passes
    // it to the view.
    setFocusProxy(view);

    updateColorGroups();
    updateSkinColors();
    // The 18 is the left and right layout margin of 9 each. At scale 1 on a screen 1920 wide the
    // cards get 480 - 18 = 462.
    setIdeaSheet(view->document(), int(G.width() * 0.25 - 18 * s));
}

// Matches the right margin of the main layout, so no child widget covers the strip and the frame
// itself gets the mouse events there.
int IdeaTotalFrame::edgeWidth() const
{
    return int(9 * UnitUtil::dpiScale());
}

// A null source or one of another type fails the cast and gives false, and so does a card area
// that is not inside this panel.
bool IdeaTotalFrame::isOwnCardDrag(const QObject* source) const
{
    const auto* cards = qobject_cast<const DragWidget*>(source);
    return cards && isAncestorOf(cards);
}

// Entry n shows colour n of the settings, and the Custom entry always comes last, which
// colorGroupChanged and setColorGroupIndex rely on. Clearing the box loses its selection, so it
// has to be set again after a rebuild.
void IdeaTotalFrame::updateColorGroups()
{
    if (!m_groups)
        return;
    const double s = UnitUtil::dpiScale();
    m_groups->clear();
    for (const QString& name : ideaSettings().ideaColors)
        m_groups->addItem(QIcon(IdeaColorDialog::swatch(name, QSize(int(56 * s), int(21 * s)))), QString());
    m_groups->addItem(tr(" Custom"));
}

void IdeaTotalFrame::updateSkinColors()
{
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const QColor inner = dark ? QColor(53, 55, 56) : QColor(248, 248, 248);
    const QColor panel = dark ? QColor(53, 55, 56) : QColor(227, 227, 227);
    for (QWidget* w : {static_cast<QWidget*>(m_input), static_cast<QWidget*>(m_cards),
                       static_cast<QWidget*>(m_scrollArea)})
        if (w)
            fillRoles(w, inner);
    fillRoles(this, panel);
}

void IdeaTotalFrame::setIdeaSheet(JXDocument* doc, int width)
{
    if (!m_cards)
        return;
    m_cards->loadIdeaSheet(doc);
    // A width of 0 means to use the panel's present width less the side margins.
    m_cards->layoutIdeaLabels(width ? width : int(this->width() - 18 * UnitUtil::dpiScale()), true);
}

void IdeaTotalFrame::setColorGroupIndex(int index, bool focus)
{
    // The last entry is Custom, not a colour. With 5 colours the count is 6, so index 4 is shown,
    // while 5 or more clears the selection with -1.
    if (m_groups)
        m_groups->setCurrentIndex(index < m_groups->count() - 1 ? index : -1);
    if (focus && m_input)
        m_input->setFocus(Qt::OtherFocusReason);
}

void IdeaTotalFrame::removeDroppedIdeas(const QStringList& texts)
{
    if (m_cards)
        m_cards->removeIdeaLabels(texts);
}

void IdeaTotalFrame::updateMarkedIdeas()
{
    if (m_cards)
        m_cards->clearSelection();
}

void IdeaTotalFrame::deleteSelectedIdeas()
{
    if (m_cards)
        m_cards->deleteIdeaLabels();
}

void IdeaTotalFrame::colorGroupChanged(int index)
{
    if (!m_view || !m_groups || !m_input)
        return;
    if (index == m_groups->count() - 1) {
        // The narrow box would show the entry's word cut off: it keeps the group in use meanwhile.
        setColorGroupIndex(m_view->ideaColorGroupIndex(), false);
        IdeaColorDialog dialog(m_view);
        if (dialog.exec() == QDialog::Accepted) {
            updateColorGroups();
            // Accepting the dialog selects the last colour, which is where addColor appends. With
            // 6 colours the count is 7, so the index is 5.
            m_view->setIdeaColorGroupIndex(m_groups->count() - 2);
        }
        // Needed after both outcomes: a rebuilt box has lost its selection, and a cancelled dialog
        // must show the group still in use.
        setColorGroupIndex(m_view->ideaColorGroupIndex(), false);
    } else {
        m_view->setIdeaColorGroupIndex(index);
    }
    m_input->setFocus(Qt::OtherFocusReason);
}

void IdeaTotalFrame::ideaEditFinished()
{
    if (!m_input || !m_cards)
        return;
    const QString text = m_input->text().trimmed();
    // An empty input must return before the setFocus at the end, otherwise it would take the focus
    // back each time the user leaves it.
    if (text.isEmpty())
        return;
    // The message box below takes the focus from the input, which would emit editingFinished and
    // enter this method again with the same text.
    m_input->blockSignals(true);
    IdeaLabel* result = nullptr;
    // The match is exact and case-sensitive against the trimmed text. If several cards match, the
    // last one is used.
    for (IdeaLabel* c : m_cards->cards())
        if (c->fullText() == text)
            result = c;
    if (result)
        CustomMsgBox::showInformation(this, tr("Add Idea"), tr("The same idea already exists."), QMessageBox::Ok);
    else
        result = m_cards->addIdeaLabel(text, m_groups ? m_groups->currentIndex() : 0);
    // Applies to a new card and to an existing duplicate alike, so the user is taken to the card
    // that holds the text. Clearing first leaves it as the only selected one.
    if (result) {
        m_cards->clearSelection();
        result->setSelected(true);
        m_scrollArea->ensureWidgetVisible(result);
    }
    m_input->clear();
    m_input->blockSignals(false);
    m_input->setFocus(Qt::OtherFocusReason);
}

void IdeaTotalFrame::ideaFontSizeChanged(QAction* action)
{
    // Actions were added in the order of Steps, so the position is the table index: "12" gives 3.
    // An action outside the group gives -1 and leaves the setting unchanged.
    const int index = m_fontSizes ? m_fontSizes->actions().indexOf(action) : -1;
    if (index >= 0)
        ideaSettings().ideaFontSizeIndex = index;
    if (m_cards)
        m_cards->applyIdeaFontSize();
}

void IdeaTotalFrame::closeIdeaWidget()
{
    // Hiding the panel takes the focus from the input, and the resulting editingFinished would
    // turn half-typed text into a card.
    if (m_input)
        m_input->blockSignals(true);
    hide();
    if (m_input)
        m_input->blockSignals(false);
    ideaSettings().showIdeaPanel = false;
    if (BrainstormCommands* brainstorm = m_frame ? m_frame->commands<BrainstormCommands>() : nullptr)
        brainstorm->ideaPanelClosed(m_view);
}

// ---- width drag --------------------------------------------------------------------------

void IdeaTotalFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // At scale 1 a panel 480 wide starts the drag at x 471 and beyond.
        if (event->pos().x() >= width() - edgeWidth()) {
            m_widthDrag = true;
            m_pressInEdge = true;
        }
        m_pressPoint = event->pos();
        m_lastPoint = event->pos();
    }
    QFrame::mousePressEvent(event);
}

void IdeaTotalFrame::mouseMoveEvent(QMouseEvent* event)
{
    const double s = UnitUtil::dpiScale();
    const int screenWidth = screenRect().width();
    const bool inEdge = event->pos().x() >= width() - edgeWidth();
    if (event->buttons() == Qt::LeftButton) {
        if (m_widthDrag) {
            // Adds the pointer's movement since the last step: width 480, last x 475 and new x 485
            // give 490. This works because the left edge stays put, so x in the frame follows the
            // pointer.
            const int w = width() + event->pos().x() - m_lastPoint.x();
            if (w != width()) {
                const int before = width();
                resize(qBound(minimumWidth(), w, maximumWidth()), height());
                // No change means a width limit was hit. The drag pauses and m_lastPoint stays at
                // the last step that had an effect.
                if (width() == before)
                    m_widthDrag = false;
                else
                    m_lastPoint = event->pos();
            }
        } else if (inEdge || (m_pressInEdge && event->pos().x() > 200 * s && event->pos().x() < screenWidth)) {
            // Resumes a paused drag once the pointer is back in range. The old m_lastPoint is
            // pulled close to the range first to avoid a jump: at scale 1 a last x of 150 becomes
            // 195, so moving on to 210 widens the panel by 15 instead of 60.
            m_widthDrag = true;
            if (m_lastPoint.x() < 200 * s)
                m_lastPoint.setX(int(195 * s));
            else if (m_lastPoint.x() > screenWidth)
                m_lastPoint.setX(int(screenWidth - 5 * s));
        }
    }
    // The resize cursor stays for the whole press that began at the edge, even while the drag is
    // paused.
    setCursor(inEdge || m_widthDrag || m_pressInEdge ? Qt::SizeHorCursor : Qt::ArrowCursor);
    QFrame::mouseMoveEvent(event);
}

void IdeaTotalFrame::mouseReleaseEvent(QMouseEvent* event)
{
    m_widthDrag = false;
    m_pressInEdge = false;
    m_pressPoint = QPoint();
    m_lastPoint = QPoint();
    QFrame::mouseReleaseEvent(event);
}

void IdeaTotalFrame::keyPressEvent(QKeyEvent* event)
{
    // The input and the card editor pass Enter on once they took it: it must
    // not reach the map and insert a topic there.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void IdeaTotalFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // m_cards is still null if a resize arrives before the constructor has created it.
    if (m_cards)
        m_cards->layoutIdeaLabels(int(width() - 18 * UnitUtil::dpiScale()), true);
}
