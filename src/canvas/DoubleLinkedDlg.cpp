/*
 * Runs the search pop-up for topic links: a stack with a result list and several message pages,
 * and a busy wheel in the header. Query results come in through setQueryResult, which fills the
 * list and lets updatePage choose the page from the error flag, the document and the sign-in
 * state. The list keeps the records on its items and builds a row widget when the row nears the
 * view. A click travels from the row through the list to sigDoubleLinkData. The pop-up runs no
 * query itself: retries and requests for further records go out as signals.
 */
#include "DoubleLinkedDlg.h"
#include "AccountForCanvas.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "AppFrame.h"
#include "CloudForCanvas.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "NkTextEdit.h"
#include "RotateWgt.h"
#include "UnitUtil.h"
#include "../widgets/style/ThemeStyle.h"
#include "FileMenuForCanvas.h"

namespace {

// Scales a design size to the screen's dpi and drops the fraction: 225 at a scale of 1.25 is
// 281.25 and becomes 281.
int searchPx(double v)
{
    return int(v * UnitUtil::dpiScale());
}

// The text must hold %1, %2 and %3 for font size, link colour and href. The href is a dummy: the
// dialog reacts to linkActivated and ignores the address.
QString searchLinkMarkup(const char* text)
{
    return DoubleLinkedDlg::tr(text)
        .arg(searchPx(12))
        .arg(QStringLiteral("#00b67f"))
        .arg(QStringLiteral("javascript:void(0)"));
}

QLabel* searchCentredLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    return label;
}

QWidget* searchCentredPage(std::initializer_list<QWidget*> labels, int spacing)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addStretch();
    for (QWidget* w : labels) {
        w->setParent(page);
        layout->addWidget(w, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    return page;
}

QString searchLabelStyle(int kind, int size)
{
    StyleSheetParams p(kind, searchPx(size));
    p.fontFamily = JXVersion::menuFont().family();
    return themeStyleSheet(p);
}

} // namespace

// ---- rows ------------------------------------------------------------------------------

LinkedItem::LinkedItem(const DLinkedData& data, QWidget* parent) : QFrame(parent), m_data(data)
{
    setMouseTracking(true);
    m_textWidth = UnitUtil::dpiValue(306 - 50);
    const QString family = JXVersion::menuFont().family();
    m_icon = new QLabel(this);
    m_text = new NkTextEdit(m_data.text, this);
    m_text->setVisibleLines(1);
    m_text->setKeyword(m_data.keyword);
    m_text->setContextChars(10);
    m_text->setMaxTextWidth(m_textWidth);
    m_text->setTextFont(searchPx(12), family);
    // Without this the text edit would take the mouse events itself, and the release that makes a
    // click would not reach the row.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString path = pathText();
    if (!path.isEmpty()) {
        m_path = new QLabel(path, this);
        m_path->setObjectName(QStringLiteral("linkPath"));
        QFont f(family);
        f.setPixelSize(searchPx(10));
        m_path->setFont(f);
        m_path->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setCursor(Qt::PointingHandCursor);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(searchPx(10));
    outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(m_icon);
    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->setContentsMargins(searchPx(4), searchPx(4), searchPx(4), searchPx(4));
    column->setSpacing(0);
    column->addWidget(m_text);
    if (m_path) {
        auto* pathRow = new QHBoxLayout;
        pathRow->setContentsMargins(0, 0, 0, 0);
        pathRow->addSpacing(searchPx(4));
        pathRow->addWidget(m_path);
        column->addLayout(pathRow);
    }
    outer->addLayout(column);
    updateStyle();
}

QString LinkedItem::pathText() const
{
    if (m_data.fileName.isEmpty() && m_data.pageName.isEmpty())
        return QString();
    // One arg call fills both places in a single pass, so a %2 inside a file name is left alone.
    // With a file "Plan" and no page the result is "Plan>".
    return tr("%1>%2").arg(m_data.fileName, m_data.pageName);
}

void LinkedItem::updateStyle()
{
    const QPixmap icon = themePixmap(0, m_data.type != 0 ? QStringLiteral("7_linked_theme.png") : QStringLiteral("7_document.png"));
    m_icon->setPixmap(icon);
    // The pixmap size is in device pixels: 32 by 32 at a ratio of 2 takes 16 by 16 here.
    m_icon->setFixedSize(icon.isNull() ? QSize(16, 16) : icon.size() / icon.devicePixelRatio());
    // The row's look comes from its list's style sheet (rowStyleSheet): one sheet for every row.
    updateText();
}

void LinkedItem::updateText()
{
    m_text->refreshText();
    m_textElided = m_text->elided;
    if (m_path) {
        const QString full = pathText();
        const QString shown = m_path->fontMetrics().elidedText(full, Qt::ElideRight, m_textWidth);
        m_path->setText(shown);
        m_pathElided = shown != full;
    }
}

// A tool tip appears only over a text that was cut short, and gives it in full. Elsewhere on the
// row a tip still open is hidden.
bool LinkedItem::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (m_textElided && m_text->geometry().contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_data.text, this);
        else if (m_pathElided && m_path && m_path->geometry().adjusted(0, 0, 0, 0).contains(m_path->parentWidget()->mapFrom(this, help->pos())))
            QToolTip::showText(help->globalPos(), pathText(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QFrame::event(event);
}

void LinkedItem::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit sigClicked(m_data);
}

void LinkedItem::leaveEvent(QEvent* event)
{
    if (m_textElided || m_pathElided)
        QToolTip::hideText();
    QFrame::leaveEvent(event);
}

DoubleLinkedListWgt::DoubleLinkedListWgt(QWidget* parent) : QListWidget(parent)
{
    setFixedSize(searchPx(306), searchPx(225));
    setFrameShape(QFrame::NoFrame);
    setMovement(QListView::Static);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // makeVisibleRows divides the scroll bar's value by the row height, which is right only while
    // that value counts pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DoubleLinkedListWgt::makeVisibleRows);
}

void DoubleLinkedListWgt::addLinkedItems(const QVector<DLinkedData>& records)
{
    // Row widgets are made as rows come into view: a long list fills at once.
    for (const DLinkedData& record : records) {
        auto* item = new QListWidgetItem(this);
        // The size hint gives the list its scroll range before the row widget exists. The record
        // waits in the item's user role until makeRow reads it.
        item->setSizeHint(QSize(searchPx(306), searchPx(44)));
        item->setData(Qt::UserRole, QVariant::fromValue(record));
    }
    makeVisibleRows();
}

LinkedItem* DoubleLinkedListWgt::makeRow(int index)
{
    QListWidgetItem* it = item(index);
    if (!it)
        return nullptr;
    // A row is built once and then reused, so its click signal is connected a single time.
    // setItemWidget hands the new row to the list, which owns it from then on.
    if (auto* existing = qobject_cast<LinkedItem*>(itemWidget(it)))
        return existing;
    auto* row = new LinkedItem(it->data(Qt::UserRole).value<DLinkedData>());
    row->setFixedHeight(searchPx(44));
    setItemWidget(it, row);
    connect(row, &LinkedItem::sigClicked, this, &DoubleLinkedListWgt::slotTransferLinkItemData);
    return row;
}

void DoubleLinkedListWgt::makeVisibleRows()
{
    if (count() == 0)
        return;
    // At scale 1 a row is 44 high. With the bar at 440 and a viewport of 225, first is 10 - 1 = 9
    // and last is 9 + 5 + 2 = 16, while rows 10 to 15 show. The lower limit of 1 prevents a
    // division by zero. Rows that scroll away keep their widgets.
    const int rowHeight = qMax(1, searchPx(44));
    const int first = qMax(0, verticalScrollBar()->value() / rowHeight - 1);
    const int last = qMin(count() - 1, first + viewport()->height() / rowHeight + 2);
    for (int i = first; i <= last; ++i)
        makeRow(i);
}

void DoubleLinkedListWgt::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    makeVisibleRows();
}

void DoubleLinkedListWgt::clearItems()
{
    for (int i = 0; i < count(); ++i)
        if (QWidget* w = itemWidget(item(i))) {
            // Cuts the row off first, because deleteLater leaves it alive until the event loop
            // runs again. Deferred deletion matters when the list is emptied from inside a row's
            // own click signal.
            w->disconnect(this);
            w->deleteLater();
        }
    clear();
}

LinkedItem* DoubleLinkedListWgt::row(int index)
{
    return index >= 0 && index < count() ? makeRow(index) : nullptr;
}

QString LinkedItem::rowStyleSheet()
{
    // The text-edit (4), secondary-label (2) and frame (15) looks, scoped to the rows.
    QString text = searchLabelStyle(4, 12);
    QString path = searchLabelStyle(2, 10);
    QString frame = searchLabelStyle(15, 12);
    // The rules sit on the list, so each is narrowed to what lies inside a LinkedItem. The search
    // needs the exact selector text; where the theme's text differs, replace changes nothing and
    // the rule stays unscoped.
    text.replace(QStringLiteral("QTextEdit {"), QStringLiteral("LinkedItem QTextEdit {"));
    path.replace(QStringLiteral("QLabel {"), QStringLiteral("LinkedItem QLabel#linkPath {"));
    frame.replace(QStringLiteral("QFrame {"), QStringLiteral("LinkedItem {"));
    return frame + text + path;
}

void DoubleLinkedListWgt::updateStyle()
{
    StyleSheetParams p(11, searchPx(12));
    p.borderRadius = 4;
    p.backgroundColor = themeColorByRole(0);
    setStyleSheet(themeStyleSheet(p) + LinkedItem::rowStyleSheet());
    ScrollBarStyleParams bar(18);
    bar.handleRadius = 2;
    bar.thickness = 5;
    verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(bar));
    for (int i = 0; i < count(); ++i)
        if (auto* r = qobject_cast<LinkedItem*>(itemWidget(item(i))))
            r->updateStyle();
}

void DoubleLinkedListWgt::slotTransferLinkItemData(const btdp::DoubleLinkedData& dLinkedData)
{
    emit sigTransferLinkItemData(dLinkedData);
}

// A left press stops here, so the list does not select the item; the release still goes to the row
// that was pressed.
void DoubleLinkedListWgt::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        return;   // the rows do their own clicking
    QListWidget::mousePressEvent(event);
}

void DoubleLinkedListWgt::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        return;
    QListWidget::mouseDoubleClickEvent(event);
}

// ---- the pop-up ------------------------------------------------------------------------

qint64 (*DoubleLinkedDlg::s_clock)() = &QDateTime::currentMSecsSinceEpoch;

DoubleLinkedDlg::DoubleLinkedDlg(AppFrame* frame, QWidget* parent) : NkDialog(parent), m_frame(frame)
{
    setNoFocusToolWindow(true);
    setAttribute(Qt::WA_ShowWithoutActivating);   // typing goes on in the editor
    m_header = new QLabel(tr("Link to:"), this);
    m_busy = new RotateWgt(themeImagePath(0, QStringLiteral("7_refresh.png")), this);
    m_busy->hide();
    m_stack = new QStackedWidget(this);
    m_stack->setFixedSize(searchPx(306), searchPx(226));
    m_list = new DoubleLinkedListWgt;
    // The pages must be added in the order of the Page enum, because setPage uses the enum value
    // as the stack index. The empty label added last stands for NonePage.
    m_stack->addWidget(m_list);
    m_signIn = searchCentredLabel(searchLinkMarkup("Please <a style='font:%1px normal;color:%2;' href=\"%3\">sign in</a> to get file data."), nullptr);
    m_stack->addWidget(searchCentredPage({m_signIn}, 0));
    m_error = searchCentredLabel(tr("Load failed. The connection has timed out."), nullptr);
    m_retry = searchCentredLabel(searchLinkMarkup("<a style='font:%1px normal;color:%2;' href=\"%3\">Try Again</a>"), nullptr);
    m_stack->addWidget(searchCentredPage({m_error, m_retry}, searchPx(6)));
    m_cloudOnly = searchCentredLabel(searchLinkMarkup("Bi-Directional Link is only available for cloud documents. Please <a style='font:%1px normal;color:%2;' href=\"%3\">save</a> the file to the cloud."), nullptr);
    m_cloudOnly->setWordWrap(true);
    m_cloudOnly->setFixedWidth(290);
    m_stack->addWidget(searchCentredPage({m_cloudOnly}, searchPx(6)));
    m_noResult = searchCentredLabel(tr("No results found"), nullptr);
    m_stack->addWidget(searchCentredPage({m_noResult}, 0));
    m_stack->addWidget(new QLabel);

    connect(m_signIn, &QLabel::linkActivated, this, [this]() { activateLink(SignInPage); });
    connect(m_retry, &QLabel::linkActivated, this, [this]() { activateLink(NetworkErrorPage); });
    connect(m_cloudOnly, &QLabel::linkActivated, this, [this]() { activateLink(CloudOnlyPage); });
    connect(m_list, &DoubleLinkedListWgt::sigTransferLinkItemData, this, &DoubleLinkedDlg::slotTransferLinkItemData);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(searchPx(12));
    header->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    header->addWidget(m_header);
    header->addWidget(m_busy);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(searchPx(12), searchPx(12), searchPx(3), searchPx(4));
    layout->setSpacing(searchPx(4));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(header);
    layout->addWidget(m_stack);
    setFixedSize(searchPx(320), searchPx(290));
    updateStyle();
}

// isHidden is asked rather than isVisible: before the dialog is shown the stack is not visible but
// not hidden either, and its page is already valid.
int DoubleLinkedDlg::currentPage() const
{
    return m_stack->isHidden() ? NonePage : m_stack->currentIndex();
}

bool DoubleLinkedDlg::isBusyShown() const
{
    return !m_busy->isHidden();
}

QLabel* DoubleLinkedDlg::messageLabel(int page) const
{
    switch (page) {
    case SignInPage: return m_signIn;
    case NetworkErrorPage: return m_error;
    case CloudOnlyPage: return m_cloudOnly;
    case NoResultPage: return m_noResult;
    default: return nullptr;
    }
}

void DoubleLinkedDlg::activateLink(int page)
{
    switch (page) {
    case SignInPage:
        hide();
        if (m_frame)
            if (AccountForCanvas* account = m_frame->get<AccountForCanvas>())
                account->startSignIn();
        break;
    case CloudOnlyPage:
        if (FileMenuForCanvas* fileMenu = m_frame ? m_frame->get<FileMenuForCanvas>() : nullptr)
            fileMenu->showFileMenuSaveAs(1);
        break;
    case NetworkErrorPage:
        // The signal goes out last: a receiver may answer at once through setQueryResult, which
        // hides the wheel and may bring the two labels back. Sent earlier, the wheel would be
        // switched on after the answer.
        m_busy->show();
        m_error->hide();
        m_retry->hide();
        emit sigRetryNetwork();
        break;
    default:
        break;
    }
}

void DoubleLinkedDlg::setPage(int page)
{
    m_stack->setCurrentIndex(page);
    m_stack->setVisible(page != NonePage);
    // activateLink hides both labels during a retry, so a second failure has to bring them back.
    if (page == NetworkErrorPage) {
        m_error->show();
        m_retry->show();
    }
}

void DoubleLinkedDlg::updatePage()
{
    // The order sets the priority. A failed query outranks the rest, no document gives the plain
    // list, and a signed-out user with a purely local document is asked to sign in first and to
    // save to the cloud only afterwards.
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    if (m_networkError)
        setPage(NetworkErrorPage);
    else if (!view || !view->document())
        setPage(ResultPage);
    else if (!CloudForCanvas::isSignedIn())
        setPage(SignInPage);
    else if (view->document()->remotePath.isEmpty())
        setPage(CloudOnlyPage);
    else
        // While a request is out the list waits (empty) instead of saying there are no results.
        setPage(m_hasResults || isBusyShown() ? ResultPage : NoResultPage);
}

// Puts a new list at the same index, so that the other pages keep theirs. Taking out the current
// page makes the stack switch to a neighbour, so updatePage has to run afterwards, as it does in
// setQueryResult. The old list is deleted later, since its own signal may have led here.
void DoubleLinkedDlg::replaceList()
{
    m_list->clearItems();
    m_list->disconnect(this);
    m_stack->removeWidget(m_list);
    m_list->deleteLater();
    m_list = new DoubleLinkedListWgt;
    m_stack->insertWidget(ResultPage, m_list);
    connect(m_list, &DoubleLinkedListWgt::sigTransferLinkItemData, this, &DoubleLinkedDlg::slotTransferLinkItemData);
    m_list->updateStyle();
}

void DoubleLinkedDlg::setQueryResult(bool networkError, const QVector<DLinkedData>& records, bool reset)
{
    m_networkError = networkError;
    if (reset)
        replaceList();
    m_list->addLinkedItems(records);
    m_hasResults = !records.isEmpty();
    // The wheel must be off before updatePage, which takes a visible wheel as a sign that a
    // request is still out and would not show the no-results page.
    m_busy->hide();
    updatePage();
}

void DoubleLinkedDlg::slotTransferLinkItemData(const btdp::DoubleLinkedData& dLinkedData)
{
    emit sigDoubleLinkData(dLinkedData);
}

// Marks a query as pending while the user types. A no-results message would be out of date by now,
// so the list page replaces it until setQueryResult runs.
void DoubleLinkedDlg::slotInputChar()
{
    m_busy->show();
    if (!m_hasResults && currentPage() == NoResultPage)
        setPage(ResultPage);
}

void DoubleLinkedDlg::wheelEvent(QWheelEvent* event)
{
    // Qt passes on to the dialog the wheel turns that the list leaves unused, as at its lower end.
    // These ask for more, with over 500 ms between requests: after one at 10000, a turn at 10500
    // is dropped and one at 10501 goes out. The first passes because m_lastAppendMs starts at 0.
    if (event->angleDelta().y() <= 0) {
        const qint64 now = s_clock();
        if (now - m_lastAppendMs > 500) {
            m_lastAppendMs = now;
            emit sigAppendQuery();
        }
    }
    NkDialog::wheelEvent(event);
}

void DoubleLinkedDlg::showEvent(QShowEvent* event)
{
    // The sign-in state or the document may have changed while the pop-up was hidden, so the page
    // is chosen anew.
    updatePage();
    NkDialog::showEvent(event);
}

void DoubleLinkedDlg::hideEvent(QHideEvent* event)
{
    NkDialog::hideEvent(event);
    emit sigHide();
}

void DoubleLinkedDlg::updateStyle()
{
    setBackgroundColor(colorFromText(themeColorByRole(0)));
    setBorderColor(colorFromText(themeColorByRole(1)));
    setRadius(searchPx(8));
    const QString label = searchLabelStyle(1, 12);
    for (QLabel* l : {m_header, m_signIn, m_error, m_retry, m_cloudOnly})
        l->setStyleSheet(label);
    m_noResult->setStyleSheet(searchLabelStyle(2, 12));
    m_list->updateStyle();
}
