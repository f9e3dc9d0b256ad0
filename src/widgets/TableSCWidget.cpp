/*
 * Shows a three-column table and turns key strokes typed on it into shortcut text such as
 * "Ctrl+S". A press only records its key; the matching release builds the text and emits it
 * through keyPress, so the two handlers share m_lastKey and depend on that order. Losing the focus
 * is signalled as well.
 */
#include "TableSCWidget.h"

#include "JXVersion.h"
#include "UnitUtil.h"
#include "VirtualKeyTable.h"
#include "addHeightDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

TableSCWidget::TableSCWidget(QWidget* parent)
    : QTableWidget(parent)
{
    const double d = UnitUtil::dpiScale();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setColumnCount(3);
    setMinimumWidth(int(300 * d));
    setMaximumWidth(int(640 * d));
    setColumnWidth(0, int(300 * d));
    setColumnWidth(1, int(300 * d));
    setColumnWidth(2, int(40 * d));
    setItemDelegate(new addHeightDelegate(this));

    verticalHeader()->setDefaultSectionSize(int(28 * d));
    verticalHeader()->setVisible(false);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(false);
    QFont headerFont = JXVersion::menuFont();
    headerFont.setPointSize(11);
    header->setFont(headerFont);
    // Stretched sections ignore the widths set above and share what the fixed third column leaves:
    // at scale 1, a 640 pixel viewport gives (640 - 40) / 2 = 300 each.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->setFixedHeight(int(32 * d));
    header->setVisible(false);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden by policy but still holds the scroll position, so its step matters.
    verticalScrollBar()->setSingleStep(60);
    setFont(JXVersion::menuFont());
}

QString TableSCWidget::shortcutText(const QKeyEvent* event)
{
    // Modifiers are written in a fixed order, so the same combination gives the same text
    // whichever was pressed first.
    const Qt::KeyboardModifiers mods = event->modifiers();
    QString text;
    if (mods & Qt::MetaModifier)
        text += QStringLiteral("Meta+");
    if (mods & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (mods & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (mods & Qt::AltModifier)
        text += QStringLiteral("Alt+");

    int key = event->key();
    // With Shift held, name the physical key ('=' rather than '+').
    if ((mods & Qt::ShiftModifier) && event->nativeScanCode() != 0) {
        const int physical = virtualKeyToQtKey(event->nativeScanCode());
        if (physical != 0)
            key = physical;
    }
    // Qt names the main key "Return" and the keypad key "Enter"; both end up as "Enter".
    QString name = QKeySequence(key).toString(QKeySequence::NativeText);
    if (name == QLatin1String("Return"))
        name = QStringLiteral("Enter");
    return text + name;
}

void TableSCWidget::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called, otherwise arrows and typed letters would move the current
    // cell.
    m_lastKey = event->key();
    event->accept();
}

void TableSCWidget::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Direction_L:
    case Qt::Key_Direction_R:
        // Releasing a modifier leaves m_lastKey alone, so letting go of Ctrl before S still
        // reports S, but without "Ctrl+", as modifiers are read at the release of S.
        event->ignore();
        return;
    default:
        break;
    }
    // Only the key pressed last is reported, and once per press. With A then B pressed and A
    // released first, A differs from m_lastKey, which is then cleared, so neither is reported.
    if (event->key() == m_lastKey)
        emit keyPress(shortcutText(event), true);
    m_lastKey = 0;
    QTableWidget::keyReleaseEvent(event);
}

void TableSCWidget::focusInEvent(QFocusEvent* event)
{
    verticalScrollBar()->setSingleStep(60);
    QTableWidget::focusInEvent(event);
}

void TableSCWidget::focusOutEvent(QFocusEvent* event)
{
    emit focusOut();
    QTableWidget::focusOutEvent(event);
}
