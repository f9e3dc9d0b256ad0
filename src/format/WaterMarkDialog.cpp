/*
 * Edits a document's watermark on a copy of its own. loadWatermark() takes the document's value
 * into m_watermark and fills the controls; the radio handlers then enable the block for the chosen
 * kind: 0 for none, 1 for text, 2 for a picture. The document changes only in applyWatermark(),
 * shared by OK and Apply, which builds a new value from the controls, refuses a picture watermark
 * without a picture, and stores the result with an undo action. Picked colours join the recent
 * colours at once, even if the dialog is then cancelled.
 */
#include "WaterMarkDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "ActionManager.h"
#include "CustomBtn.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFontComboBox.h"
#include "JXImage.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "JXUndoKind.h"
#include "JXViewEvent.h"
#include "AppFrame.h"
#include "PageStyleCommands.h"
#include "PageStyleRules.h"
#include "SharedColorDialog.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "WaterMarkAction.h"

using namespace Qtitan;

namespace {

// Shown on the colour button whenever the text block is not in use.
const QColor kDisabledSwatch(220, 220, 220);

} // namespace

WaterMarkDialog::WaterMarkDialog(QWidget* parent) : CustomDialog(parent)
{
    // The frame may be null. The controls are built all the same, and each later use of the frame
    // tests it first.
    m_frame = AppFrame::ofWindow(parent);
    const double s = UnitUtil::dpiScale96();
    // Rounds to the nearest pixel: 23 at a scale of 1.25 is 28.75 and gives 29.
    auto px = [s](double v) { return qRound(v * s); };
    setFont(JXVersion::menuFont());
    setWindowTitle(tr("Watermark"));

    m_noRadio = new QRadioButton(tr("No watermark"), this);
    m_noRadio->setObjectName(QStringLiteral("noRadioBtn"));
    m_picRadio = new QRadioButton(tr("Picture watermark"), this);
    m_picRadio->setObjectName(QStringLiteral("picRadioBtn"));
    m_textRadio = new QRadioButton(tr("Text watermark"), this);
    m_textRadio->setObjectName(QStringLiteral("textRadioBtn"));
    // Two sets of radios share the dialog as parent. Without a button group for each, Qt would
    // treat all five as one set, and choosing a layout would uncheck the kind.
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* r : {m_noRadio, m_picRadio, m_textRadio})
        kinds->addButton(r);

    m_preview = new QLabel(tr("Image preview area"), this);
    m_preview->setObjectName(QStringLiteral("showLable"));
    m_preview->setStyleSheet(QStringLiteral(
        "border: 1px solid #c7c7c7; color: rgb(198, 198, 198); padding-right: 5px; padding-left: 5px;"));
    m_preview->setWordWrap(true);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedSize(px(140), px(76));
    m_pictureButton = new QPushButton(tr("Select picture..."), this);
    m_pictureButton->setObjectName(QStringLiteral("selPicureBtn"));
    m_pictureButton->setFixedHeight(px(23));
    m_pictureButton->setMinimumWidth(px(161));
    m_scaleLabel = new QLabel(tr("Scale:"), this);
    m_scaleBox = new CustomComboBox(this);
    m_scaleBox->setObjectName(QStringLiteral("scaleCombo"));
    // The scale, text and size boxes are editable, so their lists are only suggestions;
    // applyWatermark() has to parse whatever was typed.
    m_scaleBox->setEditable(true);
    m_scaleBox->setFixedSize(px(100), px(23));
    m_scaleBox->addItems({QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"),
                          QStringLiteral("10%")});

    m_textLabel = new QLabel(tr("Text:"), this);
    m_textBox = new CustomComboBox(this);
    m_textBox->setObjectName(QStringLiteral("textCombo"));
    m_textBox->setEditable(true);
    m_textBox->setFixedHeight(px(23));
    m_textBox->setMaximumWidth(px(260));
    m_textBox->addItems({tr("ASAP"), tr("CONFIDENTIAL"), tr("COPY"), tr("DO NOT COPY"), tr("DRAFT"), tr("ORIGINAL"),
                         tr("PERSONAL"), tr("SAMPLE"), tr("TOP SECRET"), tr("URGENT")});
    m_fontLabel = new QLabel(tr("Font:"), this);
    m_fontBox = new JXFontComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("FontComboBox"));
    m_fontBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fontBox->setMaxVisibleItems(15);
    m_fontBox->setMaximumWidth(px(260));
    m_fontBox->setFixedHeight(px(23));
    m_sizeLabel = new QLabel(tr("Size:"), this);
    m_sizeBox = new CustomComboBox(this);
    m_sizeBox->setObjectName(QStringLiteral("sizeCombo"));
    m_sizeBox->setEditable(true);
    m_sizeBox->setFixedHeight(px(23));
    m_sizeBox->setMaxVisibleItems(15);
    // This word stands for a font size of -1 in the watermark.
    m_sizeBox->addItem(tr("Auto"));
    for (const char* size : {"36", "40", "48", "60", "72", "96", "105", "120", "144", "168", "220", "260", "300", "360"})
        m_sizeBox->addItem(QLatin1String(size));

    m_colorLabel = new QLabel(tr("Color:"), this);
    m_colorButton = new StyleButton(this);
    m_colorButton->setObjectName(QStringLiteral("Color_Button"));
    m_colorButton->setMinimumSize(px(99), px(23));
    m_colorButton->setMaximumHeight(px(23));
    m_colorButton->setButtonType(3);
    m_colorButton->setToolTip(tr("Select color"));
    auto* colorMenu = new GalleryMenu(this, 0);
    m_colorGallery = new RibbonGallery;
    m_colorGallery->setObjectName(QStringLiteral("watermarkColorGallery"));
    m_colorGallery->setBaseSize(px(266), px(200));
    m_colorGallery->setMinimumSize(px(266), px(200));
    m_colorGallery->setMaximumSize(px(266), px(200));
    m_colorGallery->setLabelsVisible(true);
    m_colorGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The swatches come from a static group belonging to PageStyleCommands, so this dialog shows
    // the same colours and does not own them.
    m_colorGallery->setGalleryGroup(PageStyleCommands::s_shapeColorGroup);
    connect(m_colorGallery, &RibbonGallery::itemClicked, this, &WaterMarkDialog::colorItemClicked);
    connect(m_colorGallery, &RibbonGallery::itemGalleryClick, colorMenu, &QMenu::close);
    const QString moreIcon = UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/5_moreColor.png")
                                                        : QStringLiteral(":/home/image/home/5_moreColor.png");
    auto* more = new CustomBtn(QIcon(moreIcon), tr("More Colors"), colorMenu);
    connect(more, &QPushButton::clicked, this, &WaterMarkDialog::moreColor);
    // Qt emits released before clicked, so the menu is already closing when moreColor() opens the
    // colour dialog.
    connect(more, &QPushButton::released, colorMenu, &QMenu::close);
    auto* menuColumn = new QVBoxLayout;
    menuColumn->setContentsMargins(0, 0, 0, 0);
    menuColumn->setSpacing(px(6));
    menuColumn->addWidget(m_colorGallery);
    auto* line = new QFrame(colorMenu);
    line->setFrameShape(QFrame::HLine);
    menuColumn->addWidget(line);
    menuColumn->addWidget(more);
    colorMenu->setMenuLayout(menuColumn, QSize(266, 200), 1);
    colorMenu->setGallery(m_colorGallery);
    m_colorButton->setMenu(colorMenu);
    m_colorButton->setPopupMode(QToolButton::InstantPopup);

    m_semitransparent = new QCheckBox(tr("Semitransparent"), this);
    m_semitransparent->setObjectName(QStringLiteral("semitransBox"));
    m_layoutLabel = new QLabel(tr("Layout:"), this);
    m_horizontal = new QRadioButton(tr("Horizontal"), this);
    m_horizontal->setObjectName(QStringLiteral("horizontalBtn"));
    m_diagonal = new QRadioButton(tr("Diagonal"), this);
    m_diagonal->setObjectName(QStringLiteral("diagonalBtn"));
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(m_horizontal);
    orientation->addButton(m_diagonal);
    m_diagonal->setChecked(true);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_buttons->button(QDialogButtonBox::Apply)->setText(tr("Apply"));
    for (QAbstractButton* b : m_buttons->buttons())
        b->setFixedSize(px(75), px(25));

    const int labelWidth = JXVersion::isShortLang() ? px(51) : px(71);
    for (QLabel* l : {m_scaleLabel, m_textLabel, m_fontLabel, m_sizeLabel, m_colorLabel})
        l->setMinimumWidth(labelWidth);
    m_layoutLabel->setMinimumWidth(JXVersion::isShortLang() ? px(50) : px(71));

    // Picture block, then the text block, each indented under its radio.
    auto* picture = new QGridLayout;
    picture->setContentsMargins(px(30), 0, 0, 0);
    picture->setSpacing(px(6));
    picture->addWidget(m_preview, 0, 0, 2, 1);
    picture->addWidget(m_pictureButton, 0, 1, 1, 2);
    picture->addWidget(m_scaleLabel, 1, 1);
    picture->addWidget(m_scaleBox, 1, 2);
    auto* text = new QGridLayout;
    text->setContentsMargins(px(30), 0, 0, 0);
    text->setHorizontalSpacing(px(10));
    text->setVerticalSpacing(px(6));
    text->addWidget(m_textLabel, 0, 0);
    text->addWidget(m_textBox, 0, 1);
    text->addWidget(m_fontLabel, 1, 0);
    text->addWidget(m_fontBox, 1, 1);
    text->addWidget(m_sizeLabel, 2, 0);
    text->addWidget(m_sizeBox, 2, 1);
    text->addWidget(m_colorLabel, 3, 0);
    auto* colourRow = new QHBoxLayout;
    colourRow->setSpacing(px(10));
    colourRow->addWidget(m_colorButton, 4);
    colourRow->addWidget(m_semitransparent, 3);
    text->addLayout(colourRow, 3, 1);
    text->addWidget(m_layoutLabel, 4, 0);
    auto* orientationRow = new QHBoxLayout;
    orientationRow->setSpacing(px(10));
    orientationRow->addWidget(m_horizontal);
    orientationRow->addWidget(m_diagonal);
    orientationRow->addStretch();
    text->addLayout(orientationRow, 4, 1);

    auto* outer = new QVBoxLayout;
    outer->setSpacing(px(13));
    outer->addWidget(m_noRadio);
    outer->addWidget(m_picRadio);
    outer->addLayout(picture);
    outer->addSpacing(px(6));
    outer->addWidget(m_textRadio);
    outer->addLayout(text);
    outer->addStretch();
    outer->addWidget(m_buttons);
    setContentLayout(outer, QMargins(px(5) + px(15), px(42), px(5) + px(15), px(5) + px(10)));
    resizeDialog(px(440), px(430));

    // These react to clicked, which setChecked() does not emit, so setMode() can check a radio
    // without calling the handlers again.
    connect(m_noRadio, &QRadioButton::clicked, this, &WaterMarkDialog::on_noRadioBtn_clicked);
    connect(m_picRadio, &QRadioButton::clicked, this, &WaterMarkDialog::on_picRadioBtn_clicked);
    connect(m_textRadio, &QRadioButton::clicked, this, &WaterMarkDialog::on_textRadioBtn_clicked);
    connect(m_pictureButton, &QPushButton::released, this, &WaterMarkDialog::on_selPicureBtn_released);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &WaterMarkDialog::on_buttonBox_clicked);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &WaterMarkDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &CustomDialog::closeClicked, this, &QDialog::reject);

    m_noRadio->setChecked(true);
    m_preview->hide();
    // Hidden but still in use: it is the checked button of its group while there is no watermark,
    // so neither visible kind looks chosen and applying gives kind 0.
    m_noRadio->hide();
    // Puts the controls into a consistent state first, because loadWatermark() returns early when
    // there is no document.
    setMode(0);
    loadWatermark();
}

// Keeps the swatch on the button equal to m_color, the value applyWatermark() stores for a text
// watermark.
void WaterMarkDialog::setColor(const QColor& colour)
{
    m_color = colour;
    m_colorButton->setColor(QBrush(colour));
}

void WaterMarkDialog::enablePicture(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_pictureButton, m_scaleLabel, m_scaleBox})
        w->setEnabled(on);
}

void WaterMarkDialog::enableText(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_textLabel, m_textBox, m_fontLabel, m_fontBox, m_sizeLabel,
                                                      m_sizeBox, m_colorLabel, m_colorButton, m_semitransparent,
                                                      m_layoutLabel, m_horizontal, m_diagonal})
        w->setEnabled(on);
}

void WaterMarkDialog::setMode(int kind)
{
    // An unknown kind leaves the present mode as it is.
    if (kind < 0 || kind > 2)
        return;
    (kind == 0 ? m_noRadio : kind == 2 ? m_picRadio : m_textRadio)->setChecked(true);
    enablePicture(kind == 2);
    enableText(kind == 1);
    // Kind 1 leaves the colour alone, so setting it is up to the caller, as loadWatermark() does.
    if (kind != 1)
        setColor(kDisabledSwatch);
}

void WaterMarkDialog::loadWatermark()
{
    JXView* view = m_frame ? m_frame->commands<PageStyleCommands>()->galleryView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc)
        return;
    // From here on the dialog works on this copy; cancelling leaves the document as it was.
    m_watermark = doc->watermark;
    // Only %1 is a place marker and the last percent sign stays in the text: a scale of 75 shows
    // as "75%".
    m_scaleBox->setEditText(QStringLiteral("%1%").arg(m_watermark.scale));
    // For an empty text the box offers a suggestion, which enters the watermark only if a text
    // watermark is applied.
    m_textBox->setEditText(m_watermark.text.isEmpty() ? tr("ASAP") : m_watermark.text);
    // A watermark without a family shows the family it will be drawn in.
    m_fontBox->setEditText(m_watermark.fontFamily.isEmpty() ? font().family() : m_watermark.fontFamily);
    m_sizeBox->setEditText(m_watermark.fontSize == -1 ? tr("Auto") : QString::number(m_watermark.fontSize));
    // Any alpha other than 255 ticks the box, while applying with the box ticked writes 128.
    m_semitransparent->setChecked(m_watermark.alpha != 255);
    (m_watermark.diagonal == 1 ? m_diagonal : m_horizontal)->setChecked(true);
    setMode(m_watermark.kind);
    // The constructor's setMode(0) has left the grey swatch behind, so a text watermark puts its
    // own colour back here.
    if (m_watermark.kind == 1)
        setColor(QColor(m_watermark.color));
    if (m_watermark.kind == 2) {
        m_preview->show();
        showPreview(m_watermark.picture);
    }
}

void WaterMarkDialog::showPreview(const QPixmap& picture)
{
    // A null picture leaves the preview as it was, with its placeholder text or the earlier
    // picture.
    if (picture.isNull())
        return;
    m_preview->clear();
    // The target size already comes from the picture's own size through watermarkPreviewSize(), so
    // scaled() is told to fill it exactly.
    m_preview->setPixmap(
        picture.scaled(pagestyle::watermarkPreviewSize(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void WaterMarkDialog::on_noRadioBtn_clicked()
{
    m_preview->hide();
    setMode(0);
}

void WaterMarkDialog::on_picRadioBtn_clicked()
{
    m_preview->show();
    setMode(2);
}

void WaterMarkDialog::on_textRadioBtn_clicked()
{
    // The click has already checked the radio, so this only has to switch the two blocks and does
    // not go through setMode().
    m_preview->hide();
    enablePicture(false);
    enableText(true);
}

// Loads the picture for the preview and remembers just its path; applyWatermark() hands that path
// to setImage() later. If loading fails, the earlier path and preview stay in force.
bool WaterMarkDialog::choosePicture(const QString& path)
{
    const QPixmap picture = JXImage::loadPixmapFromFile(path, 2000000, 1.0);
    if (picture.isNull()) {
        CustomMsgBox::showInformation(this, tr("Watermark"), tr("The picture cannot be read."), QMessageBox::Ok);
        return false;
    }
    m_picturePath = path;
    showPreview(picture);
    return true;
}

void WaterMarkDialog::on_selPicureBtn_released()
{
    JXConfig& config = JXConfig::instance();
    QString folder = config.recentSymbolFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Picture"), folder,
                                                      tr("Watermark") + QStringLiteral(" (*.png *.jpg *.bmp *.jpeg)"));
    // The file dialog returns an empty path when it is cancelled; then neither the folder setting
    // nor the picture changes.
    if (path.isEmpty())
        return;
    // Stored before the picture is loaded, so the place is remembered even if the file turns out
    // to be unreadable.
    config.recentFileManager().setSymbolFolder(path);
    choosePicture(path);
}

void WaterMarkDialog::colorItemClicked(RibbonGalleryItem* item)
{
    auto* colour = dynamic_cast<GalleryItemColor*>(item);
    // Gallery items that are not colour swatches are ignored.
    if (!colour)
        return;
    const QColor picked = colour->color();
    setColor(picked);
    // name() gives the colour as #rrggbb without alpha, and the position in the recent list is
    // derived from the index of the clicked item.
    JXConfig::instance().insertShapeColor(picked.name(), pagestyle::recentColorPosition(item->getIndex()));
    if (m_frame) {
        // Must follow the insertion above, so that the colour bar and the galleries are refreshed
        // with the new colour in the list.
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
    }
}

void WaterMarkDialog::moreColor()
{
    // The colour dialog starts from the colour of the loaded or last applied watermark, not from
    // the one on the button. When it returns false, everything stays as it was.
    QColor c = QColor(m_watermark.color);
    if (!pickColorWithDialog(c))
        return;
    addCustomColor(c);
    setColor(c);
    // There is no gallery item behind this colour, so -1 is passed in place of a position.
    JXConfig::instance().insertShapeColor(c.name(), -1);
    if (m_frame) {
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
    }
}

bool WaterMarkDialog::applyWatermark()
{
    // Works on a second copy, so a refused picture leaves m_watermark untouched. Only the fields
    // of the chosen kind are written; after a switch from text to a picture, the text and font are
    // still in the watermark.
    JXWatermark edited = m_watermark;
    if (m_noRadio->isChecked()) {
        edited.kind = 0;
    } else if (m_picRadio->isChecked()) {
        edited.kind = 2;
        // A picture chosen here replaces the current one; without a new
        // choice an existing picture watermark keeps its picture.
        const bool hasPicture = !m_picturePath.isEmpty() ? edited.setImage(m_picturePath) : !edited.picture.isNull();
        edited.scale = pagestyle::scaleFromText(m_scaleBox->currentText());
        // Covers both a chosen file that setImage() refuses and a picture kind with nothing chosen
        // and nothing stored. Returning false keeps the dialog open.
        if (!hasPicture) {
            CustomMsgBox::showInformation(this, tr("Watermark"), tr("Please select a picture."), QMessageBox::Ok);
            return false;
        }
    } else if (m_textRadio->isChecked()) {
        edited.kind = 1;
        edited.text = m_textBox->currentText();
        edited.fontFamily = m_fontBox->currentText();
        // The translated word is passed along so that the entry is recognised in the user's
        // language, just as loadWatermark() wrote it.
        edited.fontSize = pagestyle::sizeFromText(m_sizeBox->currentText(), tr("Auto"));
        edited.color = JXColor(m_color);
        // 128 of 255 is about half opaque.
        edited.alpha = m_semitransparent->isChecked() ? 128 : 255;
        edited.diagonal = m_horizontal->isChecked() ? 0 : 1;
    }
    // Becomes the new starting point for the dialog, so a second Apply builds on what was just
    // applied.
    m_watermark = edited;
    JXView* view = m_frame ? m_frame->commands<PageStyleCommands>()->galleryView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (doc && doc->actionManager()) {
        // Built from the document's present watermark, so it has to come before assign()
        // overwrites that value.
        auto* action = new WaterMarkAction(doc->watermark);
        // Uses the listed undo text for a watermark and falls back on the action's own name if
        // there is none.
        action->setName(ActionManager::s_undoString.value(JXUndoKind::Watermark, action->name()));
        doc->actionManager()->addUndoAction(action, true);
        doc->watermark.assign(m_watermark);
        // The repaint and the event come after assign(), so whoever reacts to them sees the new
        // watermark.
        view->repaintView();
        view->raiseEvent(JXViewEvent::PageFormatChanged);
    }
    return true;
}

void WaterMarkDialog::accept()
{
    // A refused watermark keeps the dialog open for the user to choose a picture.
    if (applyWatermark())
        QDialog::accept();
}

void WaterMarkDialog::on_buttonBox_clicked(QAbstractButton* button)
{
    // The box emits clicked for OK and Cancel too. Testing for the apply role keeps OK, which also
    // reaches accept(), from applying twice.
    if (m_buttons->buttonRole(button) == QDialogButtonBox::ApplyRole)
        applyWatermark();
}
