/*
 * Builds the print set-up form, fills it from a page and the global configuration, and collects
 * the user's choices in m_config. The constructor copies the starting values, creates the preview
 * and hands it the same numbers; after that, slots bound by object name update m_config and the
 * preview together as the user works. Margins are the exception: they are read from their spin
 * boxes in accept(). m_config is a copy, and nothing here writes it back to the page or to
 * JXDocument::s_config, so the caller fetches it through config(). The paper size reaches the
 * labels and the preview through updatePaperInfo().
 */
#include "PrintSetupDialog.h"

#include "AppFrame.h"
#include "FileMenuCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "MapPainter.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "PrintPage.h"
#include "PrintZoomView.h"
#include "UnitUtil.h"
#include "style/SkinStyleSheets.h"
#include "style/StyleParams.h"
#include "style/ThemeStyle.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The dialog's form; object names bind the dialog's slots.
class Ui_PrintSetupDialog
{
public:
    QGridLayout* gridLayout_3;
    QGroupBox* zoomGroup;
    QGridLayout* gridLayout;
    QRadioButton* adjustBtn;
    QComboBox* sizeCombo;
    QRadioButton* fitBtn;
    QSpinBox* hSheetSpinBox;
    QLabel* multiply;
    QSpinBox* vSheetSpinBox;
    // Created without a text; the constructor sets its caption.
    QCheckBox* applyCheckBtn;
    QVBoxLayout* verticalLayout_2;
    // Empty holder of fixed size. The constructor puts the PrintZoomView inside it as a child
    // widget, without a layout.
    QWidget* preview;
    QVBoxLayout* verticalLayout;
    QLabel* printerPaper;
    QLabel* drawingPage;
    QGroupBox* marginGroup;
    QGridLayout* gridLayout_2;
    QLabel *leftLb, *rightLb, *topLb, *bottomLb;
    QSpinBox *leftSpin, *rightSpin, *topSpin, *bottomSpin;
    QGroupBox* groupBox;
    QGridLayout* horizontalLayout;
    QCheckBox* bkgnd;
    QCheckBox* toggleicon;
    QDialogButtonBox* buttonBox;

    // Sets the object name and returns the widget with its own type, so creation and naming fit in
    // one expression. The names matter: connectSlotsByName() matches them with slots called
    // on_<name>_<signal>, so renaming a widget here silently disconnects its slot.
    template <class T>
    static T* named(T* w, const char* name)
    {
        w->setObjectName(QLatin1String(name));
        return w;
    }

    void setupUi(QDialog* d)
    {
        // Created without a parent, so the dialog does not get it as its layout here; the
        // constructor passes it to setContentLayout(). That is why the group boxes take the dialog
        // as parent explicitly.
        gridLayout_3 = new QGridLayout;
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        zoomGroup = named(new QGroupBox(QCoreApplication::translate("PrintSetupDialog", "Print Zoom"), d), "zoomGroup");
        gridLayout = new QGridLayout(zoomGroup);
        adjustBtn = named(new QRadioButton(QCoreApplication::translate("PrintSetupDialog", "Adjust to"), zoomGroup), "adjustBtn");
        // The form starts in "Adjust to" mode, and the sheet fields are disabled below to match.
        // The constructor switches both when the configuration asks for fitting.
        adjustBtn->setChecked(true);
        sizeCombo = named(new QComboBox(zoomGroup), "sizeCombo");
        sizeCombo->setEditable(true);
        // The order must match the presets array in the constructor, which uses its own index to
        // select an entry here.
        sizeCombo->addItems({QStringLiteral("400 %"), QStringLiteral("200 %"), QStringLiteral("150 %"),
                             QStringLiteral("100 %"), QStringLiteral("75 %"), QStringLiteral("50 %"),
                             QStringLiteral("25 %")});
        // Index 3 is "100 %".
        sizeCombo->setCurrentIndex(3);
        fitBtn = named(new QRadioButton(QCoreApplication::translate("PrintSetupDialog", "Fit to"), zoomGroup), "fitBtn");
        hSheetSpinBox = named(new QSpinBox(zoomGroup), "hSheetSpinBox");
        // Starting at 1 keeps a count of zero sheets from being entered; the upper end of 100 fits
        // the quint16 fields that the slots write.
        hSheetSpinBox->setRange(1, 100);
        multiply = named(new QLabel(QStringLiteral("X"), zoomGroup), "multiply");
        vSheetSpinBox = named(new QSpinBox(zoomGroup), "vSheetSpinBox");
        vSheetSpinBox->setRange(1, 100);
        hSheetSpinBox->setEnabled(false);
        vSheetSpinBox->setEnabled(false);
        multiply->setEnabled(false);
        applyCheckBtn = named(new QCheckBox(zoomGroup), "applyCheckBtn");
        gridLayout->addWidget(adjustBtn, 0, 0);
        gridLayout->addWidget(sizeCombo, 0, 1);
        gridLayout->addWidget(fitBtn, 1, 0);
        gridLayout->addWidget(hSheetSpinBox, 1, 1);
        gridLayout->addWidget(multiply, 1, 2);
        gridLayout->addWidget(vSheetSpinBox, 1, 3);
        gridLayout->addItem(new QSpacerItem(100, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
        gridLayout->addWidget(applyCheckBtn, 2, 0, 1, 2);
        gridLayout_3->addWidget(zoomGroup, 0, 0);

        verticalLayout_2 = new QVBoxLayout;
        preview = named(new QWidget(d), "preview");
        preview->setFixedSize(320, 260);
        verticalLayout_2->addWidget(preview);
        verticalLayout = new QVBoxLayout;
        verticalLayout->setSpacing(3);
        verticalLayout->setSizeConstraint(QLayout::SetFixedSize);
        verticalLayout->setContentsMargins(8, 10, 8, 9);
        printerPaper = named(new QLabel(QCoreApplication::translate("PrintSetupDialog", "Printer Paper: Letter, 8.5 X 11 in"), d),
                             "printerPaper");
        drawingPage = named(new QLabel(QCoreApplication::translate("PrintSetupDialog", "Drawing Page: Letter, 8.5 X 11 in"), d),
                            "drawingPage");
        verticalLayout->addWidget(printerPaper);
        verticalLayout->addWidget(drawingPage);
        verticalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
        verticalLayout_2->addLayout(verticalLayout);
        // The preview column spans rows 0 to 3, beside the three group boxes and the stretch below
        // them; the buttons stand alone in row 4.
        gridLayout_3->addLayout(verticalLayout_2, 0, 1, 4, 1);

        marginGroup = named(new QGroupBox(QCoreApplication::translate("PrintSetupDialog", "Page Margins"), d), "marginGroup");
        gridLayout_2 = new QGridLayout(marginGroup);
        // Both helpers parent their widget to marginGroup, so the group must exist before they are
        // called.
        auto label = [this](const char* text, const char* name) {
            return named(new QLabel(QCoreApplication::translate("PrintSetupDialog", text), marginGroup), name);
        };
        auto spin = [this](const char* name) {
            auto* s = named(new QSpinBox(marginGroup), name);
            s->setRange(0, 99);
            s->setAccelerated(true);
            return s;
        };
        leftLb = label("Left:", "leftLb");
        leftSpin = spin("leftSpin");
        rightLb = label("Right:", "rightLb");
        rightSpin = spin("rightSpin");
        topLb = label("Top:", "topLb");
        topSpin = spin("topSpin");
        bottomLb = label("Bottom:", "bottomLb");
        bottomSpin = spin("bottomSpin");
        gridLayout_2->addWidget(leftLb, 0, 0);
        gridLayout_2->addWidget(leftSpin, 0, 1);
        // Spans both rows and takes the spare width, which pushes the Right and Bottom pairs to
        // the far side.
        gridLayout_2->addItem(new QSpacerItem(39, 38, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2, 2, 1);
        gridLayout_2->addWidget(rightLb, 0, 3);
        gridLayout_2->addWidget(rightSpin, 0, 4);
        gridLayout_2->addWidget(topLb, 1, 0);
        gridLayout_2->addWidget(topSpin, 1, 1);
        gridLayout_2->addWidget(bottomLb, 1, 3);
        gridLayout_2->addWidget(bottomSpin, 1, 4);
        gridLayout_3->addWidget(marginGroup, 1, 0);

        groupBox = named(new QGroupBox(QCoreApplication::translate("PrintSetupDialog", "Page Contains"), d), "groupBox");
        horizontalLayout = new QGridLayout(groupBox);
        bkgnd = named(new QCheckBox(QCoreApplication::translate("PrintSetupDialog", "Background"), groupBox), "bkgnd");
        toggleicon = named(new QCheckBox(QCoreApplication::translate("PrintSetupDialog", "Toggle Icon"), groupBox), "toggleicon");
        horizontalLayout->addWidget(bkgnd, 0, 0);
        horizontalLayout->addWidget(toggleicon, 0, 1);
        gridLayout_3->addWidget(groupBox, 2, 0);
        gridLayout_3->addItem(new QSpacerItem(20, 41, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);

        buttonBox = named(new QDialogButtonBox(Qt::Horizontal, d), "buttonBox");
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        gridLayout_3->addWidget(buttonBox, 4, 1);
        // QDialog::accept is virtual, so this connection ends up in PrintSetupDialog::accept(),
        // which stores the margins before closing.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, d, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, d, &QDialog::reject);
        d->setWindowTitle(QCoreApplication::translate("PrintSetupDialog", "Dialog"));
        // Has to come last: it only finds children that already exist and are named. It also means
        // that no slot runs while the form is being filled, but from here on they do, including
        // during the rest of the constructor.
        QMetaObject::connectSlotsByName(d);
    }
};

// Builds the form first, then needs a page: the one passed in, or else the active page of the
// frame's view. The later steps run in a fixed order, because changing a combo or spin box here
// already triggers the connected slots.
PrintSetupDialog::PrintSetupDialog(QWidget* parent, JXPage* page)
    : CustomDialog(parent)
    , ui(new Ui_PrintSetupDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_frame = AppFrame::ofWindow(parent);
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    if (!page)
        page = view ? view->page() : nullptr;
    // With no page the constructor stops after this: m_config keeps its default values and
    // m_zoomView stays null, which is why the slots test that pointer before using it.
    m_page = page;
    if (!page)
        return;

    // Two sources are merged. The page's own set-up comes first, then the global configuration, if
    // there is one, replaces background, toggle icons, mode, zoom and margins. The sheet counts
    // still come from the page.
    m_config = page->printConfig;
    if (const JXConfig* cfg = JXDocument::s_config) {
        m_config.background = cfg->printBackground;
        m_config.toggleIcons = cfg->printToggleIcons;
        m_config.fitToSheets = cfg->printFitMode != 0;
        // Keeps the percentage in the range the combo slot also accepts: a stored 0 becomes 1, and
        // 9000 becomes 5000.
        m_config.zoom = qBound(1, cfg->printZoom, 5000);
        // The array order is left, top, right, bottom; the spin box code below and accept() rely
        // on the same order.
        m_config.margins[0] = cfg->printMargins.left();
        m_config.margins[1] = cfg->printMargins.top();
        m_config.margins[2] = cfg->printMargins.right();
        m_config.margins[3] = cfg->printMargins.bottom();
    }
    const double s = UnitUtil::dpiScale96();
    // Set before the margin labels are measured further down, since their font metrics come from
    // the font they inherit from the dialog.
    setFont(JXVersion::menuFont());
    setWindowTitle(QObject::tr("Print Setup"));
    setDialogSize(int(645 * s), int(440 * s));

    // Created after the slots were connected, and before the first values are set below, so that
    // those values reach the preview.
    m_zoomView = new PrintZoomView(ui->preview);
    m_zoomView->move(0, int(7 * s));
    m_zoomView->raise();
    m_zoomView->show();
    // The preview paints nothing as long as its main window is null.
    m_zoomView->setMainWindow(m_frame ? m_frame->frameWindow() : nullptr);

    // The radio slots listen to clicked(), which setChecked() does not emit. The enabled states
    // and the preview's mode are therefore set by hand here, and must stay in step with
    // on_adjustBtn_clicked() and on_fitBtn_clicked().
    const bool fit = m_config.fitToSheets;
    ui->sizeCombo->setEnabled(!fit);
    ui->hSheetSpinBox->setEnabled(fit);
    ui->vSheetSpinBox->setEnabled(fit);
    ui->multiply->setEnabled(fit);
    m_zoomView->setAdjustMode(!fit);
    (fit ? ui->fitBtn : ui->adjustBtn)->setChecked(true);

    // Taken before the combo changes, because selecting an entry runs the slot that writes
    // m_config.zoom.
    const int zoom = m_config.zoom;
    const int presets[] = {400, 200, 150, 100, 75, 50, 25};
    for (int i = 0; i < 7; ++i)
        if (presets[i] == zoom)
            ui->sizeCombo->setCurrentIndex(i);
    // Also covers a zoom that is no preset: 130 matches no entry, so index 3 stays current while
    // the edit field shows "130 %".
    ui->sizeCombo->setEditText(QStringLiteral("%1%2").arg(zoom).arg(QStringLiteral(" %")));
    // Called directly because an unchanged text emits no signal. With a zoom of 100 the field
    // already reads "100 %" from the form, and the preview would not be given its factor.
    on_sizeCombo_currentTextChanged(ui->sizeCombo->currentText());

    // The setValue() calls below run slots that write into m_config, so the starting values are
    // read from a copy. The preview gets the counts directly too, since a spin box that already
    // shows the value, such as 1, emits nothing.
    const JXPrintConfig start = m_config;
    ui->hSheetSpinBox->setValue(start.sheetsAcross);
    ui->vSheetSpinBox->setValue(start.sheetsDown);
    m_zoomView->setHorizontalSheets(start.sheetsAcross);
    m_zoomView->setVerticalSheets(start.sheetsDown);
    ui->leftSpin->setValue(start.margins[0]);
    ui->topSpin->setValue(start.margins[1]);
    ui->rightSpin->setValue(start.margins[2]);
    ui->bottomSpin->setValue(start.margins[3]);

    ui->verticalLayout->setContentsMargins(int(6 * s), int(12 * s), int(6 * s), int(9 * s));
    ui->verticalLayout->setSpacing(int(3 * s));
    for (QGridLayout* g : {ui->gridLayout, ui->gridLayout_2}) {
        g->setHorizontalSpacing(int(6 * s));
        g->setVerticalSpacing(int(6 * s));
    }
    ui->horizontalLayout->setSpacing(qRound(6 * s));
    for (QWidget* w : {static_cast<QWidget*>(ui->sizeCombo), static_cast<QWidget*>(ui->hSheetSpinBox),
                       static_cast<QWidget*>(ui->vSheetSpinBox)})
        w->setFixedSize(int(60 * s), int(23 * s));
    ui->multiply->setFixedWidth(int(18 * s));
    ui->multiply->setAlignment(Qt::AlignCenter);
    // Each margin label is as wide as its text in the dialog's font.
    for (QLabel* l : {ui->leftLb, ui->topLb, ui->rightLb, ui->bottomLb})
        l->setMinimumWidth(std::max(int(36 * s), l->fontMetrics().horizontalAdvance(l->text()) + int(4 * s)));
    for (QSpinBox* b : {ui->leftSpin, ui->topSpin, ui->rightSpin, ui->bottomSpin}) {
        b->setFixedSize(int(75 * s), int(23 * s));
        b->setSuffix(QObject::tr(" mm"));
    }
    // Replaces the unscaled size from the form with one that follows the screen scale.
    ui->preview->setFixedSize(int(310 * s), int(260 * s));

    ui->applyCheckBtn->setText(QObject::tr("Apply to all pages"));
    ui->bkgnd->setChecked(m_config.background);
    ui->toggleicon->setChecked(m_config.toggleIcons);
    ui->gridLayout_3->setContentsMargins(int(5 * s), int(42 * s), int(5 * s), int(5 * s));
    setContentLayout(ui->gridLayout_3, QMargins(int(5 * s), int(42 * s), int(5 * s), int(5 * s)));

    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    // The popup list is a separate view, so it gets its own dark style sheet; the cast skips the
    // step if the combo uses another kind of view.
    if (dark)
        if (auto* list = qobject_cast<QListView*>(ui->sizeCombo->view()))
            list->setStyleSheet(QStringLiteral("QListView{border:none; outline: 0px; background-color: #4d4f50;}"
                                               "QListView::item{height: 25px;}QListView::item:selected{background: #F3F3F3;}"));
    // The folder depends on two flags. Dark style with small images, for example, gives
    // ":/backstage/wimage32/backstage/", and one arg() call then fills both %1 places in the arrow
    // rules.
    const QString folder = QStringLiteral(":/backstage/%1/backstage/")
                               .arg(UnitUtil::isSmallImgReal() ? (dark ? "wimage32" : "image32") : (dark ? "wimage" : "image"));
    const QString arrows = QStringLiteral("QSpinBox::up-arrow{image:url(%1up.png);}QSpinBox::down-arrow{image:url(%1down.png);}")
                               .arg(folder);
    for (QSpinBox* b : {ui->hSheetSpinBox, ui->vSheetSpinBox, ui->leftSpin, ui->topSpin, ui->rightSpin, ui->bottomSpin})
        b->setStyleSheet(skinSpinBoxStyleSheet() + arrows);
    ui->sizeCombo->setStyleSheet(skinComboBoxStyleSheet());
    for (QCheckBox* c : {ui->applyCheckBtn, ui->bkgnd, ui->toggleicon})
        c->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(21)));
    if (QPushButton* ok = ui->buttonBox->button(QDialogButtonBox::Ok)) {
        ok->setFixedSize(int(75 * s), int(25 * s));
        ok->setText(tr("Ok"));
        ok->setStyleSheet(pushButtonStyleSheet(1));
    }
    if (QPushButton* cancel = ui->buttonBox->button(QDialogButtonBox::Cancel)) {
        cancel->setFixedSize(int(75 * s), int(25 * s));
        cancel->setText(tr("Cancel"));
        cancel->setStyleSheet(pushButtonStyleSheet(0));
    }
    ui->buttonBox->setFont(font());
}

// Frees only the holder of the pointers. The widgets are children of the dialog and are deleted by
// QObject afterwards. The body must stay in this source file, where Ui_PrintSetupDialog is a
// complete type.
PrintSetupDialog::~PrintSetupDialog()
{
    delete ui;
}

// The dialog does not act on this choice itself; accept() ignores it, so the caller has to ask. It
// reads the live check box, so the dialog must still exist.
bool PrintSetupDialog::isApplyToAllChecked() const
{
    return ui->applyCheckBtn->isChecked();
}

// Shows the chosen paper and the page's drawing size as text, then passes the paper to the preview
// in centimetres. An index out of range, or a missing printer or page, leaves labels and preview
// as they were.
void PrintSetupDialog::updatePaperInfo(int orientation, int paperIndex)
{
    PrintPage* printPage = m_frame ? m_frame->commands<FileMenuCommands>()->printPage() : nullptr;
    JXPage* page = m_page;
    if (orientation < 0 || paperIndex < 0 || !printPage || !printPage->printer() || !page)
        return;
    const QList<QPageSize> sizes = PrintPage::paperSizes(printPage->printer());
    if (paperIndex >= sizes.size())
        return;
    const QPageSize& size = sizes[paperIndex];
    QSizeF own, cm;
    QString unit;
    // The label keeps the unit in which the paper is defined, while the preview wants centimetres.
    // 210 mm gives 21 cm, 72 pt gives 2.54 cm and 8.5 in gives 21.59 cm. Paper defined in another
    // unit is not shown.
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter:
        own = size.size(QPageSize::Millimeter);
        unit = QStringLiteral(" mm");
        cm = own * 0.1;
        break;
    case QPageSize::Point:
        own = size.size(QPageSize::Point);
        unit = QStringLiteral(" pt");
        cm = own * (2.54 / 72);
        break;
    case QPageSize::Inch:
        own = size.size(QPageSize::Inch);
        unit = QStringLiteral(" in");
        cm = own * 2.54;
        break;
    default:
        return;
    }
    // Gives the paper's name followed by, for instance, ", 210 x 297 mm". The sides are not
    // swapped for landscape here; only the preview turns the paper.
    const QString paperText = QStringLiteral("%1%2%3%4%5%6%7")
                                  .arg(tr("Printer Paper: "), size.name(), QStringLiteral(", "))
                                  .arg(own.width(), 0, 'g', -1)
                                  .arg(QStringLiteral(" x "))
                                  .arg(own.height(), 0, 'g', -1)
                                  .arg(unit);
    // The layout must be up to date before the content is measured. The margin of 10 on each side
    // turns 800 x 600 into 820 x 620, and PrintZoomView::setPaper() adds the same margin, so label
    // and picture agree.
    MapPainter::ensureLaidOut(page);
    const QSizeF drawing = JXLayoutMindmap::contentRect(page).adjusted(-10, -10, 10, 10).size();
    const QString pageText = QStringLiteral("%1%2%3%4")
                                 .arg(tr("Drawing Page: "))
                                 .arg(drawing.width(), 0, 'g', -1)
                                 .arg(QStringLiteral(" x "))
                                 .arg(drawing.height(), 0, 'g', -1);
    ui->printerPaper->setText(paperText);
    ui->drawingPage->setText(pageText);
    if (m_zoomView && cm.width() > 0 && cm.height() > 0)
        m_zoomView->setPaper(orientation, cm, page);
}

// Switches to a zoom percentage. The combo and the sheet fields are enabled in opposition, and the
// preview and m_config change with them; the sheet counts are kept for a later return to fitting.
void PrintSetupDialog::on_adjustBtn_clicked(bool checked)
{
    if (!checked)
        return;
    ui->sizeCombo->setEnabled(true);
    ui->hSheetSpinBox->setEnabled(false);
    ui->vSheetSpinBox->setEnabled(false);
    ui->multiply->setEnabled(false);
    if (m_zoomView)
        m_zoomView->setAdjustMode(true);
    m_config.fitToSheets = false;
}

// Mirror image of on_adjustBtn_clicked(): the sheet counts now decide the size, and the zoom stays
// stored but its field is disabled.
void PrintSetupDialog::on_fitBtn_clicked(bool checked)
{
    if (!checked)
        return;
    ui->sizeCombo->setEnabled(false);
    ui->hSheetSpinBox->setEnabled(true);
    ui->vSheetSpinBox->setEnabled(true);
    ui->multiply->setEnabled(true);
    if (m_zoomView)
        m_zoomView->setAdjustMode(false);
    m_config.fitToSheets = true;
}

void PrintSetupDialog::on_toggleicon_clicked(bool checked)
{
    m_config.toggleIcons = checked;
}

void PrintSetupDialog::on_bkgnd_clicked(bool checked)
{
    m_config.background = checked;
}

// Runs for each edit of the text as well as for a chosen entry, so it must cope with half-typed
// input. "75 %" and "75%" both give 75, which is stored as a percentage and sent to the preview as
// the factor 0.75.
void PrintSetupDialog::on_sizeCombo_currentTextChanged(const QString& zoomStr)
{
    QString text = zoomStr;
    text.remove(QStringLiteral(" %"));
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // A text that is no zoom (empty, 0, letters) keeps the last valid one.
    if (!ok || v < 1)
        return;
    // Fractions are cut off, so 37.9 counts as 37, and larger numbers stop at 5000. The field
    // itself keeps what was typed.
    const int zoom = std::min(5000, int(v));
    if (m_zoomView)
        m_zoomView->setZoom(zoom / 100.0);
    m_config.zoom = zoom;
}

// The spin box range of 1 to 100 makes the narrowing to quint16 lossless.
void PrintSetupDialog::on_hSheetSpinBox_valueChanged(int value)
{
    if (m_zoomView)
        m_zoomView->setHorizontalSheets(value);
    m_config.sheetsAcross = quint16(value);
}

void PrintSetupDialog::on_vSheetSpinBox_valueChanged(int value)
{
    if (m_zoomView)
        m_zoomView->setVerticalSheets(value);
    m_config.sheetsDown = quint16(value);
}

// The margins have no slot of their own, so they enter m_config only here, before the base call
// closes the dialog. After Cancel, config() still holds the starting margins, though the other
// fields may have changed.
void PrintSetupDialog::accept()
{
    m_config.margins[0] = ui->leftSpin->value();
    m_config.margins[1] = ui->topSpin->value();
    m_config.margins[2] = ui->rightSpin->value();
    m_config.margins[3] = ui->bottomSpin->value();
    QDialog::accept();
}
