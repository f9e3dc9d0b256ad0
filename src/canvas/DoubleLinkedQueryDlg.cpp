/*
 * Shows which topics link to a given topic, in a tree with a header per file and page and a row
 * for each link. showFor drives it: linkedInfo groups the topic's incoming links by file and page
 * name, setLinkedInfo builds the tree from the groups, and showNear places the window on the
 * screen. One pop-up is shared through a guarded pointer, and showFor connects it anew to the view
 * that asked. A click on a row comes out as sigDoubleLinkData, on which the pop-up hides and that
 * view goes to the topic.
 */
#include "DoubleLinkedQueryDlg.h"

#include "DataFormat.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "../widgets/style/ThemeStyle.h"
#include "UnitUtil.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "Line.h"
#include "NkTextEdit.h"

namespace {

// The guarded pointer turns null when the pop-up is deleted, for example along with its parent
// window, and instance then makes a new one.
QPointer<DoubleLinkedQueryDlg> s_popup;
int queryPx(double v)
{
    return int(v * UnitUtil::dpiScale());
}

QString queryLabelStyle(int kind, int size)
{
    StyleSheetParams p(kind, queryPx(size));
    p.fontFamily = JXVersion::menuFont().family();
    return themeStyleSheet(p);
}

QString documentName(const JXDocument* doc)
{
    const QString path = doc->filePath();
    // completeBaseName drops the last suffix alone: "plan.v2.txt" gives "plan.v2". A document
    // without a path goes by its own file name.
    return path.isEmpty() ? doc->fileName() : QFileInfo(path).completeBaseName();
}

} // namespace

// ---- rows ------------------------------------------------------------------------------

LinkedWgtItem::LinkedWgtItem(int kind, const DLinkedData& data, QWidget* parent) : QFrame(parent), m_kind(kind), m_data(data)
{
    build();
}

LinkedWgtItem::LinkedWgtItem(int kind, const DLinkedIndex& key, QWidget* parent) : QFrame(parent), m_kind(kind), m_key(key)
{
    build();
}

LinkedWgtItem::LinkedWgtItem(int kind, QWidget* parent) : QFrame(parent), m_kind(kind)
{
    build();
}

void LinkedWgtItem::build()
{
    m_textWidth = UnitUtil::dpiValue(453 - 70);
    const QString family = JXVersion::menuFont().family();
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(queryPx(6));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Each kind creates its own parts, and the pointers it does not use are tested for null later
    // on. A kind other than Header and Topic becomes a separator line.
    switch (m_kind) {
    case Header: {
        m_icon = new QLabel(this);
        m_title = new QLabel(this);
        QFont f(family);
        f.setPixelSize(queryPx(14));
        m_title->setFont(f);
        m_title->setCursor(Qt::ArrowCursor);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(m_icon);
        layout->addWidget(m_title);
        break;
    }
    case Topic:
        m_icon = new QLabel(this);
        m_text = new NkTextEdit(m_data.text, this);
        m_text->setKeyword(m_data.keyword);
        m_text->setContextChars(10);
        m_text->setMaxTextWidth(m_textWidth);
        m_text->setTextFont(queryPx(12), family);
        m_text->setVisibleLines(1);
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->setContentsMargins(queryPx(4), queryPx(4), 0, queryPx(4));
        layout->addWidget(m_icon);
        layout->addWidget(m_text);
        setCursor(Qt::PointingHandCursor);
        break;
    default: {
        auto* line = new Line(this);
        line->kind = 0;
        line->setMinimumSize(210, 1);
        line->setCursor(Qt::ArrowCursor);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(line);
        break;
    }
    }
    updateStyle();
}

QString LinkedWgtItem::headerText() const
{
    if (m_key.fileName.isEmpty() && m_key.pageName.isEmpty())
        return QString();
    return tr("%1>%2").arg(m_key.fileName, m_key.pageName);
}

void LinkedWgtItem::updateStyle()
{
    if (m_icon) {
        const QPixmap icon = themePixmap(0, m_kind == Header ? QStringLiteral("7_document.png") : QStringLiteral("7_dot.png"));
        m_icon->setPixmap(icon);
        m_icon->setFixedSize(icon.isNull() ? QSize(16, 16) : icon.size() / icon.devicePixelRatio());
    }
    if (m_title)
        m_title->setStyleSheet(queryLabelStyle(1, 14));
    if (m_text)
        m_text->setStyleSheet(queryLabelStyle(4, 12));
    setStyleSheet(queryLabelStyle(15, 12));
    // The style sheets come before this call, which measures the text with the label's font to see
    // whether it has to be cut.
    updateText();
}

void LinkedWgtItem::updateText()
{
    if (m_title) {
        const QString full = headerText();
        const QString shown = m_title->fontMetrics().elidedText(full, Qt::ElideRight, m_textWidth);
        m_title->setText(shown);
        m_elided = shown != full;
    } else if (m_text) {
        m_text->refreshText();
        m_elided = m_text->elided;
    }
}

bool LinkedWgtItem::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        return true;
    case QEvent::Leave:
        if (m_elided)
            QToolTip::hideText();
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        QWidget* part = m_title ? static_cast<QWidget*>(m_title) : static_cast<QWidget*>(m_text);
        if (m_elided && part && part->geometry().contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_title ? headerText() : m_data.text, this);
        else
            QToolTip::hideText();
        return true;
    }
    default:
        break;
    }
    return QFrame::event(event);
}

// Taking the press keeps the tree from selecting the item under the row.
void LinkedWgtItem::mousePressEvent(QMouseEvent* event)
{
    event->accept();   // the row does its own clicking
}

void LinkedWgtItem::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit sigClicked(m_data);
}

DoubleLinkedTreeWgt::DoubleLinkedTreeWgt(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFixedSize(queryPx(453), queryPx(300));
    // A click that reaches the tree itself counts for the row under it.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        auto* row = item ? qobject_cast<LinkedWgtItem*>(itemWidget(item, 0)) : nullptr;
        // A row disabled by addFileItem is left out, so a record that cannot be followed is not
        // sent this way either.
        if (row && row->kind() == LinkedWgtItem::Topic && row->isEnabled())
            emit sigTransferLinkItemData(row->data());
    });
}

void DoubleLinkedTreeWgt::addFileItem(const DLinkedIndex& key, const QVector<DLinkedData>& records, bool last)
{
    const QSize rowSize(queryPx(453), queryPx(30));
    auto* top = new QTreeWidgetItem(this);
    top->setSizeHint(0, rowSize);
    top->setFlags(Qt::ItemIsEnabled);
    auto* header = new LinkedWgtItem(LinkedWgtItem::Header, key);
    top->setText(0, header->headerText());
    // The item carries the same text as its row widget; transparent ink keeps it from being
    // painted behind the widget.
    top->setForeground(0, Qt::transparent);
    setItemWidget(top, 0, header);
    for (const DLinkedData& record : records) {
        auto* child = new QTreeWidgetItem(top);
        child->setSizeHint(0, rowSize);
        child->setText(0, record.text);
        child->setForeground(0, Qt::transparent);
        auto* row = new LinkedWgtItem(LinkedWgtItem::Topic, record);
        row->setFixedHeight(rowSize.height());
        // A record without a topic cannot be followed from here.
        const bool followable = record.shapeID != 0;
        child->setFlags(followable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
        row->setEnabled(followable);
        setItemWidget(child, 0, row);
        connect(row, &LinkedWgtItem::sigClicked, this, &DoubleLinkedTreeWgt::slotTransferLinkItemData);
    }
    // The separator is the last child of its file, and the last file gets none, so the tree does
    // not end in a gap.
    if (!last) {
        auto* gap = new QTreeWidgetItem(top);
        gap->setSizeHint(0, QSize(rowSize.width(), queryPx(5)));
        gap->setDisabled(true);
        setItemWidget(gap, 0, new LinkedWgtItem(LinkedWgtItem::Separator));
    }
}

// Lists the row widgets in tree order: a header, its topics, its separator, then the next header.
// The iterator takes a non-const tree, hence the cast; nothing is changed here.
QList<LinkedWgtItem*> DoubleLinkedTreeWgt::rows() const
{
    QList<LinkedWgtItem*> out;
    for (QTreeWidgetItemIterator it(const_cast<DoubleLinkedTreeWgt*>(this)); *it; ++it)
        if (auto* row = qobject_cast<LinkedWgtItem*>(itemWidget(*it, 0)))
            out << row;
    return out;
}

void DoubleLinkedTreeWgt::clearItems()
{
    // rows() has to be read before clear, which removes the items it walks over. Deleting later
    // lets a row finish the click signal it may be in, and the disconnect keeps topic rows silent
    // until then.
    for (LinkedWgtItem* row : rows()) {
        if (row->kind() == LinkedWgtItem::Topic)
            row->disconnect(this);
        row->deleteLater();
    }
    clear();
}

void DoubleLinkedTreeWgt::slotTransferLinkItemData(const btdp::DoubleLinkedData& dLinkedData)
{
    emit sigTransferLinkItemData(dLinkedData);
}

void DoubleLinkedTreeWgt::updateStyle()
{
    StyleSheetParams p(13, queryPx(12));
    p.borderRadius = 4;
    p.backgroundColor = themeColorByRole(0);
    setStyleSheet(themeStyleSheet(p) + themeStyleSheet(StyleSheetParams(17)));
    ScrollBarStyleParams bar(18);
    bar.handleRadius = 2;
    bar.thickness = 5;
    verticalScrollBar()->setStyleSheet(scrollBarStyleSheet(bar));
    for (LinkedWgtItem* row : rows())
        row->updateStyle();
}

// ---- the pop-up ------------------------------------------------------------------------

DoubleLinkedQueryDlg::DoubleLinkedQueryDlg(QWidget* parent) : NkDialog(parent)
{
    setNoFocusToolWindow(true);
    setAttribute(Qt::WA_ShowWithoutActivating);   // typing goes on in the editor
    // The first pop-up registers itself, also when it is built without instance; a later one does
    // not displace it while it lives.
    if (!s_popup)
        s_popup = this;
    m_title = new QLabel(this);
    m_tree = new DoubleLinkedTreeWgt(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(queryPx(12), queryPx(12), queryPx(8), queryPx(4));
    layout->setSpacing(queryPx(4));
    layout->addWidget(m_title);
    layout->addWidget(m_tree);
    setFixedSize(queryPx(468), queryPx(340));
    connect(m_tree, &DoubleLinkedTreeWgt::sigTransferLinkItemData, this, &DoubleLinkedQueryDlg::sigDoubleLinkData);
    updateStyle();
}

DoubleLinkedQueryDlg* DoubleLinkedQueryDlg::instance(QWidget* parent)
{
    if (!s_popup)
        s_popup = new DoubleLinkedQueryDlg(parent);
    return s_popup;
}

DoubleLinkedQueryDlg* DoubleLinkedQueryDlg::existing()
{
    return s_popup;
}

void DoubleLinkedQueryDlg::hideShown()
{
    if (s_popup && !s_popup->isHidden())
        s_popup->hide();
}

QString DoubleLinkedQueryDlg::title() const
{
    return m_title->text();
}

void DoubleLinkedQueryDlg::setLinkedInfo(const QMap<DLinkedIndex, QVector<DLinkedData>>& info)
{
    m_tree->clearItems();
    int total = 0;
    // Two groups with 2 and 3 records give a total of 5, and the first of them gets a separator.
    // The total also counts records that cannot be followed.
    for (auto it = info.constBegin(); it != info.constEnd(); ++it) {
        m_tree->addFileItem(it.key(), it.value(), std::next(it) == info.constEnd());
        total += it.value().size();
    }
    m_tree->expandAll();
    m_title->setText(tr("This topic is linked by %1 topic(s).").arg(total));
}

void DoubleLinkedQueryDlg::updateStyle()
{
    setBackgroundColor(colorFromText(themeColorByRole(0)));
    setBorderColor(colorFromText(themeColorByRole(1)));
    setRadius(queryPx(8));
    m_title->setStyleSheet(queryLabelStyle(1, 14));
    m_tree->updateStyle();
}

void DoubleLinkedQueryDlg::setRemote(bool on)
{
    m_remote = on;
    // Either value drops the connection made by showFor. On a handle that was never connected this
    // does nothing.
    QObject::disconnect(m_follow);
}

void DoubleLinkedQueryDlg::showNear(QWidget* view, const QPoint& globalPos)
{
    QPoint at = globalPos;
    if (QScreen* screen = view ? view->screen() : nullptr) {
        const QRect area = screen->availableGeometry();
        // On a screen from 0 to 1919, a pop-up 468 wide asked for at x 1800 moves to 1451. The
        // inner qMax keeps the bounds in order when the screen is narrower than the pop-up.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width())));
        // A pop-up that would cross the lower edge goes above the point instead: 340 high at y 900
        // with the bottom at 1039, it moves to 560, but not past the top of the area.
        if (at.y() + height() > area.bottom())
            at.setY(qMax(area.top(), at.y() - height()));
    }
    move(at);
    show();
    raise();
}

QMap<DLinkedIndex, QVector<DLinkedData>> DoubleLinkedQueryDlg::linkedInfo(const JXMMShape* topic)
{
    QMap<DLinkedIndex, QVector<DLinkedData>> groups;
    JXPage* own = topic ? topic->page() : nullptr;
    JXDocument* doc = own ? own->document() : nullptr;
    if (!doc)
        return groups;
    const QString keyword = topic->text() ? topic->text()->plainText() : QString();
    for (const btdp::DLinkedNodeInfo& node : topic->beDLinkedNodes()) {
        DLinkedData d;
        d.type = node.linkClass == 0 ? 0 : 1;
        d.fileID = node.fromFileID;
        d.pageID = node.fromPageID;
        d.shapeID = node.fromID;
        d.keyword = keyword;
        // Source and target in one file: the source is a topic of this document.
        JXPage* page = node.fromFileID == node.toFileID ? doc->pageByID(JXPage::normalizePageId(node.fromPageID)) : nullptr;
        // The id is checked before it is narrowed to uint: 4294967297 would otherwise wrap to 1
        // and could find the wrong topic.
        JXMMShape* source = page && node.fromID > 0 && node.fromID <= 0xFFFFFFFFLL ? page->getMMShapeByID(uint(node.fromID)) : nullptr;
        if (source && source->text()) {
            d.text = source->text()->plainText();
            d.fileName = documentName(doc);
            d.pageName = page->name();
        } else {
            // Reached for a source in another file, and also when the page, the topic or its text
            // is not found here. The page name stays empty, so these records share one group
            // headed "Other documents>", and shapeID 0 makes addFileItem disable their rows.
            d.text = tr("A topic of another cloud document");
            d.fileName = tr("Other documents");
            d.shapeID = 0;
        }
        groups[DLinkedIndex{d.fileName, d.pageName}].append(d);
    }
    return groups;
}

DoubleLinkedQueryDlg* DoubleLinkedQueryDlg::showFor(MdiView* view, JXMMShape* topic, const QPoint& globalPos)
{
    if (!view || !topic)
        return nullptr;
    const auto info = linkedInfo(topic);
    DoubleLinkedQueryDlg* popup = instance(view->window());
    // Without links, a pop-up left open from another topic is closed. The caller still gets the
    // pointer, so a result that is not null does not mean the window is showing.
    if (info.isEmpty()) {
        popup->hide();
        return popup;
    }
    // The pop-up is shared, so the connection from the last call has to go first; otherwise a
    // click would also send the earlier view to the topic.
    popup->setRemote(false);
    popup->setLinkedInfo(info);
    popup->updateStyle();
    // The rows follow into the view that showed them.
    QPointer<MdiView> target(view);
    // The view is held by a guarded pointer because it may be closed while the pop-up is open.
    // Using popup as the context ends the connection along with it.
    popup->m_follow = connect(popup, &DoubleLinkedQueryDlg::sigDoubleLinkData, popup, [popup, target](const DLinkedData& d) {
        popup->hide();
        DataFormat::data_eventShence("S_Link_BjumptoA");
        if (!target)
            return;
        JXHyperlink link;
        // Page id and topic id are joined by a question mark: page 3 and topic 57 give "3?57". The
        // link is a local object, so its address is valid just until the handler returns.
        link.address = QStringLiteral("%1?%2").arg(d.pageID).arg(d.shapeID);
        target->showLinkTarget(&link);
    });
    popup->showNear(view, globalPos);
    return popup;
}
