/*
 * Lets the user pick one paste format from a list and closes with the chosen row. The constructor
 * builds and scales the controls, and setPasteFormats() then fills the list. A click on an item,
 * the Enter key and the OK button all store the row in m_selectedIndex before accept(), so the
 * index is ready once the dialog has closed. Rows follow the order of the names given.
 */
#include "PasteSpecialDialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "DialogButtonBox.h"
#include "JXVersion.h"
#include "NoFocusDelegate.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "style/SkinStyleSheets.h"

PasteSpecialDialog::PasteSpecialDialog(QWidget* parent)
    : CustomDialog(parent)
{
    const double s = UnitUtil::dpiScale96();
    setObjectName(QStringLiteral("PasteSpecialDialog"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setText(QCoreApplication::translate("PasteSpecialDialog", "Paste as:"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pasteListWd"));
    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->addWidget(m_label, 0, 0);
    m_grid->addWidget(m_list, 1, 0);
    m_buttons = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_grid->addWidget(m_buttons, 2, 0);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &PasteSpecialDialog::chooseCurrent);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &PasteSpecialDialog::reject);

    setWindowTitle(tr("Paste Special"));
    // Changing window flags hides a window that is already visible, so this belongs in the
    // constructor.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(JXVersion::menuFont());

    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view does not take ownership of a delegate; making the list its parent gets it deleted
    // with the list.
    m_list->setItemDelegate(new NoFocusDelegate(m_list));
    connect(m_list, &QListWidget::itemClicked, this, &PasteSpecialDialog::pasteItemClicked);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &PasteSpecialDialog::pasteItemClicked);
    // The dark flag is read once here, so a theme change leaves the list of an open dialog as it
    // is.
    m_list->setStyleSheet(commonItemViewStyleSheet(QStringLiteral("QListWidget"),
                                                   !Qtitan::OfficeStyle::s_isOffice2013Dark));
    m_list->setCurrentRow(-1);

    // Sizes are given for a scale of 1 and cut to whole pixels: at 1.5 the dialog is resized to
    // 420 x 225.
    resizeDialog(int(280 * s), int(150 * s));
    m_grid->setHorizontalSpacing(int(6 * s));
    m_grid->setVerticalSpacing(int(6 * s));
    setContentLayout(m_grid, QMargins(int(11 * s), int(38 * s), int(12 * s), int(11 * s)));
}

void PasteSpecialDialog::setPasteFormats(const QStringList& names)
{
    const int h = int(23 * UnitUtil::dpiScale96());
    for (const QString& name : names) {
        // Passing the list to the constructor appends the item. Nothing is cleared, so a second
        // call adds its names after the first ones and their rows count on from there.
        auto* item = new QListWidgetItem(name, m_list);
        item->setSizeHint(QSize(item->sizeHint().width(), h));
    }
    // Selecting the first row lets Enter or OK work without a click.
    if (!names.isEmpty())
        m_list->setCurrentRow(0);
}

// One click is enough to choose and close.
void PasteSpecialDialog::pasteItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    m_selectedIndex = m_list->row(item);
    accept();
}

void PasteSpecialDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        chooseCurrent();
        return;   // the dialog's own Enter handling would choose a second time
    }
    CustomDialog::keyPressEvent(event);
}

void PasteSpecialDialog::chooseCurrent()
{
    // With no current row this stores -1, and the dialog is still accepted.
    m_selectedIndex = m_list->currentRow();
    accept();
}
