// Main-window commands on picture-like topic content: the picture preview,
// picture replacement, and the most recent text and background colours.
#include "MainWindow.h"

#include <QAction>
#include <QBrush>
#include <QStackedWidget>
#include <QTextFormat>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMultiSel.h"
#include "JXObject.h"
#include "JXTextFormat.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "PanelCall.h"

namespace {

// The format panel's "apply to topics of the same kind" state, when the panel exists.
bool fontPanelOption(QObject* window)
{
    QObject* page = panelcall::findByClass(window, byclass::DKFontSettingPage);
    return page && page->property("optionState").toBool();
}

} // namespace

void MainWindow::recentFontColorClicked()
{
    DataFormat::data_event2("NavigationBar", "Font", "Text Recent Color");
    JXConfig* config = JXDocument::s_config;
    if (!config || config->recentFontColors.isEmpty() || !m_mdiView || !m_mdiView->m_page)
        return;
    const QColor color(config->recentFontColors.first());
    if (!color.isValid())
        return;
    JXTextFormat format;
    format.textColor = JXColor(color);
    format.charFormat.setProperty(QTextFormat::ForegroundBrush, QBrush(color));
    m_mdiView->setTextFormat(format, JXTextFormat::TextColor, false, fontPanelOption(this));
}

void MainWindow::recentFontBkColorClicked()
{
    DataFormat::data_event2("NavigationBar", "Font", "Text Recent Background Color");
    JXConfig* config = JXDocument::s_config;
    if (!config || !m_mdiView || !m_mdiView->m_page)
        return;
    const QColor color(config->recentBackgroundColor);
    if (!color.isValid())
        return;
    JXTextFormat format;
    format.textColor = JXColor(color);
    format.charFormat.setProperty(QTextFormat::BackgroundBrush, QBrush(color));
    m_mdiView->setTextFormat(format, JXTextFormat::Highlight, false, fontPanelOption(this));
}
