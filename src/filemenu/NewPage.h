#pragma once
// The New page of the File menu: blank templates, the Outliner, product
// cards, local examples, and the New entry's popup menu.
#include <memory>

#include "BasePage.h"

class CustomRClickMenu;
class JXGallery;
class MdiView;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;
class StartPageArea;
class TemplateItem;
class TemplateListWidget;

class NewPage : public BasePage
{
    Q_OBJECT
public:
    NewPage(AppFrame* frame, MdiView* canvasView, Qtitan::RibbonBackstageView* backstage,
            QObject* parent = nullptr);
    ~NewPage() override;

    void buildPage();
    // Creates a document from the template at index (the template count: an
    // outline document); fromMenu 1 from the New entry's menu.
    void doubleClickedTemplateItem(int index, int fromMenu);
    // Toggles the New entry's menu; true when it is now shown.
    bool showNewFileMenu();
    void updateSkin() override;

    JXGallery* gallery() const { return m_gallery.get(); }
    TemplateListWidget* templateList() const { return m_templateList; }
    TemplateListWidget* exampleList() const { return m_exampleList; }
    StartPageArea* scrollArea() const { return m_scrollArea; }
    CustomRClickMenu* newFileMenu() const { return m_newFileMenu; }
    QToolButton* moreTemplatesButton() const { return m_moreButton; }
    // The "Blank Templates" and "Local Examples" headings.
    QLabel* blankHeading() const { return m_blankHeading; }
    QLabel* examplesHeading() const { return m_examplesHeading; }
    int pendingTemplateIndex() const { return m_pendingIndex; }
    void setPendingTemplateIndex(int index) { m_pendingIndex = index; }
    bool isNewFileMenuShown() const { return m_menuShown; }
    int listSpacing() const { return m_listSpacing; }
    // Columns of cards that fit a width.
    int columnCount(int width) const;

    // Web pages of the product cards and menu entries (below the home site of
    // the endpoint table; empty when none is configured).
    static QString productAddress(const QString& objectName, const QString& channel);
    // Why a product card or entry is disabled: no home site.
    static QString noProductSiteText();
    // Usage events of a new document made from the template of that name.
    static void recordTemplateEvents(const QString& name);

public slots:
    void clickedTemplateItem(int index);
    void templateMenuRequestedHandle(int index);
    void clickedExampleItem(int index);
    void doubleClickedExampleItem(int index, int typeIndex = 0);
    void exampleMenuRequestedHandle(int index);
    void updateWidgetSize();

private:
    void createContent();
    void fillTemplates();
    void fillExamples();
    TemplateItem* addProductCard(int kind, const QString& picture, const QString& title, const QString& name);
    void hideProductCard(const QString& name);
    void openProductCard(const QString& name);
    void buildNewFileMenu();

    MdiView* m_canvasView = nullptr;
    StartPageArea* m_scrollArea = nullptr;
    QHBoxLayout* m_examplesHeader = nullptr;
    QWidget* m_content = nullptr;
    TemplateListWidget* m_templateList = nullptr;
    TemplateListWidget* m_exampleList = nullptr;
    CustomRClickMenu* m_newFileMenu = nullptr;
    QToolButton* m_moreButton = nullptr;
    QLabel* m_blankHeading = nullptr;
    QLabel* m_examplesHeading = nullptr;
    int m_pendingIndex = -1;
    int m_listSpacing = 0;
    bool m_menuShown = false;
    std::unique_ptr<JXGallery> m_gallery;
};
