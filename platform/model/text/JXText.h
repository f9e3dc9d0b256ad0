#pragma once
// Rich text of a topic, relationship label or boundary title.
// The stored form is HTML at 100 % zoom; the plain text and the measured
// size are caches.
#include "JXTextFormat.h"
#include "DLinkedNodeInfo.h"
#include <QObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QTextEdit;
class QTextCursor;
class QTextCharFormat;
class QTextDocument;
class QFont;
class QColor;
class JXItem;
class JXPage;
class JXView;

// Result of calcLegalXmlChar: usable as bool (text was clean) and as the cleaned text.
class XmlCheck
{
public:
    XmlCheck(bool ok, const QString& text) : m_ok(ok), m_text(text) {}
    operator bool() const { return m_ok; }
    operator QString() const { return m_text; }
    bool isLegal() const { return m_ok; }
    QString text() const { return m_text; }
private:
    bool m_ok;
    QString m_text;
};

class JXText : public QObject
{
    Q_OBJECT
public:
    struct SpellCheckItem
    {
        uint pageId = 0;
        uint objectId = 0;
        uint textId = 0;
        QString plainText;
    };

    // format-change flag word: formats the user set on parts of the text
    enum ChangeFlag : unsigned {
        ChangedBold = 0x40, ChangedItalic = 0x80, ChangedUnderline = 0x100,
        ChangedStrike = 0x200, ChangedColor = 0x400, ChangedBackground = 0x800
    };

    explicit JXText(JXItem* owner = nullptr);
    ~JXText() override;

    static QTextEdit* s_richEdit;   // the shared in-place editor (created by the canvas)
    static bool s_isTextZooming;

    JXItem* owner() const { return m_owner; }
    void setOwner(JXItem* o) { m_owner = o; }

    QString htmlText() const { return m_html; }
    void setHtmlText(const QString& html);
    void setPlainText(const QString& text);   // stores an escaped minimal HTML form
    QString plainText() const;
    bool isEmpty() const { return m_html.isEmpty(); }

    const JXTextFormat& textFormat() const { return m_format; }
    JXTextFormat& textFormatRef() { return m_format; }
    void setTextFormat(const JXTextFormat& fmt, unsigned mask);
    // Drops the sizes (JXTextFormat::Size) or families (Family) the runs of the
    // text carry, so that the text's own format applies to all of it.
    bool dropRunFormats(unsigned mask);
    int alignment() const { return m_format.getHAlign(); }
    JXColor textColor() const { return m_format.textColor; }

    unsigned formatChangeFlags() const { return m_changeFlags; }
    void setFormatChangeFlags(unsigned f) { m_changeFlags = f; }

    // wrap width: custom flag + width (default 500)
    bool hasCustomWidth() const { return m_customWidthFlag != 0; }
    quint8 customWidthFlag() const { return m_customWidthFlag; }
    double customWidth() const { return m_customWidth; }
    void setCustomWidth(quint8 flag, double width) { m_customWidthFlag = flag; m_customWidth = width; }
    double tempWrapWidth() const { return m_customWidthFlag ? m_customWidth : 500.0; }

    // measured size cache (written by layout)
    QSizeF cachedSize() const { return m_cachedSize; }
    void setCachedSize(const QSizeF& s) { m_cachedSize = s; m_sizeValid = true; }
    bool isSizeValid() const { return m_sizeValid; }
    void invalidateSize() { m_sizeValid = false; }

    // find / replace on the stored text
    int countOccurrences(const QString& find, bool wholeWord, bool caseSensitive) const;
    int replaceTextStr(const QString& find, const QString& replace, bool wholeWord,
                       bool caseSensitive, bool recordUndo);
    static QString replaceTextStrByIndex(const QString& html, const QString& find,
                                         const QString& replace, bool caseSensitive,
                                         bool wholeWord, bool, int index);

    // Appends one character of a symbol font as its own run (one undo step
    // "Text Format"); while the text is edited it goes in at the caret.
    // Codes of the "Symbol" font are mapped to their Unicode characters.
    bool appendSymbolText(const QString& family, int code);
    static QString symbolCharacter(const QString& family, int code);

    static XmlCheck calcLegalXmlChar(QString& s, bool checkOnly);
    static XmlCheck calcLegalXmlChar(const QString& s);
    static void zoomHtml(QString& html, double factor);
    static QString plainToHtml(const QString& text);
    static QString htmlToPlain(const QString& html);

    QList<btdp::DLinkedNodeInfo> dLinkedNodes;

    // >>> in-place editing (text/JXTextEdit.cpp)
    JXPage* page() const;
    JXView* view() const;
    // Starts editing this text in s_richEdit (see JXView::startTextEdit);
    // (0, 0) puts the caret at the end and reports no click point.
    void startEdit(QPointF clickPt);
    bool isEditing(bool includeArmed = true) const;
    // Where the text is drawn / the area the edited text covers (page units).
    QRectF editBoxF() const;
    QRectF editOutline(bool withOwner) const;
    QRectF getOutline() const { return editBoxF(); }
    QPointF topLeftPt() const { return editBoxF().topLeft(); }
    // Measured size of the text (page units).
    QSizeF textSize() const;
    // Takes s_richEdit's content into the text and lays the map out again
    // (no undo step: typing steps are TextTypingActions).
    void notifyTextChanged();
    void calcEditSize(bool relayout);
    // Stores HTML written by the editor (at 100 %): plain when it carries no
    // run formats of its own, so the text keeps following its theme.
    void setEditorHtml(const QString& html);
    bool isInSector() const { return false; }
    // The font, colour and alignment the text is drawn with.
    QFont displayFont() const;
    QColor displayColor() const;
    QTextCharFormat charFormat() const;
    Qt::Alignment paragraphAlignment() const;
    // Typing format at a caret: the text's default format with that family.
    static void setTextCursorFormat(QTextCursor& cursor, JXText* text, const QString& family);
    static bool isPlainDocument(const QTextDocument* doc, const JXText* text = nullptr);
    // <<< in-place editing

private:
    JXItem* m_owner;
    QString m_html;
    mutable QString m_plainCache;
    mutable bool m_plainValid = false;
    JXTextFormat m_format;
    unsigned m_changeFlags = 0;
    quint8 m_customWidthFlag = 0;
    bool m_sizeValid = false;
    double m_customWidth = 500.0;
    QSizeF m_cachedSize;
};
