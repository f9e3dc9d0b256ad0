/*
 * Shows the agreement text from a local file and lets the user choose between agreeing and
 * disagreeing. The id of the chosen radio button drives the OK button: 1 enables it, 0 disables
 * it. The constructor finishes by clicking the disagree button, so OK cannot be pressed before the
 * user picks the other one. askConsent runs the dialog and turns its outcome into 1 or 0.
 */
#include "TermsAndConditionsDlg.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

#include "JXVersion.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

namespace termsdlg {
// Scales a length to the screen and drops the fraction: at a scale of 1.25, 13 gives 16.25 and so
// 16 pixels.
int tpx(double v) { return int(v * UnitUtil::dpiScale96()); }
// Agreement files larger than this are not shown.
constexpr qint64 kMaxAgreement = 4 * 1024 * 1024;
} // namespace termsdlg
using namespace termsdlg;

QString TermsAndConditionsDlg::agreementPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Config/readme_cn.htm");
}

TermsAndConditionsDlg::TermsAndConditionsDlg(QWidget* parent)
    : CustomDialog(parent)
{
    setObjectName(QStringLiteral("TermsAndConditionsDlg"));
    QFont font = JXVersion::menuFont();
    font.setPixelSize(tpx(12));
    const QString family = font.family();
    setDialogSize(tpx(816), tpx(636));
    setWindowTitle(QCoreApplication::translate("TermsAndConditionsDlg", "瑞米思维") + JXVersion::productName());
    setFont(font);

    auto* notice = new QLabel(QCoreApplication::translate(
                                  "TermsAndConditionsDlg",
                                  "根据相关法律法规，用户必须同意用户协议及隐私政策才能使用应用。为保证您能正常使用，请认真阅读并同意相关条款。"),
                              this);
    notice->setWordWrap(true);
    notice->setFont(font);
    // A style sheet font wins over setFont, so family and size are repeated here to match the rest
    // of the dialog.
    notice->setStyleSheet(QStringLiteral("QLabel {font-family: \"%1\";font-size: %2px;}").arg(family).arg(tpx(12)));

    m_view = new QTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setAcceptRichText(true);
    m_view->setFixedHeight(tpx(430));
    m_view->setFont(font);
    QFile file(agreementPath());
    // The size is tested before opening, so an oversized file is never read into memory; exactly 4
    // MiB still passes. A missing file has size 0 and passes too, but then open fails and the view
    // stays empty while the dialog still appears.
    if (file.size() <= kMaxAgreement && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&file);
        // Must come before readAll, because the stream decodes with the codec set at the time of
        // reading.
        stream.setCodec("UTF-8");
        // setText detects by itself whether the content is HTML or plain text.
        m_view->setText(stream.readAll());
    }
    m_view->setStyleSheet(m_view->styleSheet()
                          + (Qtitan::OfficeStyle::s_isOffice2013Dark
                                 ? QStringLiteral("QTextEdit{background-color: #616364 ;border-width:1px; border-color: "
                                                  "#5f6162; border-style: solid;}")
                                 : QStringLiteral("QTextEdit{border-width:1px; border-color: #c7c7c7; border-style: "
                                                  "solid;}")));

    m_choice = new QButtonGroup(this);
    m_choice->setExclusive(true);
    auto* agree = new QRadioButton(QCoreApplication::translate("TermsAndConditionsDlg", "同意"), this);
    auto* disagree = new QRadioButton(QCoreApplication::translate("TermsAndConditionsDlg", "不同意"), this);
    agree->setFont(font);
    disagree->setFont(font);
    // These ids are the contract with the click handler and askConsent, which both test for 1;
    // renumbering the buttons means changing those as well.
    m_choice->addButton(agree, 1);
    m_choice->addButton(disagree, 0);
    auto* radios = new QVBoxLayout;
    radios->addWidget(agree);
    radios->addWidget(disagree);

    auto* cancel = new QPushButton(QCoreApplication::translate("TermsAndConditionsDlg", "Cancel"), this);
    m_ok = new QPushButton(QCoreApplication::translate("TermsAndConditionsDlg", "OK"), this);
    m_ok->setEnabled(false);
    for (QPushButton* b : {m_ok, cancel}) {
        b->setMinimumSize(tpx(88), tpx(24));
        b->setFont(font);
    }
    m_ok->setStyleSheet(QStringLiteral("QPushButton{font-family: %1; background-color: #595d63; color: #FFFFFF; "
                                       "border-radius: %2px;}QPushButton:hover{background-color: #3f4247;}")
                            .arg(family).arg(tpx(3)));
    cancel->setStyleSheet(QStringLiteral("QPushButton{font-family: %1; background-color: #d6d6d6; color: #222222; "
                                         "border-radius: %2px;}QPushButton:hover{background-color: #c5c6c9;}")
                              .arg(family).arg(tpx(3)));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // buttonClicked is emitted for a click by the user or through click(), not for setChecked.
    // Code that selects a button without clicking it leaves OK in its old state.
    connect(m_choice, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            [this](int id) { m_ok->setEnabled(id == 1); });

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    row->addSpacing(tpx(13));
    row->addWidget(cancel);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(tpx(6), tpx(6), tpx(6), tpx(6));
    column->setSpacing(0);
    column->addSpacing(tpx(13));
    column->addWidget(notice);
    column->addSpacing(tpx(13));
    column->addWidget(m_view);
    column->addSpacing(tpx(13));
    column->addLayout(radios);
    column->addSpacing(tpx(13));
    column->addLayout(row);
    column->addSpacing(tpx(13));
    column->addStretch();
    setContentLayout(column, QMargins(tpx(28), tpx(34), tpx(28), 0));

    // Done last, when the handler is connected: the click selects id 0 and goes through the same
    // path as a user's click. From here on checkedId() is 0 and not -1, the value for no
    // selection.
    disagree->click();
}

int TermsAndConditionsDlg::askConsent(QWidget* parent)
{
    TermsAndConditionsDlg dialog(parent);
    // Both conditions must hold, so Cancel or closing the window gives 0 even with "agree"
    // selected. The choice is read while the dialog still exists on the stack.
    return dialog.exec() == QDialog::Accepted && dialog.m_choice->checkedId() == 1 ? 1 : 0;
}
