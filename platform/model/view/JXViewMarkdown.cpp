// Topics from the outline rows of the Markdown, HTML and OPML readers.
#include "JXView.h"
#include "InParallel.h"

#include "ActionManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXText.h"
#include "JXToggleDrill.h"
#include "JXUndoKind.h"
#include "LayoutAction.h"
#include "MapSides.h"
#include "MdData.h"
#include "PageEngine.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextDocument>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Undo places of added topics taken ahead per pause.
constexpr int kSettleAhead = 4096;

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

bool isHtmlBlock(const QString& text)
{
    return text.contains(QLatin1String("<pre")) || text.contains(QLatin1String("<table"));
}

// The text a topic shows for a row: code blocks and tables (kept as their
// HTML by the Markdown route) as plain text, line-break marks as line breaks.
QString topicText(const MdData* row)
{
    QString text = row->text;
    if (isHtmlBlock(text)) {
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText().trimmed();
    }
    text.replace(QLatin1String("<br>"), QLatin1String("\n"));
    return text.trimmed();
}


// The topic texts of the rows from start on. Code blocks and tables go
// through a text document each, many of them on several threads, unless
// known has the text already.
QVector<QString> topicTexts(const MdDataSheet& sheet, int start, const QHash<QString, QString>& known = {})
{
    const int count = sheet.count();
    QVector<QString> texts(qMax(0, count - start));
    QVector<int> blocks;
    for (int i = start; i < count; ++i) {
        const QString& text = sheet.getAt(i)->text;
        if (!isHtmlBlock(text))
            texts[i - start] = topicText(sheet.getAt(i));
        else if (const auto it = known.constFind(text); it != known.constEnd())
            texts[i - start] = it.value();
        else
            blocks.append(i);
    }
    QString* out = texts.data();
    inParallel(blocks.size(), [&](int k) { out[blocks[k] - start] = topicText(sheet.getAt(blocks[k])); });
    return texts;
}

// A link of the Markdown route comes as "link text#$#address".
QString linkAddress(const QString& link)
{
    const int mark = link.lastIndexOf(QLatin1String("#$#"));
    return mark < 0 ? link : link.mid(mark + 3);
}

// A footnote reference (a row met inside a sup element) takes the text of
// the row that defines the same key as its note.
QHash<QString, QString> footnoteTexts(const MdDataSheet& sheet)
{
    QSet<QString> referenced;
    for (int i = 0; i < sheet.count(); ++i)
        if (sheet.getAt(i)->tags.contains(QLatin1String("sup")))
            referenced.insert(sheet.getAt(i)->noteKey.section(QLatin1String("#$#"), 0, 0));
    QHash<QString, QString> out;
    if (referenced.isEmpty())
        return out;
    for (int i = 0; i < sheet.count(); ++i) {
        const MdData* row = sheet.getAt(i);
        const QString key = row->noteKey.section(QLatin1String("#$#"), 0, 0);
        if (!key.isEmpty() && referenced.contains(key) && !row->tags.contains(QLatin1String("sup")))
            out.insert(key, topicText(row));
    }
    return out;
}

// The first picture of a row that is a readable local file (nothing is fetched).
JXImage* localPicture(const MdData* row)
{
    constexpr qint64 kMaxPixels = 4096LL * 4096LL;
    for (const QString& path : row->pictures) {
        if (!QFileInfo(path).isFile())
            continue;
        const QPixmap pix = JXImage::loadPixmapFromFile(path, kMaxPixels, 1.0);
        if (pix.isNull())
            continue;
        auto* image = new JXImage(JXKind::Picture);
        image->setBitmap(pix, JXImage::formatToSuffix(JXImage::suffixToFormat(QFileInfo(path).suffix().toLower())), path);
        return image;
    }
    return nullptr;
}

} // namespace

void JXView::prepareMarkdownTexts(MdDataSheet& sheet, const QHash<QString, QString>& known)
{
    sheet.setTopicTexts(topicTexts(sheet, 0, known));
}

QHash<QString, QString> JXView::markdownBlockTexts(const QStringList& texts)
{
    // each text once
    QHash<QString, QString> out;
    QStringList blocks;
    for (const QString& t : texts)
        if (isHtmlBlock(t) && !out.contains(t)) {
            out.insert(t, QString());
            blocks.append(t);
        }
    QVector<QString> plain(blocks.size());
    inParallel(blocks.size(), [&](int k) {
        MdData row;
        row.text = blocks.at(k);
        plain[k] = topicText(&row);
    });
    for (int k = 0; k < blocks.size(); ++k)
        out[blocks.at(k)] = plain.at(k);
    return out;
}

int JXView::insertMarkdownData(MdDataSheet& sheet, bool firstRowIsMainIdea, bool underMainIdea, bool asFloating,
                               const BuildPause& pause)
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
        if (!first->noteKey.trimmed().isEmpty())
            root->setNoteHtml(noteHtml(first->noteKey.trimmed()));
        addLink(root, linkAddress(first->link));
        topicOf.insert(first->id, root);
        start = 1;
    }

    // The work in steps, weighed by what each takes: the rows' topics, their
    // nodes, their measuring, their places for undo, the layout in three
    // pieces and the undo step.
    const int rows = sheet.count() - start;
    const int unit = qMax(1, rows / 8);
    const int made = 3 * rows, noded = made + rows / 2, measured = noded + 3 * rows;
    const int settled = measured + rows / 2, total = settled + 4 * unit;
    int steps = 0;
    auto stepDone = [&](int done) {
        if (pause && (++steps & 31) == 0)
            pause(done, total);
    };

    QVector<JXItem*> added;
    bool changedRoot = start == 1;
    QHash<QString, QString> footnotes = footnoteTexts(sheet);
    QVector<QString> texts =
        sheet.topicTexts().size() == sheet.count() ? sheet.topicTexts().mid(start) : topicTexts(sheet, start);
    for (int i = start; i < sheet.count(); ++i) {
        stepDone(3 * (i - start + 1));
        const MdData* row = sheet.getAt(i);
        JXMMShape* parent = row->parentId > 0 ? topicOf.value(row->parentId, nullptr) : nullptr;
        if (!parent)
            parent = root;
        const QString& text = qAsConst(texts)[i - start];
        if ((text.isEmpty() && !row->keepWhenEmpty) || !parent->isCanAddTopic()) {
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
        const QString key = row->noteKey.isEmpty() ? QString() : row->noteKey.section(QLatin1String("#$#"), 0, 0);
        if (row->tags.contains(QLatin1String("sup")) && footnotes.contains(key))
            t->setNoteHtml(noteHtml(footnotes.value(key)));
        else if (!row->noteKey.trimmed().isEmpty() && !footnotes.contains(key))
            t->setNoteHtml(noteHtml(row->noteKey.trimmed()));
        addLink(t, linkAddress(row->link));
        if (JXImage* picture = localPicture(row)) {
            t->appendChild(picture, true);
            if (JXDocument::s_config)
                t->setImagePos(JXDocument::s_config->pictureInsertPosition, false);
            t->calcLayout();
        }
        topicOf.insert(row->id, t);
        ActionManager::addAddedItem(t);
        added.append(t);
    }
    // what only the rows needed goes now, not at the end of the last piece
    topicOf = {};
    texts = {};
    footnotes = {};
    if (added.isEmpty() && !changedRoot) {
        ActionManager::clearUndoAction();
        return 0;
    }
    if (pause) {
        // What the layout would measure in one go, measured in pieces first:
        // the new topics are all made and none changes until the layout.
        PageEngine* engine = PageEngine::of(m_page);
        const int n = added.size();
        if (n > 0 && engine->canSyncAhead(root)) {
            engine->beginAhead(n);
            for (int k = 0; k < n; ++k) {
                engine->addNodeAhead(static_cast<JXMMShape*>(added[k]));
                stepDone(made + int(qint64(k + 1) * (noded - made) / n));
            }
            // children before their parents
            for (int k = n - 1; k >= 0; --k) {
                engine->syncAhead(static_cast<JXMMShape*>(added[k]));
                stepDone(noded + int(qint64(n - k) * (measured - noded) / n));
            }
        }
        engine->finishAhead(n);
        if (LayoutAction* step = ActionManager::s_undoAction) {
            int left = step->settleAdded(0);
            const int all = qMax(1, left);
            while (left > 0) {
                left = step->settleAdded(kSettleAhead);
                pause(settled - int(qint64(left) * (settled - measured) / all), total);
            }
        }
        pause(settled, total);
        selectObject(root, false);
        // the new topics' places, then their entries in the index
        int piece = 0;
        JXLayoutMindmap::reLayoutMindMap(m_page, [&] { pause(settled + ++piece * unit, total); });
        pause(settled + 3 * unit, total);
        finishCommand(2, true);
        pause(total, total);
        return added.size();
    }
    selectObject(root, false);
    finishCommand(2, true);
    return added.size();
}
