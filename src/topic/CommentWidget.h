#pragma once
// The "Insert Comment" panel: the comments of one topic, newest first, and
// an input for a new one. Every send, edit and deletion is written into the
// topic at once as its own "Edit Comment" undo step.
#include <QPlainTextEdit>
#include <QPointer>
#include <QSize>

#include "CustomDialog.h"

class CommentItem;
class CommentListWd;
class CustomToolBtn;
class JXCommentInfo;
class JXMMShape;
class JXPage;
class JXView;
class AppFrame;
class QLabel;
class QListWidgetItem;
class QMenu;

// The panel's input (standard menu with translated texts).
class CommentTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CommentTextEdit(QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class CommentWidget : public CustomDialog
{
    Q_OBJECT
public:
    CommentWidget(AppFrame* frame, QWidget* parent);
    ~CommentWidget() override;

    // Loads a topic (none unloads); focus moves the keyboard into the input.
    void setShape(JXMMShape* topic, bool focus);
    JXMMShape* shape() const;
    void adjustHeight(bool force);
    void updateTheme();
    void clearComments();
    // Who a new comment is from: the signed-in cloud user, else the home folder's name.
    static QString authorName();
    // Rewrites the standard edit menu's texts through this program's translations.
    static void translateEditMenu(QMenu* menu);

    // Sizes (pixels unless said otherwise).
    int baseHeight() const { return m_baseHeight; }     // logical pixels
    int maxHeight() const { return m_maxHeight; }       // logical pixels
    int panelHeight() const { return m_panelHeight; }
    int listHeight() const { return m_listHeight; }
    int contentHeight() const;
    QSize bodySize() const { return m_bodySize; }
    // Written by the items when an edit begins.
    int editStartHeight = 0;
    int lastContentHeight = 0;

    CommentTextEdit* input() const { return m_input; }
    QLabel* counter() const { return m_counter; }
    CustomToolBtn* sendButton() const { return m_send; }
    CommentListWd* list() const { return m_list; }
    QList<CommentItem*> items() const { return m_items; }

    static constexpr int kMaxLength = 300;

public slots:
    void submitComments();
    void commentEditChanged();
    void delteComment(QListWidgetItem* row);
    void modifyComment(QListWidgetItem* row, const QString& text, int height);
    void modifyDocment(QListWidgetItem* row, const QString& text, int heightChange);
    void forbidModify(CommentItem* item);
    void closeComment();
    // Unloads the topic (the main window calls it when no page is shown).
    void clearShape();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addCommentItem(JXCommentInfo* comment, bool loading);
    void updateDisplaySizes();
    void remeasureItems(bool scrolling);
    void shrinkBy(int h);
    void recordUndo(JXView* view, bool relayout);
    void relayoutTopic(JXMMShape* topic, bool withEvent);
    void storeDisplaySize(JXCommentInfo* comment, int rowHeight, bool scrolling);
    void setItemPalettes();
    void setBodySize(int w, int h);
    int plainWidth() const;
    int scrollingWidth() const;
    JXView* topicView() const;
    int rowOf(QListWidgetItem* row) const;

    AppFrame* m_frame = nullptr;
    QPointer<JXPage> m_page;
    uint m_topicId = 0;
    QString m_lastValidText;
    QList<CommentItem*> m_items;
    int m_maxHeight = 656;
    int m_baseHeight = 111;
    int m_panelHeight = 0;
    int m_listHeight = 0;
    QSize m_bodySize;
    // Set while the panel changes the topic: the refresh that the change
    // itself causes must not reload the list under the panel's feet.
    int m_changing = 0;

    CommentTextEdit* m_input = nullptr;
    QLabel* m_counter = nullptr;
    CustomToolBtn* m_send = nullptr;
    CommentListWd* m_list = nullptr;
};
