/*
 * Gives the sections of the Options page their shared building blocks: scaled sizes, fonts, title
 * rows, row labels and range notes. The widgets made here get the section as parent, and a title
 * row still has to be put into the caller's layout.
 */
#include "OptionWgt.h"

#include <QHBoxLayout>
#include <QLabel>

#include "BasePage.h"
#include "CustomSpinBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "NumberRangeNote.h"
#include "UnitUtil.h"

OptionWgt::OptionWgt(AppFrame* frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
{
}

JXConfig& OptionWgt::config()
{
    // The document's configuration is used while one is set, otherwise the shared instance.
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

int OptionWgt::px(double value)
{
    // Truncates: 6 at a scale of 1.25 is 7.5 and gives 7.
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

QString OptionWgt::fieldName(const QString& label)
{
    QString name = label.trimmed();
    // Also strips the full-width colon (U+FF1A) that translated labels may end with.
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name.trimmed();
}

QLabel* OptionWgt::rangeNote(CustomSpinBox* box, const QString& label, int minimum, int maximum)
{
    QLabel* note = NumberRangeNote::makeNoteLabel(this);
    note->setObjectName(box->objectName() + QStringLiteral("Note"));
    // The default bounds 1 and 0 fail this test and so leave the box's own range.
    if (minimum <= maximum)
        NumberRangeNote::watch(box, note, fieldName(label), minimum, maximum);
    else
        NumberRangeNote::watch(box, note, fieldName(label));
    return note;
}
