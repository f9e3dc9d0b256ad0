// The find panel, made on first use.
#include "MainWindow.h"

#include "FindReplaceWidget.h"
#include "MdiView.h"

void MainWindow::ensureFindReplaceWidget()
{
    // Later calls return here, so the signals below are connected just once. Without the view the
    // panel waits for a later call.
    if (m_findReplaceWidget || !m_mdiView)
        return;
    m_findReplaceWidget = new FindReplaceWidget(this, m_mdiView);
    connect(m_findReplaceWidget, &FindReplaceWidget::findText, this, &MainWindow::findTheText);
    connect(m_findReplaceWidget, &FindReplaceWidget::replaceText, this, &MainWindow::replaceTheText);
    connect(m_findReplaceWidget, &CustomDialog::closeClicked, this, &MainWindow::updateHoverWidgetPos);
    m_findReplaceWidget->hide();
    m_findReplaceWidget->updateSkin();
    // The panel is the connection's context object, so the connection ends when the panel is
    // destroyed.
    connect(this, &MainWindow::themeApplied, m_findReplaceWidget, [this] {
        if (m_findReplaceWidget)
            m_findReplaceWidget->updateSkin();
    });
}
