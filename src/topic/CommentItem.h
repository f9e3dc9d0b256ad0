#pragma once
// One comment in the comment panel: avatar, author, time and text, with
// "Modify" (an in-place editor with "OK" / "Cancel") and "Delete". The item
// never writes the topic; it reports to the panel through its signals.
#include <QTextEdit>
#include <QWidget>

class CommentWidget;
class CustomToolBtn;
class LinkLabel;
class QLabel;
class QListWidget;
class QListWidgetItem;

// The item's in-place editor (standard menu with translated texts).
class TextEditdrop : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextEditdrop(QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class CommentItem : public QWidget
{
    Q_OBJECT
public:
    CommentItem(CommentWidget* panel, QListWidget* list);

    void setRow(QListWidgetItem* row) { m_row = row; }
    QListWidgetItem* row() const { return m_row; }
    void setAuthor(const QString& author);
    void setText(const QString& text);
    void setTime(const QString& text, const QString& toolTip);
    // Item height for a text width; also sets the row's size hint.
    int measureHeight(int width);

    bool isEditing() const { return m_editing; }
    int heightBeforeEdit() const { return m_heightBeforeEdit; }
    QString text() const;
    QString timeText() const;
    QLabel* textLabel() const { return m_text; }
    TextEditdrop* editor() const { return m_editor; }
    QWidget* editorContainer() const { return m_editorBox; }
    CustomToolBtn* okButton() const { return m_ok; }
    CustomToolBtn* cancelButton() const { return m_cancel; }
    LinkLabel* modifyLink() const { return m_modify; }
    LinkLabel* deleteLink() const { return m_delete; }

    static constexpr int kMaxLength = 300;

signals:
    void deleteItem(QListWidgetItem* row);
    void modifyCmt(QListWidgetItem* row, const QString& text, int heightBeforeEdit);
    void modifyCom(QListWidgetItem* row, const QString& text, int heightChange);
    void forbidMdf(CommentItem* item);

public slots:
    void deleteAndReply();
    void modifyComment();
    void modifyOk();
    void modifyCancel();
    void changeEdit();

private:
    int editorTextHeight(int width) const;
    void applyEditorSize(int h);
    void showEditor(bool on);

    CommentWidget* m_panel = nullptr;
    QListWidgetItem* m_row = nullptr;
    bool m_editing = false;
    int m_heightBeforeEdit = 0;
    QString m_originalText;
    QString m_lastValidText;

    QLabel* m_avatar = nullptr;
    QLabel* m_author = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_text = nullptr;
    QWidget* m_textRow = nullptr;
    QWidget* m_editorBox = nullptr;
    TextEditdrop* m_editor = nullptr;
    CustomToolBtn* m_ok = nullptr;
    CustomToolBtn* m_cancel = nullptr;
    LinkLabel* m_modify = nullptr;
    LinkLabel* m_delete = nullptr;
};
