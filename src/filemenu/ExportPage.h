#pragma once
// File menu > Export: the list of formats on the left, the format's page on the right.
#include "BasePage.h"

class ExportWgt;
class QFrame;
class QLabel;
class QStackedWidget;
class QTableWidgetItem;
class TableWidget;

class ExportPage : public BasePage
{
    Q_OBJECT
public:
    ExportPage(AppFrame* frame, Qtitan::RibbonBackstageView* backstage, QObject* parent = nullptr);

    // The File menu entry; the contents come with createContent(), when the
    // page is first shown or asked for.
    void init();
    void createContent();
    void updateSkin() override;

    TableWidget* formatList();
    QStackedWidget* stack();
    // Format pages in stack order: Graphics, PDF, Office, HTML, SVG, MindManager, YoudaoNote.
    ExportWgt* subPage(int index);

private slots:
    void sendItemClicked(QTableWidgetItem* current, QTableWidgetItem* previous);

private:
    void createFormatList();
    void fillFormatList();

    QFrame* m_leftFrame = nullptr;
    QLabel* m_title = nullptr;
    QStackedWidget* m_stack = nullptr;
    TableWidget* m_list = nullptr;
    QTableWidgetItem* m_currentItem = nullptr;
    QList<ExportWgt*> m_pages;
};
