#pragma once
#include <QTextEdit>

// Read-only single-line rich text of a search result: highlights the keyword,
// shortens long texts around its first occurrence, ignores the wheel.
class NkTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit NkTextEdit(const QString& text, QWidget* parent = nullptr);

    void setTextFont(int size, const QString& family);
    void setKeyword(const QString& word) { keyword = word; }
    void setContextChars(int chars) { contextChars = chars; }
    void setMaxTextWidth(int width) { maxTextWidth = width; }
    void setVisibleLines(int lines);
    // Rebuilds the shown HTML from the settings; sets elided.
    void refreshText();

    QString fullText() const { return text; }
    bool elided = false;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    int maxTextWidth = 0;
    int contextChars = 0;
    int fontPixelSize = 0;
    QString fontFamily;
    QString text;
    QString keyword;
};
