#include "BasePage.h"

#include <QAction>
#include <QIcon>
#include <QPalette>

#include "MainWindow.h"
#include "RibbonBackstageView.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"

using namespace Qtitan;

namespace {

QMargins scaled(int l, int t, int r, int b)
{
    return QMargins(UnitUtil::dpiValue(l), UnitUtil::dpiValue(t), UnitUtil::dpiValue(r), UnitUtil::dpiValue(b));
}

} // namespace

BasePage::BasePage(AppFrame* frame, RibbonBackstageView* backstage, QObject* parent)
    : QObject(parent)
    , m_frame(frame)
    , m_owner(frame ? static_cast<MainWindow*>(frame->frameWindow()) : nullptr)
    , m_backstage(backstage)
    , m_contentMargins(scaled(35, 40, 2, 0))
    , m_titleMargins(scaled(16, 8, 0, 12))
    , m_plainMargins(0, 0, 0, 0)
    , m_itemSpacing(UnitUtil::dpiValue(8))
    , m_listFrameWidth(UnitUtil::dpiValue(216))
    , m_listWidth(UnitUtil::dpiValue(217))
    , m_listRowHeight(UnitUtil::dpiValue(40))
{
}

BasePage::~BasePage() = default;

QIcon BasePage::entryIcon(int iconIndex)
{
    const char* name = nullptr;
    switch (iconIndex) {
    case 0: name = "1_openFile"; break;
    case 1: name = "1_newFile"; break;
    case 2: name = "1_import"; break;
    case 6: name = "1_saveAs"; break;
    case 7: name = "1_export"; break;
    case 8: name = "1_print"; break;
    case 10: name = "1_account"; break;
    default: return QIcon();
    }
    const QString base = QString::fromLatin1(name);
    const QIcon source = themeIcon(1, base + QLatin1String("_normal.png"), base + QLatin1String("_hover.png"));
    // Pinned to 24 x 24 whatever size the pictures have.
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected})
        icon.addPixmap(source.pixmap(QSize(24, 24), mode), mode);
    return icon;
}

RibbonBackstagePage* BasePage::createPage(const QString& title, const QString& objectName)
{
    m_page = new RibbonBackstagePage(m_owner);
    m_page->setWindowTitle(title);
    m_page->setObjectName(objectName);
    m_page->setAutoFillBackground(true);
    m_page->setBackgroundRole(QPalette::Window);
    return m_page;
}

QAction* BasePage::addToBackstage(int iconIndex)
{
    if (!m_backstage || !m_page)
        return nullptr;
    return m_backstage->addPage(m_page, entryIcon(iconIndex));
}

void BasePage::updateIcon(int iconIndex)
{
    if (m_backstage && m_page)
        m_backstage->setActionIcon(m_page, entryIcon(iconIndex));
}
