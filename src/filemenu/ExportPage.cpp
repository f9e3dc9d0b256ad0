/*
 * Shows the export formats as a one-column list on the left and the chosen format's page in a
 * stack on the right. init() only registers the page; the widgets are made once, on the first call
 * of createContent(), which the accessors also make. List rows and stack indexes share one order,
 * so selecting row n raises page n. updateSkin() restyles what exists and refills the list.
 */
#include <QAction>
#include "ExportPage.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ExportWgt.h"
#include "JXVersion.h"
#include "RibbonBackstageView.h"
#include "TableWidget.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"

using namespace Qtitan;

ExportPage::ExportPage(AppFrame* frame, RibbonBackstageView* backstage, QObject* parent)
    : BasePage(frame, backstage, parent)
{
}

void ExportPage::init()
{
    if (!m_owner || !m_backstage)
        return;
    createPage(tr("Export"), QStringLiteral("ExportToMenu"));
    // updateSkin() passes the same 7 to updateIcon(), so the two must change together.
    addToBackstage(7);
}

TableWidget* ExportPage::formatList()
{
    createContent();
    return m_list;
}

QStackedWidget* ExportPage::stack()
{
    createContent();
    return m_stack;
}

ExportWgt* ExportPage::subPage(int index)
{
    createContent();
    // value() gives null for an index outside the list, and for any index while createContent()
    // has not filled m_pages.
    return m_pages.value(index);
}

void ExportPage::createContent()
{
    // m_stack doubles as the "already built" mark, which lets the accessors call this freely.
    if (m_stack || !m_page)
        return;
    // The order here is the stack index and must match the rows in fillFormatList(). The page
    // whose row can be dropped comes last, so leaving out that row shifts no other index.
    m_pages << new GraphicsPage(m_owner) << new PdfPage(m_owner) << new OfficePage(m_owner) << new HtmlPage(m_owner)
            << new SvgPage(m_owner) << new MindManagerPage(m_owner) << new YouDaoPage(m_owner);
    m_stack = new QStackedWidget(m_page);
    for (ExportWgt* w : m_pages)
        m_stack->addWidget(w);
    m_stack->hide();

    m_title = new QLabel(tr("Export"), m_page);
    QFont font = JXVersion::menuFont();
    font.setPointSize(UnitUtil::fontSize(13.5));
    font.setWeight(75);
    m_title->setFont(font);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(m_contentMargins);
    titleRow->setSpacing(0);
    titleRow->addWidget(m_title, 0, Qt::AlignLeft | Qt::AlignTop);

    createFormatList();
    // Needs the filled stack and the connected signal: it ends by selecting row 0, which runs
    // sendItemClicked() and shows the hidden stack.
    fillFormatList();

    m_leftFrame = new QFrame(m_page);
    m_leftFrame->setFixedWidth(m_listFrameWidth);
    auto* left = new QVBoxLayout(m_leftFrame);
    left->setContentsMargins(m_plainMargins);
    left->setSpacing(0);
    left->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->addLayout(titleRow);
    left->addWidget(m_list);

    auto* layout = new QHBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(UnitUtil::dpiValue(6));
    layout->addWidget(m_leftFrame);
    layout->addWidget(m_stack);
    updateSkin();
}

void ExportPage::createFormatList()
{
    m_list = new TableWidget(m_page);
    m_list->setColumnCount(1);
    const int icon = UnitUtil::dpiValue(24);
    m_list->setIconSize(QSize(icon, icon));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setCursor(Qt::ArrowCursor);
    m_list->verticalHeader()->setDefaultSectionSize(m_listRowHeight);
    m_list->setFixedWidth(m_listWidth);
    // The current item changes with the keyboard as well as the mouse, so both switch the page.
    connect(m_list, &QTableWidget::currentItemChanged, this, &ExportPage::sendItemClicked);
}

void ExportPage::fillFormatList()
{
    QStringList names = {tr("Graphics"), tr("PDF"), tr("Office"), tr("HTML"), tr("SVG"), tr("MindManager"),
                         tr("YoudaoNote")};
    QStringList icons = {QStringLiteral("1_picture_small.png"), QStringLiteral("1_pdf_small.png"),
                         QStringLiteral("1_office_small.png"), QStringLiteral("1_html_small.png"),
                         QStringLiteral("1_svg_small.png"), QStringLiteral("1_mindManager_small.png"),
                         QStringLiteral("1_youdao_small.png")};
    // Only the list entry goes. The page stays in the stack, and rows 0 to 5 still match indexes 0
    // to 5.
    if (JXVersion::s_langPackingID != 4) {
        names.removeLast();
        icons.removeLast();
    }
    {
        // Keeps sendItemClicked() from running while the old items are deleted. The block ends
        // before setCurrentCell(), whose signal has to get through.
        const QSignalBlocker block(m_list);
        m_list->clearContents();
        m_list->setRowCount(0);
        QFont font = JXVersion::menuFont();
        font.setPointSize(UnitUtil::fontSize(10));
        for (int i = 0; i < names.size(); ++i) {
            m_list->insertRow(i);
            QIcon icon;
            addLightIconImage(icon, 1, icons.at(i), QIcon::Normal, QIcon::Off);
            auto* item = new QTableWidgetItem(icon, names.at(i));
            item->setFont(font);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_list->setItem(i, 0, item);
            m_list->setRowHeight(i, m_listRowHeight);
        }
    }
    // The item it pointed to was deleted with the old rows.
    m_currentItem = nullptr;
    // Each refill selects the first row, so updateSkin() also brings the first page back to the
    // front.
    m_list->setCurrentCell(0, 0);
}

void ExportPage::sendItemClicked(QTableWidgetItem* current, QTableWidgetItem*)
{
    if (!current || current->tableWidget() != m_list)
        return;
    const int row = current->row();
    // The limit is the number of pages, as the row is used as a stack index.
    if (row < 0 || row >= m_stack->count())
        return;
    m_currentItem = current;
    m_stack->show();
    m_stack->setCurrentIndex(row);
}

// May run before createContent(): the list, frame and pages are then absent and only the icon is
// updated.
void ExportPage::updateSkin()
{
    if (m_list && m_list->verticalScrollBar()) {
        StyleSheetParams p(14, 14);
        p.hoverItemBackgroundColor = themeColorByRole(4);
        p.selectedBackgroundColor = themeColorByRole(5);
        p.selectedTextColor = themeColorByRole(6);
        p.itemPaddingLeft = 16;
        m_list->setStyleSheet(themeStyleSheet(p));
        m_list->verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
    }
    if (m_leftFrame) {
        StyleSheetParams p(15);
        p.backgroundColor = themeColorByRole(2);
        m_leftFrame->setStyleSheet(themeStyleSheet(p));
    }
    for (ExportWgt* w : m_pages)
        w->updateSkin();
    if (m_list)
        fillFormatList();
    updateIcon(7);
}
