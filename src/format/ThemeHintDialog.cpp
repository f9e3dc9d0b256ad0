/*
 * Asks whether a new theme replaces everything or leaves customized formats alone, and hands the
 * answer back through the dialog result and isCover(). Both answer buttons accept the dialog, so
 * the result separates an answer from a cancel, and m_cover separates the two answers. The check
 * box only sets a flag; the choice reaches JXConfig when an answer button is clicked, so closing
 * the dialog stores nothing.
 */
#include "ThemeHintDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "CustomMsgBox.h"
#include "JXConfig.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "PageStyleCommands.h"
#include "OfficeStyle.h"
#include "PageStyleRules.h"
#include "UnitUtil.h"

ThemeHintDialog::ThemeHintDialog(QWidget* parent) : CustomDialog(parent)
{
    m_frame = AppFrame::ofWindow(parent);
    // Without an AppFrame for the parent the constructor ends here, leaving a dialog with no
    // label, buttons or layout.
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    auto px = [s](double v) { return int(v * s); };
    setWindowTitle(tr("Apply Theme"));
    const QFont menuFont = JXVersion::menuFont();
    setFont(menuFont);
    QFont buttonFont = menuFont;
    if (UnitUtil::isMac())
        buttonFont.setPointSize(12);
    setDialogMinimumSize(px(320), px(240));

    auto* label = new QLabel(tr("Do you want to apply a new theme completely, or keep the self-customized part unchanged?"), this);
    label->setWordWrap(true);
    auto* remember = new CustomCheckBox(tr("Remember my choice"), this);
    connect(remember, &QCheckBox::clicked, this, &ThemeHintDialog::checkRememberChange);

    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    struct Look { const char* bg; const char* fg; const char* hover; const char* border; };
    const Look coverLook = dark ? Look{"#737576", "#f1f1f1", "#858788", "0px solid #656768"} : Look{"#595d63", "#ffffff", "#3f4247", "none"};
    const Look keepLook = dark ? Look{"#c5c7c8", "#000000", "#e0e2e3", "0px solid #656768"} : Look{"#d6d7d8", "#222222", "#c5c6c9", "none"};
    auto makeButton = [&](const QString& text, const Look& look) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setMinimumSize(px(70), px(25));
        b->setMaximumHeight(px(25));
        b->setAutoRaise(true);
        b->setFont(buttonFont);
        // The multi-argument arg() matches markers by number: %4 is the hover colour and %5 the
        // border, although %5 comes first in the text.
        b->setStyleSheet(QStringLiteral("QToolButton{font-family: %1; background-color: %2; color: %3; border: %5; border-radius: 3px;}"
                                        "QToolButton:hover{background-color: %4;}")
                             .arg(menuFont.family(), look.bg, look.fg, look.hover, look.border));
        return b;
    };
    QToolButton* cover = makeButton(tr("Cover"), coverLook);
    QToolButton* keep = makeButton(tr("Keep"), keepLook);
    cover->setObjectName(QStringLiteral("coverButton"));
    keep->setObjectName(QStringLiteral("keepButton"));
    connect(cover, &QToolButton::clicked, this, &ThemeHintDialog::coverThemeBtnClick);
    connect(keep, &QToolButton::clicked, this, &ThemeHintDialog::keepThemeBtnClick);
    // Closing from the title bar counts as a cancel: m_cover stays false and no mode is stored,
    // even with the check box ticked.
    connect(this, &CustomDialog::closeClicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(cover);
    buttons->addWidget(keep);
    auto* outer = new QVBoxLayout;
    outer->setSpacing(px(20));
    outer->addWidget(label);
    outer->addWidget(remember);
    outer->addLayout(buttons);
    setContentLayout(outer, QMargins(px(20), px(45), px(20), px(20)));
}

void ThemeHintDialog::checkRememberChange(bool checked)
{
    m_remember = checked;
}

// Stores mode 0 when the choice is to be remembered; the Keep handler stores 1.
void ThemeHintDialog::coverThemeBtnClick()
{
    m_cover = true;
    if (m_remember)
        JXConfig::instance().themeApplyMode = 0;
    accept();
}

// Leaves m_cover at false, so isCover() tells the caller to keep the formats.
void ThemeHintDialog::keepThemeBtnClick()
{
    if (m_remember)
        JXConfig::instance().themeApplyMode = 1;
    accept();
    // Comes after accept(), so the dialog already has its result when the message box opens.
    warnUnfitLayout();
}

void ThemeHintDialog::warnUnfitLayout()
{
    // Stays silent without a frame, view or page; otherwise the layout code of the page decides.
    JXView* view = m_frame ? m_frame->commands<PageStyleCommands>()->galleryView() : nullptr;
    if (!view || !view->page() || !pagestyle::keepWarnsForLayout(view->page()->layoutCode()))
        return;
    CustomMsgBox::showInformation(this, tr("Custom theme"),
                                  tr("The custom theme cannot be fully adapted to this layout temporarily, and some shapes "
                                     "may not be applicable. It is recommended that you manually adjust it or directly "
                                     "apply the default theme."),
                                  QMessageBox::Ok);
}
