#pragma once
// Stand-in for a side-panel page whose content another part of the program
// provides. It shows the page title and accepts the refresh calls the side
// panels make on a page, keeping a log of them.
#include <QStringList>
#include <QWidget>

class QLabel;

class SidePanelPlaceholder : public QWidget
{
    Q_OBJECT
public:
    SidePanelPlaceholder(const QString& panelClass, const QString& title, QWidget* parent = nullptr);

    QString title() const { return windowTitle(); }
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

public slots:
    // style panel
    void updateForSelection(bool refresh);
    void updateQuickBar();
    void updateFormatPart();
    // page-format panel
    void updateFromPage();
    void setPageMargins(double first, double second);
    // marks, library and task pages
    void initPage();
    void setDocument(bool rebuild);
    void showSelectionMarks();
    void fillGalleries();
    void clearRememberedMark();
    void relayout();
    void loadLibraries(bool closeAll);
    void updateFromSelection(bool refresh);
    // upload page
    void refresh();
    // page and slide previews
    void rebuildPageItems();
    void updatePreview(int arg);
    void refreshThumbnails();
    void updateSlideList(int height);

private:
    void log(const QString& call) { m_calls << call; }

    QLabel* m_label = nullptr;
    QStringList m_calls;
};
