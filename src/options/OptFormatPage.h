/*
 * Declares an options page on top of OptionWgt that holds its controls as raw pointers and hands
 * them out through plain accessors. The pointers start null, so an accessor returns null until its
 * control has been created. Changes arrive through the public slots, and the private helpers build
 * rows and set margins. Two settings, timeline width and callout layout, exist twice: once as a
 * default and once for the current document, with separate controls and slots for the two.
 */
#pragma once
// Format options: themes of new pages, pasting, pictures, callouts, timeline
// width, default topic margins per kind and the default topic text width.
// The two "(Current document)" controls go to the main window's pending
// document options, applied when the File menu closes.
#include "OptionWgt.h"

// Forward declarations are enough for the pointers used here; a source file that calls into these
// controls must include their own headers.
class CustomCheckBox;
class CustomComboBox;
class CustomSpinBox;
class JXDocument;
class JXFontComboBox;
class QLabel;

class OptFormatPage : public OptionWgt
{
    Q_OBJECT
public:
    OptFormatPage(AppFrame* frame, QWidget* parent);

    void createContent() override;
    void updateFromConfig() override;
    // Left empty, so a skin change that arrives through this call alters nothing on the page.
    void updateSkin() override {}

    QWidget* firstControl() const;
    CustomCheckBox* defaultFontBox() const { return m_defaultFontBox; }
    QLabel* defaultFontLabel() const { return m_defaultFontLabel; }
    JXFontComboBox* defaultFontList() const { return m_fontList; }
    CustomComboBox* newPageList() const { return m_newPageList; }
    CustomComboBox* themeList() const { return m_themeList; }
    CustomComboBox* pasteList() const { return m_pasteList; }
    CustomComboBox* notePasteList() const { return m_notePasteList; }
    CustomComboBox* pictureList() const { return m_pictureList; }
    CustomCheckBox* calloutBox() const { return m_calloutBox; }
    CustomCheckBox* docCalloutBox() const { return m_docCalloutBox; }
    CustomComboBox* topicKindList() const { return m_kindList; }
    CustomComboBox* textWidthList() const { return m_textWidthList; }
    CustomSpinBox* timelineBox() const { return m_timelineBox; }
    CustomSpinBox* docTimelineBox() const { return m_docTimelineBox; }
    CustomSpinBox* marginBox(int side) const;
    CustomSpinBox* textWidthBox() const { return m_textWidthBox; }

public slots:
    void defaultThemeFontBoxChange(bool on);
    // Pairs with timelineWidthChanged, as calloutLayoutDocChange pairs with calloutLayoutChange.
    // The signatures in a pair match, so connecting a box to its twin's slot would compile and
    // send the value to the wrong setting.
    void timelineWidthDocChanged(int value);
    void textWidthComboChanged(int index);
    // Carries no value, unlike the margin slots, so the number has to come from the control
    // itself.
    void textWidthSpinEditFinish();
    void resetMarginClicked();
    void resetAllMarginClicked();
    void calloutLayoutDocChange(bool on);
    void calloutLayoutChange(bool on);
    void topicComboChanged(int kind);
    void timelineWidthChanged(int value);
    void addPageThemeComboChanged(int index);
    void photoInsertPosition(int index);
    // An int alone cannot tell which side changed, so the four sides have a slot each, while
    // setMargin takes side and value together.
    void leftMarginChanged(int value);
    void topMarginChanged(int value);
    void rightMarginChanged(int value);
    void bottomMarginChanged(int value);
    void forceNotePasteChanged(int type);
    void forceThemeComboChanged(int type);
    void defaulttextFamily(const QString& family);
    void forceNormalPasteChanged(int type);
    void setTimelineSpinFocus();

private:
    // The "(Current document)" controls: disabled, saying why, without a document.
    void updateDocumentControls(const JXDocument* doc);
    CustomComboBox* list(const QStringList& items, int minWidth = 100);
    QHBoxLayout* labelledRow(const QString& label, QWidget* control, int minWidth = 170);
    CustomSpinBox* spinBox(int w, int minimum, int maximum);
    void fillMargins(bool defaults);
    void setMargin(int side, int value);

    QLabel* m_defaultFontLabel = nullptr;
    CustomCheckBox* m_defaultFontBox = nullptr;
    CustomComboBox* m_newPageList = nullptr;
    CustomComboBox* m_themeList = nullptr;
    CustomComboBox* m_pasteList = nullptr;
    CustomComboBox* m_notePasteList = nullptr;
    CustomComboBox* m_pictureList = nullptr;
    CustomCheckBox* m_calloutBox = nullptr;
    CustomCheckBox* m_docCalloutBox = nullptr;
    CustomComboBox* m_kindList = nullptr;
    CustomComboBox* m_textWidthList = nullptr;
    CustomSpinBox* m_timelineBox = nullptr;
    CustomSpinBox* m_docTimelineBox = nullptr;
    // The position is the side number, so side 2 is the right margin. Valid sides are 0 to 3, and
    // anything else would index outside the array.
    CustomSpinBox* m_margins[4] = {nullptr, nullptr, nullptr, nullptr};   // left, top, right, bottom
    CustomSpinBox* m_textWidthBox = nullptr;
    JXFontComboBox* m_fontList = nullptr;
};
