/*
 * Supplies the drop-down of topics under the find field: a list model that keeps a page name and
 * hit ids beside each text, a completer that also reacts to Return with no row chosen, and a
 * delegate that paints two lines per row. The model's three lists are set together and share the
 * row number as index. The delegate gets text and page name back through the roles of data().
 */
#include "FindCompleter.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>

#include "JXVersion.h"

FindItemModel::FindItemModel(QObject* parent)
    : QStringListModel(parent)
{
}

void FindItemModel::setFindItems(const QStringList& texts, const QStringList& pageNames,
                                 const QVector<TextFindResult>& items)
{
    // On a length mismatch the old rows stay as they are, so a row number means the same topic in
    // all three lists.
    if (texts.size() != items.size() || pageNames.size() != items.size())
        return;
    // These two go first: setStringList() resets the model, and views that then ask for data must
    // meet the new records.
    m_pageNames = pageNames;
    m_items = items;
    setStringList(texts);
}

QVariant FindItemModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::UserRole) {
        const TextFindResult r = index.isValid() ? m_items.value(index.row()) : TextFindResult();
        return QVariantList{QVariant(uint(r.pageId)), QVariant(uint(r.topicId))};
    }
    if (role == PageNameRole)
        return index.isValid() ? m_pageNames.value(index.row()) : QString();
    return QStringListModel::data(index, role);
}

Completer::Completer(QObject* parent)
    : QCompleter(parent)
{
}

bool Completer::eventFilter(QObject* object, QEvent* event)
{
    // The invalid index tells the receiver that no row was chosen. The event still goes on to the
    // base class below.
    if (event->type() == QEvent::KeyPress && popup() && popup()->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With a row chosen the completer's own handling activates that row.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !popup()->currentIndex().isValid())
            emit activated(QModelIndex());
    }
    return QCompleter::eventFilter(object, event);
}

QString FindItemDelegate::noneText()
{
    return QStringLiteral("(") + tr("None") + QStringLiteral(")");
}

void FindItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || index.column() != 0)
        return;
    const QString topic = index.data(Qt::DisplayRole).toString();
    // The placeholder row is known only by its text, so the tables must fill it from noneText()
    // too.
    if (topic == noneText()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString pageName = index.data(FindItemModel::PageNameRole).toString();
    const QRect r = option.rect;
    QColor back(Qt::white);
    if (option.state & QStyle::State_Selected)
        back = QColor(189, 193, 204);
    else if (option.state & QStyle::State_MouseOver)
        back = QColor(225, 227, 233);
    painter->save();
    painter->fillRect(r, back);
    // All sizes follow the row height. For h = 42 the left margin is 8, the page name gets the
    // lowest 16 pixels, and the fonts are 12 and 10 pixels high.
    const double h = r.height();
    const int left = r.left() + int(0.2 * h);
    const int split = r.bottom() - int(0.4 * h);
    const QRect upper(left, r.top(), r.right() - left, split - r.top());
    const QRect lower(left, split, r.right() - left, r.bottom() - split);
    QFont f = JXVersion::menuFont();
    f.setPixelSize(qMax(1, int(0.3 * h)));
    painter->setFont(f);
    painter->setPen(QColor(51, 51, 51));
    painter->drawText(upper, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(topic, Qt::ElideRight, upper.width()));
    f.setPixelSize(qMax(1, int(0.3 * h) - 2));
    painter->setFont(f);
    painter->setPen(QColor(51, 51, 51, 153));
    painter->drawText(lower, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(pageName, Qt::ElideRight, lower.width()));
    painter->restore();
}
