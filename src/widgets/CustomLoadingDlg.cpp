/*
 * Assembles a busy dialog: the look is set through CustomDialog's setters, then an animated
 * indicator and a word-wrapped message are stacked in the body layout. The indicator's timer
 * already runs when the constructor returns.
 */
#include "CustomLoadingDlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "JXVersion.h"
#include "Loading.h"
#include "UnitUtil.h"

CustomLoadingDlg::CustomLoadingDlg(QWidget* parent, const QString& title, const QString& message)
    : CustomDialog(parent)
{
    const double d = UnitUtil::dpiScale();
    setWindowTitle(title);
    setDialogSize(int(300 * d), int(200 * d));
    setCornerRadius(8);
    setForceLightLook(true);
    setTitleShown(false);
    setTitleBarMode(true);

    m_loading = new Loading(this);
    m_loading->setFixedSize(int(60 * d), int(60 * d));
    m_loading->timer()->setInterval(m_loading->interval());
    m_loading->timer()->start();

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);

    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setFont(JXVersion::menuFont());
    m_label->setText(message);

    auto* body = new QVBoxLayout;
    body->setSpacing(int(5 * d));
    body->setContentsMargins(int(2 * d), int(2 * d), int(2 * d), int(2 * d));
    body->addWidget(m_loading, 0, Qt::AlignCenter);
    body->addWidget(m_label, 0, Qt::AlignCenter);
    // Installed last, because the window title has to be set before this call.
    setContentLayout(body);
}

CustomLoadingDlg::~CustomLoadingDlg()
{
    // A child deleted early removes itself from its parent, so QObject's own child cleanup does
    // not delete it again.
    delete m_loading;
}
