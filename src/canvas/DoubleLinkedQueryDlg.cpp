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
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPointer<DoubleLinkedQueryDlg> s_popup;
constexpr int kRecordRole = Qt::UserRole + 1;

int px(double v)
{
    return int(v * UnitUtil::dpiScale96());
}

QString documentName(const JXDocument* doc)
{
    const QString path = doc->filePath();
    return path.isEmpty() ? doc->fileName() : QFileInfo(path).completeBaseName();
}

} // namespace

DoubleLinkedQueryDlg::DoubleLinkedQueryDlg(QWidget* parent) : NkDialog(parent)
{
    // A pop-up: it goes away when the user clicks elsewhere.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    m_title = new QLabel(this);
    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(1);
    m_tree->header()->hide();
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tree->setFixedSize(px(453), px(300));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(12), px(12), px(8), px(4));
    layout->setSpacing(px(4));
    layout->addWidget(m_title);
    layout->addWidget(m_tree);
    setFixedSize(px(468), px(340));
    connect(m_tree, &QTreeWidget::itemClicked, this, &DoubleLinkedQueryDlg::rowClicked);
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
    m_tree->clear();
    m_records.clear();
    const QFont rowFont(JXVersion::menuFont().family(), -1);
    for (auto it = info.constBegin(); it != info.constEnd(); ++it) {
        const DLinkedIndex& key = it.key();
        auto* header = new QTreeWidgetItem(m_tree);
        header->setText(0, key.pageName.isEmpty() ? key.fileName : tr("%1>%2").arg(key.fileName, key.pageName));
        header->setFlags(Qt::ItemIsEnabled);
        header->setSizeHint(0, QSize(px(453), px(30)));
        for (const DLinkedData& record : it.value()) {
            auto* row = new QTreeWidgetItem(header);
            row->setText(0, record.text);
            row->setToolTip(0, record.text);
            row->setSizeHint(0, QSize(px(453), px(30)));
            row->setData(0, kRecordRole, m_records.size());
            row->setFlags(record.shapeID != 0 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
            m_records.append(record);
        }
    }
    m_tree->expandAll();
    m_title->setText(tr("This topic is linked by %1 topic(s).").arg(m_records.size()));
}

void DoubleLinkedQueryDlg::rowClicked(QTreeWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const QVariant index = item->data(0, kRecordRole);
    if (!index.isValid() || index.toInt() < 0 || index.toInt() >= m_records.size())
        return;   // a group header
    emit sigDoubleLinkData(m_records.at(index.toInt()));
}

void DoubleLinkedQueryDlg::updateStyle()
{
    setBackgroundColor(colorFromText(themeColorByRole(0)));
    setBorderColor(colorFromText(themeColorByRole(1)));
    setRadius(px(8));
    const bool dark = isDarkSkin();
    const QString text = dark ? QStringLiteral("#dadadf") : QStringLiteral("#333333");
    m_title->setStyleSheet(QStringLiteral("QLabel{color:%1;font-size:%2px;}").arg(text).arg(px(14)));
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget{background:transparent;color:%1;font-size:%2px;}"
                                         "QTreeWidget::item:disabled{color:%3;}"
                                         "QTreeWidget::item:hover{background:rgba(0,182,127,0.12);}")
                              .arg(text)
                              .arg(px(12))
                              .arg(dark ? QStringLiteral("#77777a") : QStringLiteral("#a0a0a0")));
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
        JXMMShape* source = page && node.fromID > 0 && node.fromID <= 0xFFFFFFFFLL ? page->getMMShapeByID(uint(node.fromID)) : nullptr;
        if (source && source->text()) {
            d.text = source->text()->plainText();
            d.fileName = documentName(doc);
            d.pageName = page->name();
        } else {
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
    if (info.isEmpty()) {
        popup->hide();
        return popup;
    }
    popup->setLinkedInfo(info);
    popup->updateStyle();
    // The rows follow into the view that showed them.
    QObject::disconnect(popup->m_follow);
    QPointer<MdiView> target(view);
    popup->m_follow = connect(popup, &DoubleLinkedQueryDlg::sigDoubleLinkData, popup, [popup, target](const DLinkedData& d) {
        popup->hide();
        DataFormat::data_eventShence("S_Link_BjumptoA");
        if (!target)
            return;
        JXHyperlink link;
        link.address = QStringLiteral("%1?%2").arg(d.pageID).arg(d.shapeID);
        target->showLinkTarget(&link);
    });
    // On the screen, below the button.
    QPoint at = globalPos;
    if (QScreen* screen = view->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width())));
        if (at.y() + popup->height() > area.bottom())
            at.setY(qMax(area.top(), at.y() - popup->height()));
    }
    popup->move(at);
    popup->show();
    return popup;
}
