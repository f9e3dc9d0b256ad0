/*
 * Lets the user add, change, delete and reset the idea colours in a list. The constructor copies
 * ideaSettings().ideaColors into m_colors, and the slots edit that copy and keep m_list in step
 * with it. Row n of the list is entry n of m_colors, which is what lets modifyColor and
 * deleteColor use a row as an index. acceptApply writes the copy back, while Cancel goes straight
 * to reject() and leaves the stored list as it was.
 */
#include "IdeaColorDialog.h"

#include "CustomMsgBox.h"
#include "DialogButtonBox.h"
#include "IdeaSettings.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXIdeaSheet.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "FileMenuCommands.h"
#include "MdiView.h"
#include "NoFocusDelegate.h"
#include "SharedColorDialog.h"
#include "StyleButton.h"
#include "StyleParams.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

QSize IdeaColorDialog::bodySize()
{
    const double s96 = UnitUtil::dpiScale96();
    return QSize(int((JXVersion::isShortLang() ? 350 : 380) * s96), int(430 * s96));
}

IdeaColorDialog::IdeaColorDialog(MdiView* view)
    : CustomDialog(view)
    , m_view(view)
{
    // Without a view nothing is built and the member pointers stay null, hence the m_list tests
    // further down.
    if (!view)
        return;
    const double s96 = UnitUtil::dpiScale96();
    // Button width before scaling: 100 by default, 160 for language IDs 1 and 2, 200 for 7 and 8.
    // At a scale of 1.5 the 160 becomes 240 pixels.
    int B = int(100 * s96);
    if (!JXVersion::isShortLang()) {
        if (JXVersion::s_langID == 1 || JXVersion::s_langID == 2)
            B = int(160 * s96);
        else if (JXVersion::s_langID == 7 || JXVersion::s_langID == 8)
            B = int(200 * s96);
    }
    setWindowTitle(tr("Idea Color Groups"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFont(JXVersion::menuFont());

    m_list = new QListWidget(this);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setItemDelegate(new NoFocusDelegate(m_list));
    m_list->setIconSize(QSize(int(68 * s96), int(21 * s96)));
    m_list->setFixedSize(int(170 * s96), int(300 * s96));
    m_list->setStyleSheet(themeStyleSheet(StyleSheetParams(11)));
    connect(m_list, &QListWidget::itemClicked, this, &IdeaColorDialog::colorItemClicked);

    auto button = [&](const QString& text, int h, void (IdeaColorDialog::*slot)()) {
        auto* b = new StyleButton(this);
        b->setText(text);
        b->setFont(JXVersion::menuFont());
        b->setFixedSize(B, int(h * s96));
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    StyleButton* add = button(tr("Add Color"), 25, &IdeaColorDialog::addColor);
    m_delete = button(tr("Delete Color"), 25, &IdeaColorDialog::deleteColor);
    // Delete and Modify act on the current row, so both stay disabled until a row is clicked or a
    // colour is added.
    m_delete->setEnabled(false);
    m_modify = button(tr("Modify Color"), 23, &IdeaColorDialog::modifyColor);
    m_modify->setEnabled(false);
    StyleButton* restore = button(tr("Restore Default"), 25, &IdeaColorDialog::recoveryDefault);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(6 * s96));
    column->addWidget(add);
    column->addWidget(m_delete);
    column->addWidget(m_modify);
    column->addSpacing(int(30 * s96));
    column->addWidget(restore);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(6 * s96));
    row->addWidget(m_list);
    row->addLayout(column);

    auto* box = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &IdeaColorDialog::acceptApply);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (auto* l = qobject_cast<QBoxLayout*>(box->layout()))
        if (l->direction() == QBoxLayout::LeftToRight)
            l->setSpacing(qRound(6 * s96));

    auto* body = new QVBoxLayout;
    body->setSpacing(int(9 * s96));
    body->addLayout(row);
    body->addStretch();
    body->addWidget(box);
    body->addSpacing(int(2 * s96));
    setContentLayout(body, QMargins(int(10 * s96), int(42 * s96), int(10 * s96), int(10 * s96)));
    setDialogSize(bodySize());

    if (view->document())
        m_colors = ideaSettings().ideaColors;
    updateColorList();
}

QPixmap IdeaColorDialog::swatch(const QString& colour, const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(colour));
    p.setBrush(QColor(colour));
    // A one-pixel outline reaches one pixel past the given width and height. For a 60 x 21 tile
    // the rectangle is 59 x 20, which keeps the right and bottom edges inside the pixmap.
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    return pm;
}

void IdeaColorDialog::updateColorList()
{
    if (!m_list)
        return;
    const double s = UnitUtil::dpiScale();
    FileMenuCommands::clearListWidget(m_list);
    for (const QString& name : qAsConst(m_colors)) {
        // Passing m_list as the parent appends the item, so rows come out in the order of
        // m_colors.
        auto* item = new QListWidgetItem(QIcon(swatch(name, QSize(int(60 * s), int(21 * s)))), name, m_list);
        item->setSizeHint(QSize(int(180 * s), int(23 * s)));
    }
}

QString IdeaColorDialog::chooseNewColor(const QColor& start, const QString& title)
{
    QColor colour = start;
    if (!pickColorWithDialog(colour))
        return QString();
    addCustomColor(colour);
    // The test compares text, and name() yields the "#rrggbb" form, so only entries spelled that
    // way count as duplicates. When modifying, the row's own colour is still in the list and
    // counts too.
    if (m_colors.contains(colour.name())) {
        CustomMsgBox::showInformation(this, title, tr("This color already exists."), QMessageBox::Ok);
        return QString();
    }
    return colour.name();
}

void IdeaColorDialog::addColor()
{
    const QString name = chooseNewColor(m_colors.isEmpty() ? QColor() : QColor(m_colors.last()), tr("Add Color"));
    if (name.isEmpty())
        return;
    m_colors.append(name);
    updateColorList();
    // The list was just rebuilt, so the new last row is made current here. setCurrentRow does not
    // emit itemClicked, so the two buttons must be enabled by hand.
    m_list->setCurrentRow(m_list->count() - 1);
    m_modify->setEnabled(true);
    m_delete->setEnabled(true);
}

void IdeaColorDialog::modifyColor()
{
    const int row = m_list ? m_list->currentRow() : -1;
    if (row < 0 || row >= m_colors.size())
        return;
    const QString name = chooseNewColor(QColor(m_colors.at(row)), tr("Modify Color"));
    if (name.isEmpty())
        return;
    m_colors[row] = name;
    updateColorList();
    m_list->setCurrentRow(row);
}

void IdeaColorDialog::deleteColor()
{
    QListWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    if (!item)
        return;
    const int row = m_list->row(item);
    // takeItem hands ownership to the caller, so the item is deleted here. The row number has to
    // be read before this, while the item is still in the list.
    delete m_list->takeItem(row);
    if (row < m_colors.size())
        m_colors.removeAt(row);
    // Selects the row above the deleted one: deleting row 3 selects row 2, and deleting row 0
    // selects the new row 0.
    if (m_list->count() > 0)
        m_list->setCurrentRow(qMax(0, row - 1));
}

void IdeaColorDialog::recoveryDefault()
{
    m_colors = JXIdeaSheet::s_colorNames;
    updateColorList();
    // The rebuilt list has no chosen row, so there is nothing for these buttons to act on until
    // the next click.
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
}

void IdeaColorDialog::colorItemClicked(QListWidgetItem*)
{
    m_modify->setEnabled(true);
    m_delete->setEnabled(true);
}

void IdeaColorDialog::acceptApply()
{
    // Stored before the dialog closes, because IdeaTotalFrame::colorGroupChanged rereads the
    // settings as soon as exec() returns Accepted.
    ideaSettings().ideaColors = m_colors;
    accept();
}
