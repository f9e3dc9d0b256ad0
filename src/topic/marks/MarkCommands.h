#pragma once
// Marks and tags on topics: the Home page's mark and tag galleries, the
// canvas menu of a clicked mark, tag or task dates, and the managers.
#include <QList>
#include <QPointer>

#include "AppFrame.h"
#include "MarkMenusForCanvas.h"

class QAction;
class QPoint;
class CustomCalendarWidget;
class CustomRClickMenu;
class GalleryMenu;
class JXMark;
class JXMMShape;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}

class MarkCommands : public FrameCommands, public MarkMenusForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<MarkMenusForCanvas>;
    // Adds its commands to the window's command table.
    explicit MarkCommands(AppFrame& frame);

    // ---- Home page galleries (MarkCommands.cpp): under the Insert group's Mark button and the More menu's Tag entry.
    // The Mark button (F9), with the mark gallery under it.
    QAction* createMarkAction();
    QAction* markAction() const { return m_markAction; }
    // Mark follows the selection; it shows checked while the side panel shows the marks.
    void updateActionStates(const ActionStateChange& change) override;
    // The Tag entry's gallery with Tag Manager under it.
    GalleryMenu* createTagGallery();
    GalleryMenu* markGalleryMenu() const { return m_markGalleryMenu; }
    GalleryMenu* tagGalleryMenu() const { return m_tagPopup; }
    QMenu* contextMarkMenu() const override;
    QMenu* contextTagMenu() const override;
    Qtitan::RibbonGallery* homeMarkGallery() const { return m_homeMarkGallery; }
    Qtitan::RibbonGalleryGroup* tagGroup() const { return m_tagGroup; }
    Qtitan::RibbonGallery* tagGallery() const { return m_tagGallery; }
    void createMarkTagGalleries();
    // The group (position in counts) of a flat gallery index, where each
    // non-empty group takes its count plus one header item; -1 when past the end.
    static int galleryGroupOfIndex(const QList<int>& counts, int index);
    // Unscaled mark gallery height for the mark counts of the shown groups.
    static int markGalleryHeight(const QList<int>& counts);
    struct TagGallerySize
    {
        int width = 272;
        int height = 0; // scaled pixels
        bool scrollBar = false;
    };
    static TagGallerySize tagGallerySize(int rows, int groups, double scale, int screenHeight);

    // ---- the canvas menu of a mark (MarkMenus.cpp)
    // Mark menu of the canvas and its fill for a clicked mark (none: task dates).
    CustomRClickMenu* markContextMenu() const { return m_markMenu; }
    CustomRClickMenu* markReplaceMenu() const { return m_markReplaceMenu; }
    CustomRClickMenu* tagRemoveMenu() const;
    CustomCalendarWidget* taskCalendar(bool start) const;
    bool buildMarkContextMenu(JXMark* mark, bool task);
    QMenu* markMenuFor(JXMark* mark, bool task) override;
    void createMarkMenus() override;
    // ---- the canvas view's marks (MarkCanvas.cpp)
    void showMarkMenu() override;
    void showMarkToolTip() override;

public slots:
    void itemClickedMark(Qtitan::RibbonGalleryItem* item);
    void itemClickedTag(Qtitan::RibbonGalleryItem* item);
    void moreMark();
    // The Home page's Mark button: shows the side panel's marks page, or hides it when shown.
    void addMark();
    void markMenuClicked(QAction* action);
    void markReplaceMenuClicked(QAction* action);
    void galleryClick();
    void updateMarkMenuUI();
    void updateTagMenuUI();
    void updateMarkOrTagUI(bool isText = true);
    void removeMarkMenuClicked(QAction* action);
    void tagManager();
    // The mark group manager of the marks panel.
    void markManager();

private:
    void toggleGroupNameDisplay();
    QPoint taskPopupPosition(JXMMShape* topic) const;
    void showTaskCalendar(bool start, JXMMShape* topic);

    GalleryMenu* m_markGalleryMenu = nullptr;
    Qtitan::RibbonGallery* m_homeMarkGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_homeMarkGroup = nullptr;
    GalleryMenu* m_tagPopup = nullptr;
    Qtitan::RibbonGalleryGroup* m_tagGroup = nullptr;
    Qtitan::RibbonGallery* m_tagGallery = nullptr;
    CustomRClickMenu* m_markMenu = nullptr;
    CustomRClickMenu* m_markReplaceMenu = nullptr;
    QPointer<CustomRClickMenu> m_tagRemoveMenu;
    QAction* m_markAction = nullptr;
    QAction* m_markRemoveAction = nullptr;
    QAction* m_markRemoveAllAction = nullptr;
    QAction* m_groupNameAction = nullptr;
    QPointer<QAction> m_durationAction;
    QPointer<QAction> m_taskRemoveAction;
    QPointer<CustomCalendarWidget> m_startCalendar;
    QPointer<CustomCalendarWidget> m_endCalendar;
};
