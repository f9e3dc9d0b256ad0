#pragma once
#include <QString>

// Style-parameter records filled with the current skin's defaults at
// construction; callers change fields and pass them to the builders of
// ThemeStyle.h. Kinds: 0 QWidget, 1/2 QLabel (text / disabled colour),
// 3 QLineEdit, 4/6 QTextEdit, 5 QPlainTextEdit, 7 QPushButton, 8 QToolButton,
// 9 QComboBox, 11 QListWidget, 12 QListView, 13 QTreeWidget, 14 QTableWidget,
// 15 QFrame, 16 QDialog, 17 tree branch arrows, 18/19 vertical/horizontal
// QScrollBar, 20 QScrollArea, 21 QCheckBox, 22 QRadioButton, 23 QToolTip,
// 24 horizontal QSlider, 25 QStatusBar.
struct StyleSheetParams
{
    StyleSheetParams();
    explicit StyleSheetParams(int kind);
    StyleSheetParams(int kind, int fontSize);

    int kind = 0;
    int fontSize = 12;
    QString fontFamily;
    QString fontWeight;
    QString dialogBorderColor;
    QString textColor;
    QString disabledTextColor;
    QString textAlign;
    QString backgroundColor;
    QString disabledBackgroundColor;
    QString pressedBackgroundColor;
    QString hoverBackgroundColor;
    QString hoverTextColor;
    QString itemBackgroundColor;
    QString selectedBackgroundColor;
    QString hoverItemBackgroundColor;
    QString selectedTextColor;
    QString hoverItemTextColor;
    int itemHeight = 25;
    int itemBorder = 0;
    int itemRadius = 0;
    int borderWidth = 0;
    int borderRadius = 0;
    QString borderColor;
    QString hoverBorderColor;
    int treeMarginRight = 0;
    int itemPaddingLeft = 0;
    int paddingRight = 0;
    QString textDecoration;
};

// Check boxes (kind 21) and radio buttons (kind 22).
struct CheckStyleParams
{
    explicit CheckStyleParams(int kind);
    CheckStyleParams(int kind, int fontSize);

    int kind = 21;
    int spacing = 6;
    int fontSize = 12;
    QString fontFamily;
    QString textColor;
    QString disabledTextColor;
    QString backgroundColor;
    int indicatorWidth = 14;
    int indicatorHeight = 14;
    QString uncheckedImage;
    QString uncheckedHoverImage;
    QString checkedImage;
    QString checkedHoverImage;
    QString uncheckedDisabledImage;
    QString checkedDisabledImage;
};

// Vertical (kind 18) and horizontal (kind 19) scroll bars.
struct ScrollBarStyleParams
{
    explicit ScrollBarStyleParams(int kind = 18);

    int kind = 18;
    QString backgroundColor;
    int handleRadius = 4;
    int thickness = 9;
    int minHandleLength = 20;
    QString handleColor;
    QString handleHoverColor;
    QString handlePressedColor;
};

struct DropDownStyleParams
{
    DropDownStyleParams();

    int width = 16;
    QString backgroundColor;
    int topRightRadius = 6;
    int bottomRightRadius = 6;
    QString image;
    QString hoverBackgroundColor;
};

struct ComboBoxStyleParams
{
    ComboBoxStyleParams();

    int kind = 9;
    int fontSize = 12;
    QString fontFamily;
    QString textColor;
    QString backgroundColor;
    int borderWidth = 1;
    int borderRadius = 6;
    QString borderColor;
    QString hoverBorderColor;
    QString disabledBackgroundColor;
    QString disabledTextColor;
    int paddingLeft = 4;
    DropDownStyleParams dropDown;
};

// Horizontal slider (kind 24); integers are logical pixels.
struct SliderStyleParams
{
    explicit SliderStyleParams(int kind = 24);

    int kind = 24;
    QString grooveColor;
    int grooveHeight = 12;
    QString subPageColor;
    int subPageRadius = 1;
    int subPageMarginTop = 5;
    int subPageMarginBottom = 5;
    QString addPageColor;
    int addPageRadius = 1;
    int addPageMarginTop = 5;
    int addPageMarginBottom = 5;
    QString handleColor;
    int handleWidth = 6;
    int handleBorderWidth = 0;
    QString handleBorderColor;
    int handleRadius = 3;
    int handleMarginTop = 3;
    int handleMarginBottom = 3;
    QString hoverHandleColor;
    int hoverHandleWidth = 12;
    int hoverHandleBorderWidth = 0;
    QString hoverHandleBorderColor;
    int hoverHandleRadius = 6;
    int hoverHandleMarginTop = 0;
    int hoverHandleMarginBottom = 0;
};
