#pragma once
// Drives the shared in-place text editor while a topic's text is edited on the
// canvas: takes the topic's drawn font, size and colour at the page zoom,
// keeps the editor over the text while the page scrolls or zooms, commits on
// Enter or when the focus leaves, cancels on Escape and breaks the line on
// Shift+Enter. The model records the whole edit as one undo step when it ends.
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class MdiView;
class JXText;
class QTextEdit;

class InPlaceEditor : public QObject
{
    Q_OBJECT
public:
    explicit InPlaceEditor(MdiView* view);

    // The model filled the editor for `text`: style, place and show it.
    void begin(JXText* text);
    // Editing ended (the model already took the text).
    void finish();
    // Keeps the editor over the text after a scroll, zoom or resize.
    void place();
    // Leaves editing keeping (commit) or dropping (cancel) what was typed.
    void commit();
    void cancel();

    bool isActive() const { return !m_text.isNull(); }
    JXText* text() const;
    // Page rectangle the text is drawn in (page units).
    QRectF textPageRect() const;
    // Font and colour the text is drawn with (the font at 100 % zoom).
    static QFont drawnFont(JXText* text);
    static QColor drawnColor(JXText* text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* editor() const;
    void applyZoom();
    void resizeToContent();
    void endAndSelectOwner();

    MdiView* m_view;
    QPointer<QObject> m_text;
    QString m_originalHtml;
    double m_zoom = 1.0;
    bool m_ending = false;
};
