#include "BasePage.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "AppFrame.h"
#include "JXVersion.h"
#include "RibbonBackstageView.h"
#include "TableWidget.h"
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
    , m_owner(frame ? frame->frameWindow() : nullptr)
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

QFont BasePage::menuFont(double points, int weight)
{
    QFont f = JXVersion::menuFont();
    f.setPointSize(UnitUtil::fontSize(points));
    f.setWeight(weight);
    return f;
}

TableWidget* BasePage::createLocationTable(const QString& objectName)
{
    auto* table = new TableWidget(m_page);
    table->setObjectName(objectName);
    table->setColumnCount(1);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setIconSize(UnitUtil::dpiSize(24, 24));
    table->setFrameShape(QFrame::NoFrame);
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(m_listRowHeight);
    table->setFixedWidth(m_listWidth);
    return table;
}

QFrame* BasePage::layOutLocations(QLabel* title, TableWidget* table, QStackedWidget* stack, const QString& frameName,
                                  bool stretchBelow)
{
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(m_titleMargins);
    titleRow->setSpacing(0);
    titleRow->addWidget(title);
    titleRow->addStretch(1);

    auto* leftFrame = new QFrame(m_page);
    leftFrame->setObjectName(frameName);
    leftFrame->setFixedWidth(m_listFrameWidth);
    auto* column = new QVBoxLayout(leftFrame);
    column->setContentsMargins(m_plainMargins);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addLayout(titleRow);
    column->addWidget(table);
    if (stretchBelow)
        column->addStretch(1);

    auto* row = new QHBoxLayout(m_page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(UnitUtil::dpiValue(6));
    row->addWidget(leftFrame);
    row->addWidget(stack, 1);
    return leftFrame;
}

void BasePage::fillLocationRows(TableWidget* table, const QStringList& texts, const QVector<LocationIcon>& icons)
{
    table->setRowCount(0);
    table->setRowCount(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        const LocationIcon& icon = icons.at(i);
        const QStringList paths = themeImagePathPair(icon.area, icon.normal, icon.hover);
        auto* item = new QTableWidgetItem(iconFromPaths(paths.value(0), paths.value(1)), texts[i]);
        item->setFont(menuFont(10, QFont::Normal));
        table->setItem(i, 0, item);
        table->setRowHeight(i, m_listRowHeight);
    }
}

int BasePage::switchLocation(QTableWidgetItem* current, TableWidget* table, QStackedWidget* stack)
{
    if (!current || !stack || current->tableWidget() != table)
        return -1;
    const int row = current->row();
    if (row < 0 || row >= stack->count())
        return -1;
    stack->setCurrentIndex(row);
    for (int i = 0; i < stack->count(); ++i)
        stack->widget(i)->hide();
    return row;
}

void BasePage::styleLocations(QFrame* leftFrame, TableWidget* table)
{
    if (leftFrame) {
        StyleSheetParams frame(15);
        frame.backgroundColor = themeColorByRole(2);
        leftFrame->setStyleSheet(themeStyleSheet(frame));
    }
    if (table) {
        StyleSheetParams params(14);
        params.hoverItemBackgroundColor = themeColorByRole(4);
        params.selectedBackgroundColor = themeColorByRole(5);
        params.selectedTextColor = themeColorByRole(6);
        params.itemPaddingLeft = 16;
        table->setStyleSheet(themeStyleSheet(params));
        table->verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
    }
}

void BasePage::styleSectionLabel(QLabel* label, bool dark)
{
    StyleSheetParams p(1, 18);
    p.textColor = dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
    p.fontWeight = QStringLiteral("bold");
    label->setStyleSheet(themeStyleSheet(p));
}

void BasePage::styleEntryList(QListWidget* list)
{
    StyleSheetParams params(11);
    params.hoverItemBackgroundColor = QStringLiteral("transparent");
    params.itemRadius = 6;
    list->setStyleSheet(themeStyleSheet(params));
    list->verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
}
