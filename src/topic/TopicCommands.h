#pragma once
// Commands that put content on the selected topic: hyperlinks, attachments,
// notes, font symbols, pictures and clip art, comments, numbering, and the
// document password.
#include <functional>

#include "AppFrame.h"
#include "TopicContentForCanvas.h"

class QAction;
class QKeySequence;
class CommentWidget;
class CustomRClickMenu;
class GalleryMenu;
class JXMMShape;
class JXOpeObject;
class NoteEditor;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
class RibbonGroup;
}

class TopicCommands : public FrameCommands, public TopicContentForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<TopicContentForCanvas>;
    // Adds its commands to the window's command table.
    explicit TopicCommands(AppFrame& frame);
    // The content entries follow the selection; the comment panel goes with the page.
    void updateActionStates(const ActionStateChange& change) override;
    // The canvas's keys for the topic's links, note, comment, picture and numbering.
    void editTopicLinks(unsigned kind, JXOpeObject* object) override { insertFunctionDialog(kind, object, -1); }

    // ---- the Home page's Numbering and More entries, hyperlinks, attachments,
    // notes and font symbols (TopicCommands.cpp)
    // Numbering and the More menu (clip art, table, links, comment, tag, font
    // symbol) into the Insert group; makeSymbolMenu gives the symbol gallery's menu.
    void createMoreMenu(Qtitan::RibbonGroup* insert);
    CustomRClickMenu* moreMenu() const { return m_moreMenu; }
    // The command's keys from the key table, window-wide, and its menu text "\t" + key.
    static void bindCommandKey(QAction* action, const QString& id);
    // Hyperlink and Attachment actions (once), also put in the given group with Note.
    void createHyperlinkAttachmentActions();
    void createContentInsertActions(Qtitan::RibbonGroup* group);
    QAction* hyperlinkAction() const { return m_hyperlinkAction; }
    QAction* attachmentAction() const { return m_attachmentAction; }
    QAction* noteAction() const { return m_noteAction; }
    QAction* clipartAction() const { return m_clipartAction; }
    QAction* commentAction() const { return m_commentAction; }
    QAction* tagAction() const { return m_tagAction; }
    // The canvas: a topic's link editors, its menu's link and note actions, its note editor.
    void editTopicLink(int code, JXMMShape* topic) override;
    QList<QAction*> linkNoteActions() override;
    // A note editor on html, a child of parent.
    NoteEditor* makeNoteEditor(const QString& html, QWidget* parent);
    // The canvas view's note editor (TopicNotes.cpp).
    void openNoteEditor(JXOpeObject* object) override;
    void editNoteFinished(bool isDlgOk, bool isDlgClose) override;
    void openCommentEditor(JXOpeObject* object, bool onlyIfVisible) override;
    // Font symbol gallery item index -> character code (33..126, 161..254).
    static int fontSymbolCode(int index);
    // Draws the 188 symbol cells into the gallery group.
    static void updateFontSymbolGallery(Qtitan::RibbonGalleryGroup* group);
    // The font symbol menu around its gallery: a click inserts the symbol; each opening redraws the cells.
    GalleryMenu* setUpFontSymbolMenu(GalleryMenu* menu, Qtitan::RibbonGallery* gallery);
    // The clip-art page of the side panel, or a picture file on the selected topic (or free).
    void addPictureOrClipart(bool clipart);
public slots:
    void insertHyperlink(int outlineEditIndex = -1);
    void insertAttachment(int outlineEditIndex = -1);
    // 802: attachment editor, 803: hyperlink editor, for the item or the selection.
    void insertFunctionDialog(uint type = 0, JXOpeObject* item = nullptr, int outlineEditIndex = -1);
    void shapeEditNote();
    void itemClickedFontSymbol(Qtitan::RibbonGalleryItem* item);
    // The clip-art library of the side panel.
    void addClipart();
    // Asks for a picture file and puts it on the selected topic (or free).
    void addPicture();
    // The selected picture's preview (or formula editor); the sending menu entry leaves its menu.
    void startPreviewImage();
    // The picture library (or clip-art page) that replaces the selected picture.
    void replaceImg();

    // ---- comment panel (TopicComments.cpp)
public:
    // Makes the comment panel if it is missing.
    void createToolWidgets();
    CommentWidget* commentWidget() const { return m_commentWidget; }
public slots:
    void updateShapeComment(JXMMShape* shape = nullptr, bool isUndo = false, bool isHide = false) override;
    void setCommentFocus();

    // ---- document password (TopicPassword.cpp)
public:
    // The Advanced page's File group entries: "Encrypt File ", or "Change
    // Password" while the document has a password.
    QAction* encryptAction() const { return m_encryptAction; }
    QAction* changePasswordAction() const { return m_changePasswordAction; }
public slots:
    void pageEncrypt() override;
    void alterPassword();
    void deletePassword() override;

    // ---- numbering (TopicNumbering.cpp)
public:
    QAction* createNumberingAction(QWidget* owner, Qtitan::RibbonGroup* group);
    CustomRClickMenu* numberingMenu() const { return m_numberingMenu; }
    QAction* numberingAction() const { return m_numberingAction; }
public slots:
    void defaultNumbering();
private slots:
    void numberingMenuClicked(QAction* action);
    void numberingMenuShow();

private:
    JXMMShape* numberingSelectionTopic() const;
    JXMMShape* numberingActiveTopic() const;
    void fillInsertNote(Qtitan::RibbonGroup* insert);
    void fillEncryptEntries(Qtitan::RibbonGroup* group);
    QAction* m_encryptAction = nullptr;
    QAction* m_changePasswordAction = nullptr;
    QAction* m_hyperlinkAction = nullptr;
    QAction* m_attachmentAction = nullptr;
    QAction* m_noteAction = nullptr;
    CustomRClickMenu* m_moreMenu = nullptr;
    // The More menu's entries and its button.
    QAction* m_clipartAction = nullptr;
    QAction* m_tableAction = nullptr;
    QAction* m_commentAction = nullptr;
    QAction* m_tagAction = nullptr;
    QAction* m_moreAction = nullptr;
    CommentWidget* m_commentWidget = nullptr;
    CustomRClickMenu* m_numberingMenu = nullptr;
    QAction* m_numberingAction = nullptr;
};
