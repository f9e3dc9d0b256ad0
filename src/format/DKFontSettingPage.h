#pragma once
// The font section of the format dock: family, size, emphasis, text and
// highlight colours and alignment of the selection (or of the text being
// edited). Every change is one JXView::setTextFormat call with a mask naming
// the changed property; gallery and list hovers preview.
#include <QTextCharFormat>
#include <QWidget>

#include "JXTextFormat.h"

class QAction;
class QActionGroup;
class QFrame;
class QToolButton;
class CustomCheckBox;
class GalleryMenu;
class JXFontComboBox;
class JXView;
class AppFrame;
class SizeComboBox;
class StyleButton;
class CustomRClickMenu;

namespace Qtitan {
class RibbonGallery;
class RibbonGalleryItem;
}

class DKFontSettingPage : public QWidget
{
    Q_OBJECT
    // "Apply to the same type of topics", read by the picture commands.
    Q_PROPERTY(bool optionState READ optionState)
public:
    explicit DKFontSettingPage(QWidget* parent = nullptr);

    // Fills `format` with the current character format; false without a page.
    bool updateFromTextFormat(QTextCharFormat& format) const;
    void stepFontSize(bool up);
    void refreshControls();
    bool isFontBoxVisible() const;
    void applyTheme(bool dark);
    bool optionState() const;

    GalleryMenu* fontColorMenu() const { return m_fontColorMenu; }
    JXFontComboBox* familyBox() const { return m_familyBox; }
    SizeComboBox* sizeBox() const { return m_sizeBox; }
    QToolButton* growButton() const { return m_grow; }
    QToolButton* shrinkButton() const { return m_shrink; }
    QToolButton* boldButton() const { return m_bold; }
    QToolButton* italicButton() const { return m_italic; }
    QToolButton* underlineButton() const { return m_underline; }
    QToolButton* strikeButton() const { return m_strike; }
    StyleButton* alignButton() const { return m_alignButton; }
    StyleButton* textColorButton() const { return m_textColorButton; }
    StyleButton* highlightButton() const { return m_highlightButton; }
    CustomCheckBox* sameTypeBox() const { return m_sameType; }
    Qtitan::RibbonGallery* textColorGallery() const { return m_textColorGallery; }
    Qtitan::RibbonGallery* highlightGallery() const { return m_highlightGallery; }
    QList<QAction*> alignActions() const;

    // Shared with the mini toolbar's font block: showing a format without applying it.
    static void showSizeIn(SizeComboBox* box, double size, JXView* view);
    static void showFamilyIn(JXFontComboBox* box, const QString& family);
    // Highlight: the last highlight colour, else the format's background, else none;
    // text colour: the first recent text colour, else the format's foreground.
    static void showTextColours(StyleButton* highlight, StyleButton* textColour, const QTextCharFormat& format);
    static JXTextFormat textColourFormat(const QColor& colour);
    static JXTextFormat highlightFormat(const QColor& colour);
    // A highlight colour menu (gallery, "No Color", "More Colors...") wired to this section.
    GalleryMenu* makeHighlightMenu(QWidget* parent, Qtitan::RibbonGallery** gallery = nullptr);

public slots:
    void optionFont();
    void textFamily(const QString& name);
    void textFamilyPreview(int index);
    void textSize(const QString& size);
    void textSizeAdd();
    void textSizeSub();
    void textSizePreview(int index);
    void hoverLeaveFont();
    void charStrikethrough();
    void changeFontForSameLevel();
    void recentFontBkColorClicked();
    void itemClickedTextBkColor(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverLightColor(Qtitan::RibbonGalleryItem* item);
    void textNoBkColor();
    void textMoreBkColor();
    void showLightColorMenu();
    void itemClickedFontColor(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverFontColor(Qtitan::RibbonGalleryItem* item);
    void moreFontColor();
    void showFontColorPanel();
    void recentFontColorClicked();
    void plusFontSize();
    void reduceFontSize();
    void textBold();
    void textItalic();
    void textUnderline();
    void shortCutTextBold();
    void shortCutTextItalic();
    void shortCutTextUnderline();
    void textAlign(QAction* actAlign);
    void showAlignMenu();
    void alignmentChanged(Qt::Alignment align);

protected:
    // Refreshes skip a hidden page: coming back it reads the selection again.
    void showEvent(QShowEvent* event) override;

private:
    // The drawn pictures of grow, shrink and align, light or dark with the skin.
    void setSkinGlyphs(bool dark);
    void buildUi();
    void createFamilyBox();
    void createSizeBox();
    // A split button of colour type: applies its colour, its menu picks another.
    StyleButton* colourButton(const QString& tip, const QString& objectName, const QString& image32Path,
                              const QString& glyphName);
    JXView* view() const;
    bool hasPage() const;
    bool sameType() const;
    void apply(const JXTextFormat& format, unsigned mask, bool preview = false);
    void applySize(double size, bool preview = false);
    void applyBackground(const QColor& colour);
    void refreshActions();
    QString buttonStyleSheet(bool dark, double scale, const QString& indicatorFolder) const;
    QString frameStyleSheet(bool dark, double scale) const;

    AppFrame* m_frame = nullptr;
    JXFontComboBox* m_familyBox = nullptr;
    SizeComboBox* m_sizeBox = nullptr;
    CustomCheckBox* m_sameType = nullptr;
    GalleryMenu* m_fontColorMenu = nullptr;
    GalleryMenu* m_highlightMenu = nullptr;
    QFrame* m_emphasisFrame = nullptr;
    QAction* m_justify = nullptr;
    QAction* m_left = nullptr;
    QAction* m_center = nullptr;
    QAction* m_right = nullptr;
    QActionGroup* m_alignGroup = nullptr;
    QToolButton* m_grow = nullptr;
    QToolButton* m_shrink = nullptr;
    QToolButton* m_more = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    QToolButton* m_strike = nullptr;
    StyleButton* m_alignButton = nullptr;
    StyleButton* m_highlightButton = nullptr;
    StyleButton* m_textColorButton = nullptr;
    Qtitan::RibbonGallery* m_textColorGallery = nullptr;
    Qtitan::RibbonGallery* m_highlightGallery = nullptr;
};
