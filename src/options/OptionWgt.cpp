#include "OptionWgt.h"

#include <QHBoxLayout>
#include <QLabel>

#include "BasePage.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "UnitUtil.h"

OptionWgt::OptionWgt(AppFrame* frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
{
}

JXConfig& OptionWgt::config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

int OptionWgt::px(double value)
{
    return int(value * UnitUtil::dpiScale96());
}

QFont OptionWgt::menuFont(double points, int weight)
{
    return BasePage::menuFont(points, weight);
}

QHBoxLayout* OptionWgt::titleRow(const QString& text)
{
    auto* title = new QLabel(text, this);
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setFont(menuFont(13.5, 75));
    auto* row = new QHBoxLayout;
    row->setSpacing(px(6));
    row->addWidget(title);
    row->addStretch(1);
    return row;
}

QLabel* OptionWgt::rowLabel(const QString& text, int minWidth)
{
    auto* label = new QLabel(text, this);
    label->setMinimumWidth(px(minWidth));
    return label;
}
