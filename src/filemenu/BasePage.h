#pragma once
// Base of the File menu's pages: the page widget, its entry and entry icon.
#include <QMargins>
#include <QObject>

class AppFrame;
class MainWindow;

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

    MainWindow* owner() const { return m_owner; }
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

    AppFrame* m_frame = nullptr;
    MainWindow* m_owner = nullptr;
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
