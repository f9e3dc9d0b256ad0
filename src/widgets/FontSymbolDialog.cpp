/*
 * Builds a dialog that shows the characters of one font in a scrolling grid and adds the chosen
 * one to the text of the view's active shape. The constructor creates and connects everything. A
 * new font travels by signal from the font box to the grid, while a picked character comes back
 * through characterSelected() or the Insert button to insertFontSymbol(). That slot reads the key
 * from the grid and the family from the font box at that moment, so the two must stay on the same
 * font.
 */
#include "FontSymbolDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "CharacterWidget.h"
#include "GalleryItemColor.h"
#include "JXFontComboBox.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "JXVersion.h"
#include "JXView.h"
#include "QtitanRibbon.h"
#include "SkinStyleSheets.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"

// The first block works in plain pixels; the calls scaled by s further down override the dialog
// size and the scroll area's height, so sizes are to be changed there.
FontSymbolDialog::FontSymbolDialog(JXView* view, QWidget* parent) : CustomDialog(parent), m_view(view)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const double s = UnitUtil::dpiScale96();

    // Fixed form; the layouts below place the widgets.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FontSymbolDialog"));
    resize(513, 316);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setGeometry(40, 40, 450, 226);
    m_scrollArea->setFixedHeight(226);
    m_scrollArea->setFrameShadow(QFrame::Sunken);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(false);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 448, 224);
    // The scroll area deletes this empty widget when the grid takes its place in the second
    // setWidget() below, so no pointer to it may be kept.
    m_scrollArea->setWidget(contents);
    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setGeometry(260, 280, 231, 23);
    m_buttonBox->setOrientation(Qt::Horizontal);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Cancel);
    m_buttonBox->setCenterButtons(false);
    m_typeLabel = new QLabel(this);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setGeometry(30, 10, 41, 20);
    m_typeLabel->setText(tr("Font:"));
    setWindowTitle(tr("Dialog"));
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setFont(JXVersion::menuFont());
    // int() drops the fraction: at s = 1.25 this gives 725 x 513, the height coming from 513.75.
    setDialogSize(int(580 * s), int(411 * s));
    setWindowTitle(tr("Insert Font Symbol"));

    m_fontBox = new JXFontComboBox;
    m_fontBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_fontBox->setMaxVisibleItems(12);
    // The 50 is added after scaling: at s = 1.5 the box is 225 + 50 = 275 wide and 34 high.
    m_fontBox->setFixedSize(int(150 * s) + 50, int(23 * s));
    m_fontBox->setEditable(false);

    m_grid = new CharacterWidget(this);
    m_scrollArea->setWidget(m_grid);
    m_scrollArea->setFixedHeight(int(257 * s));
    m_scrollArea->verticalScrollBar()->setSingleStep(int(32 * s));

    // Connected before Wingdings is chosen below, so that this first change of font already
    // reaches the grid.
    connect(m_fontBox, &JXFontComboBox::currentFontChanged, m_grid, &CharacterWidget::updateSymbolFont);
    connect(m_grid, &CharacterWidget::characterSelected, this, &FontSymbolDialog::characterSelected);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->verticalScrollBar()->setStyleSheet(verticalScrollBarSheet());
    // Without "Wingdings" the box keeps the family it has.
    if (m_fontBox->findText(QStringLiteral("Wingdings")) >= 0)
        m_fontBox->setCurrentText(QStringLiteral("Wingdings"));

    auto* row = new QHBoxLayout;
    row->setSpacing(int(10 * s));
    row->addWidget(m_typeLabel);
    row->addWidget(m_fontBox);
    row->addStretch();

    m_insertButton = new QPushButton(tr("Insert"));
    m_insertButton->setObjectName(QStringLiteral("insertButton"));
    m_insertButton->setFont(font());
    m_insertButton->setMinimumSize(int(75 * s), int(25 * s));
    m_insertButton->setMaximumHeight(int(25 * s));
    m_insertButton->setStyleSheet(pushButtonStyleSheet(1));
    m_insertButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_insertButton, &QPushButton::clicked, this, &FontSymbolDialog::insertFontSymbol);
    // A button with ApplyRole makes the box emit neither accepted nor rejected, so Insert leaves
    // the dialog open; with AcceptRole the connection above would close it after one character.
    m_buttonBox->addButton(m_insertButton, QDialogButtonBox::ApplyRole);

    if (QPushButton* cancel = m_buttonBox->button(QDialogButtonBox::Cancel)) {
        cancel->setText(tr("Cancel"));
        cancel->setFont(font());
        cancel->setMinimumSize(int(75 * s), int(23 * s));
        cancel->setMaximumHeight(int(23 * s));
        cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        cancel->setStyleSheet(pushButtonStyleSheet(0));
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(int(8 * s));
    column->addLayout(row);
    column->addWidget(m_scrollArea);
    column->addStretch();
    column->addWidget(m_buttonBox);
    setContentLayout(column, QMargins(int(5 * s), int(42 * s), int(5 * s), int(5 * s)));

    if (Qtitan::OfficeStyle::s_isOffice2013Dark)
        m_grid->setColors(QColor(QStringLiteral("#1f1f21")), QColor(QStringLiteral("#353738")),
                          QColor(QStringLiteral("#e4e4e4")), QColor(QStringLiteral("#252728")));
}

// The key passed in is ignored: insertFontSymbol() asks the grid, so the grid must have stored its
// selection before it emits the signal.
void FontSymbolDialog::characterSelected(int)
{
    insertFontSymbol();
}

void FontSymbolDialog::insertFontSymbol()
{
    if (!m_view)
        return;
    JXMMShape* topic = m_view->activeMMShape();
    if (!topic)
        return;
    // A negative or unassigned key adds nothing, and neither does a shape without text; the view
    // is updated and repainted all the same.
    const int key = m_grid->selectedKey();
    if (JXText* text = topic->text(); text && key >= 0 && CharacterWidget::isAssigned(key))
        text->appendSymbolText(m_fontBox->currentFont().family(), key);
    m_view->updateOperatingCpts(false);
    m_view->repaintView();
}

// A null item, another kind of gallery item and an invalid colour are all passed over, and the
// grid then keeps the colour it has.
void FontSymbolDialog::colorItemClicked(Qtitan::RibbonGalleryItem* item)
{
    if (auto* colorItem = dynamic_cast<GalleryItemColor*>(item))
        if (colorItem->color().qColor().isValid())
            m_grid->updateSymbolColor(colorItem->color().qColor());
}
