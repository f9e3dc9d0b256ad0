// The Topic tab's live search and completer.
#include "FindReplaceWidget.h"

#include <QAbstractItemView>
#include <QTextEdit>
#include <QTimer>

#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "FindCompleter.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXItem.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "MdiView.h"
#include "TableView.h"

// Offers one completer row per topic with text. It takes the pages from the stored flags, so
// storeFlags() has to run first after an option was clicked.
void FindReplaceWidget::rebuildCompleterItems()
{
    const unsigned flags = config().findFlags;
    const bool includeHidden = m_hiddenBox->isChecked();
    QStringList texts, pageNames;
    QVector<TextFindResult> items;
    for (JXPage* page : scopePages(flags)) {
        // One page over the limit empties the whole list, rows already gathered from earlier pages
        // included.
        if (page->childCount() > s_scopeLimit) {
            m_model->setFindItems(QStringList(), QStringList(), QVector<TextFindResult>());
            m_wholeWordBox->show();
            return;
        }
        m_wholeWordBox->hide();
        for (JXMMShape* t : page->getMMShapeAll(!includeHidden)) {
            QString text = t->plainText().trimmed();
            // Lines are joined without a space, "ab" over "cd" giving "abcd", just as the find
            // field joins pasted lines.
            text.remove(QLatin1Char('\n'));
            if (text.isEmpty())
                continue;   // matches nothing
            texts.append(text);
            pageNames.append(page->name());
            TextFindResult r;
            r.topicId = t->id();
            r.pageId = page->id();
            items.append(r);
        }
    }
    m_model->setFindItems(texts, pageNames, items);
}

// The live search of the Topic tab. It leaves its hits in the view's findResults, and
// selectResultOfShape() then sets findIndex and the result label. The text is read from the field,
// not from the argument.
void FindReplaceWidget::textFindChanged(const QString&)
{
    MdiView* v = view();
    if (!m_stack || m_stack->currentIndex() != TopicTab || !isVisible() || !v)
        return;
    const unsigned flags = findFlags();
    storeFlags(flags);
    m_wholeWordBox->hide();
    v->findResults.clear();
    const QString text = m_findEdit->text().trimmed();

    const QVector<JXPage*> pages = scopePages(flags);
    // The limit applies to the sum over the scope: two pages of 250000 objects make 500000, above
    // the default of 400000, and are not searched while typing.
    qint64 objects = 0;
    for (JXPage* p : pages)
        objects += p->childCount();

    uint excluded = 0;
    if (pages.isEmpty() || objects > s_scopeLimit) {
        if (m_model->rowCount() > 0) {
            m_wholeWordBox->show();
            m_model->setFindItems(QStringList(), QStringList(), QVector<TextFindResult>());
        }
    } else {
        for (JXPage* page : pages) {
            // Each page gets its own list first, because the filter below looks up topics by id on
            // that page.
            QVector<TextFindResult> local;
            if (!text.isEmpty())
                page->findFromPlainTexts(text, local, flags);
            // The topic being edited counts by its editor's text.
            if (v->selection() && v->isEditting() && v->m_editText && v->m_editText->owner() && JXText::s_richEdit) {
                const QString edited = JXText::s_richEdit->toPlainText();
                if (!edited.contains(text, Qt::CaseSensitive))
                    excluded = v->m_editText->owner()->id();
            }
            // Drop the edited topic's hit and, unless asked for, hidden topics.
            for (int k = local.size() - 1; k >= 0; --k) {
                if (excluded && local[k].topicId == excluded) {
                    local.remove(k);
                    continue;
                }
                if (flags & 16)
                    continue;
                JXItem* item = page->getItemByID(local[k].topicId);
                if (item && item->isHidden(false))
                    local.remove(k);
            }
            if (local.isEmpty()) {
                v->findIndex = 0;
                continue;
            }
            if (v->findIndex > local.size())
                v->findIndex = 1;
            v->lastFindText = m_findEdit->text();
            v->lastFindFlags = flags;
            if (!v->findPages.contains(page))
                v->findPages.append(page);
            v->findResults += local;
        }
    }

    JXMMShape* shape = v->activeMMShape();
    // The edited topic is no longer among the hits, so the active topic would give number 0. The
    // hit at the present number is used instead; findIndex counts from 1, hence the minus one.
    if (excluded && !v->findResults.isEmpty() && v->findIndex > 0 && v->page()) {
        const int k = v->findIndex - 1;
        shape = k < v->findResults.size() ? v->page()->getMMShapeByID(v->findResults[k].topicId) : nullptr;
    }
    selectResultOfShape(shape, true);
    if (v->findResults.isEmpty())
        m_resultLabel->setText(tr("None"));
    // completerActivated() compares the field with this to learn whether the hits belong to its
    // text.
    m_lastLiveText = m_findEdit->text();
}

// Runs for a chosen row and also for the invalid index that Completer sends on Return. In the
// second case the target keeps its defaults and the find goes by the text.
void FindReplaceWidget::completerActivated(const QModelIndex& index)
{
    if (MdiView* v = view()) {
        if (m_findEdit->text() == m_lastLiveText) {
            // Rows count from 0 and findIndex from 1, so row 2 stores 2, the number just before
            // the third hit. An invalid index has row -1 and gives 0.
            v->findIndex = index.row() > 0 ? index.row() : 0;
        } else {
            v->findIndex = 0;
            v->findResults.clear();
        }
        v->lastFindText = m_findEdit->text();
        v->lastFindFlags = findFlags();
    }
    TextFindResult target;
    const QVariantList ids = index.data(Qt::UserRole).toList();
    if (ids.size() == 2) {
        target.pageId = ids[0].toUInt();
        target.topicId = ids[1].toUInt();
    }
    emit findText(m_findEdit->text(), true, target);
    // Waits until control is back in the event loop, so the focus is set after the find and the
    // popup are done.
    QTimer::singleShot(5, this, &FindReplaceWidget::focusFindEdit);
}

void FindReplaceWidget::focusFindEdit()
{
    MdiView* v = view();
    if (!m_findEdit)
        return;
    // Searches the shown page again only when the field differs from the text last searched for.
    if (v && v->page() && m_findEdit->text() != v->lastFindText) {
        const unsigned flags = findFlags();
        v->findResults.clear();
        v->page()->findFromRichTexts(m_findEdit->text(), v->findResults, flags);
        // Bit 16 stands for "Including hidden"; with it set the loop does not run and hidden
        // topics stay in.
        for (int k = v->findResults.size() - 1; k >= 0 && !(flags & 16); --k) {
            JXItem* item = v->page()->getItemByID(v->findResults[k].topicId);
            if (item && item->isHidden(false))
                v->findResults.remove(k);
        }
    }
    m_findEdit->setFocus(Qt::OtherFocusReason);
    m_findEdit->selectAll();
}
