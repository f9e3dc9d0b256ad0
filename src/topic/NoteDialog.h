#pragma once
// Editor of a topic's note: a non-modal dialog with a formatting toolbar and
// a rich-text area; OK hands the note back to the canvas view, which stores
// it as one undo step.
#include <QPointer>
#include <QRect>

#include "CustomDialog.h"

class JXMMShape;
#include "JXPage.h"
class MainWindow;
class MdiView;
class NoteTextEdit;
class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextDocument;
class QToolButton;

class NoteDialog : public CustomDialog
{
    Q_OBJECT
public:
    NoteDialog(const QString& html, MainWindow* mainWindow, QWidget* parent);

    void loadNote(JXMMShape* topic, const QString& html);
    void setTopic(JXMMShape* topic);
    JXMMShape* topic() const;
    void setDialogGeometry(const QRect& rect);
    int screenCount() const { return m_screenCount; }

    NoteTextEdit* textEdit() const { return m_textEdit; }
    QTextDocument* document() const;
    // No text and no picture.
    bool isEmptyNote() const;
    int noteAlignment() const;
    QString loadedPlainText() const { return m_loadedPlainText; }
    QToolButton* toolButton(const QString& name) const;
    QComboBox* fontSizeBox() const { return m_sizeBox; }

public slots:
    void okBtnClicked();
    void reject() override;
    void textBold();
    void textItalic();
    void textUnderline();
    void textStrikethrough();
    void textFamily(const QString& family);
    void textSize(const QString& size);
    void growChoise();
    void shrinkChoise();
    void textAlign(QAction* action);
    void textBullete();
    void textIncrease();
    void textDecrease();
    void textColorBtnClicked();
    void moreFontColor();
    void textBkColorBtnClicked();
    void textMoreBkColor();
    void textNoBkColor();
    void insertDateTime();
    void insertPicture();
    void noteTextChanged();
    void currentCharFormatChanged(const QTextCharFormat& format);
    void cursorPositionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createToolBar(class QHBoxLayout* bar);
    QToolButton* addButton(class QHBoxLayout* bar, const QString& name, const QString& text, const QString& tip,
                           const QKeySequence& key, bool checkable);
    void applyCharFormat(const QTextCharFormat& format);
    void applyHighlight(const QColor& color);
    void updateFontControls(const QFont& font);
    void updateAlignmentState(Qt::Alignment alignment);
    void applyDefaultFont(bool reused);
    MdiView* canvasView() const;

    MainWindow* m_mainWindow = nullptr;
    NoteTextEdit* m_textEdit = nullptr;
    QFontComboBox* m_familyBox = nullptr;
    QComboBox* m_sizeBox = nullptr;
    QActionGroup* m_alignGroup = nullptr;
    QAction* m_alignLeft = nullptr;
    QAction* m_alignCenter = nullptr;
    QAction* m_alignRight = nullptr;
    QAction* m_alignJustify = nullptr;
    QPointer<JXPage> m_page;
    uint m_topicId = 0;
    QString m_loadedPlainText;
    QString m_lastPlainText;
    int m_screenCount = 1;
    // "No colour" is remembered as such: the highlight button then clears again.
    bool m_noHighlight = false;
};
