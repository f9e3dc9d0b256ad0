/*
 * Shows the document's idea sheet as rows of coloured cards and turns mouse input on them into
 * selection, drags, edits and deletions. loadIdeaSheet and addIdeaLabel fill m_cards, and
 * layoutIdeaLabels then places and shows the cards. A press records where it began, the moves
 * after it choose between dragging the pressed card and a rubber band, and the release applies a
 * plain click and resets that state. Cards and ideas are matched by text, so an edit or deletion
 * has to change the sheet while the card still holds the old text.
 */
#include "DragWidget.h"

#include "CustomLineEdit.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "IdeaPanelFontSteps.h"
#include "IdeaSettings.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXIdeaSheet.h"
#include "JXImage.h"
#include "JXMath.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "BrainstormingBar.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

const char* const DragWidget::MimeType = "halvex/idea-item";

namespace {
// Falls back to 1.0 while the shared ratio is zero or negative, so that a drag picture never gets
// an empty size from it.
double cardPixelRatio()
{
    return UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
}
}

DragWidget::DragWidget(MdiView* view, QScrollArea* parent)
    : QWidget(parent)
    , m_view(view)
    , m_document(view ? view->document() : nullptr)
    , m_scrollArea(parent)
{
    // Without a view, document or scroll area no editor is created and nothing is connected, which
    // is why later methods test m_editor and sheet() before using them.
    if (!view || !m_document || !parent)
        return;
    m_editor = new CustomLineEdit(parent);
    m_editor->setObjectName(QStringLiteral("idea edit"));
    m_editor->hide();
    connect(m_editor, &QLineEdit::textChanged, this, &DragWidget::editingIdeaChanged);
    connect(m_editor, &QLineEdit::editingFinished, this, &DragWidget::editingIdeaFinished);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DragWidget::responseBlackRightMenu);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    setAcceptDrops(true);
    // Without tracking, moves arrive only while a button is down, and the hover branch of
    // mouseMoveEvent would not run.
    setMouseTracking(true);
}

// Height and margin are scaled and cut to whole pixels: a step height of 30 at scale 1.5 gives 45.
// The font keeps its point size, since points do not depend on the pixel density.
DragWidget::CardMetrics DragWidget::ideaCardMetrics()
{
    const double s = UnitUtil::dpiScale();
    const IdeaFontStep& st = IdeaPanelFontSteps::step(ideaSettings().ideaFontSizeIndex);
    QFont f = JXVersion::menuFont();
    f.setPointSize(st.points);
    return {f, int(st.height * s), int(st.margin * s)};
}

JXIdeaSheet* DragWidget::sheet() const
{
    return m_document ? &m_document->ideaSheet() : nullptr;
}

// The card is a child of the area but is not yet in m_cards. The caller inserts it, and it stays
// hidden until placeCard shows it.
IdeaLabel* DragWidget::makeCard(const QString& colorName, const QString& text, const CardMetrics& m)
{
    auto* card = new IdeaLabel(this);
    card->setFont(m.font);
    card->setFixedHeight(m.height);
    card->setMargin(m.margin);
    card->setIdea(colorName, text);
    connect(card, &QWidget::customContextMenuRequested, this, &DragWidget::responseIdeaRightMenu);
    return card;
}

// ---- filling and adding ------------------------------------------------------------------

void DragWidget::loadIdeaSheet(JXDocument* doc)
{
    // A refill of the shown sheet keeps the cards of ideas it still holds
    // (refills follow every undo step); the card being edited is not kept,
    // so its edit changes nothing.
    const bool sameSheet = !doc || doc == m_document;
    // Filled only when the caller names the document already shown. After the refill, cards whose
    // text is not in this set are selected, so ideas brought back by an undo step stand out. With
    // a null or different document, or no cards before, it stays empty and nothing is selected.
    QSet<QString> before;
    // Reusable cards by text, in card order. Equal texts share a list and are taken from its
    // front, so two old cards "A" serve the first two ideas "A" and a third idea "A" gets a new
    // card.
    QHash<QString, QList<IdeaLabel*>> spare;
    QList<IdeaLabel*> gone;
    for (IdeaLabel* c : qAsConst(m_cards)) {
        if (doc && doc == m_document)
            before.insert(c->fullText());
        if (sameSheet && c != m_editing)
            spare[c->fullText()].append(c);
        else
            gone.append(c);
    }
    m_cards.clear();
    if (doc)
        m_document = doc;
    JXIdeaSheet* ideas = sheet();
    if (ideas && ideas->count() > 0) {
        const CardMetrics m = ideaCardMetrics();
        for (int i = 0; i < ideas->count(); ++i) {
            const JXIdeaGroup* g = ideas->groupAt(i);
            if (!g || g->isEmpty())
                break;
            for (int j = 0; j < g->count(); ++j) {
                const QString text = g->ideaStrAt(j);
                if (text.isEmpty())
                    continue;
                auto kept = spare.find(text);
                if (kept == spare.end() || kept->isEmpty()) {
                    m_cards.append(makeCard(g->colorName, text, m));
                    continue;
                }
                IdeaLabel* card = kept->takeFirst();
                if (card->font() != m.font || card->height() != m.height || card->margin() != m.margin) {
                    card->setFixedHeight(m.height);
                    card->setMargin(m.margin);
                    card->setFont(m.font);
                    card->adjustCardSize(false);
                }
                // QColor::name() gives lower-case #rrggbb, so a group colour written as #FF0000 is
                // compared as #ff0000.
                if (card->colorName() != QColor(g->colorName).name())
                    card->setIdea(g->colorName, text);
                if (card->isSelected())
                    card->setSelected(false);
                if (card->isHovered())
                    card->setHovered(false);
                m_cards.append(card);
            }
        }
    }
    for (const QList<IdeaLabel*>& left : qAsConst(spare))
        gone += left;
    // Deleting comes after the matching, when m_cards no longer lists these cards. The QPointers
    // to them, such as m_editing, become null by themselves.
    qDeleteAll(gone);
    if (!before.isEmpty())
        for (IdeaLabel* c : qAsConst(m_cards))
            if (!before.contains(c->fullText()))
                c->setSelected(true);
}

IdeaLabel* DragWidget::addIdeaLabel(const QString& text, int groupIndex)
{
    JXIdeaSheet* ideas = sheet();
    if (!ideas)
        return nullptr;
    const QString colour = ideas->clrName(groupIndex);
    ideas->addIdea(colour, text);
    m_document->setModified(true, false);
    const JXIdeaGroup* group = ideas->groupByColor(colour);
    if (!group)
        return nullptr;
    IdeaLabel* card = makeCard(group->colorName, text, ideaCardMetrics());
    // The new idea is taken to be the group's last, so count - 2 is the one before it: adding C to
    // A, B gives count 3 and index 1, which is B. The card goes right after the first card with
    // that text, which keeps the colour together. If there is no earlier idea or no such card, it
    // goes to the end.
    const QString previous = group->ideaStrAt(group->count() - 2);
    int at = m_cards.size();
    if (!previous.isEmpty())
        for (int i = 0; i < m_cards.size(); ++i)
            if (m_cards.at(i)->fullText() == previous) {
                at = i + 1;
                break;
            }
    m_cards.insert(at, card);
    relayout();
    return card;
}

// ---- layout ------------------------------------------------------------------------------

int DragWidget::layoutIdeaLabels(int width, bool checkScrollBar)
{
    if (!m_scrollArea)
        return height();
    const double s = UnitUtil::dpiScale();
    const QMargins margins = contentsMargins();
    const int areaWidth = width ? width : this->width();
    int A = areaWidth - margins.left() - margins.right();
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    if (checkScrollBar && bar && bar->isVisible())
        A -= int(16 * s);
    const int g = int(4 * s);

    // While the scroll bar is still in question, positions are only collected. If the cards then
    // turn out too tall, the narrower second run places them, and no card is moved twice.
    QVector<QRect> rects;
    rects.reserve(m_cards.size());
    int x = 0, y = 0, rowHeight = 0;
    QString rowColor = m_cards.isEmpty() ? QString() : m_cards.first()->colorName();
    int lastHeight = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        IdeaLabel* card = m_cards.at(i);
        const int w = card->sizeHint().width();
        const int h = card->height();
        // A row ends when the next card does not fit or has another colour. With 300 available, a
        // gap of 4 and three cards 120 wide, the third would start at 248 and end at 368, so it
        // opens a new row. The test on i keeps the first card from leaving an empty row above it.
        if (i > 0 && (x + w > A || card->colorName() != rowColor)) {
            x = 0;
            y += rowHeight + g;
            rowHeight = 0;
            rowColor = card->colorName();
        }
        rowHeight = qMax(rowHeight, h);
        lastHeight = h;
        int shown = w;
        if (w > A) {
            // A card wider than the area is cut to the available width and its text elided. The
            // branch below restores the full text once the area is wide enough again.
            shown = qMax(1, A);
            card->resize(shown, h);
            const QFontMetrics fm(card->font());
            card->setIdeaText(fm.elidedText(card->fullText(), Qt::ElideRight, int(A - 30 * s)));
        } else if (card->ideaText() != card->fullText()) {
            card->resize(w, h);
            card->setIdeaText(card->fullText());
        }
        const QRect r(margins.left() + x, margins.top() + y, shown, h);
        if (checkScrollBar)
            rects.append(r);
        else
            placeCard(card, r);
        // Uses the full width, not the shown one, so a card that was cut short pushes whatever
        // follows it to the next row.
        x += w + g;
    }
    const int H = m_cards.isEmpty() ? margins.top() + margins.bottom()
                                    : y + qMax(rowHeight, lastHeight) + margins.top() + margins.bottom();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A lower bound for the area's height, from the screen: 1080 high at scale 1 gives 960. With a
    // scroll area 800 high, cards needing 900 keep the full width and the area becomes 960 high;
    // cards needing 1000 cause the narrower run.
    const int M = (screen ? screen->geometry().height() : 0) - int(120 * s);
    if (checkScrollBar) {
        // Passing false ends the recursion after one step and makes that run place the cards
        // directly.
        if (bar && !bar->isVisible() && H > qMax(m_scrollArea->height(), M))
            return layoutIdeaLabels(areaWidth - int(16 * s), false);
        for (int i = 0; i < m_cards.size(); ++i)
            placeCard(m_cards.at(i), rects.at(i));
    }
    const int result = qMax(qMax(M, m_scrollArea->height() - int(2 * s)), H);
    resize(areaWidth, result);
    return result;
}

void DragWidget::placeCard(IdeaLabel* card, const QRect& r)
{
    if (card->geometry() != r)
        card->setGeometry(r);
    // isHidden() tells the card's own state, while isVisible() would also be false when just the
    // panel around it is hidden. A child added to a parent already on screen stays hidden until it
    // is shown.
    if (card->isHidden())
        card->show();
}

void DragWidget::relayout()
{
    // From the scroll area's width, not the area's own: a run that made room
    // for the scroll bar narrowed the area, and a second run must not narrow it again.
    layoutIdeaLabels(m_scrollArea ? m_scrollArea->width() : 0, true);
}

void DragWidget::applyIdeaFontSize()
{
    const CardMetrics m = ideaCardMetrics();
    for (IdeaLabel* card : qAsConst(m_cards)) {
        card->setFixedHeight(m.height);
        card->setMargin(m.margin);
        card->setFont(m.font);
        card->adjustCardSize(false);
    }
    relayout();
}

// ---- selection ---------------------------------------------------------------------------

QList<IdeaLabel*> DragWidget::selectedCards() const
{
    QList<IdeaLabel*> out;
    for (IdeaLabel* c : m_cards)
        if (c->isSelected())
            out << c;
    return out;
}

void DragWidget::clearSelection()
{
    for (IdeaLabel* c : qAsConst(m_cards))
        if (c->isSelected())
            c->setSelected(false);
}

void DragWidget::clearHover()
{
    for (IdeaLabel* c : qAsConst(m_cards))
        if (c->isHovered())
            c->setHovered(false);
}

IdeaLabel* DragWidget::cardAt(const QPoint& pos) const
{
    for (IdeaLabel* c : m_cards)
        if (c->isVisible() && c->geometry().contains(pos))
            return c;
    return nullptr;
}

void DragWidget::clearMapSelection()
{
    if (!m_view)
        return;
    // One selected card is enough, so the view is called at most once for each release.
    for (IdeaLabel* c : qAsConst(m_cards))
        if (c->isSelected()) {
            m_view->selectObject(nullptr, true);
            m_view->repaintView();
            return;
        }
}

void DragWidget::mousePressEvent(QMouseEvent* event)
{
    m_banding = false;
    m_pressPoint = QPoint();
    m_bandEnd = QPoint();
    m_pressed = nullptr;
    IdeaLabel* card = cardAt(event->pos());
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->pos();
        // Taking the focus ends an open edit, because a line edit emits editingFinished when it
        // loses focus. A press on the card being edited leaves the editor open.
        if (!(m_editing && card == m_editing))
            setFocus(Qt::MouseFocusReason);
        m_pressed = card;
    } else if (event->button() == Qt::RightButton) {
        // Remembered for the menu's Editing entry, which runs later and has no card of its own to
        // go by.
        m_rightClicked = card;
    }
    if (!card)
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
    // The panel around must not take the press, nor the moves and the release
    // that follow, for its width drag.
    event->accept();
}

void DragWidget::mouseMoveEvent(QMouseEvent* event)
{
    const double s = UnitUtil::dpiScale();
    // Small movements still count as a click. At scale 1, a move by (2, 1) has length 3 and does
    // nothing, while (2, 2) has length 4 and starts a drag or a band.
    if (event->buttons() == Qt::LeftButton && !m_pressPoint.isNull()
        && (event->pos() - m_pressPoint).manhattanLength() > 3 * UnitUtil::dpiScale96()) {
        // A press on a card drags it, also when the first move reported
        // already left the card.
        if (m_pressed && !m_banding) {
            IdeaLabel* pressed = m_pressed;
            // Both are cleared before the drag starts, since the drag runs its own event loop and
            // the release that ends it may not arrive here. A leftover press point would let later
            // moves begin a band.
            m_pressed = nullptr;
            m_pressPoint = QPoint();
            startDrag(pressed, event->pos());
            update();
        } else {
            const QRect old = JXMath::jxNormalizeRect(QRectF(m_pressPoint, m_bandEnd)).toRect();
            update(old.adjusted(-5, -5, 5, 5));
            m_bandEnd = event->pos();
            const QRect r = JXMath::jxNormalizeRect(QRectF(m_pressPoint, m_bandEnd)).toRect();
            if (!r.isEmpty()) {
                // Without Ctrl the selection is rebuilt on each move, so cards that a shrinking
                // band no longer touches drop out. With Ctrl the band only adds cards.
                if (!(event->modifiers() & Qt::ControlModifier))
                    clearSelection();
                for (IdeaLabel* c : qAsConst(m_cards))
                    if (c->geometry().intersects(r))
                        c->setSelected(true);
                m_banding = true;
                update(r.adjusted(-5, -5, 5, 5));
                // Child cards paint over this widget and so cover the band drawn in paintEvent.
                // They are repainted along with it as its ends move.
                for (IdeaLabel* c : qAsConst(m_cards))
                    c->update();
            }
        }
    } else if (event->buttons() == Qt::NoButton) {
        clearHover();
        if (IdeaLabel* c = cardAt(event->pos()))
            if (!c->isSelected())
                c->setHovered(true);
    }
    if (m_view)
        if (QWidget* bar = m_view->brainstormingBar())
            if (bar->isVisible() && bar->width() < 60 * s)
                bar->hide();
    QWidget::mouseMoveEvent(event);
    event->accept();
}

void DragWidget::mouseReleaseEvent(QMouseEvent* event)
{
    IdeaLabel* card = cardAt(event->pos());
    m_pressed = nullptr;
    m_pressPoint = QPoint();
    m_bandEnd = QPoint();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A finished band has already made its selection, so only a click changes it here. Plain left
    // selects the card alone and Ctrl toggles it. A right click on a selected card keeps the whole
    // selection, so the menu can act on several cards. On empty ground Ctrl with the left button
    // keeps the selection, while plain left or right clears it.
    if (!m_banding) {
        if (!card) {
            if ((event->button() == Qt::LeftButton && !ctrl) || event->button() == Qt::RightButton)
                clearSelection();
        } else if (event->button() == Qt::LeftButton) {
            if (ctrl) {
                card->setSelected(!card->isSelected());
            } else {
                clearSelection();
                card->setSelected(true);
            }
        } else if (event->button() == Qt::RightButton && !card->isSelected()) {
            clearSelection();
            card->setSelected(true);
        }
    }
    clearMapSelection();
    m_banding = false;
    update();
    for (IdeaLabel* c : qAsConst(m_cards))
        c->update();
    QWidget::mouseReleaseEvent(event);
    event->accept();
}

void DragWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // m_bandEnd is set only while a band is drawn, so a bare press paints nothing.
    if (m_pressPoint.isNull() || m_bandEnd.isNull())
        return;
    const QRectF band = JXMath::jxNormalizeRect(QRectF(m_pressPoint, m_bandEnd));
    if (band.isEmpty())
        return;
    QPainter p(this);
    const QColor blue(80, 150, 225);
    p.setPen(QPen(blue, UnitUtil::dpiScale(), Qt::SolidLine));
    p.setBrush(QColor(80, 150, 225, 80));
    p.drawRect(band);
}

// ---- dragging ----------------------------------------------------------------------------

QString DragWidget::dragText(IdeaLabel* pressed, QList<IdeaLabel*>* dragged) const
{
    if (!pressed)
        return QString();
    // A pressed card outside the selection is dragged alone: the card under
    // the pointer is always part of what is dropped.
    const QList<IdeaLabel*> selected = selectedCards();
    if (!pressed->isSelected() || selected.size() < 2) {
        if (dragged)
            *dragged = {pressed};
        return pressed->fullText();
    }
    // Texts follow card order, not the order of selecting. The newline is left out only after the
    // area's last card: A and B selected among A, B, C end with a newline, and ideaTexts drops the
    // empty part this leaves.
    QString text;
    for (IdeaLabel* c : selected) {
        text += c->fullText();
        if (c != m_cards.last())
            text += QLatin1Char('\n');
    }
    if (dragged)
        *dragged = selected;
    return text;
}

// The private format marks the data as ideas for handleDrag and ideaTexts; the plain text carries
// the same words for targets that take only text. The caller owns the result until it hands it on.
QMimeData* DragWidget::ideaMimeData(const QString& text)
{
    auto* data = new QMimeData;
    data->setData(QLatin1String(MimeType), text.toUtf8());
    data->setText(text);
    return data;
}

QStringList DragWidget::ideaTexts(const QMimeData* data)
{
    if (!data || !data->hasFormat(QLatin1String(MimeType)))
        return {};
    QString text = data->text();
    if (text.isEmpty())
        text = QString::fromUtf8(data->data(QLatin1String(MimeType)));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void DragWidget::startDrag(IdeaLabel* pressed, const QPoint& pointer)
{
    QList<IdeaLabel*> cards;
    const QString text = dragText(pressed, &cards);
    QPixmap image;
    // The pointer's place within the pressed card, so the picture stays where it was grabbed:
    // pointer (130, 45) on a card at (120, 40) gives (10, 5).
    QPoint hotSpot = pointer - pressed->pos();
    if (cards.size() == 1) {
        image = pressed->cardPicture();
    } else {
        const double r = cardPixelRatio();
        int H = 0, W = 0;
        for (IdeaLabel* c : qAsConst(cards)) {
            H += pressed->height();
            W = qMax(W, c->width());
        }
        // The picture is sized in device pixels and gets its ratio only after painting, so the
        // offsets below are multiplied by r too. At ratio 2 with a pressed card 30 high, the
        // second picture starts at 60. Each card takes the pressed card's height, whatever its
        // own.
        QPixmap composite(int(W * r), int(H * r));
        composite.fill(Qt::transparent);
        QPainter p(&composite);
        int n = 0;
        for (IdeaLabel* c : qAsConst(cards)) {
            const QPixmap pm = c->cardPicture();
            if (pm.isNull())
                continue;
            p.drawPixmap(QPointF(0, pressed->height() * n * r), pm);
            // Counts only the pictures drawn, so a card without one leaves no gap in the stack.
            ++n;
        }
        p.end();
        composite.setDevicePixelRatio(r);
        image = n > 0 ? composite : QPixmap();
        if (n >= 2) {
            const double s96 = UnitUtil::dpiScale96();
            // A stack is held near its left edge at about half its height: at scale 1, three cards
            // of height 30 give (30, 43).
            hotSpot = QPoint(int(30 * s96), int(H * 0.5 - 2 * s96));
        }
    }
    if (image.isNull())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(ideaMimeData(text));
    drag->setPixmap(JXImage::pixmapToTranslucent(image));
    drag->setHotSpot(hotSpot);
    // Runs until the drop, and cards may be deleted meanwhile, so no card pointer is used after
    // it. The drag object owns the mime data.
    drag->exec(Qt::MoveAction);
}

// Shared by enter, move and drop. Ideas dropped back on the area are accepted but change neither
// cards nor sheet.
void DragWidget::handleDrag(QDropEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasFormat(QLatin1String(MimeType))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DragWidget::dragEnterEvent(QDragEnterEvent* event) { handleDrag(event); }
void DragWidget::dragMoveEvent(QDragMoveEvent* event) { handleDrag(event); }
void DragWidget::dropEvent(QDropEvent* event) { handleDrag(event); }

// ---- editing -----------------------------------------------------------------------------

void DragWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (IdeaLabel* card = cardAt(event->pos()))
        editCard(card);
    // Qt's default handler calls mousePressEvent, so m_editing must be set by now: the press then
    // finds its card under edit and does not take the focus from the editor just opened.
    QWidget::mouseDoubleClickEvent(event);
}

void DragWidget::editingIdeaLabel()
{
    editCard(m_rightClicked);
}

void DragWidget::editCard(IdeaLabel* card)
{
    if (!card || !m_editor || !m_scrollArea)
        return;
    const double s = UnitUtil::dpiScale();
    m_editing = card;
    m_editor->setFont(card->font());
    m_editor->setText(card->fullText());
    // The editor is a child of the scroll area and does not scroll with the cards, so the scroll
    // value is subtracted. At scale 1, a card at y 204 scrolled by 100 puts the editor at 108.
    const int scroll = m_scrollArea->verticalScrollBar() ? m_scrollArea->verticalScrollBar()->value() : 0;
    m_editor->move(int(card->x() + 12 * s), int(card->y() + 4 * s - scroll));
    m_editor->resize(int(card->width() - 24 * s), int(card->height() - 8 * s));
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void DragWidget::editingIdeaChanged(const QString& text)
{
    if (!m_editor || !m_editing)
        return;
    const double s = UnitUtil::dpiScale();
    // The editor grows with its text but never gets narrower than it was opened. At scale 1 with a
    // card 120 wide, a text of 150 gives 156 and a text of 50 gives 96.
    const int w = QFontMetrics(m_editor->font()).horizontalAdvance(text) + int(6 * s);
    m_editor->resize(qMax(w, int(m_editing->width() - 24 * s)), m_editor->height());
}

void DragWidget::editingIdeaFinished()
{
    if (!m_editor)
        return;
    IdeaLabel* card = m_editing;
    // Cleared first, because Return and the loss of focus can each emit editingFinished; the
    // second call then finds no card and renames nothing.
    m_editing = nullptr;
    const QString text = m_editor->text().trimmed();
    if (card && sheet() && !text.isEmpty() && text != card->fullText()) {
        // The sheet finds the idea by its old text, so it is renamed before the card takes the new
        // one. Empty or unchanged text, after trimming, leaves both alone.
        sheet()->renameIdea(card->fullText(), text);
        m_document->setModified(true, false);
        card->setIdea(card->colorName(), text);
        relayout();
    }
    // Clearing would emit textChanged, and hiding a focused editor can emit editingFinished again.
    m_editor->blockSignals(true);
    m_editor->clear();
    m_editor->hide();
    m_editor->blockSignals(false);
}

// ---- deleting ----------------------------------------------------------------------------

void DragWidget::deleteCard(IdeaLabel* card)
{
    JXIdeaSheet* ideas = sheet();
    if (ideas && ideas->containsIdea(card->fullText()))
        ideas->removeIdea(card->fullText());
    m_cards.removeOne(card);
    if (card == m_editing && m_editor) {
        // Must precede hide(): the loss of focus can run editingIdeaFinished, which would
        // otherwise rename an idea on a card about to be deleted. Layout is left to the callers,
        // which run it once after their last deletion.
        m_editing = nullptr;
        m_editor->hide();
    }
    delete card;
    if (m_document)
        m_document->setModified(true, false);
}

void DragWidget::deleteIdeaLabels()
{
    // Goes backwards because deleteCard shortens the list, and ends with the lowest index removed.
    // The card that moves into that place is selected: removing 1 and 3 of 0 to 4 leaves 0, 2, 4
    // and selects old card 2. If the last card was removed, the new last one is selected.
    int lowest = -1;
    for (int i = m_cards.size() - 1; i >= 0; --i)
        if (m_cards.at(i)->isSelected()) {
            deleteCard(m_cards.at(i));
            lowest = i;
        }
    if (lowest < 0)
        return;
    if (!m_cards.isEmpty())
        m_cards.at(qMin(lowest, m_cards.size() - 1))->setSelected(true);
    relayout();
}

void DragWidget::deleteSameColorAll()
{
    const QList<IdeaLabel*> selected = selectedCards();
    if (selected.isEmpty())
        return;
    // Copied before the loop deletes the card it came from. If the selection spans several
    // colours, only that of its last card in card order is deleted.
    const QString colour = selected.last()->colorName();
    for (int i = m_cards.size() - 1; i >= 0; --i)
        if (m_cards.at(i)->colorName() == colour)
            deleteCard(m_cards.at(i));
    relayout();
}

void DragWidget::deleteIdeaLabelAll()
{
    if (CustomMsgBox::showQuestion(this, tr("Delete Idea"), tr("Are you sure to delete all?"), QMessageBox::Yes,
                                   QMessageBox::No)
        != 1)
        return;
    while (!m_cards.isEmpty())
        deleteCard(m_cards.first());
    relayout();
}

bool DragWidget::removeIdeaLabel(const QString& text)
{
    JXIdeaSheet* ideas = sheet();
    if (!ideas || !ideas->containsIdea(text))
        return false;
    ideas->removeIdea(text);
    // Returns right after the first match, since the removal changes the list being walked. Other
    // cards with the same text stay.
    for (IdeaLabel* c : qAsConst(m_cards))
        if (c->fullText() == text) {
            m_cards.removeOne(c);
            if (c == m_editing && m_editor) {
                m_editing = nullptr;
                m_editor->hide();
            }
            delete c;
            return true;
        }
    return false;
}

bool DragWidget::removeIdeaLabels(const QStringList& texts)
{
    JXIdeaSheet* ideas = sheet();
    if (!ideas)
        return false;
    // As removeIdeaLabel for each text, in one pass over the cards: each
    // text the sheet holds takes its idea and the first card of that text.
    QHash<QString, int> held;
    // Counting makes duplicates come out right: for A, A, B with A held once, the second A finds 0
    // left and is skipped, so one card A and one card B go.
    for (int i = 0; i < ideas->count(); ++i)
        for (const QString& idea : ideas->groupAt(i)->ideas)
            ++held[idea];
    QHash<QString, int> cardsToGo;
    for (const QString& t : texts) {
        auto h = held.find(t);
        if (h == held.end() || *h == 0)
            continue;
        --*h;
        ideas->removeIdea(t);
        ++cardsToGo[t];
    }
    if (cardsToGo.isEmpty())
        return false;
    bool any = false;
    // Until this list replaces m_cards, m_cards still names deleted cards. Clearing m_editing
    // before hide() therefore matters here too: editingIdeaFinished would otherwise lay out the
    // cards in the middle of the loop.
    QList<IdeaLabel*> kept;
    kept.reserve(m_cards.size());
    for (IdeaLabel* c : qAsConst(m_cards)) {
        auto go = cardsToGo.find(c->fullText());
        if (go == cardsToGo.end() || *go == 0) {
            kept.append(c);
            continue;
        }
        --*go;
        if (c == m_editing && m_editor) {
            m_editing = nullptr;
            m_editor->hide();
        }
        delete c;
        any = true;
    }
    m_cards = kept;
    if (any)
        relayout();
    return any;
}

// ---- menus -------------------------------------------------------------------------------

void DragWidget::responseIdeaRightMenu(const QPoint&)
{
    // Built on first use and kept as a child of the area. Its entries work on the selection and on
    // m_rightClicked, both set by the mouse handlers, so the position passed in is not needed.
    if (!m_cardMenu) {
        m_cardMenu = new CustomRClickMenu(this);
        connect(m_cardMenu->addAction(tr("Delete")), &QAction::triggered, this, &DragWidget::deleteIdeaLabels);
        connect(m_cardMenu->addAction(tr("Delete Same Color")), &QAction::triggered, this,
                &DragWidget::deleteSameColorAll);
        connect(m_cardMenu->addAction(tr("Delete All")), &QAction::triggered, this, &DragWidget::deleteIdeaLabelAll);
        m_cardMenu->addSeparator();
        connect(m_cardMenu->addAction(tr("Editing")), &QAction::triggered, this, &DragWidget::editingIdeaLabel);
    }
    m_cardMenu->popup(QCursor::pos());
}

void DragWidget::responseBlackRightMenu(const QPoint&)
{
    if (!m_areaMenu) {
        m_areaMenu = new CustomRClickMenu(this);
        connect(m_areaMenu->addAction(tr("Delete All")), &QAction::triggered, this, &DragWidget::deleteIdeaLabelAll);
    }
    m_areaMenu->popup(QCursor::pos());
}
