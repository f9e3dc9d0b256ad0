// Topics from the outline rows of the Markdown, HTML and OPML readers.
#include "JXView.h"

#include "ActionManager.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXText.h"
#include "JXToggleDrill.h"
#include "JXUndoKind.h"
#include "MapSides.h"
#include "MdData.h"

#include <QHash>

namespace {

QString noteHtml(const QString& text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return QStringLiteral("<p>") + html + QStringLiteral("</p>");
}

void addLink(JXMMShape* t, const QString& address)
{
    if (address.isEmpty() || !t->hyperlinkSheet())
        return;
    auto* link = new JXHyperlink;
    link->id = 1;
    link->type = 3;
    link->address = address;
    link->relativePath = QStringLiteral("../");
    t->hyperlinkSheet()->append(link);
}

} // namespace

int JXView::insertMarkdownData(MdDataSheet& sheet, bool firstRowIsMainIdea, bool underMainIdea, bool asFloating)
{
    Q_UNUSED(asFloating)
    endEditing();
    if (!m_page || sheet.count() == 0)
        return 0;
    JXMMShape* root = underMainIdea ? m_page->centerTopic(true) : activeMMShape();
    if (!root || !root->isCanAddTopic())
        return 0;

    ActionManager::preUndoAction(m_page, JXUndoKind::InsertTopic);
    ActionManager::addChangedItem(root, JXUndoMask::Structure | JXUndoMask::Text);
    MapSides::keepShown(root);
    if (root->isCollapsed())
        JXToggleDrill::toggle(root, false);

    int start = 0;
    QHash<int, JXMMShape*> topicOf;
    const MdData* first = sheet.getAt(0);
    if (firstRowIsMainIdea && first && first->level <= 0 && !first->text.trimmed().isEmpty()) {
        if (root->text())
            root->text()->setPlainText(first->text.trimmed());
        topicOf.insert(first->id, root);
        start = 1;
    }

    QVector<JXItem*> added;
    bool changedRoot = start == 1;
    for (int i = start; i < sheet.count(); ++i) {
        const MdData* row = sheet.getAt(i);
        JXMMShape* parent = row->parentId > 0 ? topicOf.value(row->parentId, nullptr) : nullptr;
        if (!parent)
            parent = root;
        const QString text = row->text.trimmed();
        if (text.isEmpty() || !parent->isCanAddTopic()) {
            topicOf.insert(row->id, parent);
            continue;
        }
        JXMMShape* t = parent->addSubTopic(nullptr, false, false);
        if (!t) {
            topicOf.insert(row->id, parent);
            continue;
        }
        if (t->text())
            t->text()->setPlainText(text);
        if (!row->noteKey.trimmed().isEmpty())
            t->setNoteHtml(noteHtml(row->noteKey.trimmed()));
        addLink(t, row->link);
        topicOf.insert(row->id, t);
        ActionManager::addAddedItem(t);
        added.append(t);
    }
    if (added.isEmpty() && !changedRoot) {
        ActionManager::clearUndoAction();
        return 0;
    }
    selectObject(root, false);
    finishCommand(2, true);
    return added.size();
}
