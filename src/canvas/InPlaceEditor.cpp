/*
 * Lays the static rich-text editor JXText::s_richEdit over the text being edited and hands control
 * back to the view at the end. begin sets font, colour and zoom and then calls place, which
 * rescales the text through applyZoom and sizes the widget through resizeToContent. commit and
 * cancel meet in endAndSelectOwner, where the view ends the edit before finish clears the state. A
 * non-null m_text marks an edit as active, and m_zoom must match the font sizes now in the editor.
 */
#include "InPlaceEditor.h"

#include "JXItem.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTool.h"
#include "JXText.h"
#include "MdiView.h"
#include "layout/PageEngine.h"
#include "RibbonBar.h"
#include "theme/ThemeStyle.h"
#include "UnitUtil.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtMath>

InPlaceEditor::InPlaceEditor(MdiView* view) : QObject(view), m_view(view)
{
    // The editor follows the page while it scrolls.
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
}

QTextEdit* InPlaceEditor::editor() const
{
    return JXText::s_richEdit;
}

JXText* InPlaceEditor::text() const
{
    // Null once the edited text is deleted, since m_text is a QPointer; isActive then turns false
    // too.
    return qobject_cast<JXText*>(m_text.data());
}

QFont InPlaceEditor::drawnFont(JXText* text)
{
    if (!text)
        return QFont();
    JXItem* owner = text->owner();
    if (JXMMShape* topic = owner ? owner->objToMMShape() : nullptr)
        return ThemeStyle::topicFont(topic);
    return text->textFormat().font();
}

QColor InPlaceEditor::drawnColor(JXText* text)
{
    if (!text)
        return QColor(Qt::black);
    JXItem* owner = text->owner();
    if (JXMMShape* topic = owner ? owner->objToMMShape() : nullptr) {
        // An invalid theme colour falls through to the text's own colour, and from there to black.
        const QColor c = ThemeStyle::topicStyle(topic).textColor;
        if (c.isValid())
            return c;
    }
    const QColor c = text->textColor().qColor();
    return c.isValid() ? c : QColor(Qt::black);
}

QRectF InPlaceEditor::textPageRect() const
{
    JXText* t = text();
    JXItem* owner = t ? t->owner() : nullptr;
    if (!owner)
        return QRectF();
    if (JXMMShape* topic = owner->objToMMShape())
        return topicParts(topic).text;
    return owner->rect();
}

void InPlaceEditor::begin(JXText* text)
{
    QTextEdit* ed = editor();
    if (!ed || !text || !m_view->page())
        return;
    m_text = text;
    m_ending = false;
    // Set before place runs, so that applyZoom finds no difference and does not scale the text a
    // second time.
    m_zoom = m_view->page()->zoomFactor();

    const double s = UnitUtil::dpiScale();
    QFont f = drawnFont(text);
    // A font sized in pixels reports -1 and is left unscaled. 12 points at zoom 1.5 and a DPI
    // scale of 1 become 18.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * m_zoom * s);
    ed->setFont(f);
    ed->document()->setDefaultFont(f);
    QPalette pal = ed->palette();
    const QColor colour = drawnColor(text);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text, colour);
    // Text without a colour of its own is drawn in the palette's text colour,
    // so the stored text keeps following the theme.
    ed->setPalette(pal);
    // Taken after the font is set and held in zoomed sizes, so cancel can put it back as it
    // stands.
    m_originalHtml = ed->toHtml();

    ed->removeEventFilter(this);
    ed->installEventFilter(this);
    ed->blockSignals(false);
    connect(ed, &QTextEdit::textChanged, this, &InPlaceEditor::resizeToContent, Qt::UniqueConnection);
    Qtitan::RibbonBar::s_isViewEditing = true;
    place();
    ed->show();
    ed->raise();
    ed->setFocus(Qt::OtherFocusReason);
}

void InPlaceEditor::finish()
{
    QTextEdit* ed = editor();
    if (ed) {
        disconnect(ed, &QTextEdit::textChanged, this, &InPlaceEditor::resizeToContent);
        ed->removeEventFilter(this);
    }
    // From here isActive is false, so a focus check still queued by eventFilter does nothing.
    m_text = nullptr;
    m_originalHtml.clear();
    m_ending = false;
}

void InPlaceEditor::applyZoom()
{
    QTextEdit* ed = editor();
    JXPage* page = m_view->page();
    if (!ed || !page)
        return;
    const double zoom = page->zoomFactor();
    if (zoom <= 0 || qFuzzyCompare(zoom, m_zoom))
        return;
    // Same text, drawn at the new zoom; the caret stays where it was.
    const QSignalBlocker block(ed);
    const int caret = ed->textCursor().position();
    QString html = ed->toHtml();
    JXText::zoomHtml(html, zoom / m_zoom);
    QFont f = ed->document()->defaultFont();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * zoom / m_zoom);
    ed->setFont(f);
    ed->document()->setDefaultFont(f);
    // Signals are blocked because textChanged would run resizeToContent while m_zoom still holds
    // the old value.
    ed->setHtml(html);
    // The text kept for cancel is scaled by the same factor, 1.5 when going from 100 % to 150 %.
    JXText::zoomHtml(m_originalHtml, zoom / m_zoom);
    QTextCursor c = ed->textCursor();
    // characterCount includes the closing paragraph mark, so the last valid caret position is one
    // less.
    c.setPosition(qMin(caret, ed->document()->characterCount() - 1));
    ed->setTextCursor(c);
    m_zoom = zoom;
}

void InPlaceEditor::place()
{
    QTextEdit* ed = editor();
    if (!ed || !isActive() || !m_view->page())
        return;
    // Must come first: resizeToContent scales by m_zoom and measures the document at its new font
    // sizes.
    applyZoom();
    const QRectF r = m_view->pageRectToViewport(textPageRect());
    const double margin = ed->document()->documentMargin();
    // The text starts inside the document margin, so the widget moves up and left by that much to
    // bring its text over the drawn text.
    const QPoint origin = m_view->viewport()->mapTo(m_view, QPoint(qRound(r.left() - margin), qRound(r.top() - margin)));
    ed->move(origin);
    resizeToContent();
}

void InPlaceEditor::resizeToContent()
{
    QTextEdit* ed = editor();
    JXText* t = text();
    if (!ed || !t || !m_view->page())
        return;
    const double scale = m_zoom * UnitUtil::dpiScale();
    const double margin = ed->document()->documentMargin();
    const QRectF r = m_view->pageRectToViewport(textPageRect());
    QTextDocument* doc = ed->document();
    // Wrap where the topic wraps; never narrower than the drawn text.
    doc->setTextWidth(-1);
    const double wrap = t->tempWrapWidth() * scale;
    const double ideal = doc->idealWidth();
    // With a drawn text 80 wide, an ideal width of 200 and a wrap of 150, the content becomes 150;
    // with an ideal width of 60 it stays 80.
    const double contentWidth = qMax(r.width(), qMin(ideal, wrap));
    doc->setTextWidth(contentWidth + 2 * margin);
    const double contentHeight = qMax(r.height(), doc->size().height() - 2 * margin);
    const int w = qCeil(contentWidth + 2 * margin + ed->cursorWidth() + 1);
    const int h = qCeil(contentHeight + 2 * margin);
    ed->resize(w, h);
}

void InPlaceEditor::commit()
{
    if (!isActive() || m_ending)
        return;
    endAndSelectOwner();
}

void InPlaceEditor::cancel()
{
    QTextEdit* ed = editor();
    if (!isActive() || m_ending || !ed)
        return;
    // Back to the text as it was: ending then records nothing.
    {
        const QSignalBlocker block(ed);
        ed->setHtml(m_originalHtml);
    }
    endAndSelectOwner();
}

void InPlaceEditor::endAndSelectOwner()
{
    JXText* t = text();
    // Fetched now, because finish clears m_text.
    JXItem* owner = t ? t->owner() : nullptr;
    // Keeps commit and cancel from entering again while the view ends the edit; finish resets it.
    m_ending = true;
    m_view->endEditing();
    finish();
    if (owner && m_view->tool() && m_view->page() && m_view->page()->isInPage(owner))
        m_view->tool()->selectObject(owner, true);
    m_view->setFocus(Qt::OtherFocusReason);
}

bool InPlaceEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor() || !isActive())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier; with that masked out it counts as a plain
        // Enter.
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if (ke->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (mods == Qt::ShiftModifier) {
                // Inserts a new paragraph, where QTextEdit's own Shift+Enter would insert a line
                // separator.
                QTextCursor c = editor()->textCursor();
                c.insertBlock();
                editor()->setTextCursor(c);
                return true;
            }
            if (mods == Qt::NoModifier) {
                commit();
                return true;
            }
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Menus and other windows borrow the focus; the edit goes on.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        // The check waits for the event loop, when the new focus has settled. It commits only if
        // this same text is still being edited and the editor has not got the focus back, so an
        // edit begun meanwhile on another text is left alone.
        QPointer<QObject> editing = m_text;
        QTimer::singleShot(0, this, [this, editing] {
            QTextEdit* ed = editor();
            if (isActive() && m_text.data() == editing.data() && ed && !ed->hasFocus())
                commit();
        });
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
