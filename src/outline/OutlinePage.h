#pragma once
// An earlier outline side panel: the active page's topics as a tree with
// their note, hyperlink and attachment icons. Renames topics in place, opens
// notes, links and attachments from the icons, folds and unfolds all topics
// and exports the active document to Excel, PDF, PowerPoint and Word.
#include <QHash>
#include <QTreeWidgetItem>
#include <QVector>
#include <QWidget>

class AppFrame;
class JXDocument;
class JXHyperlink;
class JXMMShape;
class JXPage;
class MdiView;
class QAction;
class QMenu;
class QTreeWidget;

class OutlineTopicItem : public QTreeWidgetItem
{
public:
    explicit OutlineTopicItem(uint id) : m_id(id) {}
    uint topicId() const { return m_id; }

private:
    uint m_id = 0;
};

class OutlinePage : public QWidget
{
    Q_OBJECT
public:
    explicit OutlinePage(QWidget* parent = nullptr);

    // Fills the tree from the page (the canvas's active page when null) and
    // gives its items the folding remembered for the page's document.
    void fillFromPage(JXPage* page = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QMenu* iconMenu() const { return m_menu; }
    JXPage* page() const { return m_page; }
    const QVector<uint>& collapsedIds() const { return m_collapsed; }
    OutlineTopicItem* itemOf(uint topicId) const;
    // The icon of a hyperlink in the icon menu, found by its kind without touching a file.
    QPixmap hyperlinkIcon(const JXHyperlink* link) const;

signals:
    void clicked();

public slots:
    void itemDataChanged(QTreeWidgetItem* item, int column);
    void iconClickedShow(QTreeWidgetItem* item, int column);
    void outLineMenu(QAction* action);
    void doubleClicked(QTreeWidgetItem* item, int column);
    void itemCollapsed(QTreeWidgetItem* item);
    void itemExpanded(QTreeWidgetItem* item);
    void foldAllTopics();
    void unfoldAllTopics();
    QString outlinePDFExport();
    void outlinePDFExport2();
    void outlineWordExport();
    void outlineExcelExport();
    void outlinePPTExport();
    void treeWidgetResized();
    void setViewFocus();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Format { Excel, Pdf, PowerPoint, Word };
    MdiView* canvas() const;
    bool guarded() const;
    JXMMShape* topicOf(QTreeWidgetItem* item) const;
    void addBranch(QTreeWidgetItem* parent, JXMMShape* topic);
    void remember();
    QString exportTo(Format format, bool open);

    AppFrame* m_frame = nullptr;
    QTreeWidget* m_tree = nullptr;
    JXPage* m_page = nullptr;
    QVector<uint> m_collapsed;
    QMenu* m_menu = nullptr;
    // The topic whose icon menu is open and which of its lists it shows.
    uint m_menuTopic = 0;
    bool m_menuLinks = false;
    QHash<JXDocument*, QVector<uint>> m_memory;
};
