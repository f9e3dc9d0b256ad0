#pragma once
// Base of the File menu's pages: the page widget, its entry and entry icon.
#include <QMargins>
#include <QObject>
#include <QStringList>
#include <QVector>

class AppFrame;
class QFrame;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTableWidgetItem;
class TableWidget;

namespace Qtitan {
class RibbonBackstagePage;
class RibbonBackstageView;
}

class BasePage : public QObject
{
    Q_OBJECT
public:
    BasePage(AppFrame* frame, Qtitan::RibbonBackstageView* backstage, QObject* parent = nullptr);
    ~BasePage() override;

    // Re-applies the light or dark skin to the page's widgets and resets its entry icon.
    virtual void updateSkin() = 0;

    // Entry icons by entry index (0 Open, 1 New, 2 Import, 6 Save As, 7 Export, 8 Print,
    // 10 Account); any other index gives an empty icon.
    static QIcon entryIcon(int iconIndex);
    // The menu font at that size and weight.
    static QFont menuFont(double points, int weight);

    // The frame's window: the parent of the page widget and of the page's dialogs.
    QWidget* owner() const { return m_owner; }
    AppFrame* frame() const { return m_frame; }
    Qtitan::RibbonBackstageView* backstage() const { return m_backstage; }
    Qtitan::RibbonBackstagePage* page() const { return m_page; }

protected:
    // Picture areas of the theme images the pages show.
    static constexpr int CoolArea = 1;
    static constexpr int BackstageArea = 2;

    // The page widget (child of the main window); the entry is added by addToBackstage.
    Qtitan::RibbonBackstagePage* createPage(const QString& title, const QString& objectName);
    QAction* addToBackstage(int iconIndex);
    void updateIcon(int iconIndex);

    // The location list of the Open and Save As pages: a one-column table at
    // the left of the page, under the page's title, beside the location stack.
    struct LocationIcon
    {
        int area;
        QString normal;
        QString hover;
    };
    TableWidget* createLocationTable(const QString& objectName);
    // The left frame (title over the table) and the page's row of frame and stack.
    QFrame* layOutLocations(QLabel* title, TableWidget* table, QStackedWidget* stack, const QString& frameName,
                            bool stretchBelow);
    // The rows of the table, one a text with its icon (the caller blocks its signals).
    void fillLocationRows(TableWidget* table, const QStringList& texts, const QVector<LocationIcon>& icons);
    // Shows the stack page of the chosen location row and hides the others (the
    // caller shows it once it has recorded the choice); -1 when the item is not a row.
    static int switchLocation(QTableWidgetItem* current, TableWidget* table, QStackedWidget* stack);
    // The skin of the location frame, its table, a section title and an entry list.
    static void styleLocations(QFrame* leftFrame, TableWidget* table);
    static void styleSectionLabel(QLabel* label, bool dark);
    static void styleEntryList(QListWidget* list);

    AppFrame* m_frame = nullptr;
    QWidget* m_owner = nullptr;
    Qtitan::RibbonBackstageView* m_backstage = nullptr;
    Qtitan::RibbonBackstagePage* m_page = nullptr;

    // Lengths at the screen's scale.
    QMargins m_contentMargins;   // content of the list-type pages
    QMargins m_titleMargins;     // a page's title row
    QMargins m_plainMargins;
    int m_itemSpacing = 8;
    int m_listFrameWidth = 216;  // frame around a page's location list
    int m_listWidth = 217;       // a page's location table
    int m_listRowHeight = 40;
};
