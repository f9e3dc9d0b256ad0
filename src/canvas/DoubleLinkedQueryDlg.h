#pragma once
// The linked-by pop-up: the topics whose text links to a topic, grouped by
// file and page. Clicking a topic follows the link back to it.
#include "DLinkedNodeInfo.h"
#include "NkDialog.h"

#include <QMap>
#include <QVector>

class JXMMShape;
class MdiView;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class DoubleLinkedQueryDlg : public NkDialog
{
    Q_OBJECT
public:
    explicit DoubleLinkedQueryDlg(QWidget* parent = nullptr);

    // The program's one pop-up, made on first use.
    static DoubleLinkedQueryDlg* instance(QWidget* parent);
    static DoubleLinkedQueryDlg* existing();
    static void hideShown();

    // Replaces the rows. A record without a topic id cannot be followed from
    // here: its row is shown disabled.
    void setLinkedInfo(const QMap<DLinkedIndex, QVector<DLinkedData>>& info);
    QString title() const;
    QTreeWidget* tree() const { return m_tree; }
    void updateStyle();

    // The records of the links that point at a topic. Sources in the topic's
    // own document are read from it; the others need the topic-link service.
    static QMap<DLinkedIndex, QVector<DLinkedData>> linkedInfo(const JXMMShape* topic);
    // Fills the pop-up for the topic and shows it at a global point (nothing
    // when no link points at the topic); a clicked row goes to its topic.
    static DoubleLinkedQueryDlg* showFor(MdiView* view, JXMMShape* topic, const QPoint& globalPos);

signals:
    void sigDoubleLinkData(const btdp::DoubleLinkedData& dLinkedData);

private:
    void rowClicked(QTreeWidgetItem* item);

    QLabel* m_title = nullptr;
    QTreeWidget* m_tree = nullptr;
    QVector<DLinkedData> m_records;
    QMetaObject::Connection m_follow;
};
