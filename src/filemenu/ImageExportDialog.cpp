/*
 * Lets the user choose what to draw as a picture, how large and at what resolution, shows a
 * preview, and writes one picture or one per page. The constructor builds the widgets, loads the
 * stored choices and runs the matching size and resolution slots. Scope and size slots set their
 * member first, then call computeImageSize and updatePreview in that order, since the preview
 * reads the computed size. Width and height are held in pixels whatever unit is shown. Accepting
 * the dialog writes no file; exportImages does, from the members and check boxes, so the dialog
 * must still exist then.
 */
#include "ImageExportDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "ExportFlags.h"
#include "ExportRun.h"
#include "ImageExport.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"

#include "JXMultiSel.h"

namespace {

// Bits for exportFlag and setExportFlag. They are not drawing flags; updatePreview and
// exportImages translate them into those.
constexpr uint kBackground = 1u << 20;
constexpr uint kToggles = 1u << 21;
constexpr uint kTransparent = 1u << 24;
// In the order of the zoomCombo entries, because the combo index is used as the index here. The
// count 8 is written out in the constructor and in on_zoomCombo_currentIndexChanged, so a new zoom
// has to be added in all these places.
const double kZooms[] = {4, 2, 1.5, 1, 0.75, 0.5, 0.25, 0.1};
// unitToPixel / pixelToUnit codes of the unit entries (pixel needs none).
const int kUnitCodes[] = {0, 1, 2, 5};

// May be null, so callers test it before they read or store a choice.
JXConfig* cfg()
{
    return JXDocument::s_config;
}

QString number(double v)
{
    return QStringLiteral("%1").arg(v, 0, 'g', -1, QLatin1Char(' '));
}

} // namespace

ImagePropertyDialog::ImagePropertyDialog(QWidget* parent, const QString& path) : CustomDialog(parent), m_path(path)
{
    setWindowTitle(tr("Export Graphics"));
    setupUi();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(JXVersion::menuFont());
    applySizes();
    // Zero for both means that no size has been computed yet; computeImageSize relies on this to
    // fill in a first size in fit mode.
    m_width = m_height = 0;
    if (JXConfig* c = cfg()) {
        m_sizeMode = c->imageSizeMode;
        m_scope = c->imageScope;
        m_resolutionMode = c->imageResolutionMode;
        m_dpiX = c->imageDpiX;
        m_dpiY = c->imageDpiY;
        m_zoom = c->imageZoom;
        m_unit = c->imageUnit;
    }
    m_frame = AppFrame::ofWindow(parent);
    m_main = m_frame ? m_frame->frameWindow() : nullptr;
    m_view = m_frame ? m_frame->mdiView() : nullptr;
    if (!m_main)
        return;

    selShapeBtn->setEnabled(false);
    selBranchBtn->setEnabled(false);
    if (JXOpeObject* sel = m_view ? m_view->selection() : nullptr) {
        selShapeBtn->setEnabled(true);
        JXMultiSel* multi = sel->objToMultiSel();
        // Branches can be chosen when the selection is a JXMMShape itself or a multiple selection
        // that holds at least one.
        selBranchBtn->setEnabled(sel->objToMMShape() || (multi && !multi->allMMShapes().isEmpty()));
    }
    keepRatioBox->setChecked(true);
    groupBox->setTitle(groupBox->title() + QStringLiteral(" (HD)"));
    curPageBtn->setText(QObject::tr("Export Current Page"));
    pagesBtn->setText(QObject::tr("Export All Pages"));
    const QString pagesWhere = tr("Each page is written as a picture of its own into the folder \"%1\".")
                                   .arg(QDir::toNativeSeparators(pageFolderFor(m_path)));
    pagesHint->setText(pagesWhere);
    pagesBtn->setToolTip(pagesWhere);

    // setChecked emits no clicked signal, so setScope does not run here and the stored scope is
    // not written back. A stored selection scope that the present selection cannot serve falls
    // back to all pages, scope 0.
    if (m_scope == 1) {
        curPageBtn->setChecked(true);
        computeImageSize(nullptr);
        updatePreview();
    } else if (m_scope == 3 && selShapeBtn->isEnabled()) {
        selShapeBtn->setChecked(true);
    } else if (m_scope == 2 && selBranchBtn->isEnabled()) {
        selBranchBtn->setChecked(true);
    } else {
        pagesBtn->setChecked(true);
        m_scope = 0;
    }
    updatePagesHint();

    {
        // The first item added to an empty combo box becomes the current one and signals it.
        // Unblocked, the slot would replace the stored zoom with entry 0, which is 400%.
        const QSignalBlocker block(zoomCombo);
        zoomCombo->addItems({QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("150%"),
                             QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
                             QStringLiteral("25%"), QStringLiteral("10%")});
        int index = 0;
        for (int i = 0; i < 8; ++i)
            if (kZooms[i] == m_zoom)
                index = i;
        zoomCombo->setCurrentIndex(index);
    }
    {
        // Blocked for the same reason: the slot would store unit 0, pixel, in the configuration
        // before the saved unit is selected.
        const QSignalBlocker block(unitCombo);
        unitCombo->addItems({tr("pixel"), tr("mm"), tr("cm"), tr("inch")});
        unitCombo->setCurrentIndex(qBound(0, m_unit, 3));
        m_unit = unitCombo->currentIndex();
    }
    // Has to follow the scope and unit set-up, because these slots compute and show the size with
    // both. They are called by hand since setChecked does not emit clicked.
    if (m_sizeMode == 1) {
        zoomBtn->setChecked(true);
        on_zoomBtn_clicked();
    } else if (m_sizeMode == 2) {
        fitSizeBtn->setChecked(true);
        on_fitSizeBtn_clicked();
    } else {
        originalBtn->setChecked(true);
        on_originalBtn_clicked();
    }
    // The fixed modes replace the loaded resolution with their own; only custom keeps the loaded
    // values. The numbers do not follow the order of the buttons: 1 is printer and 2 is source. An
    // unknown mode checks no button and leaves the loaded values.
    switch (m_resolutionMode) {
    case 0: screenBtn->setChecked(true); on_screenBtn_clicked(); break;
    case 1: printerBtn->setChecked(true); on_printerBtn_clicked(); break;
    case 2: sourceBtn->setChecked(true); on_sourceBtn_clicked(); break;
    case 3: customBtn->setChecked(true); on_customBtn_clicked(); break;
    default: break;
    }
    if (keepRatioBox->isChecked() && m_height > 0)
        m_ratio = m_width / m_height;
    // These three choices live in the export flags, not in the configuration members loaded above.
    trans->setChecked(exportFlag(kTransparent));
    bkgnd->setChecked(exportFlag(kBackground));
    toggle->setChecked(exportFlag(kToggles));
    trans->setVisible(path.endsWith(QLatin1String(".png")));
    DataFormat::data_event2("Export", "SL065_Export_Settings");
    applyStyles();
}

void ImagePropertyDialog::setupUi()
{
    auto* grid = new QGridLayout;
    groupBox_3 = new QGroupBox(tr("Size"), this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    // Gives a widget its object name, on which the slot connections depend: "zoomBtn" with the
    // signal clicked is bound to on_zoomBtn_clicked. Renaming only one side still compiles but
    // leaves the slot unconnected.
    auto make = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    originalBtn = make(new QRadioButton(tr("Original size"), groupBox_3), "originalBtn");
    zoomBtn = make(new QRadioButton(tr("Use zoom"), groupBox_3), "zoomBtn");
    zoomCombo = make(new QComboBox(groupBox_3), "zoomCombo");
    zoomCombo->setEditable(true);
    fitSizeBtn = make(new QRadioButton(tr("Fit to size"), groupBox_3), "fitSizeBtn");
    fitWEdit = make(new QLineEdit(groupBox_3), "fitWEdit");
    product2 = make(new QLabel(QStringLiteral("x"), groupBox_3), "product2");
    fitHEdit = make(new QLineEdit(groupBox_3), "fitHEdit");
    unitCombo = make(new QComboBox(groupBox_3), "unitCombo");
    keepRatioBox = make(new QCheckBox(tr("Keep aspect ratio"), groupBox_3), "keepRatioBox");
    auto* sizeLayout = new QVBoxLayout(groupBox_3);
    sizeLayout->addWidget(originalBtn);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomBtn);
    zoomRow->addWidget(zoomCombo);
    zoomRow->addStretch();
    sizeLayout->addLayout(zoomRow);
    auto* fitRow = new QHBoxLayout;
    fitRow->addWidget(fitSizeBtn);
    fitRow->addWidget(fitWEdit);
    fitRow->addWidget(product2);
    fitRow->addWidget(fitHEdit);
    fitRow->addWidget(unitCombo);
    sizeLayout->addLayout(fitRow);
    sizeLayout->addWidget(keepRatioBox);

    previewFrame = make(new QFrame(this), "previewFrame");
    previewFrame->setFrameShape(QFrame::StyledPanel);
    previewLab = make(new QLabel(previewFrame), "previewLab");
    previewLab->setAlignment(Qt::AlignCenter);
    auto* previewLayout = new QVBoxLayout(previewFrame);
    previewLayout->addWidget(previewLab, 0, Qt::AlignCenter);

    groupBox_2 = make(new QGroupBox(tr("Shapes"), this), "groupBox_2");
    // The two page buttons are made without text; the constructor sets it afterwards.
    curPageBtn = make(new QRadioButton(groupBox_2), "curPageBtn");
    pagesBtn = make(new QRadioButton(groupBox_2), "pagesBtn");
    selBranchBtn = make(new QRadioButton(tr("Selected branches"), groupBox_2), "selBranchBtn");
    selShapeBtn = make(new QRadioButton(tr("Selected shapes"), groupBox_2), "selShapeBtn");
    auto* scopeLayout = new QVBoxLayout(groupBox_2);
    for (QRadioButton* b : {curPageBtn, pagesBtn, selBranchBtn, selShapeBtn})
        scopeLayout->addWidget(b);
    pagesHint = make(new QLabel(groupBox_2), "pagesHint");
    pagesHint->setWordWrap(true);
    pagesHint->hide();
    // Index 2 puts the hint right below pagesBtn, after the current page and all pages buttons.
    scopeLayout->insertWidget(2, pagesHint);

    groupBox = make(new QGroupBox(tr("Resolution"), this), "groupBox");
    screenBtn = make(new QRadioButton(tr("Screen"), groupBox), "screenBtn");
    sourceBtn = make(new QRadioButton(tr("Source"), groupBox), "sourceBtn");
    printerBtn = make(new QRadioButton(tr("Print"), groupBox), "printerBtn");
    customBtn = make(new QRadioButton(tr("Custom"), groupBox), "customBtn");
    wSpinBox = make(new QSpinBox(groupBox), "wSpinBox");
    hSpinBox = make(new QSpinBox(groupBox), "hSpinBox");
    // The new minimum moves the value from 0 to 1, which emits valueChanged. The slots are not
    // connected yet at this point; otherwise the stored resolution would be overwritten with 1.
    for (QSpinBox* s : {wSpinBox, hSpinBox})
        s->setRange(1, 3000);
    product = make(new QLabel(QStringLiteral("x"), groupBox), "product");
    unit = make(new QLabel(tr("Pixels / in"), groupBox), "unit");
    auto* resLayout = new QGridLayout(groupBox);
    resLayout->addWidget(screenBtn, 0, 0);
    resLayout->addWidget(sourceBtn, 0, 1);
    resLayout->addWidget(printerBtn, 1, 0);
    resLayout->addWidget(customBtn, 1, 1);
    auto* customRow = new QHBoxLayout;
    customRow->addWidget(wSpinBox);
    customRow->addWidget(product);
    customRow->addWidget(hSpinBox);
    customRow->addWidget(unit);
    customRow->addStretch();
    resLayout->addLayout(customRow, 2, 0, 1, 2);

    trans = make(new QCheckBox(tr("Transparent"), this), "trans");
    bkgnd = make(new QCheckBox(tr("Background"), this), "bkgnd");
    toggle = make(new QCheckBox(tr("Toggle icon"), this), "toggle");
    auto* checkRow = new QHBoxLayout;
    checkRow->setSpacing(12);
    checkRow->addWidget(trans);
    checkRow->addWidget(bkgnd);
    checkRow->addWidget(toggle);
    checkRow->addStretch();

    buttonBox = make(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttonBox");
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ImagePropertyDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ImagePropertyDialog::reject);

    grid->addWidget(groupBox_3, 0, 0);
    grid->addWidget(previewFrame, 0, 1, 4, 1);
    grid->addWidget(groupBox_2, 1, 0);
    grid->addWidget(groupBox, 2, 0);
    grid->addLayout(checkRow, 3, 0);
    grid->addWidget(buttonBox, 4, 1);
    grid->setSpacing(6);
    const double s = UnitUtil::dpiScale96();
    grid->setContentsMargins(int(5 * s), int(42 * s), int(5 * s), int(5 * s));
    setContentLayout(grid);
    // Must stay last: it looks for the child widgets by object name, so they have to exist by now.
    QMetaObject::connectSlotsByName(this);
}

void ImagePropertyDialog::retranslateUi()
{
    setWindowTitle(tr("Export Graphics"));
}

// Lengths are written for a scale of 1 and multiplied by the scale factor, with fractions cut off.
// A factor of 1.5 turns the width 613 into 919 and the height 520 into 780.
void ImagePropertyDialog::applySizes()
{
    const double s = UnitUtil::dpiScale96();
    setDialogSize(int(613 * s), int(520 * s));
    unitCombo->setMinimumWidth(int(50 * s));
    unitCombo->setFixedHeight(int(23 * s));
    zoomBtn->setMinimumWidth(int(85 * s));
    fitSizeBtn->setMinimumWidth(int(85 * s));
    zoomCombo->setFixedHeight(int(23 * s));
    buttonBox->setFixedHeight(int(25 * s));
    for (QLineEdit* e : {fitWEdit, fitHEdit}) {
        e->setMinimumSize(int(40 * s), int(23 * s));
        // With this language pack only the height is fixed, so the edits may grow wider; otherwise
        // their width is capped at 60 scaled pixels.
        if (JXVersion::s_langPackingID == 4)
            e->setFixedHeight(int(23 * s));
        else
            e->setMaximumSize(int(60 * s), int(23 * s));
    }
    for (QSpinBox* b : {wSpinBox, hSpinBox}) {
        b->setMinimumSize(int(50 * s), int(23 * s));
        b->setMaximumHeight(int(23 * s));
    }
    previewFrame->setMinimumSize(int(228 * s), int(325 * s));
    previewLab->setMinimumWidth(int(229 * s));
}

void ImagePropertyDialog::applyStyles()
{
    // The lists that drop down from the combo boxes get a style sheet in the dark skin only;
    // otherwise they keep what they have.
    if (isDarkSkin()) {
        const QString list = QStringLiteral("QListView{border:none; outline: 0px; background-color: #4d4f50;}"
                                            "QListView::item{height: 25px;}QListView::item:selected{background: #F3F3F3;}");
        zoomCombo->view()->setStyleSheet(list);
        unitCombo->view()->setStyleSheet(list);
    }
    const QString arrows = QStringLiteral("QSpinBox::up-arrow{image:url(") + themeImagePath(2, QStringLiteral("up.png"))
                           + QStringLiteral(");}QSpinBox::down-arrow{image:url(")
                           + themeImagePath(2, QStringLiteral("down.png")) + QStringLiteral(");}");
    wSpinBox->setStyleSheet(arrows);
    hSpinBox->setStyleSheet(arrows);
    for (QCheckBox* c : {trans, bkgnd, toggle, keepRatioBox})
        c->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(21)));
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok)) {
        ok->setStyleSheet(pushButtonStyleSheet(1));
        ok->setFixedSize(75, 25);
        ok->setText(tr("Ok"));
    }
    if (QPushButton* cancel = buttonBox->button(QDialogButtonBox::Cancel)) {
        cancel->setStyleSheet(pushButtonStyleSheet(0));
        cancel->setFixedSize(75, 25);
        cancel->setText(tr("Cancel"));
    }
}

void ImagePropertyDialog::accept()
{
    QDialog::accept();
}

// Translates the combo index into the code UnitUtil takes. The two differ for inch, where index 3
// gives code 5.
int ImagePropertyDialog::unitCode() const
{
    return kUnitCodes[qBound(0, m_unit, 3)];
}

void ImagePropertyDialog::setImageSize(double w, double h)
{
    m_width = w;
    m_height = h;
    // A height below 1 would make the ratio huge or divide by zero, so the width stands in for it.
    // A size of 800 x 400 gives the ratio 2.
    m_ratio = h < 1 ? w : w / h;
    showSize();
}

void ImagePropertyDialog::showSize()
{
    double w = m_width, h = m_height;
    if (m_unit != 0) {
        w = UnitUtil::pixelToUnit(w, unitCode());
        h = UnitUtil::pixelToUnit(h, unitCode());
    }
    // Without the blockers each setText would run the edit slots, which would compute the pixel
    // size again from the shortened text.
    const QSignalBlocker b1(fitWEdit), b2(fitHEdit);
    fitWEdit->setText(number(w));
    fitHEdit->setText(number(h));
}

// Measures the outline of what the scope covers, then turns it into a pixel size by the size mode.
// A null page means the view's current one. Without a view, page or selection to measure it
// returns early, and the former size stays.
void ImagePropertyDialog::computeImageSize(JXPage* page)
{
    if (!m_view)
        return;
    if (!page)
        page = m_view->page();
    QRectF rect;
    switch (m_scope) {
    case 0:
    case 1:
        if (!page)
            return;
        rect = page->getOutline2(79);
        break;
    case 2: {
        JXOpeObject* sel = m_view->selection();
        if (!sel)
            return;
        QVector<JXMMShape*> topics;
        if (JXMultiSel* multi = sel->objToMultiSel())
            topics = multi->allMMShapes();
        else if (JXMMShape* t = sel->objToMMShape())
            topics << t;
        // The area is the union of the outlines that are neither hidden nor empty. If none is
        // left, the rectangle stays 0 x 0.
        for (JXMMShape* t : topics) {
            if (t->isHidden(false))
                continue;
            const QRectF r = t->getOutline2(15);
            if (!r.isEmpty())
                rect = rect.united(r);
        }
        break;
    }
    case 3: {
        JXOpeObject* sel = m_view->selection();
        if (!sel)
            return;
        rect = sel->getOutline2(15);
        break;
    }
    default:
        return;
    }
    // An outline of 760 x 360 becomes 800 x 400 in original size and 380 x 180 at zoom 0.5. In fit
    // mode it is used only while no size exists, so a typed size survives a change of scope and
    // applies to each page of an export.
    if (m_sizeMode == 0) {
        m_width = rect.width() + 40;
        m_height = rect.height() + 40;
    } else if (m_sizeMode == 1) {
        m_width = rect.width() * m_zoom;
        m_height = rect.height() * m_zoom;
    } else if (m_width == 0 && m_height == 0) {
        m_width = rect.width();
        m_height = rect.height();
    }
    m_ratio = m_height < 1 ? m_width : m_width / m_height;
    showSize();
}

// The typed number is in the shown unit. With the ratio kept, the height follows from it: at ratio
// 2, a width of 1000 pixels gives a height of 500. The height edit is blocked while it is filled,
// or its slot would change the width in turn. Text that is no number counts as 0.
void ImagePropertyDialog::on_fitWEdit_textChanged(const QString& text)
{
    const double w = text.toDouble();
    // An empty picture has no ratio to keep.
    if (keepRatioBox->isChecked() && m_ratio > 0) {
        const double h = w / m_ratio;
        const QSignalBlocker block(fitHEdit);
        if (m_unit == 0) {
            m_height = qRound(h);
            fitHEdit->setText(QString::number(qRound(h)));
        } else {
            m_height = qRound(UnitUtil::unitToPixel(h, unitCode()));
            fitHEdit->setText(number(h));
        }
    }
    m_width = m_unit == 0 ? w : UnitUtil::unitToPixel(w, unitCode());
    // With the ratio kept the preview would look the same, since it is scaled to fit its frame.
    if (!keepRatioBox->isChecked())
        updatePreview();
}

// Mirror of the width slot: at ratio 2, a height of 300 pixels gives a width of 600. The height is
// rounded to whole pixels, the width is not.
void ImagePropertyDialog::on_fitHEdit_textChanged(const QString& text)
{
    const double h = text.toDouble();
    if (keepRatioBox->isChecked() && m_ratio > 0) {
        const double w = m_ratio * h;
        const QSignalBlocker block(fitWEdit);
        if (m_unit == 0) {
            m_width = w;
            fitWEdit->setText(number(w));
        } else {
            m_width = UnitUtil::unitToPixel(w, unitCode());
            fitWEdit->setText(number(w));
        }
    }
    m_height = m_unit == 0 ? qRound(h) : qRound(UnitUtil::unitToPixel(h, unitCode()));
    if (!keepRatioBox->isChecked())
        updatePreview();
}

// Locks the proportions as they are now, which may differ from the outline's if both edits were
// changed freely. A size of 900 x 300 is then kept at ratio 3.
void ImagePropertyDialog::on_keepRatioBox_clicked(bool checked)
{
    if (checked)
        m_ratio = m_height < 1 ? m_width : m_width / m_height;
}

// Changes only how the size is shown. The text is rounded to whole units, but the blocked edits do
// not feed it back, so the pixel size keeps its exact value.
void ImagePropertyDialog::on_unitCombo_currentIndexChanged(int index)
{
    m_unit = qBound(0, index, 3);
    if (cfg())
        cfg()->imageUnit = m_unit;
    double w = m_width, h = m_height;
    if (m_unit != 0) {
        w = UnitUtil::pixelToUnit(w, unitCode());
        h = UnitUtil::pixelToUnit(h, unitCode());
    }
    const QSignalBlocker b1(fitWEdit), b2(fitHEdit);
    fitWEdit->setText(QString::number(qRound(w)));
    fitHEdit->setText(QString::number(qRound(h)));
}

void ImagePropertyDialog::on_originalBtn_clicked()
{
    m_sizeMode = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{zoomCombo, fitWEdit, fitHEdit, product2, keepRatioBox, unitCombo})
        w->setEnabled(false);
    computeImageSize(nullptr);
    updatePreview();
    if (cfg())
        cfg()->imageSizeMode = 0;
}

void ImagePropertyDialog::on_zoomBtn_clicked()
{
    m_sizeMode = 1;
    zoomCombo->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{fitWEdit, fitHEdit, product2, keepRatioBox, unitCombo})
        w->setEnabled(false);
    // The zoom slot writes the same value to the member and to the configuration, so this picks up
    // the zoom chosen last.
    if (cfg())
        m_zoom = cfg()->imageZoom;
    computeImageSize(nullptr);
    updatePreview();
    if (cfg())
        cfg()->imageSizeMode = 1;
}

void ImagePropertyDialog::on_fitSizeBtn_clicked()
{
    m_sizeMode = 2;
    zoomCombo->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{fitWEdit, fitHEdit, product2, keepRatioBox, unitCombo})
        w->setEnabled(true);
    // Switching from another mode keeps the size that mode computed as the starting point for the
    // edits.
    computeImageSize(nullptr);
    updatePreview();
    if (cfg())
        cfg()->imageSizeMode = 2;
}

void ImagePropertyDialog::on_zoomCombo_currentIndexChanged(int index)
{
    // Index 5 gives 0.5, for example. An index outside the table, such as -1 for no entry, leaves
    // the former zoom in force.
    if (index >= 0 && index < 8)
        m_zoom = kZooms[index];
    computeImageSize(nullptr);
    if (cfg())
        cfg()->imageZoom = m_zoom;
}

// Scopes are 0 for all pages, 1 for the current page, 2 for selected branches and 3 for selected
// shapes. The member has to be set before the calls below, which all read it.
void ImagePropertyDialog::setScope(int scope)
{
    m_scope = scope;
    updatePagesHint();
    if (cfg())
        cfg()->imageScope = scope;
    computeImageSize(nullptr);
    updatePreview();
}

void ImagePropertyDialog::updatePagesHint()
{
    JXDocument* doc = m_view ? m_view->document() : nullptr;
    // The same condition as folderMode in exportImages, so the hint appears just when the pages go
    // into a folder. Change both together.
    pagesHint->setVisible(m_scope == 0 && doc && doc->pageCount() > 1);
}

void ImagePropertyDialog::on_pagesBtn_clicked() { setScope(0); }
void ImagePropertyDialog::on_curPageBtn_clicked() { setScope(1); }
void ImagePropertyDialog::on_selBranchBtn_clicked() { setScope(2); }
void ImagePropertyDialog::on_selShapeBtn_clicked() { setScope(3); }

// Only mode 3 lets the user edit the boxes. Their signals are blocked while they are filled, so a
// value the boxes limit to 1 to 3000 does not flow back into the members.
void ImagePropertyDialog::setResolution(int mode, int x, int y)
{
    m_resolutionMode = mode;
    for (QWidget* w : std::initializer_list<QWidget*>{wSpinBox, hSpinBox, product, unit})
        w->setEnabled(mode == 3);
    m_dpiX = x;
    m_dpiY = y;
    {
        const QSignalBlocker b1(wSpinBox), b2(hSpinBox);
        wSpinBox->setValue(x);
        hSpinBox->setValue(y);
    }
    if (cfg()) {
        cfg()->imageResolutionMode = mode;
        cfg()->imageDpiX = x;
        cfg()->imageDpiY = y;
    }
}

void ImagePropertyDialog::on_screenBtn_clicked() { setResolution(0, 96, 96); }
void ImagePropertyDialog::on_sourceBtn_clicked() { setResolution(2, 300, 300); }
void ImagePropertyDialog::on_printerBtn_clicked() { setResolution(1, 600, 600); }
// Starts from the values now in force: after Screen, the boxes open for editing at 96 x 96.
void ImagePropertyDialog::on_customBtn_clicked() { setResolution(3, m_dpiX, m_dpiY); }

void ImagePropertyDialog::on_wSpinBox_valueChanged(int value)
{
    m_dpiX = value;
    if (cfg())
        cfg()->imageDpiX = value;
}

void ImagePropertyDialog::on_hSpinBox_valueChanged(int value)
{
    m_dpiY = value;
    if (cfg())
        cfg()->imageDpiY = value;
}

void ImagePropertyDialog::on_bkgnd_clicked(bool checked)
{
    if (checked != exportFlag(kBackground)) {
        setExportFlag(kBackground, checked);
        updatePreview();
    }
}

void ImagePropertyDialog::on_toggle_clicked(bool checked)
{
    if (checked != exportFlag(kToggles)) {
        setExportFlag(kToggles, checked);
        updatePreview();
    }
}

void ImagePropertyDialog::on_trans_clicked(bool checked)
{
    // No new preview is needed, because updatePreview always draws on opaque white and does not
    // read this flag.
    if (checked != exportFlag(kTransparent))
        setExportFlag(kTransparent, checked);
}

// Picks the object to draw for the scope. For selected branches it also adds a bit to the caller's
// flags, so it must be called before they are passed on for drawing. The result is null when there
// is nothing to draw, and both callers test for that.
JXOpeObject* ImagePropertyDialog::renderObject(JXPage* page, unsigned& flags) const
{
    if (m_scope == 0)
        return page;
    if (m_scope == 1)
        return m_view ? m_view->page() : nullptr;
    JXOpeObject* sel = m_view ? m_view->selection() : nullptr;
    if (!sel)
        return nullptr;
    if (m_scope == 3)
        return sel;
    flags |= 0x1000;
    if (JXMultiSel* multi = sel->objToMultiSel()) {
        const QVector<JXMMShape*> top = multi->topMMShapes();
        return top.isEmpty() ? nullptr : top.first();
    }
    return sel;
}

void ImagePropertyDialog::updatePreview()
{
    JXPage* page = m_view ? m_view->page() : nullptr;
    if (!page || m_width <= 0 || m_height <= 0)
        return;
    const double d = UnitUtil::dpiScale();
    // The smaller factor makes both sides fit. At display scale 1, a size of 800 x 400 gives 188 /
    // 800 = 0.235 and 300 / 400 = 0.75; 0.235 wins, and the bitmap becomes 208 x 114.
    const double k = std::min((228 * d - 40) / m_width, (340 * d - 40) / m_height);
    const QSize size(qRound(m_width * k + 20), qRound(m_height * k + 20));
    // The two values differ by the bit 8, the same one exportImages adds when the background is
    // switched off.
    unsigned flags = exportFlag(kBackground) ? 80 : 88;
    if (exportFlag(kToggles))
        flags |= 0x2000;
    // For all pages the preview shows the view's current page, since that is the page handed over.
    JXOpeObject* obj = renderObject(page, flags);
    if (!obj)
        return;
    m_preview = obj->toBitmap(QColor(255, 255, 255, 255), size, flags, 20, true);
    previewLab->setPixmap(m_preview);
}

// Only the part after the last dot goes: "Plan.v2.png" gives the folder "Plan.v2" beside the
// chosen file. The constructor uses the same function for the hint, so the folder shown is the one
// written to.
QString ImagePropertyDialog::pageFolderFor(const QString& path)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    const QString suffix = info.suffix();
    if (!suffix.isEmpty())
        name.chop(suffix.size() + 1);
    return info.absolutePath() + QLatin1Char('/') + name;
}

// Returns true only when each picture was written. It overwrites the dialog's width and height
// while it runs, as it computes the size anew for each page.
bool ImagePropertyDialog::exportImages(const QString& path)
{
    JXDocument* doc = m_view ? m_view->document() : nullptr;
    if (!doc || !doc->page() || doc->pageCount() < 1)
        return false;
    if (m_view->checkMemory(1000000))
        return false;
    const QCursor viewCursor = m_view->cursor();
    m_view->setCursor(Qt::WaitCursor);
    setCursor(Qt::WaitCursor);
    // Each way out after this point has to call it, or the wait cursors stay on the view and the
    // dialog.
    auto restore = [&]() {
        setCursor(Qt::ArrowCursor);
        m_view->setCursor(viewCursor);
    };

    const QFileInfo info(path);
    const QString format = JXImage::suffixToFormat(info.suffix());
    QColor bg(Qt::white);
    // Transparency applies only to PNG, and a path without an extension counts as PNG here. For
    // other formats the check box has no effect and the background stays opaque white.
    if (trans->isChecked() && (info.suffix().isEmpty() || JXImage::formatToSuffix(format) == QLatin1String("png")))
        bg.setAlpha(0);

    // A document with a single page is written straight to the given path, even in the all pages
    // scope.
    const bool folderMode = m_scope == 0 && doc->pageCount() > 1;
    const QString folder = folderMode ? pageFolderFor(path) : QString();
    QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
    if (folderMode && !QDir().mkpath(folder)) {
        CustomMsgBox::showInformation(nullptr, tr("Export"), tr("System disk has no permission."));
        restore();
        return false;
    }
    QVector<JXPage*> pages;
    if (m_scope == 0)
        pages = doc->pages();
    else
        pages << doc->page();
    // Kept outside the loop, so pageFileName gets the same set for each page of this run.
    QSet<QString> used;
    bool ok = true;
    QString reason;
    for (int i = 0; i < pages.size(); ++i) {
        JXPage* page = pages.at(i);
        unsigned flags = 0x40050;
        if (!exportFlag(kBackground))
            flags |= 8;
        if (exportFlag(kToggles))
            flags |= 0x2000;
        // Must come before the output size is worked out, because pages may differ in extent. The
        // result counts in 96 dpi pixels and is scaled below: a width of 800 at 300 dpi becomes
        // 800 * 300 / 96 = 2500.
        computeImageSize(page);
        JXOpeObject* obj = renderObject(page, flags);
        const int margin = m_scope >= 2 ? 20 : 40;
        QString file = path;
        if (folderMode) {
            file = folder + QLatin1Char('/') + ExportRun::pageFileName(page, doc->indexOf(page), suffix, used);
            // A file name that would land outside the folder is not written. The export then
            // counts as failed, but the remaining pages are still processed.
            if (!ExportRun::isDirectlyInside(file, folder)) {
                ok = false;
                continue;
            }
        }
        // A zoomed or fitted size is drawn at the chosen resolution; the
        // original size follows the resolution alone.
        const QSizeF size(m_width * m_dpiX / 96.0, m_height * m_dpiY / 96.0);
        if (m_sizeMode != 0)
            flags |= 0x8000;
        QString error;
        // A failed page does not stop the others. Only the first error text is kept for the
        // message at the end.
        if (!obj || !ImageExport::exportImage(obj, file, bg, size, flags, m_dpiX, m_dpiY, margin, &error)) {
            ok = false;
            if (reason.isEmpty())
                reason = error;
        }
    }
    m_view->clearCache();
    // In folder mode the folder is opened even after a failure, since some of the pages may have
    // been written. A single file is opened only on success.
    if (ok || folderMode)
        ExportRun::openResult(m_view, folderMode ? folder : path);
    restore();
    if (ok) {
        ExportRun::recordSuccess(QStringLiteral("Graphics"));
        ExportRun::showPublishInvitation(m_main);
    } else {
        QString text = tr("Failed to export. The image cache is too large. Please restart the software and try again.");
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + CustomMsgBox::escaped(reason);
        CustomMsgBox::showInformation(this, tr("Export"), text);
    }
    return ok;
}
