#include "MainWindow.h"

#include <QApplication>
#include <QStackedWidget>

#include "JXConfig.h"
#include "JXDocument.h"

using namespace Qtitan;

static JXConfig& config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

void MainWindow::applySkin()
{
    const int skin = config().skin;
    const OfficeStyle::Theme theme = skin == 1 ? OfficeStyle::Office2013Gray
                                     : skin == 2 ? OfficeStyle::Office2013Dark
                                                 : OfficeStyle::Office2013White;
    if (auto* style = qobject_cast<OfficeStyle*>(QApplication::style()))
        style->setTheme(theme);
    else
        OfficeStyle::setActiveTheme(theme);
    ribbonThemeChanged(skin == 2 ? 10 : 8);
}

void MainWindow::ribbonThemeChanged(int theme)
{
    const RibbonColors& c = OfficeStyle::colors();
    if (m_viewArea)
        m_viewArea->setStyleSheet(QStringLiteral("QStackedWidget#viewArea > QWidget { background: %1; }")
                                      .arg(theme == 10 ? QStringLiteral("#2b2b2b") : c.base.name()));
    emit themeApplied(theme);
}

