/*
 * Declares a combo box whose state is a current font and a set of filters. Setting either one
 * rebuilds the list, and the signals report the chosen font and the pointer's way through the
 * popup.
 */
#pragma once
#include "CustomComboBox.h"

#include <QFont>
#include <QFontDatabase>

class QFontFamilyDelegate;

// Font-family picker: lists the families of the base library in their own
// typeface and reports the family under the pointer for a live preview.
class JXFontComboBox : public CustomComboBox
{
    Q_OBJECT
    Q_PROPERTY(QFontDatabase::WritingSystem writingSystem READ writingSystem WRITE setWritingSystem)
    Q_PROPERTY(FontFilters fontFilters READ fontFilters WRITE setFontFilters)
    Q_PROPERTY(QFont currentFont READ currentFont WRITE setCurrentFont NOTIFY currentFontChanged)
public:
    // The values form two independent pairs, 0x1 with 0x2 and 0x4 with 0x8, so one choice from
    // each can be combined with |.
    enum FontFilter {
        AllFonts = 0,
        ScalableFonts = 0x1,
        NonScalableFonts = 0x2,
        MonospacedFonts = 0x4,
        ProportionalFonts = 0x8
    };
    Q_DECLARE_FLAGS(FontFilters, FontFilter)
    Q_FLAG(FontFilters)

    explicit JXFontComboBox(QWidget* parent = nullptr);

    QFont currentFont() const { return m_currentFont; }
    FontFilters fontFilters() const { return m_filters; }
    void setFontFilters(FontFilters filters);
    QFontDatabase::WritingSystem writingSystem() const;
    void setWritingSystem(QFontDatabase::WritingSystem system);

    QSize sizeHint() const override;

signals:
    void currentFontChanged(const QFont& font);
    // The row counts within the filtered list, so it is valid only until the next updateModel().
    void itemHovered(int row);
    void leavePupop();

public slots:
    void setCurrentFont(const QFont& font);
    void updateModel();
    void currentChanged(const QString& text);
    void itemHover(const QModelIndex& index);
    void leavePupopMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont m_currentFont;
    FontFilters m_filters = AllFonts;
    QFontDatabase m_fontDatabase;
};

// Must stand outside the class, because the macro defines free operators.
Q_DECLARE_OPERATORS_FOR_FLAGS(JXFontComboBox::FontFilters)
