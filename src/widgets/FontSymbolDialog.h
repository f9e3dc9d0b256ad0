#pragma once
#include "CustomDialog.h"

class CharacterWidget;
class JXFontComboBox;
class JXView;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace Qtitan {
class RibbonGalleryItem;
}

// Picks a character of a font and inserts it into the active topic's text.
// A double-click or "Insert" inserts; the dialog stays open for more.
class FontSymbolDialog : public CustomDialog
{
    Q_OBJECT
public:
    FontSymbolDialog(JXView* view, QWidget* parent = nullptr);

    CharacterWidget* characterWidget() const { return m_grid; }
    JXFontComboBox* fontBox() const { return m_fontBox; }
    QPushButton* insertButton() const { return m_insertButton; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

private slots:
    void characterSelected(int key);
    void insertFontSymbol();
    void colorItemClicked(Qtitan::RibbonGalleryItem* item);

private:
    JXView* m_view;
    JXFontComboBox* m_fontBox = nullptr;
    CharacterWidget* m_grid = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    QLabel* m_typeLabel = nullptr;
    QPushButton* m_insertButton = nullptr;
};
