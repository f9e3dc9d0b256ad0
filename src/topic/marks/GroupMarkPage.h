#pragma once
// The "Mark" page of the right side panel: the mark groups of the active
// document as a tree (list view) or as two galleries (tile view).
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "JXPage.h"

class CustomRClickMenu;
class JXDocument;
class JXMarkGroup;
class JXMarkData;
class JXMark;
class JXMMShape;
class JXObject;
class JXView;
class AppFrame;
class MarkTreeWidget;
class QButtonGroup;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}
using Qtitan::RibbonGallery;
using Qtitan::RibbonGalleryGroup;
using Qtitan::RibbonGalleryItem;

class GroupMarkPage : public QWidget
{
    Q_OBJECT
public:
    explicit GroupMarkPage(AppFrame* appFrame, QWidget* parent = nullptr);

    void initUi();
    void setDocument(JXPage* page, bool rebuildGalleries);
    void fillTree(JXPage* page, bool restoreState);
    void updateTopicText(JXObject* topic);
    void updateTreeStyle(const QString& styleSheet);
    void finishRename();
    // Takes the marks objects off their topics after a manager dialog.
    bool removeDeletedMarks(const QVector<JXMMShape*>& topics, const QVector<JXMark*>& marks, bool isTextGroup);

    JXPage* page() const { return m_page; }
    MarkTreeWidget* tree() const { return markTree; }
    RibbonGallery* iconGallery() const { return m_iconGallery; }
    RibbonGallery* textGallery() const { return m_textGallery; }
    RibbonGalleryGroup* iconGroup() const { return iconGalleryGroup; }
    RibbonGalleryGroup* textGroup() const { return textGalleryGroup; }
    QToolButton* listButton() const { return listViewButton; }
    QToolButton* tileButton() const { return tileViewButton; }
    QToolButton* hideButton() const { return hideUnusedButton; }
    CustomRClickMenu* groupContextMenu() const { return groupMenu; }
    CustomRClickMenu* markContextMenu() const { return markMenu; }
    bool isHideUnused() const { return hideUnused; }
    bool isListView() const;
    QString menuTarget() const { return menuTargetName; }
    // The menu a right click on the row opens: 0 none, 1 group menu, 2 mark menu.
    int menuKindFor(QTreeWidgetItem* item, QString* name = nullptr) const;
    QTreeWidgetItem* menuRow() const { return menuItem; }
    // Sets the row and name a context menu works on (as a right click does).
    void setMenuRow(QTreeWidgetItem* item, const QString& name);
    // The tile view's heights of the last fill.
    int iconGalleryHeight() const { return m_h1; }
    int textGalleryHeight() const { return m_h2; }
    // Width the galleries of the last fill were laid out for.
    double galleryWidth() const { return m_galleryWidth; }

public slots:
    void iconGroupManager(const QString& groupName = QString());
    void tagGroupManager(const QString& groupName = QString());
    void iconTextView();
    void iconNoTextView();
    void updateColumnWidths();
    void fillGalleries();
    // Calls the main window makes on its side pages.
    void initPage();
    void setDocument(bool rebuildGalleries);
    void showSelectionMarks();
    void clearRememberedMark();
    void relayout();
    // fillTree (active page, true) then fillGalleries: after a model event.
    void restoreTree();

signals:
    void markWidgetClicked();
    void groupChanged(bool isTextGroup);

private slots:
    void setViewFocus();
    void showOrHideMark(bool hide);
    void markItemClicked(QTreeWidgetItem* item, int column);
    void itemCollapsed(QTreeWidgetItem* item);
    void itemExpanded(QTreeWidgetItem* item);
    void rightMenu(const QPoint& pos);
    void itemDataChanged(QTreeWidgetItem* item, int column);
    void showGroupMenu();
    void showMarkMenu();
    void addMark();
    void itemClickedMark(RibbonGalleryItem* item);
    void itemClickedTextMark(RibbonGalleryItem* item);
    void renameGroup();
    void deleteGroup();
    void addToTopic();
    void delFromTopic();
    void markMoveUp();
    void markMoveDown();
    void renameMark();
    void deleteMark();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A skin change restyles the tree and redraws the tag chips.
    void changeEvent(QEvent* event) override;

private:
    JXMarkGroup* clickedGroup(JXView* view, const QString& bound, int index, bool textOnly) const;
    JXView* activeView() const;
    JXDocument* pageDocument() const;
    void clearAll();
    QStringList collapsedRowNames() const;
    void storeState();
    void toggleMark(JXMarkGroup* group, JXMarkData* mark, bool taskByName);
    void toggleTreeMark(QTreeWidgetItem* item);
    void pushTaskStep(JXView* view);
    void refreshPage(JXPage* page, JXView* view);
    void stripMarks(const QString& group, const QList<QPair<uint, QString>>& topics);
    void fitGalleries(int width);
    void countGalleries(JXDocument* doc, double width, int* h1, int* h2) const;
    void applyGalleryHeights(int h1, int h2, int width, int measureWidth);
    QString groupCaption(const JXMarkGroup* group) const;
    QPixmap topicIcon(int kind) const;

    AppFrame* appFrame = nullptr;
    QPointer<JXPage> m_page;

    MarkTreeWidget* markTree = nullptr;
    RibbonGallery* m_iconGallery = nullptr;
    RibbonGalleryGroup* iconGalleryGroup = nullptr;
    RibbonGallery* m_textGallery = nullptr;
    RibbonGalleryGroup* textGalleryGroup = nullptr;
    QWidget* galleryHolder = nullptr;
    QStackedWidget* viewStack = nullptr;
    QToolButton* listViewButton = nullptr;
    QToolButton* tileViewButton = nullptr;
    QToolButton* hideUnusedButton = nullptr;
    CustomRClickMenu* groupMenu = nullptr;
    CustomRClickMenu* markMenu = nullptr;

    bool hideUnused = false;
    QStringList collapsedNames;
    QStringList hiddenModeCollapsedNames;
    QHash<JXDocument*, QStringList> collapsedByDocument;
    QHash<JXDocument*, QStringList> hiddenModeCollapsedByDocument;
    QHash<JXDocument*, bool> hideUnusedByDocument;
    QList<JXDocument*> knownDocuments;
    bool documentKnown = false;
    bool leavingHideMode = false;
    QTreeWidgetItem* menuItem = nullptr;
    QString menuTargetName;
    int m_h1 = 0;
    int m_h2 = 0;
    double m_galleryWidth = 0;
    bool m_darkApplied = false;
};
