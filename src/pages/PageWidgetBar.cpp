/*
 * Builds the row for moving between a document's pages: a drop-down list, an add button, a PageBar
 * that takes the spare width, and two buttons to scroll it. PageBar signals bring the scroll
 * buttons and the list up to date, while a choice in the list goes through pageops::showPage and
 * then refreshes the PageBar. The row's width is computed from the main window and handed to the
 * surrounding layout through the size hints. The PageBar pointer doubles as the sign that the
 * constructor ran to its end.
 */
#include "PageWidgetBar.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>

#include "CustomComboBox.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "Line.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "PageBar.h"
#include "PageOps.h"
#include "UnitUtil.h"
#include "StatusCountForPages.h"
#include "SkinIcon.h"

namespace {

// A tool button whose object name is its high-scale icon path. The icon is
// drawn from the double-size picture: a picture of exactly the drawn size
// would stay in the pixmap cache and wake its flush timer for ever.
QToolButton* iconButton(QWidget* parent, const QString& area, const QString& file)
{
    auto* button = new QToolButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    // Area "view" with file "x.png" gives ":/view/image/view/x.png"; the double-size picture sits
    // in the same place under image32.
    button->setIcon(QIcon(QStringLiteral(":/%1/image/%1/%2").arg(area, file)));
    SkinIcon::set(button, QStringLiteral(":/%1/image32/%1/%2").arg(area, file));
    return button;
}

} // namespace

PageWidgetBar::PageWidgetBar(QWidget* parent, bool outline)
    : QWidget(parent), m_mainWindow(AppFrame::ofWindow(parent)), m_isOutline(outline)
{
    setObjectName(QStringLiteral("pageWidgetBar"));
    setFont(JXVersion::menuFont());
    setMouseTracking(false);
    // Without a main window and its view no child is made, so methods that can be called from
    // outside test their pointers before use.
    if (!m_mainWindow || !m_mainWindow->mdiView())
        return;
    const double s = UnitUtil::dpiScale();
    m_pageBar = new PageBar(this, m_mainWindow);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    m_pageBar->setFocusPolicy(Qt::NoFocus);
    connect(m_pageBar, &PageBar::updateState, this, &PageWidgetBar::updateMoveBtnState);
    connect(m_pageBar, &PageBar::renameFinished, this, &PageWidgetBar::updatePagesComBox);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(3 * s));
    if (!outline) {
        m_previewButton = iconButton(this, QStringLiteral("view"), QStringLiteral("4_pagepreview.png"));
        m_previewButton->setMinimumSize(40, 27);
        m_previewButton->setIconSize(QSize(16, 16));
        m_previewButton->setToolTip(tr("Preview page."));
        m_previewButton->setFont(JXVersion::menuFont());
        connect(m_previewButton, &QToolButton::clicked, this, &PageWidgetBar::switchPagePre);
        layout->addWidget(m_previewButton);
        layout->addWidget(addSeparator());
    }
    createPageComboBox();
    layout->addWidget(m_pageComboBox);
    layout->addWidget(addSeparator());
    m_addButton = iconButton(this, QStringLiteral("home"), QStringLiteral("6_pageAdd.png"));
    m_addButton->setFixedSize(35, 25);
    m_addButton->setToolTip(tr("Create a new page."));
    m_addButton->setIconSize(QSize(16, 16));
    // The PageBar is the connection's context object, so the connection ends with it. The lambda
    // drops the checked flag that clicked carries and passes false instead.
    connect(m_addButton, &QToolButton::clicked, m_pageBar, [this]() { m_pageBar->addPageItem(false); });
    layout->addWidget(m_addButton);
    layout->addWidget(addSeparator());
    layout->addWidget(m_pageBar, 1);

    m_leftButton = iconButton(this, QStringLiteral("backstage"), QStringLiteral("2_forward.png"));
    m_rightButton = iconButton(this, QStringLiteral("backstage"), QStringLiteral("2_next.png"));
    auto* scrollButtons = new QHBoxLayout;
    scrollButtons->setContentsMargins(0, 0, 0, 0);
    scrollButtons->setSpacing(0);
    for (QToolButton* b : {m_leftButton, m_rightButton}) {
        b->setFixedSize(25, 27);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(16, 16));
        // Hidden until updateMoveBtnState finds that the pages don't fit.
        b->hide();
        scrollButtons->addWidget(b, 1);
    }
    connect(m_leftButton, &QToolButton::clicked, this, &PageWidgetBar::leftBtnClicked);
    connect(m_rightButton, &QToolButton::clicked, this, &PageWidgetBar::rightBtnClicked);
    layout->addLayout(scrollButtons);
}

Line* PageWidgetBar::addSeparator()
{
    const double s = UnitUtil::dpiScale();
    auto* line = new Line(this);
    line->kind = 1;
    // Sizes are cut to whole pixels: scale 1 gives 1 x 21, scale 1.5 gives 1 x 31.
    line->setFixedSize(int(s), int(20 * s + 1));
    m_separators.append(line);
    return line;
}

void PageWidgetBar::createPageComboBox()
{
    m_pageComboBox = new CustomComboBox(this);
    m_pageComboBox->setObjectName(QStringLiteral("pageComboBox"));
    m_pageComboBox->setFocusPolicy(Qt::NoFocus);
    m_pageComboBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pageComboBox->setFrame(false);
    m_pageComboBox->setFont(JXVersion::menuFont());
    m_pageComboBox->setMinimumSize(UnitUtil::dpiSize(100, 20));
    m_pageComboBox->setFixedHeight(UnitUtil::dpiValue(27));
    m_pageComboBox->setMaxVisibleItems(20);
    // activated comes only from a choice by the user, so setting the index in code never switches
    // the page.
    connect(m_pageComboBox, qOverload<int>(&QComboBox::activated), this, &PageWidgetBar::indexClickChanged);
}

int PageWidgetBar::containerWidth(int windowWidth, int countWidth, double s)
{
    // Window 1200, count 115 and scale 1 give 700. A window too narrow for the fixed share gives
    // 1, never zero or a negative width.
    return qMax(1, int(windowWidth - 385 * s - countWidth));
}

void PageWidgetBar::fitWidth()
{
    if (!m_mainWindow)
        return;
    const StatusCountForPages* count = m_mainWindow->get<StatusCountForPages>();
    const int w = containerWidth(m_mainWindow->frameWindow()->width(), count ? count->countWidth() : 0,
                                 UnitUtil::dpiScale());
    // Stops the cycle in which updateGeometry leads to a resize and resizeEvent calls back here.
    // The maximum is compared too, as m_width alone doesn't show that the limit was applied.
    if (w == m_width && maximumWidth() == w)
        return;
    m_width = w;
    setMinimumWidth(1);
    setMaximumWidth(w);
    updateGeometry();
}

QSize PageWidgetBar::sizeHint() const
{
    // The computed width is the preferred one; fitWidth calls updateGeometry so that layouts ask
    // for it again.
    return QSize(m_width, QWidget::sizeHint().height());
}

QSize PageWidgetBar::minimumSizeHint() const
{
    // The inherited hint would include the PageBar's minimum width set in resizeEvent, and that
    // would keep the window from being made narrower.
    return QSize(1, QWidget::minimumSizeHint().height());
}

void PageWidgetBar::updateBarWidth()
{
    if (!m_pageBar)
        return;
    fitWidth();
    m_pageBar->refreshItems();
    // Must come before updatePagesComBox, which disables the row again when there is no document
    // or it has no pages.
    setEnabled(true);
    updatePagesComBox();
}

void PageWidgetBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_pageBar)
        return;
    updateMoveBtnState();
    fitWidth();
    // Leaves 300 scaled pixels for the other controls: a row of 700 at scale 1 gives the PageBar
    // at least 400, and a row under 300 gives 1.
    m_pageBar->setMinimumWidth(qMax(1, int(width() - 300 * UnitUtil::dpiScale())));
}

void PageWidgetBar::updateMoveBtnState()
{
    if (!m_pageBar)
        return;
    const int right = m_pageBar->contentRight();
    const bool overflow = m_pageBar->width() < right;
    m_leftButton->setVisible(overflow);
    m_rightButton->setVisible(overflow);
    const int offset = m_pageBar->scrollOffset();
    // The offset goes negative as the pages scroll left. With width 300 and content right edge 500
    // the limit is -199: at -100 both buttons work, at -199 or below the right one is disabled.
    // From -1 upwards counts as the start, where only the right one works.
    if (offset < -1) {
        m_leftButton->setEnabled(true);
        m_rightButton->setEnabled(!(m_pageBar->width() - right + 1 >= offset));
    } else {
        m_leftButton->setEnabled(false);
        m_rightButton->setEnabled(true);
    }
}

void PageWidgetBar::leftBtnClicked()
{
    m_pageBar->moveLeft();
    updateMoveBtnState();
}

void PageWidgetBar::rightBtnClicked()
{
    m_pageBar->moveRight();
    updateMoveBtnState();
}

void PageWidgetBar::updatePagesComBox()
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!m_pageComboBox)
        return;
    // A non-null document implies a non-null view, so the code below uses the view without a test.
    if (!doc || doc->pageCount() == 0) {
        setEnabled(false);
        m_pageComboBox->setCurrentIndex(-1);
        return;
    }
    const QSignalBlocker block(m_pageComboBox);
    // Asked after every selection in the map: a list that already names
    // these pages stays.
    const int current = doc->indexOf(view->page());
    if (m_pageComboBox->count() == doc->pageCount()) {
        bool same = true;
        // Order counts as well as names: two swapped pages with different names fail the
        // comparison and the list is rebuilt.
        for (int i = 0; same && i < doc->pageCount(); ++i) {
            const QString name = doc->pages().at(i)->name();
            same = m_pageComboBox->itemText(i) == name && m_pageComboBox->itemData(i, Qt::ToolTipRole).toString() == name;
        }
        if (same) {
            m_pageComboBox->setCurrentIndex(current);
            return;
        }
    }
    m_pageComboBox->clear();
    auto* model = new QStandardItemModel(m_pageComboBox);
    for (JXPage* page : doc->pages()) {
        auto* item = new QStandardItem(page->name());
        item->setToolTip(page->name());
        model->appendRow(item);
    }
    // The combo box deletes the model it owned before.
    m_pageComboBox->setModel(model);
    // Needed after setModel, which selects an entry by itself; the list must show the view's page.
    m_pageComboBox->setCurrentIndex(current);
}

void PageWidgetBar::indexClickChanged(int index)
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    if (!view || !view->document())
        return;
    pageops::showPage(view, index);
    // The document is asked again here because showPage has run in between.
    if (view->document()->pageCount() > 0)
        m_pageBar->refreshItems();
}

void PageWidgetBar::updateSeparatorColors()
{
    for (Line* line : qAsConst(m_separators)) {
        line->colour = QColor(210, 210, 210);
        // Setting the colour field alone paints nothing, so a repaint is requested for each line.
        line->update();
    }
}
