/*
 * Turns a search result's text into highlighted HTML on demand. The keyword, context and width
 * setters only store values, so refreshText() has to follow them before a change shows, and
 * setTextFont() has to come earlier still because the HTML takes its size and family.
 */
#include "NkTextEdit.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QWheelEvent>

#include "StyleEnv.h"
#include "ThemeStyle.h"

NkTextEdit::NkTextEdit(const QString& fullText, QWidget* parent) : QTextEdit(parent), text(fullText)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::NoWrap);
    viewport()->setCursor(Qt::PointingHandCursor);
}

void NkTextEdit::setTextFont(int size, const QString& family)
{
    fontPixelSize = StyleEnv::px(size);
    fontFamily = family;
    QFont f = font();
    // QFont needs a pixel size above zero; fontPixelSize itself keeps the unclamped value.
    f.setPixelSize(qMax(1, fontPixelSize));
    f.setFamily(family);
    setFont(f);
}

void NkTextEdit::setVisibleLines(int lines)
{
    QTextDocument* doc = document();
    if (!doc)
        return;
    const QFontMetricsF fm(doc->defaultFont());
    const QMargins m = contentsMargins();
    const int inner = int(2 * (doc->documentMargin() + frameWidth()));
    setFixedHeight(StyleEnv::px(int(lines * fm.lineSpacing()) + inner + m.top() + m.bottom()));
}

void NkTextEdit::refreshText()
{
    bool shortened = false;
    setHtml(keywordHighlightHtml(text, keyword, fontPixelSize, fontFamily, contextChars, maxTextWidth, shortened));
    elided = shortened;
}

void NkTextEdit::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent, so a scroll area around the text can still
    // scroll.
    event->ignore();
}
