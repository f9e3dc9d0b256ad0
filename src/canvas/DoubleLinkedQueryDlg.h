#pragma once
// The linked-by pop-up: the topics whose text links to a topic, grouped by
// file and page. Clicking a topic follows the link back to it.
#include <QFrame>
#include <QMap>
#include <QTreeWidget>
#include <QVector>

#include "DLinkedNodeInfo.h"
#include "NkDialog.h"

class JXMMShape;
class MdiView;
class NkTextEdit;
class QLabel;

// One tree row: 0 a group header (file and page), 1 a linking topic, 2 the separator between groups.
class LinkedWgtItem : public QFrame
{
    Q_OBJECT
public:
    enum Kind { Header, Topic, Separator };
    LinkedWgtItem(int kind, const DLinkedData& data, QWidget* parent = nullptr);
    LinkedWgtItem(int kind, const DLinkedIndex& key, QWidget* parent = nullptr);
    explicit LinkedWgtItem(int kind, QWidget* parent = nullptr);
    int kind() const { return m_kind; }
    const DLinkedData& data() const { return m_data; }
    QString headerText() const;
    bool isElided() const { return m_elided; }
    void updateStyle();
    void updateText();

signals:
    void sigClicked(const btdp::DoubleLinkedData& dLinkedData);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();

    int m_kind = Separator;
    DLinkedIndex m_key;
    DLinkedData m_data;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    NkTextEdit* m_text = nullptr;
    int m_textWidth = 0;
    bool m_elided = false;
};

class DoubleLinkedTreeWgt : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DoubleLinkedTreeWgt(QWidget* parent = nullptr);
    void addFileItem(const DLinkedIndex& key, const QVector<DLinkedData>& records, bool last);
    void clearItems();
    void updateStyle();
    // The rows in display order (headers, topics and separators).
    QList<LinkedWgtItem*> rows() const;

signals:
    void sigTransferLinkItemData(const btdp::DoubleLinkedData& dLinkedData);

public slots:
    void slotTransferLinkItemData(const btdp::DoubleLinkedData& dLinkedData);
};

class DoubleLinkedQueryDlg : public NkDialog
{
    Q_OBJECT
public:
    explicit DoubleLinkedQueryDlg(QWidget* parent = nullptr);

    // The window's pop-up (the first one made, unless one was set).
    static DoubleLinkedQueryDlg* instance(QWidget* parent);
    static DoubleLinkedQueryDlg* existing();
    static void hideShown();

    void setLinkedInfo(const QMap<DLinkedIndex, QVector<DLinkedData>>& info);
    QString title() const;
    DoubleLinkedTreeWgt* tree() const { return m_tree; }
    void updateStyle();
    // Placed on the screen of the view near a global point, and shown.
    void showNear(QWidget* view, const QPoint& globalPos);

    // Signed out: the records of the links that point at a topic, from the
    // topic's own document; sources elsewhere need the topic-link service.
    static QMap<DLinkedIndex, QVector<DLinkedData>> linkedInfo(const JXMMShape* topic);
    // Fills the pop-up for the topic from its own document and shows it at a
    // global point (hidden when no link points at the topic); a clicked row goes to its topic.
    static DoubleLinkedQueryDlg* showFor(MdiView* view, JXMMShape* topic, const QPoint& globalPos);
    // True while the rows came from the topic-link service (they are followed
    // through it); showFor's rows are followed in the view.
    bool isRemote() const { return m_remote; }
    void setRemote(bool on);

signals:
    void sigDoubleLinkData(const btdp::DoubleLinkedData& dLinkedData);

private:
    QLabel* m_title = nullptr;
    DoubleLinkedTreeWgt* m_tree = nullptr;
    QMetaObject::Connection m_follow;
    bool m_remote = false;
};
