#include "DockTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

DockTitleBar::DockTitleBar(const QString& title, int height, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DockTitleBar"));
    setFixedHeight(height);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 2, 0);
    layout->setSpacing(0);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("dockTitle"));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("dockClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(tr("Close"));
    layout->addWidget(m_title, 1);
    layout->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, [this] { emit showDockWd(false); });
}

void DockTitleBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString DockTitleBar::title() const
{
    return m_title->text();
}
