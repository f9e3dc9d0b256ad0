/*
 * Builds a small dialog with a wrapping text above a right-aligned button, with sizes scaled by
 * the screen's dpi factor. The text starts empty, so a caller sets it before showing the dialog,
 * while the button already has a default caption.
 */
#include "SpaceNotEnoughDlg.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "CustomToolBtn.h"
#include "JXVersion.h"
#include "SensitiveData.h"
#include "UnitUtil.h"

SpaceNotEnoughDlg::SpaceNotEnoughDlg(QWidget* parent) : CustomDialog(parent)
{
    const double d = UnitUtil::dpiScale();
    setWindowTitle(tr("Upload files"));
    setDialogSize(int(420 * d), int(200 * d));
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setFont(JXVersion::menuFont());
    m_button = new CustomToolBtn(true, tr("Upgrade Now"), this);
    m_button->setFixedHeight(int(32 * d));
    connect(m_button, &QToolButton::clicked, this, [this] {
        // The address is worked out at the click, not when the dialog is built. Without a valid
        // page no browser opens, but the dialog is still accepted.
        const QUrl page = upgradeUrl();
        if (page.isValid())
            QDesktopServices::openUrl(page);
        accept();
    });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_button);
    auto* body = new QVBoxLayout;
    body->setSpacing(int(16 * d));
    body->addWidget(m_label, 1);
    body->addLayout(row);
    setContentLayout(body);
}

void SpaceNotEnoughDlg::setText(const QString& text)
{
    m_label->setText(text);
}

void SpaceNotEnoughDlg::setButtonText(const QString& text)
{
    m_button->setText(text);
}

QString SpaceNotEnoughDlg::text() const
{
    return m_label->text();
}

QUrl SpaceNotEnoughDlg::upgradeUrl()
{
    // An empty account address gives an invalid QUrl, which the click handler tests for.
    if (JXVersion::s_accountURL.isEmpty())
        return QUrl();
    return QUrl(SensitiveData::join(JXVersion::s_accountURL, QStringLiteral("buy.html")));
}
