#include "ExportOptionsDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DialogButtonBox.h"
#include "ExportRun.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "SkinStyleSheets.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "ExportFlags.h"

namespace {

constexpr int kRadiationLayout = 30;

uint configFlags()
{
    return JXDocument::s_config ? JXDocument::s_config->exportFlags : 0x4114FFCu;
}

void setOptionFlag(uint bit, bool on)
{
    if (!JXDocument::s_config)
        return;
    if (on)
        JXDocument::s_config->exportFlags |= bit;
    else
        JXDocument::s_config->exportFlags &= ~bit;
}

QString mapImage(const QString& name)
{
    return (UnitUtil::isSmallImgReal() ? QStringLiteral(":/map/image32/map/") : QStringLiteral(":/map/image/map/"))
           + name;
}

} // namespace

ExportOptions::ExportOptions() : ExportOptions(configFlags()) {}

ExportOptions::ExportOptions(uint f)
{
    bool* bits[] = {&thumbnail, &thumbnailCompanion, &summary, &floating, &tags, &marks,
                    &images, &notes, &comments, &hyperlinks, &attachments, &relationships};
    for (int i = 0; i < 12; ++i)
        *bits[i] = f & (1u << i);
    taskInformation = f & (1u << 18);
    rowMode = f & (1u << 19);
    background = f & (1u << 20);
    toggleIcon = f & (1u << 21);
}

uint ExportOptions::applyTo(uint f) const
{
    const bool bits[] = {thumbnail, thumbnailCompanion, summary, floating, tags, marks,
                         images, notes, comments, hyperlinks, attachments, relationships};
    for (int i = 0; i < 12; ++i)
        f = bits[i] ? (f | (1u << i)) : (f & ~(1u << i));
    auto put = [&f](int bit, bool on) { f = on ? (f | (1u << bit)) : (f & ~(1u << bit)); };
    put(18, taskInformation);
    put(19, rowMode);
    put(20, background);
    put(21, toggleIcon);
    return f;
}

QStringList ExportDialog::pageSizeNames()
{
    return {tr("Auto size"), tr("Letter, 8.5 in x 11 in"), tr("Folio, 8.5 in x 13 in"), tr("Legal, 8.5 in x 14 in"),
            tr("Executive, 7.25 in x 10.5 in"), tr("Statement, 5.5 in x 8.5 in"), tr("#10 Envelope, 4.125 in x 9.5 in"),
            tr("Monarch Envelope, 3.875 in x 7.5 in"), tr("Tabloid, 11 in x 17 in"), tr("Letter Small, 8 1/2 in x 11 in"),
            tr("C Sheet, 17 in x 22 in"), tr("D Sheet, 22 in x 34 in"), tr("E Sheet, 34 in x 44 in"),
            tr("A3 sheet, 297 mm x 420 mm"), tr("A4 sheet, 210 mm x 297 mm"), tr("A5 sheet, 148 mm x 210 mm"),
            tr("B4 sheet, 250 mm x 354 mm"), tr("B5 sheet, 182 mm x 257 mm"), tr("DL Envelope, 110 mm x 220 mm"),
            tr("C5 Envelope, 162 mm x 229 mm"), tr("Quarto, 215 mm x 275 mm"), tr("C6 Envelope, 114 mm x 162 mm"),
            tr("B5 Envelope, 176 mm x 250 mm")};
}

ExportDialog::ExportDialog(QWidget* parent, int kind, bool legacyXls) : CustomDialog(parent)
{
    DataFormat::data_event2("Export", "SL065_Export_Settings");
    m_frame = AppFrame::ofWindow(parent);
    m_main = m_frame ? m_frame->frameWindow() : nullptr;
    m_view = m_frame ? m_frame->mdiView() : nullptr;
    if (!m_main || !m_view)
        return;
    m_s = UnitUtil::dpiScale();
    setFont(JXVersion::menuFont());
    m_kind = kind;
    m_legacyXls = legacyXls;
    setWindowTitle(kindTitle(kind));   // before the body: the title strip takes it then
    documentMode = false;

    m_optionStack = new QStackedWidget(this);
    m_previewStack = new QStackedWidget(this);
    const double s96 = UnitUtil::dpiScale96();
    const QSize labelSize = kind == Pdf ? QSize(int(240 * s96), int(393 * s96)) : QSize(int(225 * s96), int(360 * s96));
    auto makeLabel = [this](const QSize& size) {
        auto* l = new QLabel(m_previewStack);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Plain);
        l->setAlignment(Qt::AlignCenter);
        l->setFixedSize(size);
        m_previewStack->addWidget(l);
        return l;
    };
    m_docLabel = makeLabel(labelSize);
    m_mapLabel = makeLabel(labelSize);
    m_slidesArea = new QScrollArea(m_previewStack);
    m_slidesArea->setWidgetResizable(true);
    m_previewStack->addWidget(m_slidesArea);
    m_excelLabel = makeLabel(QSize(int(225 * s96), int(275 * s96)));
    m_deckArea = new QScrollArea(m_previewStack);
    m_deckArea->setWidgetResizable(true);
    m_previewStack->addWidget(m_deckArea);

    auto* panel = new QWidget(m_optionStack);
    m_optionStack->addWidget(panel);
    buildOptionsPanel(panel);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(int(6 * m_s));
    top->addWidget(m_optionStack, 0);
    top->addWidget(m_previewStack, 1);
    auto* buttons = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->layout()->setSpacing(qRound(6 * m_s));
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExportDialog::reject);
    auto* outer = new QVBoxLayout;
    outer->setSpacing(int(11 * m_s));
    outer->addLayout(top);
    outer->addWidget(buttons, 0, Qt::AlignRight);
    outer->addStretch();
    outer->setContentsMargins(int(5 * m_s), int(42 * m_s), int(5 * m_s), int(5 * m_s));
    setContentLayout(outer);

    if (kind == Excel && !legacyXls) {
        m_excelRow = new QWidget(this);
        auto* row = new QHBoxLayout(m_excelRow);
        row->setContentsMargins(int(12 * m_s), int(3 * m_s), int(6 * m_s), int(7 * m_s));
        row->setSpacing(int(12 * m_s));
        row->addWidget(addCheck(tr("Row Mode"), options.rowMode, &ExportDialog::rowModeBoxChecked));
        row->addWidget(addCheck(tr("Task Information"), options.taskInformation, &ExportDialog::taskInfoBoxChecked));
        row->addStretch();
        outer->insertWidget(1, m_excelRow);
    }
    applyKind();
    stylePreviewLabels();
}

ExportDialog::~ExportDialog() = default;

CustomCheckBox* ExportDialog::addCheck(const QString& text, bool checked, void (ExportDialog::*slot)(bool))
{
    auto* box = new CustomCheckBox(text, this);
    box->setChecked(checked);
    box->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(21)));
    connect(box, &QCheckBox::clicked, this, slot);
    m_checks << box;
    return box;
}

CustomCheckBox* ExportDialog::checkBox(const QString& text) const
{
    for (CustomCheckBox* c : m_checks)
        if (c->text() == text)
            return c;
    return nullptr;
}

void ExportDialog::buildOptionsPanel(QWidget* panel)
{
    JXDocument* doc = m_view->document();
    if (!doc || doc->pageCount() < 1)
        return;
    const int m = int(11 * m_s);
    m_mapRadio = new QRadioButton(tr("Export Map"), panel);
    m_mapRadio->setChecked(true);
    m_docRadio = new QRadioButton(tr("Export Document"), panel);
    connect(m_mapRadio, &QRadioButton::clicked, this, &ExportDialog::diagramRadioBtnClick);
    connect(m_docRadio, &QRadioButton::clicked, this, &ExportDialog::documentRadioBtnClick);
    for (QRadioButton* r : {m_mapRadio, m_docRadio})
        r->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(22)));

    m_mapGroup = new QGroupBox(panel);
    auto* mapGrid = new QGridLayout(m_mapGroup);
    mapGrid->setContentsMargins(m, m, m, m);
    mapGrid->setSpacing(m);
    mapGrid->addWidget(addCheck(tr("Background"), options.background, &ExportDialog::bkgroundChecked), 0, 0);
    mapGrid->addWidget(addCheck(tr("Toggle icon"), options.toggleIcon, &ExportDialog::toggleChecked), 0, 1);
    // what each choice writes: a picture of the map, or the topics as text
    const QString mapGives = tr("A picture of each page; its text cannot be edited.");
    const QString docGives = tr("The topics as text you can edit.");
    m_mapRadio->setToolTip(mapGives);
    m_docRadio->setToolTip(docGives);
    m_mapHint = new QLabel(mapGives, m_mapGroup);
    m_mapHint->setWordWrap(true);
    mapGrid->addWidget(m_mapHint, 1, 0, 1, 2);

    m_docGroup = new QGroupBox(panel);
    m_docGroup->setMinimumWidth(int(314 * m_s));

    m_rangeLabel = new QLabel(QObject::tr("Export Range:"), panel);
    m_sizeLabel = new QLabel(tr("Page size:"), panel);
    m_orientLabel = new QLabel(tr("Orientation:"), panel);
    m_pageSize = new CustomComboBox(panel);
    m_orientation = new CustomComboBox(panel);
    m_range = new CustomComboBox(panel);
    for (QWidget* w : std::initializer_list<QWidget*>{m_rangeLabel, m_sizeLabel, m_orientLabel, m_pageSize,
                                                      m_orientation, m_range})
        w->hide();
    for (CustomComboBox* c : {m_pageSize, m_orientation, m_range})
        c->setFixedHeight(int(23 * m_s));
    m_pageSize->blockSignals(true);
    m_pageSize->addItems(pageSizeNames());
    m_pageSize->blockSignals(false);
    m_orientation->addItems({tr("Portrait Orientation"), tr("Landscape Orientation")});
    m_orientation->setCurrentIndex(1);
    m_range->addItem(QObject::tr("Export All Pages"));
    for (JXPage* p : doc->pages())
        m_range->addItem(p == doc->page() ? p->name() + QStringLiteral(" (%1)").arg(tr("Current Page")) : p->name());
    m_range->setCurrentIndex(0);
    setOptionFlag(kAllPages, true);
    setOptionFlag(kSinglePage, false);
    connect(m_range, QOverload<int>::of(&QComboBox::activated), this, &ExportDialog::indexClicked);
    connect(m_pageSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ExportDialog::pageSizeComboxChange);

    const bool elementsShown = m_kind == PowerPoint || m_kind == Word || m_kind == Pdf || m_kind == NoteService;
    struct Element
    {
        const char* text;
        bool ExportOptions::*field;
        void (ExportDialog::*slot)(bool);
        int row, col;
    };
    const Element elements[] = {
        {QT_TR_NOOP("Thumbnail"), &ExportOptions::thumbnail, &ExportDialog::thumbnailBoxChecked, 0, 0},
        {QT_TR_NOOP("Attachment"), &ExportOptions::attachments, &ExportDialog::attachmentBoxChecked, 0, 1},
        {QT_TR_NOOP("Hyperlink"), &ExportOptions::hyperlinks, &ExportDialog::hyperlinkBoxChecked, 1, 0},
        {QT_TR_NOOP("Relationship"), &ExportOptions::relationships, &ExportDialog::relationBoxChecked, 1, 1},
        {QT_TR_NOOP("Mark"), &ExportOptions::marks, &ExportDialog::markBoxChecked, 2, 0},
        {QT_TR_NOOP("Tag"), &ExportOptions::tags, &ExportDialog::tagBoxChecked, 2, 1},
        {QT_TR_NOOP("Image"), &ExportOptions::images, &ExportDialog::imageBoxChecked, 3, 0},
        {QT_TR_NOOP("Comment"), &ExportOptions::comments, &ExportDialog::commentBoxChecked, 3, 1},
        {QT_TR_NOOP("Note"), &ExportOptions::notes, &ExportDialog::noteBoxChecked, 4, 0},
        {QT_TR_NOOP("Summary"), &ExportOptions::summary, &ExportDialog::summaryBoxChecked, 4, 1},
        {QT_TR_NOOP("Floating"), &ExportOptions::floating, &ExportDialog::floatingtBoxChecked, 5, 0},
    };
    auto* docGrid = new QGridLayout(m_docGroup);
    docGrid->setContentsMargins(m, m, m, m);
    docGrid->setSpacing(m);
    for (const Element& e : elements) {
        CustomCheckBox* box = addCheck(tr(e.text), options.*(e.field), e.slot);
        if (elementsShown)
            docGrid->addWidget(box, e.row, e.col);
        else
            box->hide();
    }
    if (elementsShown) {
        m_docHint = new QLabel(docGives, m_docGroup);
        m_docHint->setWordWrap(true);
        docGrid->addWidget(m_docHint, 6, 0, 1, 2);
    }
    if (m_kind == Excel) {
        m_mapGroup->hide();
        m_mapRadio->hide();
        m_docRadio->hide();
        const int m5 = int(5 * m_s);
        docGrid->setContentsMargins(m5, m5, m5, m5);
        docGrid->setSpacing(m5);
        m_hubRadio = new QRadioButton(tr("Hub Layout"), m_docGroup);
        m_hubRadio->setChecked(true);
        m_outlineRadio = new QRadioButton(tr("Outliner"), m_docGroup);
        docGrid->addWidget(m_hubRadio, 0, 0, Qt::AlignLeft);
        docGrid->addWidget(m_outlineRadio, 1, 0, Qt::AlignLeft);
        connect(m_hubRadio, &QRadioButton::clicked, this, &ExportDialog::hubRadioBtnClick);
        connect(m_outlineRadio, &QRadioButton::clicked, this, &ExportDialog::outlineRadioBtnClick);
    }

    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(int(6 * m_s));
    if (m_kind == Pdf || m_kind == SlidePdf) {
        auto* grid = new QGridLayout;
        grid->addWidget(m_sizeLabel, 0, 0);
        grid->addWidget(m_pageSize, 0, 1);
        grid->addWidget(m_orientLabel, 1, 0);
        grid->addWidget(m_orientation, 1, 1);
        grid->addWidget(m_rangeLabel, 2, 0);
        grid->addWidget(m_range, 2, 1);
        v->addLayout(grid);
    }
    if (m_kind == NoteService) {
        m_mapGroup->hide();
        m_mapRadio->hide();
        m_docRadio->hide();
        m_mapRadio->setChecked(false);
        v->addWidget(new QLabel(tr("Export Document"), panel));
        documentMode = true;
        m_previewStack->setCurrentIndex(0);
    }
    const int indent = int(12 * m_s);
    v->addWidget(m_mapRadio);
    auto* mapRow = new QHBoxLayout;
    mapRow->setContentsMargins(indent, 0, 0, 0);
    mapRow->addWidget(m_mapGroup);
    v->addLayout(mapRow);
    v->addStretch();
    v->addWidget(m_docRadio);
    auto* docRow = new QHBoxLayout;
    docRow->setContentsMargins(indent, 0, 0, 0);
    docRow->addWidget(m_docGroup);
    v->addLayout(docRow, 1);
}

QString ExportDialog::kindTitle(int kind)
{
    switch (kind) {
    case PowerPoint: return tr("Export PPT");
    case Word: return tr("Export Word");
    case Excel: return tr("Export Excel");
    case NoteService: return tr("Export to YouDao Note");
    default: return tr("Export PDF");
    }
}

void ExportDialog::applyKind()
{
    static const QSize sizes[] = {{620, 490}, {620, 490}, {640, 516}, {420, 438}, {600, 338}, {620, 490}};
    const int k = qBound(0, m_kind, 5);
    int w = sizes[k].width(), h = sizes[k].height();
    if (m_kind == Excel && m_legacyXls) {
        w = 400;
        h = 355;
    }
    setDialogSize(int(w * m_s), int(h * m_s));
    if (!m_mapGroup)
        return;
    switch (m_kind) {
    case PowerPoint:
    case Word:
        m_mapGroup->setEnabled(true);
        m_docGroup->setEnabled(false);
        m_previewStack->setCurrentIndex(1);
        break;
    case Pdf:
        m_mapGroup->setEnabled(true);
        m_docGroup->setEnabled(false);
        m_previewStack->setCurrentIndex(1);
        m_pageSize->setCurrentIndex(0);
        m_orientation->setCurrentIndex(1);
        m_range->setCurrentIndex(0);
        for (QWidget* w : std::initializer_list<QWidget*>{m_rangeLabel, m_sizeLabel, m_orientLabel, m_pageSize,
                                                          m_orientation, m_range})
            w->show();
        m_orientLabel->setEnabled(false);
        m_orientation->setEnabled(false);
        break;
    case Excel:
        m_docGroup->setMinimumWidth(int(100 * m_s));
        m_previewStack->setCurrentIndex(3);
        break;
    case SlidePdf:
        m_previewStack->setCurrentIndex(4);
        m_pageSize->setCurrentIndex(14);
        m_orientation->setCurrentIndex(0);
        m_mapGroup->setEnabled(true);
        m_docGroup->setEnabled(false);
        m_docGroup->hide();
        m_mapRadio->hide();
        m_docRadio->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{m_sizeLabel, m_orientLabel, m_pageSize, m_orientation}) {
            w->show();
            w->setEnabled(true);
        }
        m_rangeLabel->hide();
        m_range->hide();
        break;
    case NoteService:
        m_docGroup->setEnabled(true);
        m_previewStack->setCurrentIndex(0);
        break;
    default:
        break;
    }
    updatePreview();
}

void ExportDialog::pageSizeAndOrientation(int& pageSizeIndex, bool& landscape) const
{
    pageSizeIndex = m_pageSize ? m_pageSize->currentIndex() : 0;
    landscape = m_orientation && m_orientation->currentIndex() != 0;
}

int ExportDialog::rangeIndex() const
{
    return m_range ? m_range->currentIndex() : 0;
}

void ExportDialog::showPublishInvitation()
{
    ExportRun::showPublishInvitation(m_main);
}

void ExportDialog::diagramRadioBtnClick(bool checked)
{
    documentMode = false;
    const QSignalBlocker b1(m_mapRadio), b2(m_docRadio);
    m_previewStack->setCurrentIndex(1);
    m_mapGroup->setEnabled(checked);
    m_docGroup->setEnabled(!checked);
    if (m_kind == Pdf) {
        m_pageSize->setCurrentIndex(0);
        m_orientation->setCurrentIndex(1);
        m_range->setCurrentIndex(0);
    }
}

void ExportDialog::documentRadioBtnClick(bool checked)
{
    documentMode = true;
    const QSignalBlocker b1(m_mapRadio), b2(m_docRadio);
    m_previewStack->setCurrentIndex(m_kind == PowerPoint ? 2 : m_kind == Excel ? 3 : 0);
    updatePreview();
    m_mapGroup->setEnabled(!checked);
    m_docGroup->setEnabled(checked);
    if (m_kind == Pdf) {
        m_pageSize->setCurrentIndex(14);
        m_orientation->setCurrentIndex(0);
    }
}

void ExportDialog::pageSizeComboxChange(int index)
{
    m_orientLabel->setEnabled(index != 0);
    m_orientation->setEnabled(index != 0);
}

void ExportDialog::indexClicked(int index)
{
    JXDocument* doc = m_view ? m_view->document() : nullptr;
    if (!doc || doc->pageCount() == 0)
        return;
    if (index == 0) {
        setOptionFlag(kAllPages, true);
        setOptionFlag(kSinglePage, false);
    } else if (index >= 1 && index <= doc->pageCount()) {
        setOptionFlag(kAllPages, false);
        setOptionFlag(kSinglePage, true);
        JXPage* page = doc->pageByIndex(index - 1);
        m_view->setActivePage(page, true, false);
        m_view->onViewEvent(10, 4, 2100000000);
        m_view->viewport()->update();
        paintMapPreview(page);
    }
}

#define ELEMENT_SLOT(name, field)                                                                                     \
    void ExportDialog::name(bool checked)                                                                             \
    {                                                                                                                 \
        options.field = checked;                                                                                      \
        updatePreview();                                                                                              \
    }
ELEMENT_SLOT(bkgroundChecked, background)
ELEMENT_SLOT(toggleChecked, toggleIcon)
ELEMENT_SLOT(hyperlinkBoxChecked, hyperlinks)
ELEMENT_SLOT(attachmentBoxChecked, attachments)
ELEMENT_SLOT(tagBoxChecked, tags)
ELEMENT_SLOT(commentBoxChecked, comments)
ELEMENT_SLOT(summaryBoxChecked, summary)
ELEMENT_SLOT(floatingtBoxChecked, floating)
ELEMENT_SLOT(markBoxChecked, marks)
ELEMENT_SLOT(noteBoxChecked, notes)
ELEMENT_SLOT(imageBoxChecked, images)
ELEMENT_SLOT(relationBoxChecked, relationships)
ELEMENT_SLOT(taskInfoBoxChecked, taskInformation)
ELEMENT_SLOT(rowModeBoxChecked, rowMode)
#undef ELEMENT_SLOT

void ExportDialog::thumbnailBoxChecked(bool checked)
{
    options.thumbnail = checked;
    if (!checked)
        options.thumbnailCompanion = false;
    updatePreview();
}

void ExportDialog::hubRadioBtnClick(bool checked)
{
    if (checked)
        options.excelOutline = false;
    updatePreview();
}

void ExportDialog::outlineRadioBtnClick(bool checked)
{
    if (checked)
        options.excelOutline = true;
    updatePreview();
}

void ExportDialog::accept()
{
    if (!documentMode && m_view && m_view->page()) {
        for (JXMMShape* topic : m_view->page()->topMMShapesVisible())
            if (topic->layoutCode() == kRadiationLayout)
                CustomMsgBox::showInformation(this, QStringLiteral("Export"),
                                              tr("The radiation layout is not fully compatible with Microsoft Word, Excel and Powerpoint."));
    }
    if (m_kind == SlidePdf)
        DataFormat::data_event2("Slideshow", "SL084_Export_Slideshow_Success");
    if (JXDocument::s_config)
        JXDocument::s_config->exportFlags = options.applyTo(JXDocument::s_config->exportFlags);
    QDialog::accept();
}

void ExportDialog::updatePreview()
{
    if (!m_previewStack)
        return;
    if (m_kind == Pdf) {
        const double s96 = UnitUtil::dpiScale96();
        m_docLabel->setFixedSize(int(240 * s96), int(393 * s96));
        m_mapLabel->setFixedSize(int(240 * s96), int(393 * s96));
    }
    if (documentMode) {
        if (m_kind == PowerPoint)
            buildOutlineSlidesPreview();
        else if (m_kind == Word || m_kind == Pdf || m_kind == NoteService)
            paintDocumentPreview();
    } else if (m_kind == SlidePdf) {
        buildSlideDeckPreview();
    } else {
        paintMapPreview();
    }
    if (m_kind == Excel)
        paintExcelPreview();
}

void ExportDialog::paintMapPreview(JXPage* page)
{
    m_mapLabel->clear();
    if (!page)
        page = m_view ? m_view->page() : nullptr;
    if (!page)
        return;
    const QRectF rect = page->getOutline2(79);
    if (rect.isEmpty())
        return;
    const double scale = std::min((m_mapLabel->width() - 40) / rect.width(), (m_mapLabel->height() - 40) / rect.height());
    if (scale <= 0)
        return;
    const QSize size(int(std::round(rect.width() * scale + 20)), int(std::round(rect.height() * scale + 20)));
    unsigned flags = 0x50;
    if (!options.background)
        flags |= 0x8;
    if (options.toggleIcon)
        flags |= 0x2000;
    m_mapLabel->setPixmap(page->toBitmap(QColor(255, 255, 255, 255), size, flags, 20, true));
}

void ExportDialog::paintExcelPreview()
{
    QString name;
    if (options.excelOutline) {
        name = QStringLiteral("2_exceloutline.png");
    } else if (m_legacyXls) {
        name = QStringLiteral("2_excelhub.png");
        if (m_hubRadio)
            m_hubRadio->setText(tr("Hub layout"));
    } else {
        name = QStringLiteral("2_excelmerge.png");
        if (m_hubRadio)
            m_hubRadio->setText(tr("Merge Cell"));
    }
    QPixmap pix(mapImage(name));
    if (pix.isNull()) {
        m_excelLabel->clear();
        return;
    }
    const double r = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    pix = pix.scaled(QSize(int(225 * m_s * r), int(275 * m_s * r)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pix.setDevicePixelRatio(r);
    m_excelLabel->setPixmap(pix);
}

void ExportDialog::paintDocumentPreview()
{
    const double r = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    const double k = UnitUtil::dpiScale96() * r;
    QPixmap pix(m_docLabel->size() * r);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = JXVersion::menuFont();
    font.setBold(true);
    font.setPixelSize(std::max(8, int(12 * k)));
    p.setFont(font);
    const QFontMetrics fm(font);
    const int lh = fm.height();
    double y = 5 * UnitUtil::dpiScale96() * r;
    const QColor normal(60, 60, 60);
    p.setPen(normal);
    auto text = [&](double x, const QString& t) { p.drawText(QPointF(x, y + fm.ascent()), t); };
    auto link = [&](double x, const QString& t) {
        QFont f = font;
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(QColor(0, 0, 255));
        text(x, t);
        p.setFont(font);
        p.setPen(normal);
    };
    p.drawText(QRectF(0, y, pix.width(), lh), Qt::AlignHCenter, tr("Main Idea"));
    y += lh;
    if (options.thumbnail) {
        QPixmap t(mapImage(QStringLiteral("2_exportpreview.png")));
        const QSize ts(int(200 * k), int(91 * k));
        if (!t.isNull())
            t = t.scaled(ts, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QSize drawn = t.isNull() ? ts : t.size();
        const QRectF box((pix.width() - drawn.width()) / 2.0, y, drawn.width(), drawn.height());
        if (t.isNull())
            p.drawRect(box.adjusted(0, 2, 0, -2));
        else
            p.drawPixmap(box.topLeft(), t);
        y += drawn.height();
    }
    text(6 * k, tr("1.Main Topic"));
    y += 20 * k;
    if (options.marks || options.tags) {
        const int iw = int(16 * k);
        if (options.marks) {
            QPixmap m(mapImage(QStringLiteral("2_mark.png")));
            if (!m.isNull())
                p.drawPixmap(QRectF(6 * k, y, iw, iw), m, m.rect());
            else
                p.drawEllipse(QRectF(6 * k, y, iw, iw));
        }
        if (options.tags)
            text(iw + 12 * k, tr("Tag one"));
        y += 20 * k;
    }
    if (options.notes) {
        text(6 * k, tr("Note content"));
        y += lh;
    }
    if (options.comments) {
        text(6 * k, tr("Comment content"));
        y += lh;
    }
    if (options.hyperlinks) {
        link(6 * k, tr("HyperLink"));
        y += lh;
    }
    if (m_kind == Word) {
        if (options.attachments) {
            link(6 * k, tr("Attachment"));
            y += lh;
        }
        if (options.relationships) {
            const QString rel = tr("Relationship: ");
            text(6 * k, rel);
            link(fm.horizontalAdvance(rel) + 6 * k, tr("Floating Topic"));
            y += lh;
        }
    }
    for (const QString& sub : {tr("1.1 Sub Topic"), tr("1.2 Sub Topic"), tr("1.3 Sub Topic")}) {
        text(12 * k, sub);
        y += lh;
    }
    if (options.summary) {
        const QString from = tr("Summary From:");
        text(6 * k, from);
        link(fm.horizontalAdvance(from) + 12 * k, tr("Main Topic"));
        y += lh;
    }
    text(6 * k, tr("2.Main Topic"));
    y += lh;
    if (options.images) {
        const int iw = int(32 * k);
        QPixmap c(mapImage(QStringLiteral("2_clipart.png")));
        if (!c.isNull())
            p.drawPixmap(QRectF(12 * k, y, iw, iw), c, c.rect());
        else
            p.drawRect(QRectF(12 * k, y, iw, iw));
        y += iw + 3 * k;
    }
    if (options.floating)
        text(6 * k, tr("3.Floating Topic"));
    p.end();
    pix.setDevicePixelRatio(r);
    m_docLabel->setPixmap(pix);
    stylePreviewLabels();
}

void ExportDialog::buildOutlineSlidesPreview()
{
    const double s = UnitUtil::dpiScale96();
    const double r = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, int(15 * s), 0);
    v->setSpacing(int(6 * s));
    QFont font = JXVersion::menuFont();
    font.setBold(true);
    auto card = [&](const std::function<void(QPainter&, const QRect&)>& paint) {
        QPixmap pix(QSize(int(210 * s * r), int(98 * s * r)));
        pix.fill(Qt::white);
        QPainter p(&pix);
        p.setFont(font);
        p.scale(r, r);
        paint(p, QRect(0, 0, int(210 * s), int(98 * s)));
        p.end();
        pix.setDevicePixelRatio(r);
        auto* l = new QLabel(content);
        l->setFrameShape(QFrame::StyledPanel);
        l->setPixmap(pix);
        v->addWidget(l);
    };
    const int x = int(6 * s);
    auto titled = [&](const QString& body) {
        card([&, body](QPainter& p, const QRect& rc) {
            p.drawText(QRect(0, x, rc.width(), p.fontMetrics().height()), Qt::AlignHCenter, tr("Main Topic"));
            p.drawText(rc.adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, body);
        });
    };
    card([&](QPainter& p, const QRect& rc) { p.drawText(rc, Qt::AlignCenter, tr("Main Idea")); });
    if (options.thumbnail)
        card([&](QPainter& p, const QRect& rc) {
            QPixmap t(mapImage(QStringLiteral("2_exportpreview.png")));
            if (!t.isNull()) {
                t = t.scaled(QSize(190, 83) * s, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                p.drawPixmap((rc.width() - t.width()) / 2, (rc.height() - t.height()) / 2, t);
            }
        });
    if (options.marks || options.tags)
        titled(options.tags ? tr("Tag") : QString());
    if (options.hyperlinks)
        titled(tr("HyperLink"));
    if (options.notes)
        titled(tr("Note content"));
    if (options.comments)
        titled(tr("Comment content"));
    if (options.summary)
        titled(tr("Sub Topic") + QLatin1Char('\n') + tr("Sub Topic") + QLatin1Char('\n') + tr("Sub Topic")
               + QLatin1Char('\n') + tr("Summary"));
    if (options.images)
        titled(QString());
    if (options.floating)
        card([&](QPainter& p, const QRect& rc) { p.drawText(rc.adjusted(x, 0, 0, 0), Qt::AlignVCenter, tr("Floating Topic")); });
    v->addStretch();
    m_slidesArea->setWidget(content);   // deletes the old contents
}

void ExportDialog::buildSlideDeckPreview()
{
    JXPage* page = m_view ? m_view->page() : nullptr;
    JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    if (!deck)
        return;
    const double s = UnitUtil::dpiScale96();
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, int(20 * s), 0);
    v->setSpacing(int(6 * s));
    for (int i = 0; i < deck->count(); ++i) {
        auto* l = new QLabel(content);
        l->setFixedSize(int(210 * s), int(128 * s));
        l->setAlignment(Qt::AlignCenter);
        if (JXSlidePage* slide = deck->getAt(i))
            l->setPixmap(slide->slideImage().scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        v->addWidget(l, 0, Qt::AlignHCenter);
    }
    v->addStretch();
    m_deckArea->setWidget(content);
}

void ExportDialog::stylePreviewLabels()
{
    if (!m_docLabel)
        return;
    const double s = UnitUtil::dpiScale96();
    const QString radius = QString::number(3 * s), pad = QString::number(1 * s);
    const QString sheet =
        isDarkSkin()
            ? QStringLiteral("QLabel{background-color: #4d4f50; color:#e4e4e4; font-family: ") + uiFontFamily
                  + QStringLiteral(";border: 1px solid #828586; border-radius: %1px; padding-right: %2px;}")
            : QStringLiteral("QLabel{background-color: #ffffff; color:#3c3c3c; font-family: ") + uiFontFamily
                  + QStringLiteral("; border: 1px solid #dcdee2; border-radius: %1px; padding-right: %2px;}");
    m_docLabel->setStyleSheet(sheet.arg(radius, pad));
    m_mapLabel->setStyleSheet(sheet.arg(radius, pad));
}
