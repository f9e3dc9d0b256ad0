#pragma once
// The Options page of the File menu: a list of sections on the left and the
// chosen section on the right. Sections write the configuration at once.
#include <QAction>
#include <QPointer>

#include "BasePage.h"

class MdiView;
namespace Qtitan { class RibbonButton; }
class OptionWgt;
class OptNormalPage;
class OptFormatPage;
class OptNetProxyPage;
class OptLanguagePage;
class OptShortcutPage;
class QFrame;
class QLabel;
class QStackedWidget;
class QTableWidgetItem;
class TableWidget;

class OptionPage : public BasePage
{
    Q_OBJECT
public:
    OptionPage(AppFrame* frame, MdiView* canvasView, Qtitan::RibbonBackstageView* backstage,
               QObject* parent = nullptr);

    // The backstage page and its entry (after the Account entry).
    void createOptionsPage();
    // The "Options" button at the top right of the backstage.
    QAction* addOptionsButton();
    // Builds the list and the five sections; later calls do nothing.
    Q_INVOKABLE void createContent();
    void fillOptionsList();
    // Reads the configuration back into the sections.
    void refreshOptions();
    void updateSkin() override;
    // The General section's date list (after the default date format changed elsewhere).
    Q_INVOKABLE void setDateFormatIndex(int index);

    TableWidget* sectionList() const { return m_list; }
    QStackedWidget* sectionStack() const { return m_stack; }
    OptNormalPage* generalSection() const { return m_general; }
    OptFormatPage* formatSection() const { return m_format; }
    OptNetProxyPage* proxySection() const { return m_proxy; }
    OptLanguagePage* languageSection() const { return m_language; }
    OptShortcutPage* shortcutSection() const { return m_shortcuts; }
    QAction* optionsButtonAction() const { return m_buttonAction; }

    static QIcon entryIcon();

public slots:
    void jumpToBackstageOptionGeneral();
    void jumpToBackstageOptionFmt();
    void optionsItemClicked(QTableWidgetItem* current, QTableWidgetItem* previous);
    void jumpToFormatPage();

private:
    void openOnPage();
    void showSection(int index);

    MdiView* m_canvasView = nullptr;
    QFrame* m_leftFrame = nullptr;
    QLabel* m_title = nullptr;
    TableWidget* m_list = nullptr;
    QStackedWidget* m_stack = nullptr;
    OptNormalPage* m_general = nullptr;
    OptFormatPage* m_format = nullptr;
    OptNetProxyPage* m_proxy = nullptr;
    OptLanguagePage* m_language = nullptr;
    OptShortcutPage* m_shortcuts = nullptr;
    QPointer<QAction> m_buttonAction;
};
