/*
 * Builds a small form with two spin boxes, for rows and columns, above an OK and Cancel pair. Each
 * value change in either box runs isOkButtonAble, which first pulls both numbers into 1 to 30 and
 * then enables or disables OK. The chosen size stays in the boxes, where the accessors of the
 * class reach it after the dialog closes.
 */
#include "TableSettingDialog.h"

#include "CustomSpinBox.h"
#include "DialogButtonBox.h"
#include "JXVersion.h"
#include "UnitUtil.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
CustomSpinBox* sizeBox(QWidget* parent, double s96)
{
    auto* box = new CustomSpinBox(parent);
    box->setFont(JXVersion::menuFont());
    // Sizes are multiplied by the screen scale and cut to whole pixels: at a scale of 1.25, 70 by
    // 23 becomes 87 by 28.
    box->setFixedSize(int(70 * s96), int(23 * s96));
    // Wider than kMaxSize on purpose of the clamping below: a typed 50 gets through as a value and
    // clampBox then turns it into 30.
    box->setMaximum(1000);
    box->setValue(4);
    box->setAccelerated(true);
    if (QLineEdit* edit = box->findChild<QLineEdit*>())
        edit->setCursorPosition(edit->text().size());
    return box;
}

void clampBox(CustomSpinBox* box)
{
    // setValue would emit valueChanged and re-enter isOkButtonAble, so signals are held back
    // during the correction. The earlier blocking state is put back afterwards, not simply
    // switched off.
    const bool was = box->blockSignals(true);
    if (box->value() > TableSettingDialog::kMaxSize)
        box->setValue(TableSettingDialog::kMaxSize);
    if (box->value() < 1)
        box->setValue(1);
    box->blockSignals(was);
}
} // namespace

TableSettingDialog::TableSettingDialog(QWidget* parent) : CustomDialog(parent)
{
    const double s96 = UnitUtil::dpiScale96();
    setWindowTitle(tr("Table"));
    auto* title = new QLabel(tr("Insert Table:"), this);
    auto* rowsLabel = new QLabel(tr("Number of Rows:"), this);
    auto* columnsLabel = new QLabel(tr("Number of Columns:"), this);
    m_rowsBox = sizeBox(this, s96);
    m_columnsBox = sizeBox(this, s96);
    m_buttonBox = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &TableSettingDialog::reject);
    for (QAbstractButton* b : m_buttonBox->buttons())
        b->setFont(JXVersion::menuFont());

    auto* layout = new QVBoxLayout;
    layout->setSpacing(int(6 * s96));
    auto* r1 = new QHBoxLayout;
    r1->setContentsMargins(0, 0, 0, 0);
    r1->addWidget(title);
    auto* r2 = new QHBoxLayout;
    r2->setContentsMargins(0, 0, 0, 0);
    r2->setSpacing(int(6 * s96));
    r2->addWidget(rowsLabel);
    r2->addWidget(m_rowsBox);
    auto* r3 = new QHBoxLayout;
    r3->setContentsMargins(0, 0, 0, 0);
    r3->setSpacing(int(6 * s96));
    r3->addWidget(columnsLabel);
    r3->addWidget(m_columnsBox);
    auto* r4 = new QHBoxLayout;
    r4->setContentsMargins(0, 0, 0, 0);
    r4->addWidget(m_buttonBox);
    layout->addLayout(r1);
    layout->addLayout(r2);
    layout->addLayout(r3);
    layout->addSpacing(int(10 * s96));
    layout->addLayout(r4);
    setContentLayout(layout);

    // Connected after sizeBox has set the starting 4, so the slot does not run while the dialog is
    // being built.
    connect(m_rowsBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &TableSettingDialog::isOkButtonAble);
    connect(m_columnsBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &TableSettingDialog::isOkButtonAble);
}

void TableSettingDialog::isOkButtonAble()
{
    clampBox(m_rowsBox);
    clampBox(m_columnsBox);
    const bool ok = !m_rowsBox->text().isEmpty() && !m_columnsBox->text().isEmpty() && m_rowsBox->value() > 0
        && m_columnsBox->value() > 0;
    if (QPushButton* b = m_buttonBox->button(QDialogButtonBox::Ok))
        b->setEnabled(ok);
}
