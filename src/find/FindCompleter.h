#pragma once
// The topic list of the find panel's completer, its row painter and the
// completer itself.
#include <QCompleter>
#include <QHash>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVector>

#include "TextFindResult.h"

// One row per topic: the topic text (display and edit role, what the
// completer matches) with its page name kept apart, so a "?" in either
// text splits nothing.
class FindItemModel : public QStringListModel
{
    Q_OBJECT
public:
    // Role of a row's page name (also used by the result tables).
    static constexpr int PageNameRole = Qt::UserRole + 1;

    explicit FindItemModel(QObject* parent = nullptr);
    // Rows of topic texts, their page names and hit records; nothing when the lengths differ.
    void setFindItems(const QStringList& texts, const QStringList& pageNames, const QVector<TextFindResult>& items);
    // Qt::UserRole: page id then topic id (zeros when the row has no record).
    QVariant data(const QModelIndex& index, int role) const override;
    TextFindResult itemAt(int row) const { return m_items.value(row); }

private:
    QStringList m_pageNames;
    QVector<TextFindResult> m_items;
};

class Completer : public QCompleter
{
    Q_OBJECT
public:
    explicit Completer(QObject* parent = nullptr);

protected:
    // Return in the popup with no row chosen still runs a find of the typed text.
    bool eventFilter(QObject* object, QEvent* event) override;
};

// Paints a row as the topic text over its page name.
class FindItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The row shown when a list has no hits.
    static QString noneText();
};
