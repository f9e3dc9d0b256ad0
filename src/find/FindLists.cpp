// The Tag and Note/Comment tabs: live searches, result tables and stepping.
#include "FindReplaceWidget.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTableWidget>

#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "CustomMsgBox.h"
#include "FindCompleter.h"
#include "JXDocument.h"
#include "JXItem.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MdiView.h"

namespace {

// Table item data: page id and topic id of the row's hit.
constexpr int kHitRole = 5;

} // namespace

void FindReplaceWidget::tagFindChanged(const QString& text)
{
    listSearch(true, text);
}

void FindReplaceWidget::noteFindChanged(const QString& text)
{
    listSearch(false, text);
}

void FindReplaceWidget::findTagBtnClicked()
{
    listAndStep(true);
}

void FindReplaceWidget::findNoteBtnClicked()
{
    listAndStep(false);
}

// Walks the stored tag hits to find the marked topics, so it has to run before m_tag.hits is
// emptied; otherwise the flags would stay on the topics.
void FindReplaceWidget::clearTagHighlights()
{
    MdiView* v = view();
    JXDocument* doc = v ? v->document() : nullptr;
    if (!doc)
        return;
    bool onPage = false;
    for (const TextFindResult& hit : m_tag.hits) {
        JXPage* page = doc->pageByID(hit.pageId);
        JXMMShape* t = page ? page->getMMShapeByID(hit.topicId) : nullptr;
        // Hits hold ids, not pointers; a page or topic that no longer resolves is passed over.
        if (!t)
            continue;
        t->clearMarkDataFindFlags();
        onPage = onPage || page == v->page();
    }
    if (onPage)
        v->viewport()->update();
}

void FindReplaceWidget::clearFoundMarks()
{
    MdiView* v = view();
    if (!v || !v->document())
        return;
    clearTagHighlights();
    // With "All pages" ticked the hits do not depend on the shown page and are kept. Otherwise the
    // number, text and hits go together, so that no number points into an empty list.
    if (!m_allPagesBox || !m_allPagesBox->isChecked()) {
        m_tag.current = 0;
        m_tag.lastText.clear();
        m_tag.hits.clear();
        m_tag.rowOfHit.clear();
    }
}

void FindReplaceWidget::forgetPageResults()
{
    if (m_allPagesBox && m_allPagesBox->isChecked())
        return;
    for (bool tag : {true, false}) {
        ListState& s = state(tag);
        s = ListState();
        if (QTableWidget* table = tag ? m_tagTable : m_noteTable) {
            // Emptying the table can change its current item, which would call
            // currentItemChanged() in the middle of the reset.
            const QSignalBlocker block(table);
            table->setRowCount(0);
            table->clear();
        }
        if (QLabel* label = tag ? m_tagResultLabel : m_noteResultLabel)
            label->clear();
    }
}

// The live search while typing: it renews the hits and the hit number but leaves the table alone.
// As it stores text and flags, a following listAndStep() can take over its hits instead of
// searching again.
void FindReplaceWidget::listSearch(bool tag, const QString& text)
{
    MdiView* v = view();
    if (!v || !v->document())
        return;
    ListState& s = state(tag);
    // Bit 8 marks a tag search and bit 4 a note search, added to the option bits: a case sensitive
    // (2) tag search has flags 10.
    const unsigned flags = findFlags() | (tag ? 8u : 4u);
    // The previous text's tags lose their highlight.
    if (tag)
        clearTagHighlights();
    // Compared before lastFlags is overwritten below.
    const bool optionsChanged = flags != s.lastFlags;
    s.hits.clear();
    s.rowOfHit.clear();
    s.lastText = text;
    s.lastFlags = flags;
    for (JXPage* page : scopePages(flags)) {
        page->findFromRichTexts(text, s.hits, flags);
        if (!tag)
            selectResultOfShape(v->activeMMShape(), true);
    }
    if (tag) {
        v->viewport()->update();
        selectResultOfShape(v->activeMMShape(), true);
    } else if (!s.hits.isEmpty()) {
        v->viewport()->update();
    }
    // Changed options: the next Find starts again at the first hit.
    if (optionsChanged && s.current != 0) {
        s.current = 0;
        updateResultLabel(true, nullptr);
    }
}

// Serves the Find button and Return of both list tabs: renews the hits if needed, rebuilds the
// table and moves to the next hit.
void FindReplaceWidget::listAndStep(bool tag)
{
    QTableWidget* table = tag ? m_tagTable : m_noteTable;
    if (!table)
        return;
    // The table stays silent while it is rebuilt, or currentItemChanged() could move the map for a
    // half-filled list. Each way out restores the earlier state.
    const bool blocked = table->blockSignals(true);
    table->setRowCount(0);
    table->clear();
    MdiView* v = view();
    JXDocument* doc = v ? v->document() : nullptr;
    if (!doc) {
        table->blockSignals(blocked);
        return;
    }
    ListState& s = state(tag);
    const QString text = (tag ? m_tagEdit : m_noteEdit)->text();
    const unsigned flags = findFlags() | (tag ? 8u : 4u);
    if (text != s.lastText || flags != s.lastFlags) {
        s.current = 0;
        s.hits.clear();
        s.lastText = text;
        s.lastFlags = flags;
    }
    bool hiddenLeft = false;
    // Hits for the same text and options are reused unless the map changed since the last listing;
    // the flag is reset at the end.
    if (s.hits.isEmpty() || MdiView::s_mapChanged) {
        if (tag)
            clearTagHighlights();
        s.hits.clear();
        for (JXPage* page : scopePages(flags))
            if (page->findFromRichTexts(text, s.hits, flags))
                hiddenLeft = true;
    }

    // One row per hit whose topic still exists (a tag hit also needs a text).
    s.rowOfHit.fill(-1, s.hits.size());
    for (int k = 0; k < s.hits.size(); ++k) {
        const TextFindResult& hit = s.hits[k];
        JXPage* page = doc->pageByID(hit.pageId);
        JXItem* item = page ? page->getItemByID(hit.topicId) : nullptr;
        if (!item)
            continue;
        QString shown = item->plainText().trimmed().section(QLatin1Char('\n'), 0, 0);
        if (shown.isEmpty()) {
            if (tag)
                continue;
            // A note hit on a topic without text still gets a row, named by its type and id.
            shown = QStringLiteral("%1 %2").arg(item->typeNameU()).arg(item->id());
        }
        const int row = table->rowCount();
        table->insertRow(row);
        auto* cell = new QTableWidgetItem(shown);
        cell->setData(FindItemModel::PageNameRole, page->name());
        // currentItemChanged() reads the two ids back in this order.
        cell->setData(kHitRole, QVariantList{QVariant(uint(hit.pageId)), QVariant(uint(hit.topicId))});
        table->setItem(row, 0, cell);
        s.rowOfHit[k] = row;
    }

    if (table->rowCount() > 0) {
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->blockSignals(blocked);
        if (s.current >= s.hits.size())
            s.current = 0;
        // The hit after the current one that has a row, wrapping to the first.
        int row = -1;
        // The current number counts from 1, so used as an index it already points at the following
        // hit. With 3 hits, current 1 starts at index 1, the second hit; current 3 was set to 0
        // above and starts at the first. Hits without a row hold -1 and are stepped over.
        for (int k = s.current; k < s.hits.size() && row < 0; ++k)
            row = s.rowOfHit[k];
        for (int k = 0; k < s.current && row < 0; ++k)
            row = s.rowOfHit[k];
        // Signals are on again by now, so this call reaches currentItemChanged(), which goes to
        // the topic and sets the new hit number.
        table->setCurrentCell(row, 0);
        v->viewport()->update();
    } else {
        if (hiddenLeft)
            CustomMsgBox::showInformation(this, tag ? tr("Find Tag") : tr("Find Note"),
                                          tr("The text you find may be hidden. Please tick \"Including hidden\"."));
        table->insertRow(0);
        // This cell has no kHitRole data, so currentItemChanged() would ignore it.
        table->setItem(0, 0, new QTableWidgetItem(FindItemDelegate::noneText()));
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->blockSignals(blocked);
        updateResultLabel(true, nullptr);
    }
    MdiView::s_mapChanged = false;
}

void FindReplaceWidget::currentItemChanged(QTableWidgetItem* current, QTableWidgetItem*)
{
    MdiView* v = view();
    if (!v || !current)
        return;
    const QVariantList ids = current->data(kHitRole).toList();
    if (ids.size() != 2)
        return;
    v->gotoFindShape(ids[0].toUInt(), ids[1].toUInt(), findFlags(), true);
    // The tab's hit number follows the chosen topic.
    selectResultOfShape(v->activeMMShape(), true);
}
