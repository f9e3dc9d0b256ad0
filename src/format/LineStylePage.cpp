/*
 * Builds the line style controls and keeps them in step with one JXLineFormat. setLineFormat fills
 * the controls with signals blocked; after that each user action changes one field of m_lineFormat
 * and emits lineStyleChanged with the whole format and a mask naming the field. Width is the one
 * control that also reports while it is being edited, with released false; the others report
 * finished changes. m_lastWidth and m_lastRounding hold the last committed box values, so that
 * ending an edit without a change emits nothing. The signal passes m_lineFormat by non-const
 * reference, so receivers see the page's own copy.
 */
#include "LineStylePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "CustomComboBox.h"
#include "CustomDoubSpinBox.h"
#include "CustomSpinBox.h"
#include "GalleryMenu.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "PanelLook.h"
#include "RibbonGallery.h"
#include "StyleButton.h"
#include "UnitUtil.h"

using namespace Qtitan;

namespace {
constexpr int kPointCode = 10;

// A combo preview: a default line of the given dash and arrows.
QPixmap linePreview(int dash, int beginType, int endType, const QPointF& from, const QPointF& to, const QSize& clip)
{
    const double s = UnitUtil::dpiScale96();
    QPixmap pix(int(88 * s), int(18 * s));
    pix.fill(Qt::transparent);
    JXLineFormat line;
    line.setColor(JXColor(OfficeStyle::s_isOffice2013Dark ? QColor(Qt::white) : QColor(Qt::black)));
    line.width = 1.f;
    line.dash = dash;
    line.beginArrow.type = qint16(beginType);
    line.beginArrow.size = 4 * s;
    line.endArrow.type = qint16(endType);
    line.endArrow.size = 4 * s;
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRect(QPoint(), clip));
    line.drawLine(p, from, to, QRectF(QPointF(), clip), 1.0);
    return pix;
}

// Pads with a leading zero: 7 gives "07", 22 gives "22".
QString twoDigits(int i)
{
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}
} // namespace

// Item order must match the size names in the arrow size combos. There are seven sizes but eight
// names: index 7, one past the end, is the custom entry that chooseSize recognises.
const QVector<double>& LineStylePage::arrowSizes()
{
    static const QVector<double> v{2, 3, 4, 6, 9, 12, 14};
    return v;
}

// Must keep eight entries in the order of the pictures drawn by fillRoundingPresets, since a
// gallery index is used directly as an index here.
const QVector<double>& LineStylePage::roundingPresets()
{
    static const QVector<double> v{0, 2, 3, 4, 5, 6, 8, 10};
    return v;
}

LineStylePage::LineStylePage(QWidget* parent) : QWidget(parent)
{
    const double s = UnitUtil::dpiScale96();
    const QFont font = JXVersion::menuFont();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(6 * s));
    layout->addSpacing(int(2 * s));
    bool first = true;
    // Adds a label on the left and one or two controls on the right. Extra space goes before each
    // row except the first, which the first flag tracks.
    auto addRow = [&](const QString& text, QWidget* control, QWidget* control2 = nullptr) {
        if (!first)
            layout->addSpacing(int(5 * s));
        first = false;
        auto* row = new QHBoxLayout;
        row->setSpacing(int(6 * s));
        auto* l = new QLabel(text, this);
        l->setFont(font);
        row->addWidget(l);
        row->addStretch(1);
        row->addWidget(control);
        if (control2)
            row->addWidget(control2);
        layout->addLayout(row);
    };
    auto combo = [&](int w) {
        auto* c = new CustomComboBox(this);
        c->setFont(font);
        c->setFixedSize(int(w * s), int(23 * s));
        return c;
    };

    m_widthBox = new CustomDoubSpinBox(this);
    m_widthBox->setFixedSize(int(80 * s), int(23 * s));
    m_widthBox->setRange(0, 200);
    m_widthBox->setSingleStep(0.25);
    m_widthBox->setDecimals(2);
    m_widthBox->setSuffix(QStringLiteral(" pt"));
    addRow(tr("Width:"), m_widthBox);

    m_dashCombo = combo(120);
    m_dashCombo->setIconSize(QSize(70, int(16 * s)));
    m_dashCombo->setMaxVisibleItems(13);
    // Item i shows dash i + 1, in line with dashItemOf: dash 5 sits at item 4, and dashOfItem(4)
    // gives 5 again. Item 0 is the exception, as dashes 0 and 1 both land there and choosing it
    // stores 0.
    for (int i = 0; i < 23; ++i)
        m_dashCombo->addItem(QIcon(linePreview(i + 1, 0, 0, QPointF(4, 9 * s), QPointF(84 * s, 9 * s),
                                               QSize(int(88 * s), int(18 * s)))),
                             twoDigits(i));
    addRow(tr("Dash type:"), m_dashCombo);

    m_capCombo = combo(120);
    m_capCombo->addItems({tr("Flat"), tr("Square"), tr("Round")});
    addRow(tr("Cap type:"), m_capCombo);

    m_roundingButton = new StyleButton(this);
    m_roundingButton->setButtonType(2);
    m_roundingButton->setObjectName(QStringLiteral(":/dock/image32/dock/2_round.png"));
    m_roundingButton->setFixedSize(int(64 * s), int(23 * s));
    m_roundingButton->setIconSize(QSize(int(64 * s) - 1, int(23 * s) - 1));
    m_roundingButton->setToolTip(tr("Select Round Presets"));
    const PreviewMenu presets = buildPreviewMenu(this, QSize(186, 92));
    m_roundingMenu = presets.menu;
    m_roundingGallery = presets.gallery;
    m_roundingGroup = presets.group;
    connect(m_roundingGallery, &RibbonGallery::itemClicked, this, &LineStylePage::roundingPresetsItemClicked);
    m_roundingButton->setMenu(m_roundingMenu);
    fillRoundingPresets();
    // Needs the gallery to be filled already, because the button borrows the picture of item 3,
    // the 4 mm preset.
    m_roundingButton->setPixmap(m_roundingGroup->item(3)->pixmap(), false);
    addRow(tr("Rounding presets:"), m_roundingButton);

    m_roundingBox = new CustomDoubSpinBox(this);
    m_roundingBox->setAccelerated(true);
    m_roundingBox->setSuffix(QStringLiteral(" mm"));
    m_roundingBox->setDecimals(2);
    m_roundingBox->setMaximum(999);
    // 80 wide, or as wide as the skin and font need for "999.00 mm".
    m_roundingBox->setFixedHeight(int(23 * s));
    m_roundingBox->setMinimumWidth(int(80 * s));
    m_roundingBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addRow(tr("Rounding size:"), m_roundingBox);

    const QStringList sizeNames{tr("Very Small"), tr("Small"), tr("Middle"), tr("Large"), tr("Extra Large"),
                                tr("Jumbo"), tr("Colossal"), tr("Custom Size...")};
    // Builds the type and size rows for one end of the line. The item number is the arrow type
    // itself, with no shift as for dashes. The size box starts hidden beside the size combo and
    // appears only for a custom size.
    auto arrowRows = [&](bool begin) {
        CustomComboBox* type = combo(120);
        type->setIconSize(QSize(70, int(16 * s)));
        type->setMaxVisibleItems(13);
        for (int i = 0; i < 50; ++i) {
            const QPixmap pix = begin ? linePreview(0, i, 0, QPointF(10, 8 * s), QPointF(86 * s, 8 * s),
                                                    QSize(int(86 * s), int(18 * s)))
                                      : linePreview(0, 0, i, QPointF(4 * s, 8 * s), QPointF(78 * s, 8 * s),
                                                    QSize(int(88 * s), int(18 * s)));
            type->addItem(QIcon(pix), twoDigits(i));
        }
        auto* box = new CustomSpinBox(this);
        box->setFixedSize(int(64 * s), int(23 * s));
        box->setMinimum(1);
        box->setSuffix(QStringLiteral(" pt"));
        box->hide();
        CustomComboBox* size = combo(120);
        size->addItems(sizeNames);
        addRow(begin ? tr("Begin type:") : tr("End type:"), type);
        addRow(begin ? tr("Begin size:") : tr("End size:"), box, size);
        (begin ? m_beginTypeCombo : m_endTypeCombo) = type;
        (begin ? m_beginSizeCombo : m_endSizeCombo) = size;
        (begin ? m_beginSizeBox : m_endSizeBox) = box;
    };
    arrowRows(true);
    arrowRows(false);
    layout->addSpacing(int(10 * s));
    layout->addStretch(1);

    // Width has two connections: valueChanged gives a live preview and editingFinished commits it.
    // The combos use activated, which fires on user choices but not on setCurrentIndex, and fires
    // again when the same item is picked, so the custom size entry can reopen its box.
    connect(m_widthBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &LineStylePage::lineWidth);
    connect(m_widthBox, &QDoubleSpinBox::editingFinished, this, &LineStylePage::spinBoxWidthFinished);
    connect(m_dashCombo, QOverload<int>::of(&QComboBox::activated), this, &LineStylePage::dashType);
    connect(m_capCombo, QOverload<int>::of(&QComboBox::activated), this, &LineStylePage::capType);
    connect(m_beginTypeCombo, QOverload<int>::of(&QComboBox::activated), this, &LineStylePage::beginType);
    connect(m_beginSizeCombo, QOverload<int>::of(&QComboBox::activated), this, &LineStylePage::beginSize);
    connect(m_endTypeCombo, QOverload<int>::of(&QComboBox::activated), this, &LineStylePage::endType);
    connect(m_endSizeCombo, QOverload<int>::of(&QComboBox::activated), this, &LineStylePage::endSize);
    connect(m_roundingBox, &QDoubleSpinBox::editingFinished, this, &LineStylePage::roundingSize);
    connect(m_beginSizeBox, &QSpinBox::editingFinished, this, &LineStylePage::beginBoxEditingFinished);
    connect(m_endSizeBox, &QSpinBox::editingFinished, this, &LineStylePage::endBoxEditingFinished);
}

// The panel becomes the page's parent and so owns it. If the panel has no vertical box layout, the
// page is still created and returned, but no layout places it.
LineStylePage* LineStylePage::attachTo(QWidget* panel)
{
    auto* page = new LineStylePage(panel);
    if (auto* box = qobject_cast<QVBoxLayout*>(panel->layout())) {
        box->addWidget(page);
        box->addStretch(1);
    }
    return page;
}

LineStylePage::~LineStylePage()
{
    // A box that had the focus ends its editing while the children go: by then
    // this page is no longer one to take it.
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(m_widthBox), static_cast<QAbstractSpinBox*>(m_roundingBox),
                                  static_cast<QAbstractSpinBox*>(m_beginSizeBox), static_cast<QAbstractSpinBox*>(m_endSizeBox)})
        if (box)
            box->disconnect(this);
}

// Redraws the eight corner pictures. The radii are drawing sizes, not the millimetre values of the
// presets, and the first preset gets a plain square corner.
void LineStylePage::fillRoundingPresets()
{
    const double s = UnitUtil::dpiScale96();
    m_roundingGroup->clear();
    static const int radii[8] = {0, 9, 12, 15, 18, 21, 25, 29};
    const int side = int(36 * s * UnitUtil::s_pixelRatio);
    for (int k = 0; k < 8; ++k) {
        QPixmap pix(side, side);
        pix.fill(Qt::white);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(50, 50, 50));
        const double w = side;
        QPainterPath path(QPointF(3, 3.5));
        if (k == 0) {
            path.lineTo(w - 3.5, 3.5);
        } else {
            // With a scale and pixel ratio of 1 the side is 36. For item 3, r is 15: the top edge
            // runs to (21, 3.5), the curve ends at (32.5, 15), and the right edge goes down to
            // (32.5, 33).
            const double r = radii[k] * s;
            path.lineTo(w - r, 3.5);
            path.cubicTo(QPointF(w - (r + 3.5) / 2, 3.5), QPointF(w - 3.5, (r + 4.5) / 2), QPointF(w - 3.5, r));
        }
        path.lineTo(w - 3.5, w - 3);
        p.drawPath(path);
        p.end();
        // Set only after painting has ended, because the coordinates above are in device pixels;
        // an earlier ratio would make QPainter scale them.
        pix.setDevicePixelRatio(UnitUtil::s_pixelRatio);
        m_roundingGroup->addItem(QString(), pix);
    }
}

// Checks the first preset less than 0.01 mm away, which absorbs the rounding of the pixel
// conversion: 4.005 selects item 3. A value such as 5.5 matches none, so the pictures are rebuilt
// and the check is cleared.
void LineStylePage::checkRoundingPreset(double mm)
{
    const QVector<double>& presets = roundingPresets();
    for (int i = 0; i < presets.size(); ++i) {
        if (std::abs(mm - presets[i]) < 0.01) {
            m_roundingGallery->setCheckedIndex(i);
            return;
        }
    }
    fillRoundingPresets();
    m_roundingGallery->setCheckedIndex(-1);
}

void LineStylePage::setLineFormat(const JXLineFormat& lineFormat)
{
    m_lineFormat = lineFormat;
    // Blocked so that filling the controls is not taken for user edits; without b1, setValue would
    // run lineWidth and could emit a change.
    const QSignalBlocker b1(m_widthBox), b2(m_dashCombo), b3(m_capCombo), b4(m_roundingBox), b5(m_beginTypeCombo),
        b6(m_beginSizeCombo), b7(m_endTypeCombo), b8(m_endSizeCombo);
    m_widthBox->setValue(UnitUtil::pixelToUnit(lineFormat.width, kPointCode));
    m_dashCombo->setCurrentIndex(dashItemOf(lineFormat.dash));
    // Flat, square and round are kept as 0, 16 and 32, the values of Qt's FlatCap, SquareCap and
    // RoundCap. Any other value leaves the combo without a selection.
    const int cap = lineFormat.cap == 0 ? 0 : lineFormat.cap == 16 ? 1 : lineFormat.cap == 32 ? 2 : -1;
    m_capCombo->setCurrentIndex(cap);
    const double mm = UnitUtil::pixelToUnit(lineFormat.cornerRadius, QStringLiteral("mm"));
    checkRoundingPreset(mm);
    m_roundingBox->setValue(mm);
    m_beginTypeCombo->setCurrentIndex(lineFormat.beginArrow.type);
    m_endTypeCombo->setCurrentIndex(lineFormat.endArrow.type);
    m_beginSizeCombo->setCurrentIndex(JXArrowHead::sizeIndex(lineFormat.beginArrow.size));
    m_endSizeCombo->setCurrentIndex(JXArrowHead::sizeIndex(lineFormat.endArrow.size));
    // Read back from the boxes rather than from the format, because the boxes round to two
    // decimals. The finishing slots compare box values, so leaving an untouched box is no change.
    m_lastWidth = m_widthBox->value();
    m_lastRounding = m_roundingBox->value();
}

// Live preview while the value changes. m_lastWidth is left alone, so spinBoxWidthFinished can
// still see that the value differs and send the final, released change.
void LineStylePage::lineWidth(double value)
{
    // Return re-announces the value the box already has: not a change.
    const float width = float(UnitUtil::unitToPixel(value, kPointCode));
    if (width == m_lineFormat.width)
        return;
    m_lineFormat.width = width;
    emit lineStyleChanged(101, m_lineFormat, false);
}

void LineStylePage::spinBoxWidthFinished()
{
    const double v = m_widthBox->value();
    // qFuzzyCompare is relative and unreliable when an operand is zero, so 1 is added to both
    // sides. The box cannot go below 0, so the sums stay at 1 or more.
    if (qFuzzyCompare(v + 1, m_lastWidth + 1))
        return;
    if (v <= 0) {
        // A line of no width is refused: back to the last width.
        m_widthBox->setValue(m_lastWidth);
        return;
    }
    m_lineFormat.width = float(UnitUtil::unitToPixel(v, kPointCode));
    m_lastWidth = v;
    emit lineStyleChanged(101, m_lineFormat, true);
}

void LineStylePage::dashType(int index)
{
    m_lineFormat.dash = dashOfItem(index);
    emit lineStyleChanged(102, m_lineFormat, true);
}

// The reverse of the mapping in setLineFormat: items 0, 1 and 2 store 0, 16 and 32. An index
// outside that range changes nothing.
void LineStylePage::capType(int index)
{
    static const int caps[3] = {0, 16, 32};
    if (index < 0 || index > 2)
        return;
    m_lineFormat.cap = caps[index];
    emit lineStyleChanged(103, m_lineFormat, true);
}

// Copies the preset into the spin box and updates m_lastRounding, so a later editingFinished from
// that box finds no difference. With 4 mm committed, clicking item 5 sets 6 mm and emits once;
// clicking it again emits nothing.
void LineStylePage::roundingPresetsItemClicked(RibbonGalleryItem* item)
{
    const int i = item ? item->getIndex() : -1;
    if (i < 0 || i >= roundingPresets().size())
        return;
    const double mm = roundingPresets().at(i);
    m_roundingGallery->setCheckedIndex(i);
    {
        const QSignalBlocker b(m_roundingBox);
        m_roundingBox->setValue(mm);
    }
    m_lineFormat.cornerRadius = float(UnitUtil::unitToPixel(mm, QStringLiteral("mm")));
    if (!qFuzzyCompare(mm + 1, m_lastRounding + 1)) {
        m_lastRounding = mm;
        emit lineStyleChanged(104, m_lineFormat, true);
    }
}

// Runs when editing ends, not on each step. The preset check is refreshed even if the value is
// unchanged, but the signal goes out only for a new value.
void LineStylePage::roundingSize()
{
    const double mm = m_roundingBox->value();
    m_lineFormat.cornerRadius = float(UnitUtil::unitToPixel(mm, QStringLiteral("mm")));
    checkRoundingPreset(mm);
    if (!qFuzzyCompare(mm + 1, m_lastRounding + 1)) {
        m_lastRounding = mm;
        emit lineStyleChanged(104, m_lineFormat, true);
    }
}

void LineStylePage::beginType(int index)
{
    m_lineFormat.beginArrow.type = qint16(index);
    emit lineStyleChanged(107, m_lineFormat, true);
}

void LineStylePage::endType(int index)
{
    m_lineFormat.endArrow.type = qint16(index);
    emit lineStyleChanged(109, m_lineFormat, true);
}

// Items 0 to 6 store a size at once: item 2 gives 4. Item 7 opens the size box on the current size
// and emits nothing until that edit ends. Other indexes, such as -1, are ignored.
void LineStylePage::chooseSize(bool begin, int index)
{
    JXArrowHead& head = begin ? m_lineFormat.beginArrow : m_lineFormat.endArrow;
    if (index >= 0 && index < arrowSizes().size()) {
        head.size = arrowSizes().at(index);
        emit lineStyleChanged(begin ? 106 : 108, m_lineFormat, true);
        return;
    }
    if (index != arrowSizes().size())
        return;
    CustomSpinBox* box = begin ? m_beginSizeBox : m_endSizeBox;
    {
        const QSignalBlocker b(box);
        // The fraction is dropped, and the box minimum of 1 lifts anything smaller: 4.5 shows as
        // 4, 0.5 as 1.
        box->setValue(int(head.size));
    }
    box->show();
    // With the focus in the box, either Return or leaving it emits editingFinished, which leads to
    // finishSizeBox and hides it again.
    box->setFocus();
}

void LineStylePage::beginSize(int index) { chooseSize(true, index); }
void LineStylePage::endSize(int index) { chooseSize(false, index); }

void LineStylePage::finishSizeBox(bool begin)
{
    JXArrowHead& head = begin ? m_lineFormat.beginArrow : m_lineFormat.endArrow;
    CustomSpinBox* box = begin ? m_beginSizeBox : m_endSizeBox;
    const double old = head.size;
    // Stored before the signal and before hide(). Hiding a focused box can make it emit
    // editingFinished again, and that nested call then finds the size unchanged and emits nothing.
    head.size = box->value();
    // Compared with the whole part of the old size, since the box holds whole numbers: opened on
    // 4.5 it shows 4, and confirming 4 is not reported.
    if (box->value() != int(old))
        emit lineStyleChanged(begin ? 106 : 108, m_lineFormat, true);
    box->hide();
}

void LineStylePage::beginBoxEditingFinished() { finishSizeBox(true); }
void LineStylePage::endBoxEditingFinished() { finishSizeBox(false); }
