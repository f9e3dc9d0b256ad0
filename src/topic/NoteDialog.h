/*
 * Declares the note dialog as an implementation of the NoteEditor interface, so that note HTML and
 * the topic it belongs to enter through overrides while the toolbar drives formatting through
 * slots. The toolbar, its menus and the galleries are reached through stored pointers, which the
 * accessors expose to other code. Formatting requests have their own slots, and separate slots
 * take changes of the text, the cursor and the current format. The edited topic is remembered as a
 * page and an id, not as a shape pointer.
 */
#pragma once
// Editor of a topic's note: a non-modal dialog with a formatting toolbar and
// a rich-text area; OK hands the note back to the canvas view, which stores
// it as one undo step.
#include <QPointer>
#include <QRect>

#include "NoteEditor.h"

class JXMMShape;
#include "JXPage.h"
class GalleryMenu;
class JXFontComboBox;
class AppFrame;
class MdiView;
class TextEdit;
class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QTextCharFormat;
class QTextDocument;
class QToolButton;
class SizeComboBox;
class StyleButton;
namespace Qtitan { class RibbonGallery; class RibbonGalleryGroup; class RibbonGalleryItem; }

class NoteDialog : public NoteEditor
{
    Q_OBJECT
public:
    NoteDialog(const QString& html, AppFrame* frame, QWidget* parent);

    void loadNote(JXMMShape* topic, const QString& html) override;
    void setTopic(JXMMShape* topic) override;
    JXMMShape* topic() const override;
    void setDialogGeometry(const QRect& rect) override;
    // Returns a stored number that starts at 1; asking for it does not query the screens again.
    int screenCount() const override { return m_screenCount; }

    TextEdit* textEdit() const { return m_textEdit; }
    QTextDocument* document() const override;
    bool isEmptyNote() const override;
    int noteAlignment() const override;
    // A copy of the stored plain text; it is kept apart from m_lastPlainText, so the two can
    // differ while the dialog is open.
    QString loadedPlainText() const { return m_loadedPlainText; }
    QToolButton* toolButton(const QString& name) const;
    // SizeComboBox and JXFontComboBox are only forward-declared here. An inline body returning
    // either member as a QComboBox would not compile, because that pointer conversion needs the
    // full class.
    QComboBox* fontSizeBox() const;
    QComboBox* fontFamilyBox() const;
    // The inline accessors from here on can stay in the header because they return exactly the
    // stored pointer type. The pointers start out null, so they mean something only once the menus
    // have been built.
    Qtitan::RibbonGallery* bulletGallery() const { return m_bulletGallery; }
    Qtitan::RibbonGallery* textColorGallery() const { return m_textColorGallery; }
    Qtitan::RibbonGallery* highlightGallery() const { return m_highlightGallery; }
    GalleryMenu* bulletMenu() const { return m_bulletMenu; }
    // Bullet pictures, in bullet-kind order.
    static QStringList bulletPictureNames();

public slots:
    void okBtnClicked();
    // A dialog's reject also runs for Escape and for closing the window, so work placed here is
    // not tied to one button.
    void reject() override;
    void showFillColorPanel();
    void moreFontColor();
    void LightColorMenuAboutToShow();
    void textNoBkColor();
    void textMoreBkColor();
    void growChoise();
    void shrinkChoise();
    void textBold();
    void textUnderline();
    void textItalic();
    void textFamily(const QString& family);
    void textSize(const QString& size);
    // Takes the action itself, which is the signature of QActionGroup::triggered, so a single slot
    // can serve all four alignment actions.
    void textAlign(QAction* action);
    void insertPicture();
    // A formula picture from the formula editor (a data address), inserted at the caret.
    void insertFormulaImage(const QString& formula, const QString& imgData, const QString& suffix);
    void showFormulaEditor();
    void textStrikethrough();
    void currentCharFormatChanged(const QTextCharFormat& format);
    void cursorPositionChanged();
    void noteTextChanged();
    void textBullete();
    void textDecrease();
    void textIncrease();
    void insertDateTime();
    void itemClickedTextBkColor(Qtitan::RibbonGalleryItem* item);
    void textBkColorBtnClicked();
    void itemClickedFontClr(Qtitan::RibbonGalleryItem* item);
    void textColorBtnClicked();
    void itemClickedBullets(Qtitan::RibbonGalleryItem* item);
    void dateClicked(const QDate& date);
    void showAlignMenu();
    void showBulletsMenu();
    void pasteSpecialSolt();
    void hidePicAjustWidget();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Writing "class QHBoxLayout" in the parameter declares the type on the spot, which is enough
    // for a pointer and spares an include.
    void createToolBar(class QHBoxLayout* bar);
    QToolButton* addButton(class QHBoxLayout* bar, const QString& name, const QString& icon, const QString& tip,
                           const QKeySequence& key, bool checkable);
    StyleButton* addStyleButton(class QHBoxLayout* bar, const QString& name, const QString& icon,
                                const QString& tip, const QKeySequence& key);
    void createBulletMenu();
    void createTextColorMenu();
    void createHighlightMenu();
    // Selects the word around a cursor that stands inside one; true when the
    // cursor then has a selection to format.
    static bool selectWordInside(class QTextCursor& cursor);
    void applyCharFormat(const QTextCharFormat& format);
    void applyHighlight(const QColor& color);
    void updateFontControls(const QFont& font);
    void updateAlignmentState(Qt::Alignment alignment);
    void applyDefaultFont(bool reused);
    void updateTitle();   // "Insert Note", or "Edit Note" on a topic that has one
    // Gallery index of a colour among the page's theme colours, -1 when none.
    int themeColorIndex(const QColor& color) const;
    MdiView* canvasView() const;

    AppFrame* m_frame = nullptr;
    TextEdit* m_textEdit = nullptr;
    JXFontComboBox* m_familyBox = nullptr;
    SizeComboBox* m_sizeBox = nullptr;
    QActionGroup* m_alignGroup = nullptr;
    QAction* m_alignLeft = nullptr;
    QAction* m_alignCenter = nullptr;
    QAction* m_alignRight = nullptr;
    QAction* m_alignJustify = nullptr;
    StyleButton* m_alignButton = nullptr;
    StyleButton* m_bulletButton = nullptr;
    StyleButton* m_textColorButton = nullptr;
    StyleButton* m_highlightButton = nullptr;
    StyleButton* m_dateButton = nullptr;
    GalleryMenu* m_bulletMenu = nullptr;
    GalleryMenu* m_textColorMenu = nullptr;
    GalleryMenu* m_highlightMenu = nullptr;
    QMenu* m_calendarMenu = nullptr;
    Qtitan::RibbonGallery* m_bulletGallery = nullptr;
    Qtitan::RibbonGallery* m_textColorGallery = nullptr;
    Qtitan::RibbonGallery* m_highlightGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_bulletGalleryGroup = nullptr;
    // QPointer turns null by itself when the page is destroyed, so test it before each use. It
    // converts between QObject and JXPage, which is why JXPage.h is included instead of a forward
    // declaration.
    QPointer<JXPage> m_page;
    // Starts at 0. With only an id kept, a shape that is deleted while the dialog is open leaves
    // no dangling pointer here, but topic() has to find the shape anew.
    uint m_topicId = 0;
    QString m_loadedPlainText;
    QString m_lastPlainText;
    int m_screenCount = 1;
};
