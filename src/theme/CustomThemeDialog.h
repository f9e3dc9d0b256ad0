#pragma once
// The custom theme editor: a sample map in a preview, a list of topic kinds
// and a column of style sections that edit the sample map. Its own undo
// stack records every edit; Save turns the sample map's look into a custom
// theme with two thumbnails.
#include "CustomDialog.h"
#include "JXDocument.h"
#include "JXPaint.h"
#include "ThemeFormatTarget.h"

#include <QPointer>
#include <QVector>
#include <functional>

class CustomCheckBox;
class CustomLineEdit;
class GalleryMenu;
class JXFontComboBox;
class JXPage;
class JXMMShape;
class JXShape;
class JXShadow;
class JXShapeFormat;
class JXTextFormat;
class JXThemeView;
class AppFrame;
class OpeAction;
class QFrame;
class QPushButton;
class QTableWidgetItem;
class QToolButton;
class SizeComboBox;
class StyleButton;
class TableWidget;
class Theme;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}
using Qtitan::RibbonGalleryItem;

class CustomThemeDialog : public CustomDialog, public ThemeFormatTarget
{
    Q_OBJECT
public:
    enum Row { PageRow = 0, MainIdeaRow, MainTopicRow, SubTopicRow, SubTopic2Row, FloatingRow, CalloutRow,
               RelationshipRow, SummaryRow, SummaryTopicRow, BoundaryRow, RowCount };
    static constexpr int kUndoLimit = 100;

    CustomThemeDialog(QWidget* parent, bool hideApplyOption, Theme* theme);
    ~CustomThemeDialog() override;

    bool loadFailed() const { return m_loadFailed; }
    JXPage* previewPage() const { return m_page; }
    JXThemeView* previewView() const { return m_view; }
    TableWidget* kindTable() const { return m_kindTable; }
    CustomLineEdit* nameField() const { return m_nameField; }
    QPushButton* saveButton() const { return m_saveButton; }
    CustomCheckBox* applyCheckBox() const { return m_applyBox; }
    Theme* sourceTheme() const { return m_sourceTheme; }
    int undoCount() const { return m_undoStack.size(); }
    int redoCount() const { return m_redoStack.size(); }
    const QVector<OpeAction*>& undoStack() const { return m_undoStack; }
    Qtitan::RibbonGallery* gallery(const QString& name) const { return m_galleries.value(name); }
    // Section i of the style panel, 0 "Page Style:" to 4 "Text Style:".
    QWidget* section(int i) const { return i >= 0 && i < 5 ? m_sections[i] : nullptr; }
    StyleButton* fillButton() const { return m_fillButton; }
    StyleButton* frameColorButton() const { return m_frameColorButton; }
    StyleButton* branchColorButton() const { return m_branchColorButton; }
    StyleButton* beginArrowButton() const { return m_beginArrowButton; }
    StyleButton* endArrowButton() const { return m_endArrowButton; }
    int savedThemeId() const { return int(m_themeId); }
    // Default button i: 0 background, 1 text and colour scheme, 2 rainbow,
    // 3 effect, 4 shape, 5 frame, 6 branch, 7 text.
    QToolButton* defaultButton(int i) const { return m_defaultButtons.value(i); }
    StyleButton* textColorButton() const { return m_textColorButton; }

    // The right-hand panel brought in line with the preview for a row of the
    // element list: sections, change-shape gallery, Default buttons, colour
    // buttons, text controls, colour-button states.
    void refreshControls(int row);
    // Each Default button enabled only where its group differs from the
    // edited theme (the value its reset would give).
    void updateDefaultButtons(int row);
    void updateColorButtons(int row);
    void updateTextControls(int row);
    void enableColorButtons(int row, int rainbowMode);
    // A topic's branch values as the theme gives them (the branch Default).
    static void resetBranchToTheme(JXMMShape* topic);

    // The proposed name of a new theme.
    static QString newThemeName();
    // Row of the topic-kind table for a picked shape (Page without one).
    static int rowOf(const JXShape* shape);
    // Gallery position checked for a colour of the page's colour theme
    // (-1 when the colour is not a panel colour).
    static int colorItemIndex(int panelIndex) { return panelIndex < 0 ? -1 : panelIndex < 84 ? panelIndex : panelIndex + 1; }
    // Frame and branch weights offered (points).
    static const QVector<double>& weights();
    static int weightItem(double points, bool last);
    static int thicknessItem(double thickness);
    static const QVector<int>& branchArrowTypes();
    static const QVector<int>& cornerRadii();
    static int shadowPresetOf(int position);
    // Tool tip of a rainbow or effect item: the name in the skin's colour.
    static QString hoverTip(const QString& name);

    void setSaveDisabled(bool disabled);
    void setUploadAfterSave(bool upload) { m_uploadAfterSave = upload; }
    bool uploadAfterSave() const { return m_uploadAfterSave; }
    void sameKindShapes(QVector<JXShape*>& out) const;
    JXShape* currentObject() const;

    // ThemeFormatTarget: the fill, line and shadow dialogs edit the kind.
    void setFormat(JXShapeFormat& format, unsigned mask, bool released) override;
    void setShadow(JXShadow& shadow, unsigned mask, bool released) override;
    void setTextFormat(const JXTextFormat& format, unsigned mask);

public slots:
    void accepted();
    void rejected();
    void addUndoAction(OpeAction* undoAction, bool isClearRedo = true);
    void addRedoAction(OpeAction* redoAction);
    void clearUndoStack();
    void clearRedoStack();
    void currentShapeChanged(JXShape* shape);
    void undoExecute();
    void redoExecute();
    void themeNameChanged(const QString& text);
    void shapeTypeItemClicked(QTableWidgetItem* current, QTableWidgetItem* previous);

    void defaultBackground();
    void defaultTextAndColor();
    void defaultRainbow();
    void defaultEffect();
    void defaultShapeFmt();
    void defaultFrameFmt();
    void defaultLineFmt();
    void defaultTextFmt();

    void showPageColorPanel();
    void itemClickedPageColor(RibbonGalleryItem* item);
    void morePageColors();
    void showPageBackgroundMenu();
    void itemClickedPageImage(RibbonGalleryItem* item);
    void removePageBackground();
    void showPageThemeTextMenu();
    void itemClickedThemeText(RibbonGalleryItem* item);
    void showPageColorMenu();
    void itemClickedThemeColor(RibbonGalleryItem* item);
    void itemClickedPageRainbow(RibbonGalleryItem* item);
    void itemHoverPageRainbow(RibbonGalleryItem* item);
    void itemClickedPageEffect(RibbonGalleryItem* item);
    void itemHoverPageEffect(RibbonGalleryItem* item);

    void showFillColorPanel();
    void itemClickedShapeColor(RibbonGalleryItem* item);
    void moreFillColors();
    void moreFillOptions();
    void moreLineOptions();
    void moreShadowOptions();
    void noShapeFill();
    void showChangeShapeMenu();
    void itemClickedReplaceShape(RibbonGalleryItem* item);
    void itemClickedShapeShadow(RibbonGalleryItem* item);
    void showRelationBeginMenu();
    void itemClickedBeginType(RibbonGalleryItem* item);
    void showRelationEndMenu();
    void itemClickedEndType(RibbonGalleryItem* item);

    void showFrameColorPanel();
    void itemClickedFrameColor(RibbonGalleryItem* item);
    void moreFrameColors();
    void noFrameLine();
    void showFrameWeightMenu();
    void itemClickedFrameWeight(RibbonGalleryItem* item);
    void showFrameDashesMenu();
    void itemClickedFrameDashes(RibbonGalleryItem* item);
    void showFrameRoundMenu();
    void itemClickedFrameRound(RibbonGalleryItem* item);

    void showLineColorPanel();
    void itemClickedLineColor(RibbonGalleryItem* item);
    void moreLineColors();
    void showLineWeightMenu();
    void itemClickedLineWeight(RibbonGalleryItem* item);
    void showLineStyleMenu();
    void itemClickedLineStyle(RibbonGalleryItem* item);
    void showLineThicknessMenu();
    void itemClickedLineThickness(RibbonGalleryItem* item);
    void showLineDashMenu();
    void itemClickedLineDash(RibbonGalleryItem* item);
    void showLineArrowMenu();
    void itemClickedLineArrow(RibbonGalleryItem* item);

    void showTextColorPanel();
    void itemClickedFontColor(RibbonGalleryItem* item);
    void moreFontColors();
    void recentFontColorClicked();
    void textFontFamily(const QString& family);
    void textFontSize(const QString& size);
    void plusFontSize();
    void reduceFontSize();
    void textBold();
    void textItalic();
    void textUnderline();

private:
    struct Menu {
        GalleryMenu* menu = nullptr;
        Qtitan::RibbonGallery* gallery = nullptr;
        Qtitan::RibbonGalleryGroup* group = nullptr;
    };
    void loadTheme(Theme* theme);
    void fillShapeTypeTable();
    void fillEditorColorGroup();
    void initStylePanel();
    // The sections and the change-shape gallery of the picked kind's row.
    void showSections(int row);
    void resizeShapeGallery(int row);
    QWidget* sectionHeader(QWidget* section, const QString& caption, void (CustomThemeDialog::*reset)());
    StyleButton* styleButton(const QString& tip, const QPixmap& picture, int type = -1);
    Menu galleryMenu(StyleButton* button, const QString& name, const QSize& cell, const QSize& base, bool labels,
                     void (CustomThemeDialog::*show)(), void (CustomThemeDialog::*click)(RibbonGalleryItem*),
                     void (CustomThemeDialog::*options)() = nullptr);
    Menu colorMenu(StyleButton* button, const QString& name, void (CustomThemeDialog::*show)(),
                   void (CustomThemeDialog::*click)(RibbonGalleryItem*), void (CustomThemeDialog::*more)(),
                   void (CustomThemeDialog::*none)());
    void initPageSection(QWidget* section);
    void initShapeSection(QWidget* section);
    void initFrameSection(QWidget* section);
    void initBranchSection(QWidget* section);
    void initTextSection(QWidget* section);
    void initUndoShortcuts();
    void fillChangeShapeGroup();

    // One undo step over the shapes of the current kind, then fn on each.
    void editKind(const std::function<void(JXShape*)>& fn, bool relayout = true);
    void pushUndo(const QVector<JXShape*>& shapes, bool allShapes = false);
    // A reset of the current kind: its shapes, recorded as one undo step;
    // false without a source theme or preview page.
    bool beginKindReset(QVector<JXShape*>& shapes);
    void relayout();
    void refreshSections();
    void refreshTextControls();
    bool pickColor(QColor& colour);
    void setPageBackground(const JXPaint& paint);
    void checkColor(Qtitan::RibbonGallery* gallery, const QColor& colour);
    int kindOf(int row) const;
    void selectRow(int row);
    void saveTheme();
    void saveThumbnails();

    AppFrame* m_frame = nullptr;
    Theme* m_sourceTheme = nullptr;
    JXDocument m_document;
    JXPage* m_page = nullptr;
    Qtitan::RibbonGalleryGroup* m_colorGroup = nullptr;
    bool m_loadFailed = false;
    uint m_themeId = 0;
    bool m_uploadAfterSave = false;
    QVector<OpeAction*> m_undoStack;
    QVector<OpeAction*> m_redoStack;
    CustomLineEdit* m_nameField = nullptr;
    QString m_startName;   // the name field as the editor opened
    TableWidget* m_kindTable = nullptr;
    JXThemeView* m_view = nullptr;
    QFrame* m_styleColumn = nullptr;
    QPushButton* m_saveButton = nullptr;
    CustomCheckBox* m_applyBox = nullptr;

    QHash<QString, Qtitan::RibbonGallery*> m_galleries;
    StyleButton* m_removeBackground = nullptr;
    StyleButton* m_fillButton = nullptr;
    StyleButton* m_frameColorButton = nullptr;
    StyleButton* m_branchColorButton = nullptr;
    StyleButton* m_textColorButton = nullptr;
    StyleButton* m_beginArrowButton = nullptr;
    StyleButton* m_endArrowButton = nullptr;
    QPushButton* m_noFill = nullptr;
    QPushButton* m_noLine = nullptr;
    Qtitan::RibbonGalleryGroup* m_changeShapeGroup = nullptr;
    GalleryMenu* m_changeShapeMenu = nullptr;
    // "Page Style:", "Shape Style:", "Frame Style:", "Branch Style:", "Text Style:"
    QWidget* m_sections[5] = {};
    JXFontComboBox* m_familyBox = nullptr;
    SizeComboBox* m_sizeBox = nullptr;
    QVector<QToolButton*> m_defaultButtons;
    QToolButton* m_boldButton = nullptr;
    QToolButton* m_italicButton = nullptr;
    QToolButton* m_underlineButton = nullptr;
    QVector<QWidget*> m_shapeOnly;     // hidden for relationships
    QVector<QWidget*> m_relationOnly;  // shown for relationships only
};
