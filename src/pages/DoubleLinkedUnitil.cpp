/*
 * Turns "@", "[[" or a doubled lenticular bracket typed in a topic into a coloured link to another
 * topic, and keeps the link records in step with the text and the service. Typing runs through
 * textContentsChange, which moves link ranges and starts searches; a chosen result goes through
 * insertDLinkedText. A new link waits in the page's tmpDLinkedNodes until its source file id is
 * known and saveTmpNodes sends it. Requests leave as signals carrying the current user id and
 * token, and answers come back through methods such as handlePageDLinkedNodes, which rebuilds the
 * page's links. setMainWindow has to run first, because without a frame there is no view and no
 * request.
 */
#include "DoubleLinkedUnitil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "ActionManager.h"
#include "AppFrame.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "DoubleLinkTextTool.h"
#include "DoubleLinkedDlg.h"
#include "DoubleLinkedQueryDlg.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "CloudForCanvas.h"
#include "SwitchPageAction.h"

namespace {

// U+3010, the left black lenticular bracket. Typed twice it opens a search just as "[[" does.
const QChar kLenticular(0x3010);
// Shared by insertDLinkedText and updateShapeDLinkedText, so a rewritten link keeps the look of a
// new one.
const QColor kLinkColor(0x00, 0x75, 0xFF);

// The user's root in object keys: the account's object root, else the user name.
QString userRoot()
{
    // Without a live cloud object the root is empty, and getCloudObj then yields no key at all.
    const CloudForCanvas* cloud = CloudForCanvas::live();
    return cloud ? cloud->cloudRoot() : QString();
}

bool documentIsOpen(JXDocument* doc)
{
    // Requests are answered later, when the document may have been closed, so membership in the
    // list of open documents is checked as well as the pointer.
    return doc && JXView::s_documents.contains(doc);
}

} // namespace

DoubleLinkedUnitil* DoubleLinkedUnitil::instance()
{
    // Made on first use and kept until the program ends; nothing here deletes it.
    static DoubleLinkedUnitil* controller = new DoubleLinkedUnitil;
    return controller;
}

DoubleLinkedUnitil::DoubleLinkedUnitil()
{
    btdp::registerLinkMetaTypes();
    // An editor that is not shown by this code. updateShapeDLinkedText loads a topic's HTML into
    // it to rewrite link text without touching the editor the user types in.
    m_scratchEdit = new QTextEdit;
}

void DoubleLinkedUnitil::setMainWindow(AppFrame* frame, LinkGuides* guides)
{
    // Until a frame is set, view() is null and checkSignedIn() is false, so most methods return
    // early.
    m_frame = frame;
    m_guides = guides;
}

DoubleLinkedDlg* DoubleLinkedUnitil::searchDlg(bool make) const
{
    // Callers pass true only where the pop-up is about to be shown. Those that hide it, fill it or
    // ask about it pass false and must cope with null.
    return m_guides ? m_guides->searchPopup(make) : nullptr;
}

DoubleLinkedQueryDlg* DoubleLinkedUnitil::queryDlg(bool make) const
{
    return m_guides ? m_guides->linkedByPopup(make) : nullptr;
}

bool DoubleLinkedUnitil::searchShown() const
{
    DoubleLinkedDlg* dlg = searchDlg(false);
    return dlg && dlg->isVisible();
}

MdiView* DoubleLinkedUnitil::view() const
{
    return m_frame ? m_frame->mdiView() : nullptr;
}

JXText* DoubleLinkedUnitil::editedText() const
{
    MdiView* v = view();
    // Null unless the text is being edited right now. The trigger and keyword methods rely on
    // this, since the shared rich editor may exist while no topic is being edited.
    return v && v->m_editText && v->m_editText->isEditing(false) ? v->m_editText : nullptr;
}

void DoubleLinkedUnitil::refreshUser()
{
    // The id and token are read afresh on each call, so a sign-in or sign-out takes effect at the
    // next request. Empty strings stand for signed out, and callers test for that.
    const bool signedIn = CloudForCanvas::isSignedIn();
    const UserInfo& user = CloudForCanvas::liveUser();
    m_userID = signedIn ? user.userId : QString();
    m_token = signedIn ? user.token : QString();
}

// ---- records and keys ------------------------------------------------------------------

bool DoubleLinkedUnitil::pageHasLinks(const JXPage* page)
{
    if (!page)
        return false;
    // The page's own lists are checked first, because they answer without a walk through the
    // topics.
    if (!page->dLinkedShapeNodes.isEmpty() || !page->tmpDLinkedNodes.isEmpty())
        return true;
    // The topics are searched as well, since a link may be held by a topic or its text while both
    // page lists are empty. The walk visits each topic even after a hit.
    bool found = false;
    page->forEachTopic([&](JXMMShape* topic) {
        JXText* text = topic->text();
        if (!topic->beDLinkedNodes().isEmpty() || (text && !text->dLinkedNodes.isEmpty()))
            found = true;
    });
    return found;
}

QString DoubleLinkedUnitil::getCloudObj(const QString& remotePath)
{
    const QString root = userRoot();
    // An empty key means that the document cannot be addressed in the cloud. Callers test for it
    // before they send.
    if (remotePath.isEmpty() || root.isEmpty() || !CloudForCanvas::isSignedIn())
        return QString();
    QString path = remotePath;
    // Leading slashes go so that one separator follows the root: with root "u1", both "maps/a" and
    // "//maps/a" become "u1/maps/a".
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return root + QLatin1Char('/') + path;
}

QString DoubleLinkedUnitil::remotePathOf(const QString& objectPath)
{
    // The reverse of getCloudObj: with root "u1", "u1/maps/a" becomes "/maps/a". The root must be
    // followed by a slash, so "u10/a" is not cut and becomes "/u10/a". The result starts with a
    // slash in each case.
    const QString root = userRoot();
    QString path = objectPath;
    if (!root.isEmpty() && (path.startsWith(root + QLatin1Char('/')) || path == root))
        path = path.mid(root.size());
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

QJsonDocument DoubleLinkedUnitil::dLinkedJson(JXDocument* doc)
{
    // Builds one entry per page and, inside it, one shape per topic that has a text object. A null
    // document gives an empty "data" array rather than an empty JSON document.
    QJsonArray pages;
    if (doc) {
        for (JXPage* page : doc->pages()) {
            QJsonArray shapes;
            page->forEachTopic([&](JXMMShape* topic) {
                if (JXText* text = topic->text()) {
                    QJsonObject shape;
                    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53. The
                    // page id is written both as such a number and, under "indexID", as a string.
                    shape.insert(QStringLiteral("ID"), double(qint64(topic->id())));
                    shape.insert(QStringLiteral("text"), text->plainText());
                    shapes.append(shape);
                }
            });
            QJsonObject inner;
            inner.insert(QStringLiteral("pageName"), page->name());
            inner.insert(QStringLiteral("PageID"), double(qint64(page->id())));
            inner.insert(QStringLiteral("shapes"), shapes);
            QJsonObject entry;
            entry.insert(QStringLiteral("indexID"), QString::number(page->id()));
            entry.insert(QStringLiteral("fileName"), doc->fileName());
            entry.insert(QStringLiteral("fileID"), QString());
            entry.insert(QStringLiteral("page"), inner);
            pages.append(entry);
        }
    }
    QJsonObject root;
    root.insert(QStringLiteral("data"), pages);
    return QJsonDocument(root);
}

bool DoubleLinkedUnitil::checkSignedIn(bool showMessage)
{
    if (!m_frame)
        return false;
    // Besides answering, this method refreshes m_userID and m_token. The senders below count on
    // that and put both into a signal right after a true result.
    refreshUser();
    if (!m_userID.isEmpty() && !m_token.isEmpty())
        return true;
    if (showMessage)
        CustomMsgBox::showInformation(m_frame->frameWindow(), tr("Bi-directional Link"),
                                      tr("Please sign in to use the Bi-Directional Link function."));
    return false;
}

int DoubleLinkedUnitil::findDLinkedNodeAt(const JXText* text, int pos)
{
    return DoubleLinkTextTool::linkIndexAt(text, pos);
}

int DoubleLinkedUnitil::findDLinkedNodeOverlapping(const JXText* text, int position, int charsRemoved)
{
    if (!text)
        return -1;
    // Finds the first link that the removed range [position, end) cuts into. For a link at 5 to
    // 10, removing the character at 9 is a hit, while removing the one at 4 or at 10 only touches
    // an edge and is not.
    const int end = position + charsRemoved;
    for (int i = 0; i < text->dLinkedNodes.size(); ++i) {
        const DLinkedNodeInfo& n = text->dLinkedNodes.at(i);
        // The two ends are ordered first, so a record with its start after its end is still
        // compared properly.
        const int low = qMin(n.startPos, n.endPos);
        const int high = qMax(n.startPos, n.endPos);
        if (end < low || position > high || position == n.endPos || end == n.startPos)
            continue;
        return i;
    }
    return -1;
}

bool DoubleLinkedUnitil::containsAnyChar(const QString& text, const QString& keyword)
{
    // One shared character is enough, and case counts: "abc" matches the keyword "xc" through the
    // c. An empty keyword matches nothing.
    for (const QChar c : keyword)
        if (text.contains(c, Qt::CaseSensitive))
            return true;
    return false;
}

// ---- typing ----------------------------------------------------------------------------

int DoubleLinkedUnitil::findTriggerPos() const
{
    // Walks back from the caret to the start of the document and returns the nearest trigger, or
    // -1. For "ab [[x" with the caret at the end, the bracket at 4 is remembered and the one at 3
    // completes the pair, so 3 is returned.
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed || !editedText())
        return -1;
    const QTextDocument* doc = ed->document();
    int bracket = -1;
    int lenticular = -1;
    for (int n = ed->textCursor().position(); n >= 0; --n) {
        const QChar c = doc->characterAt(n);
        if (c == QLatin1Char('@'))
            return n;
        if (c == QLatin1Char('[')) {
            // A pair counts only when its two characters are neighbours. A single bracket is just
            // remembered, and a later find further left replaces it.
            if (bracket == n + 1)
                return n;
            bracket = n;
        } else if (c == kLenticular) {
            if (lenticular == n + 1)
                return n;
            lenticular = n;
        }
    }
    return -1;
}

QString DoubleLinkedUnitil::keywordFrom(int pos) const
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed || !editedText())
        return QString();
    // This cursor is a copy, so extending its selection does not change what the user sees
    // selected.
    QTextCursor c = ed->textCursor();
    // A selection made by the user is taken as it is. Otherwise the keyword is the text between
    // pos and the caret, and with pos -1 it is empty.
    if (!c.hasSelection() && pos >= 0)
        c.setPosition(pos, QTextCursor::KeepAnchor);
    QString s = c.selectedText();
    // The trigger is cut off, one character for "@" and two for a pair: "@plan" and "[[plan" both
    // give "plan".
    if (s.startsWith(QLatin1Char('@')))
        return s.mid(1);
    if (s.startsWith(QLatin1String("[[")) || s.startsWith(QString(2, kLenticular)))
        return s.mid(2);
    return s;
}

QPair<QString, int> DoubleLinkedUnitil::currentKeyword() const
{
    // The keyword is read from the stored keywordPos if there is one, but the position returned is
    // that of a fresh search. The caller can therefore notice that the trigger itself has been
    // deleted.
    const int triggerPos = findTriggerPos();
    return {keywordFrom(keywordPos != -1 ? keywordPos : triggerPos), triggerPos};
}

void DoubleLinkedUnitil::resetQueryPaging()
{
    // The three values belong together: the shown count is an index into the results, so it must
    // fall to 0 when they are emptied.
    m_queryResults.resize(0);
    m_queryPageIndex = 1;
    m_shownResultCount = 0;
}

void DoubleLinkedUnitil::showSearchDlg()
{
    QTextEdit* ed = JXText::s_richEdit;
    DoubleLinkedDlg* dlg = searchDlg(true);
    if (!dlg || !ed)
        return;
    const QRect caret = ed->cursorRect();
    // The pop-up opens 4 pixels below the caret. The caret rectangle is in viewport coordinates
    // and has to be mapped to the screen.
    dlg->move(ed->viewport()->mapToGlobal(caret.bottomLeft() + QPoint(0, 4)));
    dlg->show();
    dlg->raise();
}

void DoubleLinkedUnitil::textContentsChange(int position, int charsRemoved, int charsAdded)
{
    // Handles one change of the edited text in a fixed order: look for a trigger, drop a link that
    // a deletion cut into, move the remaining ranges, then open or refresh the search. A change
    // that adds as many characters as it removes is ignored, since it moves no range.
    MdiView* v = view();
    QTextEdit* ed = JXText::s_richEdit;
    JXText* text = editedText();
    // Programmatic loads of the editor run with its signals blocked.
    if (m_inChange || !v || !ed || ed->signalsBlocked() || !text || !v->m_selection || !v->m_selection->objToMMShape()
        || !v->m_page || charsRemoved == charsAdded)
        return;
    // Removing the rest of a link below changes the document again. This flag makes the nested
    // call return, so that the same edit is not handled twice.
    m_inChange = true;
    const QTextDocument* doc = ed->document();
    bool trigger = doc->characterAt(position) == QLatin1Char('@')
        || (doc->characterAt(position) == QLatin1Char('[') && doc->characterAt(position - 1) == QLatin1Char('['));
    // The lenticular pair is looked for just before the caret rather than at position, and only
    // when the change made the text one character longer.
    if (!trigger && charsAdded == charsRemoved + 1) {
        const int cursor = ed->textCursor().position();
        trigger = doc->characterAt(cursor - 1) == kLenticular && doc->characterAt(cursor - 2) == kLenticular;
    }
    // A link is kept or lost as a unit: a pure deletion that cuts into one also drops its record.
    if (charsRemoved > 0 && charsAdded == 0) {
        const int hit = findDLinkedNodeOverlapping(text, position, charsRemoved);
        if (hit >= 0) {
            // A copy, because the list entry is removed before the handling of this change ends.
            const DLinkedNodeInfo node = text->dLinkedNodes.at(hit);
            QTextCursor c = ed->textCursor();
            c.clearSelection();
            c.setPosition(position);
            // Picks where the extra removal ends. Backspace after a link at 5 to 10 takes the
            // character at 9, so the selection runs from 9 back to 5. When the first character of
            // a link at 0 to 5 is deleted, the target is 5 + 0 - 1 = 4 and the four characters
            // left are selected.
            const int target = position == 0 ? node.endPos + node.startPos - charsRemoved : node.startPos;
            c.setPosition(qBound(0, target, doc->characterCount() - 1), QTextCursor::KeepAnchor);
            // Both removals count as one, so the links behind move by the whole length: in the
            // Backspace example 1 + 4 = 5.
            charsRemoved += c.selectedText().size();
            c.removeSelectedText();
            ed->setTextCursor(c);
            // An id of 0 marks a link that has no id from the service yet, so there is nothing to
            // delete there.
            if (node.id != 0)
                deleteDLinkNode(QString::number(node.id));
            QList<QPair<JXText*, DLinkedNodeInfo>>& pending = v->m_page->tmpDLinkedNodes;
            // Runs from the end so that removing an entry does not shift those still to be
            // checked.
            for (int i = pending.size() - 1; i >= 0; --i)
                if (btdp::sameLink(pending.at(i).second, node))
                    pending.removeAt(i);
            // The record has to go before shiftDLinkedNodes runs, or it would be moved and
            // reported as modified.
            text->dLinkedNodes.removeAt(hit);
        }
    }
    // Takes the caret after the change, not the position reported with it; shiftDLinkedNodes works
    // back from there.
    shiftDLinkedNodes(text, ed->textCursor().position(), charsRemoved, charsAdded);
    m_inChange = false;

    const bool shown = searchShown();
    if (trigger && !shown) {
        // The start of the keyword is fixed while the trigger is fresh. Later keystrokes and the
        // insertion measure from this position until clearKeywordPos resets it.
        keywordPos = findTriggerPos();
        showSearchDlg();
        // The opened pop-up lists what the keyword finds: the recent files while it is empty.
        if (searchShown()) {
            const QString keyword = currentKeyword().first;
            if (wouldQuery(keyword))
                emit sigInputChar();
            queryKeyword(keyword, 1);
            resetQueryPaging();
        }
        return;
    }
    const QPair<QString, int> current = currentKeyword();
    // With no keyword and no trigger before the caret, the search has lost its reason and the
    // pop-up closes.
    if (current.first.isEmpty() && current.second == -1)
        hideDlg();
    if (searchShown()) {
        // The busy mark runs only while a request is out.
        if (wouldQuery(current.first))
            emit sigInputChar();
        queryKeyword(current.first, 1);
        resetQueryPaging();
    }
}

void DoubleLinkedUnitil::shiftDLinkedNodes(JXText* text, int position, int charsRemoved, int charsAdded)
{
    // Position comes in as the caret after the edit and is turned into the place from which links
    // move. Adding 3 characters with the caret now at 8 gives position 5 and delta 3. Removing 2
    // with the caret at 4 gives position 4 and delta -2, so a link at 6 to 9 moves to 4 to 7.
    int delta = 0;
    // When text is replaced, only the difference counts: 2 removed and 5 added with the caret at
    // 10 gives delta 3 and position 7.
    if (charsRemoved != 0 && charsAdded != 0) {
        delta = charsAdded - charsRemoved;
        position -= delta;
    } else {
        delta = -charsRemoved;
        if (charsAdded != 0) {
            position -= charsAdded;
            delta = charsAdded;
        }
    }
    if (delta == 0 || !text)
        return;
    for (DLinkedNodeInfo& n : text->dLinkedNodes) {
        // A link ending exactly at the position stays, so text typed right after a link does not
        // move it. A link starting there moves as a whole.
        if (n.endPos > position) {
            n.startPos += delta;
            n.endPos += delta;
            // Each moved link that the service knows is reported at once, so a single keystroke
            // can send several requests.
            if (n.id != 0)
                modifyDLinkedNode(QString::number(n.id), n);
        }
    }
    MdiView* v = view();
    // The pending list holds copies of the records. They must move too, or saveTmpNodes would send
    // outdated ranges.
    if (v && v->m_page)
        for (auto& entry : v->m_page->tmpDLinkedNodes)
            if (entry.first == text && entry.second.endPos > position) {
                entry.second.startPos += delta;
                entry.second.endPos += delta;
            }
}

// ---- searching -------------------------------------------------------------------------

bool DoubleLinkedUnitil::wouldQuery(const QString& keyword)
{
    // Has to match the early returns of queryKeyword, otherwise the busy mark would start with no
    // request behind it. An empty keyword passes because it asks for the recent files; one made
    // only of blanks does not.
    refreshUser();
    return m_frame && !m_userID.isEmpty() && !m_token.isEmpty() && (keyword.isEmpty() || !keyword.trimmed().isEmpty());
}

void DoubleLinkedUnitil::queryKeyword(const QString& keyword, uint pageIndex)
{
    if (!m_frame)
        return;
    refreshUser();
    if (m_userID.isEmpty() || m_token.isEmpty())
        return;
    // No keyword yet, as right after typing the trigger: the recent files are asked for instead,
    // without a page number.
    if (keyword.isEmpty()) {
        emit sigGetRecentFile(m_userID, m_token);
        return;
    }
    const QString trimmed = keyword.trimmed();
    if (trimmed.isEmpty())
        return;
    // The answer comes back through setQueryResultToUI, which reads the keyword again, since the
    // user may have typed on in the meantime.
    emit sigQueryKeyword(m_userID, m_token, trimmed, pageIndex);
}

void DoubleLinkedUnitil::setQueryResultToUI(const QVector<DLinkedData>& results, bool isAppend)
{
    MdiView* v = view();
    DoubleLinkedDlg* dlg = searchDlg(false);
    if (!v || !v->m_document || !v->m_page || !v->m_selection || !dlg)
        return;
    // A first page answers a new keyword: what an older one found goes.
    if (!isAppend)
        resetQueryPaging();
    // These three ids name the topic being edited, so that it is not offered as a target for its
    // own link.
    const qint64 fileId = v->m_document->remoteFileID().toLongLong();
    const qint64 pageId = v->m_page->id();
    const qint64 topicId = v->m_selection->id();
    const QString keyword = currentKeyword().first.trimmed();
    // If the keyword has vanished since the request, the results are not taken over.
    if (!keyword.isEmpty()) {
        for (DLinkedData r : results) {
            if (r.fileID == fileId && r.pageID == pageId && r.shapeID == topicId)
                continue;
            // Results of type 0 must share at least one character with the current keyword; other
            // types are kept without this test.
            if (r.type == 0 && !containsAnyChar(r.text, keyword))
                continue;
            r.keyword = keyword;
            m_queryResults.append(r);
        }
    }
    // Results are handed to the pop-up in blocks of 20. With 45 found, this call shows 0 to 19 and
    // sets the count to 20; appendQuery shows the rest. The last argument is true when the block
    // should replace the list instead of extending it.
    const int s = m_shownResultCount;
    const int n = m_queryResults.size();
    if (n >= s + 20) {
        dlg->setQueryResult(false, m_queryResults.mid(s, 20), !isAppend);
        m_shownResultCount += 20;
    } else if (s < n) {
        dlg->setQueryResult(false, m_queryResults.mid(s, n - s), !isAppend);
        m_shownResultCount = n;
    } else if (n == 0) {
        // Reached when nothing was found at all, so that the pop-up still gets an answer. If all
        // results were shown before and none came in, the list is left alone.
        dlg->setQueryResult(false, {}, !isAppend);
    }
}

void DoubleLinkedUnitil::appendQuery()
{
    DoubleLinkedDlg* dlg = searchDlg(false);
    if (!dlg)
        return;
    // Uses up what was already fetched before asking for more. With 45 results and 20 shown, the
    // first call shows 20 more and returns; the second shows the last 5 and requests the next
    // page.
    const int s = m_shownResultCount;
    const int n = m_queryResults.size();
    if (n >= s + 20) {
        dlg->setQueryResult(false, m_queryResults.mid(s, 20), false);
        m_shownResultCount += 20;
        return;
    }
    if (s < n) {
        dlg->setQueryResult(false, m_queryResults.mid(s, n - s), false);
        m_shownResultCount = n;
    }
    const QString keyword = currentKeyword().first;
    if (dlg->isVisible() && !keyword.isEmpty()) {
        // The page number counts up only here and goes back to 1 in resetQueryPaging, so each new
        // keyword starts from the first page.
        ++m_queryPageIndex;
        queryKeyword(keyword, uint(m_queryPageIndex));
    }
}

void DoubleLinkedUnitil::retryQuery()
{
    // Repeats the request for the first page, and only while the pop-up is visible.
    if (searchShown()) {
        queryKeyword(currentKeyword().first, 1);
        resetQueryPaging();
    }
}

void DoubleLinkedUnitil::showRecentFiles(const QVector<DLinkedData>& results)
{
    // The recent files go straight to the pop-up and stay out of m_queryResults, so the paging in
    // appendQuery does not cover them.
    if (DoubleLinkedDlg* dlg = searchDlg(false))
        dlg->setQueryResult(false, results, true);
}

void DoubleLinkedUnitil::clearKeywordPos()
{
    // With -1, currentKeyword and insertDLinkedText search for the trigger again instead of using
    // a stored position.
    keywordPos = -1;
}

void DoubleLinkedUnitil::hideDlg()
{
    if (DoubleLinkedDlg* dlg = searchDlg(false))
        dlg->hide();
}

// ---- making a link ---------------------------------------------------------------------

void DoubleLinkedUnitil::selectDoubleLinked(const btdp::DoubleLinkedData& data)
{
    // Type -1 marks an entry that is no link target, so choosing it changes nothing.
    if (!m_frame || data.type == -1)
        return;
    // The inserted link brings its own colour, so the text is marked as having a colour change.
    if (JXText* text = editedText())
        text->setFormatChangeFlags(text->formatChangeFlags() | JXText::ChangedColor);
    insertDLinkedText(data.text, data);
    hideDlg();
}

void DoubleLinkedUnitil::insertDLinkedText(const QString& rawText, const DLinkedData& data)
{
    // updateShapeDLinkedText passes the target's text through the same function, so an unchanged
    // target compares equal there.
    const QString text = JXText::calcLegalXmlChar(rawText);
    MdiView* v = view();
    QTextEdit* ed = JXText::s_richEdit;
    JXText* edited = editedText();
    JXMMShape* topic = v ? v->activeMMShape() : nullptr;
    if (!v || !ed || !v->m_document || !v->m_page || !topic || !edited)
        return;
    // Without a known trigger there is no place for the link, and the method returns before it has
    // changed anything.
    const int start = keywordPos != -1 ? keywordPos : findTriggerPos();
    if (start < 0)
        return;
    const QChar first = ed->document()->characterAt(start);
    if (first == QLatin1Char('@'))
        DataFormat::data_eventShence("S_Create_Bi_Directional_Link", "S_Create_Methods", "@_insert");
    else if (first == QLatin1Char('[') || first == kLenticular)
        DataFormat::data_eventShence("S_Create_Bi_Directional_Link", "S_Create_Methods", "[[_insert");

    // The edits below would otherwise reach textContentsChange as if they had been typed. Its work
    // on the ranges is therefore done here by hand.
    m_inChange = true;
    QTextCursor c = ed->textCursor();
    c.clearSelection();
    const int typedEnd = c.position();
    c.setPosition(start, QTextCursor::KeepAnchor);
    // With "see @pl", the start at 4 and the caret at 7, three characters go and startPos becomes
    // 4. Inserting "Plan" then puts endPos at 8.
    const int removed = qAbs(typedEnd - start);
    c.removeSelectedText();
    ed->setTextCursor(c);
    const int startPos = c.position();
    shiftDLinkedNodes(edited, startPos, removed, 0);

    // The format is taken before the link goes in, so the link keeps the surrounding font and
    // changes only the colour. Setting it again afterwards stops the cursor from carrying the link
    // colour on.
    const QTextCharFormat before = c.charFormat();
    QTextCharFormat link;
    link.setForeground(QBrush(kLinkColor, Qt::SolidPattern));
    QTextCharFormat linkFormat = before;
    linkFormat.merge(link);
    c.insertText(text, linkFormat);
    c.setCharFormat(before);
    ed->setTextCursor(c);
    const int endPos = c.position();
    // Runs before the new record is appended, so only the older links make room for the inserted
    // text.
    shiftDLinkedNodes(edited, endPos, 0, endPos - startPos);
    m_inChange = false;

    const UserInfo& user = CloudForCanvas::liveUser();
    DLinkedNodeInfo node;
    node.linkClass = data.type;
    node.fromID = topic->id();
    node.fromPageID = v->m_page->id();
    // 0 means that the id of the source file is not known yet. updateFileIDForCreate fills it in,
    // and saveTmpNodes holds the link back until then.
    node.fromFileID = 0;
    node.toID = data.shapeID;
    node.toPageID = data.pageID;
    node.toFileID = data.fileID;
    node.startPos = startPos;
    node.endPos = endPos;
    node.userID = user.userId;
    node.token = user.token;
    // The record is stored three times: with the text for its range, in the list of unsent links,
    // and in the page's list of linked topics. Code that changes one copy has to look after the
    // others.
    edited->dLinkedNodes.append(node);
    v->m_page->tmpDLinkedNodes.append({edited, node});
    v->m_page->dLinkedShapeNodes.append({topic->id(), node});
    // The answer brings only a file id and no document, so the document is queued for
    // updateFileIDForCreate to pick up.
    m_awaitingFromFile.append(v->m_document);
    getTargetFileID(getCloudObj(v->m_document->remotePath));
    resetTypingFormat(edited, ed);

    // The guide appears after the first link only, and the flag is set even if there are no guides
    // to show it.
    if (!config().dLinkJumpGuideShown) {
        v->endEditing();
        if (m_guides)
            m_guides->showGuideDLinkedJump();
        config().dLinkJumpGuideShown = true;
    }
}

void DoubleLinkedUnitil::resetTypingFormat(JXText* text, QTextEdit* editor)
{
    if (!text || !editor)
        return;
    // Keeps text typed after a link from looking like the link. It searches back for the last
    // position outside a link and gives the caret the format found there.
    DoubleLinkedUnitil* self = instance();
    MdiView* v = self->view();
    const double scale = v && v->m_page ? v->m_page->zoomFactor() : 1.0;
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection() || findDLinkedNodeAt(text, cursor.position()) < 0)
        return;
    const QColor linkColor = cursor.charFormat().foreground().color();
    QTextCursor walk = cursor;
    const int count = editor->document()->characterCount();
    int pos = walk.position();
    while (pos > 0) {
        walk.setPosition(pos);
        // Object type 1 is Qt's image object. Inline images are stepped over, since they have no
        // text format to borrow.
        if (walk.charFormat().objectType() == 1) {
            --pos;
            continue;
        }
        const int at = findDLinkedNodeAt(text, pos);
        if (at < 0)
            break;
        // Jumps to the start of the link, so links that touch each other are crossed one by one.
        // The check that start lies before pos makes each round move back, which lets the loop
        // end.
        const int start = text->dLinkedNodes.at(at).startPos;
        if (start < 0 || start >= count || start >= pos)
            break;
        pos = start;
    }
    QTextCharFormat format;
    if (pos > 0) {
        walk.setPosition(pos);
        format = walk.charFormat();
    } else {
        // Nothing but links or images was found before the caret, so the format is built from the
        // topic's display font. The point size is multiplied by the zoom factor, as the editor
        // shows the text zoomed: 12 points at 1.5 gives 18.
        const QFont font = text->displayFont();
        format.setFontFamily(font.family());
        if (font.pointSizeF() > 0)
            format.setFontPointSize(font.pointSizeF() * scale);
        const QColor color = text->displayColor();
        format.setForeground(color.isValid() ? color : linkColor);
    }
    cursor.mergeCharFormat(format);
    // Setting the cursor and the format would otherwise emit the editor's signals, although the
    // user has typed nothing.
    const QSignalBlocker block(editor);
    editor->setTextCursor(cursor);
    editor->setCurrentCharFormat(cursor.charFormat());
}

// ---- file ids and sending --------------------------------------------------------------

void DoubleLinkedUnitil::getTargetFileID(const QString& cloudObj)
{
    // The sign-in check comes first because it also loads the id and token used in the signal.
    if (checkSignedIn(false) && !cloudObj.isEmpty())
        emit sigGetTargetFileID(m_userID, cloudObj, m_token);
}

void DoubleLinkedUnitil::getTargetFileID(const QString& fromCloudObj, const QString& toCloudObj)
{
    if (checkSignedIn(false))
        emit sigGetTargetFileID2(m_userID, m_token, fromCloudObj, toCloudObj);
}

void DoubleLinkedUnitil::updateFileIDForCreate(qlonglong fileID)
{
    if (m_awaitingFromFile.isEmpty())
        return;
    // The oldest waiting document is taken off the queue even when the answer is 0. Otherwise the
    // next answer would be matched with the wrong document.
    QPointer<JXDocument> doc = m_awaitingFromFile.takeFirst();
    // The QPointer turns null when the document is deleted. A document that still exists but is no
    // longer open is passed over too.
    if (fileID == 0 || !documentIsOpen(doc))
        return;
    // Every new link of the document still without its source file gets it.
    for (JXPage* page : doc->pages()) {
        for (auto& entry : page->tmpDLinkedNodes) {
            if (entry.second.fromFileID != 0)
                continue;
            // The old record is kept for comparison, because the copies in the text and in the
            // page's list still carry a source file id of 0.
            const DLinkedNodeInfo before = entry.second;
            entry.second.fromFileID = fileID;
            if (JXText* text = entry.first) {
                for (DLinkedNodeInfo& n : text->dLinkedNodes)
                    if (btdp::sameLink(n, before))
                        n.fromFileID = fileID;
            }
            for (auto& shape : page->dLinkedShapeNodes)
                if (btdp::sameLink(shape.second, before))
                    shape.second.fromFileID = fileID;
        }
    }
    // setQueryResultToUI compares this id with the results to leave out the topic being edited.
    doc->setRemoteFileID(QString::number(fileID));
}

void DoubleLinkedUnitil::updateToFileIDForCreate(qlonglong fileID)
{
    Q_UNUSED(fileID)   // search results carry the target's file id
}

void DoubleLinkedUnitil::createNewDLinkNode(const QString& cloudObj, const DLinkedNodeInfo& node)
{
    if (checkSignedIn(false)) {
        // The id and token stored when the link was made may have changed by now, so the copy that
        // is sent gets the current ones.
        DLinkedNodeInfo n = node;
        n.userID = m_userID;
        n.token = m_token;
        emit sigCreateNewDLinkNode(m_userID, cloudObj, m_token, n);
    }
}

void DoubleLinkedUnitil::createNewDLinkNode(const QString& fromCloudObj, const QString& toCloudObj,
                                            const DLinkedNodeInfo& node)
{
    if (checkSignedIn(false)) {
        DLinkedNodeInfo n = node;
        n.userID = m_userID;
        n.token = m_token;
        emit sigCreateNewDLinkNode2(m_userID, m_token, fromCloudObj, toCloudObj, n);
    }
}

void DoubleLinkedUnitil::saveTmpNodes(JXDocument* doc)
{
    if (!doc || !checkSignedIn(false))
        return;   // unsent links stay until a signed-in save
    bool waiting = false;
    for (JXPage* page : doc->pages()) {
        // Collects the links that cannot be sent yet and replaces the page's list afterwards, so a
        // link that was sent is not sent again at the next save.
        QList<QPair<JXText*, DLinkedNodeInfo>> kept;
        for (const auto& entry : page->tmpDLinkedNodes) {
            if (entry.second.fromFileID == 0) {
                kept.append(entry);   // sent once its source file is known
                waiting = true;
                continue;
            }
            DLinkedNodeInfo n = entry.second;
            n.userID = m_userID;
            n.token = m_token;
            // The object key stays empty here; the record names its source file by id.
            emit sigCreateNewDLinkNode(m_userID, QString(), m_token, n);
        }
        page->tmpDLinkedNodes = kept;
    }
    // Asks once per document, however many links are waiting. The answer only fills in the id, so
    // these links go out at a later call.
    if (waiting) {
        m_awaitingFromFile.append(doc);
        getTargetFileID(getCloudObj(doc->remotePath));
    }
}

void DoubleLinkedUnitil::savedDLinked(JXDocument* doc, const QString& cloudObj)
{
    if (!doc || !m_frame || !checkSignedIn(false))
        return;
    // The key passed in wins; otherwise it is built from the document's remote path.
    const QString object = cloudObj.isEmpty() ? getCloudObj(doc->remotePath) : cloudObj;
    if (doc->isEncrypted()) {
        // No topic text goes to the search index; what an earlier save put there is dropped.
        for (JXPage* page : doc->pages())
            emit sigDeleteEsPageInfo(m_userID, m_token, object, QString::number(page->id()));
        return;
    }
    emit sigSendDLinkedJson(dLinkedJson(doc), cloudObj.isEmpty() ? getCloudObj(doc->remotePath) : cloudObj, m_userID,
                            m_token);
}

void DoubleLinkedUnitil::queryFileIDFinished(JXDocument* doc, const QString& fileID)
{
    if (!m_frame || !view())
        return;
    // The pointer is only compared with the open documents and not followed, since the document
    // may have been closed while the request was out.
    for (JXDocument* open : JXView::s_documents)
        if (open == doc)
            open->setRemoteFileID(fileID);
}

void DoubleLinkedUnitil::sendActDocDLinkedJson() {}

void DoubleLinkedUnitil::getPageDLineNodes(const QString& objKey, const QString& pageID)
{
    // handlePageDLinkedNodes gets the answer and checks this key and page id against the page then
    // shown.
    if (!objKey.isEmpty() && checkSignedIn(false))
        emit sigGetPageDLineNodes(m_userID, m_token, objKey, pageID);
}

void DoubleLinkedUnitil::requestActivePageLinks()
{
    MdiView* v = view();
    // A document without a remote path has no object key, so there are no links to ask for.
    if (!v || !v->m_document || !v->m_page || v->m_document->remotePath.isEmpty())
        return;
    getPageDLineNodes(getCloudObj(v->m_document->remotePath), QString::number(v->m_page->id()));
}

void DoubleLinkedUnitil::showLinkedInfo(JXMMShape* topic, const QPoint& globalPos)
{
    if (!topic)
        return;
    // Kept until the answer arrives, when showQueryLinkedInfo places the pop-up there.
    m_linkedByPos = globalPos;
    QStringList keys;
    for (const DLinkedNodeInfo& n : topic->beDLinkedNodes())
        keys << QStringLiteral("%1#%2#%3").arg(n.fromFileID).arg(n.fromPageID).arg(n.fromID);
    keys.removeDuplicates();
    if (!keys.isEmpty())
        getDLinkedShapeInfo(keys);
}

void DoubleLinkedUnitil::updateToNodeIDForCreate(qlonglong nodeID)
{
    Q_UNUSED(nodeID)   // the page's next link list carries it
}

void DoubleLinkedUnitil::queryFileID(JXDocument* doc)
{
    Q_UNUSED(doc)
}

void DoubleLinkedUnitil::saveAll(JXDocument* doc, const QString& cloudObj)
{
    Q_UNUSED(doc)
    Q_UNUSED(cloudObj)
}

// ---- a page's links from the service ---------------------------------------------------

void DoubleLinkedUnitil::handlePageDLinkedNodes(qlonglong fileID, const QList<DLinkedNodeInfo>& nodes,
                                                const QString& pageID, const QString& objKey)
{
    // Rebuilds the links of the shown page: empties the old records, places the service's list,
    // adds the unsent links, asks for the current target texts and lays out the topics whose
    // incoming links matter.
    MdiView* v = view();
    JXPage* page = v ? v->m_page : nullptr;
    // An answer for a page that is no longer shown changes nothing.
    if (!page || !v->m_document || QString::number(page->id()) != pageID
        || getCloudObj(v->m_document->remotePath) != objKey)
        return;
    // Holds how many incoming links each topic had before. Without it a topic that lost its last
    // link could not be told from one that never had any.
    QHash<JXMMShape*, int> oldCounts;
    const auto emptyTopic = [&](JXMMShape* topic) {
        if (!topic)
            return;
        // A topic can appear more than once in the page's list. Only the first visit sees its real
        // count; on a second one the list is already empty.
        if (!oldCounts.contains(topic))
            oldCounts.insert(topic, topic->beDLinkedNodes().size());
        topic->beDLinkedNodesRef().clear();
        if (JXText* text = topic->text())
            text->dLinkedNodes.clear();
    };
    // This loop needs the page's list to find the topics, so it has to run before the list is
    // cleared.
    for (const auto& entry : page->dLinkedShapeNodes)
        emptyTopic(page->getMMShapeByID(entry.first));
    page->dLinkedShapeNodes.clear();
    m_linkedTopicIDs.clear();
    // The centre topic also receives links whose own target is not on the page, so it is emptied
    // whether it was listed or not.
    emptyTopic(page->centerTopic(false));

    QSet<btdp::LinkKey> seen;
    QSet<JXText*> texts;
    for (const DLinkedNodeInfo& node : nodes) {
        const btdp::LinkKey key{node};
        // Of several records with the same key the first stays, and the others are deleted at the
        // service too, so that they do not come back with the next list.
        if (seen.contains(key)) {
            if (checkSignedIn(false))
                emit sigDeleteDLinkNode(m_userID, m_token, QString::number(node.id));
            RuningLog::log(QStringLiteral("Delate repeat dlinked"));
            continue;
        }
        seen.insert(key);
        placePageNode(page, fileID, node, texts, oldCounts);
    }
    // The service does not know the unsent links yet, and the topics were emptied above, so these
    // are offered for placing again.
    for (const auto& entry : page->tmpDLinkedNodes)
        placePageNode(page, fileID, entry.second, texts, oldCounts);

    // Asks for the current text of each link target on this page; updateShapeDLinkedText then
    // corrects links whose target has been renamed.
    QStringList keys;
    for (JXText* text : texts)
        for (const DLinkedNodeInfo& n : text->dLinkedNodes)
            keys << QStringLiteral("%1#%2#%3").arg(n.toFileID).arg(n.toPageID).arg(n.toID);
    if (!keys.isEmpty()) {
        refreshUser();
        emit sigGetDLinkedShapeInfo(m_userID, m_token, keys, false);
    }
    QList<JXMMShape*> changed;
    // Topics that have incoming links now or had some before are laid out again; the rest keep
    // their layout.
    for (auto it = oldCounts.constBegin(); it != oldCounts.constEnd(); ++it)
        if (!it.key()->beDLinkedNodes().isEmpty() || it.value() > 0)
            changed << it.key();
    relayoutTopics(page, changed);
}

void DoubleLinkedUnitil::placePageNode(JXPage* page, qint64 fileID, const DLinkedNodeInfo& node, QSet<JXText*>& texts,
                                       QHash<JXMMShape*, int>& oldCounts)
{
    // A record is tested for both of its ends, since a link between two topics of this page has to
    // be placed at the source and at the target.
    const qint64 pageID = page->id();
    const auto objectAt = [page](qint64 id) -> JXObject* {
        // Object ids are 32 bits wide. A larger value must be refused before the cast, or
        // 4294967297 would turn into 1 and find a different object.
        return id > 0 && id <= 0xFFFFFFFFLL ? page->childByID(uint(id), true) : nullptr;
    };
    const auto addTarget = [&](JXMMShape* target) {
        if (!target)
            return;
        page->dLinkedShapeNodes.append({target->id(), node});
        // The count has to be taken before the record is appended, and only if emptyTopic has not
        // stored one already.
        if (!oldCounts.contains(target))
            oldCounts.insert(target, target->beDLinkedNodes().size());
        target->beDLinkedNodesRef().append(node);
    };
    if (node.fromPageID == pageID) {
        JXObject* object = objectAt(node.fromID);
        JXMMShape* source = object ? object->objToMMShape() : nullptr;
        if (source && fileID == node.fromFileID && source->text()) {
            JXText* text = source->text();
            page->dLinkedShapeNodes.append({source->id(), node});
            texts.insert(text);
            // updateShapeDLinkedText goes through these ids to find the texts that contain links.
            m_linkedTopicIDs.insert(int(source->id()));
            // The link starts beyond the end of the text, so it has no place there and is deleted
            // at the service. With 10 characters a start of 12 is dropped, while 10 still passes.
            if (node.startPos > text->plainText().size()) {
                deleteDLinkNode(QString::number(node.id));
                RuningLog::log(QStringLiteral("Delate dlinked : %1 %2 %3").arg(pageID).arg(node.fromPageID).arg(node.id));
            } else {
                text->dLinkedNodes.append(node);
            }
        }
    }
    if (node.toPageID == pageID) {
        if (fileID != node.toFileID)
            return;
        JXObject* object = objectAt(node.toID);
        // If the target topic is no longer on the page, the link is shown at the centre topic.
        JXMMShape* target = object ? object->objToMMShape() : page->centerTopic(false);
        addTarget(target);
    } else if (fileID == node.toFileID && page->centerTopic(false)) {
        addTarget(page->centerTopic(false));
    }
}

void DoubleLinkedUnitil::relayoutTopics(JXPage* page, const QList<JXMMShape*>& topics)
{
    MdiView* v = view();
    if (!v || topics.isEmpty())
        return;
    // The size of each changed topic is worked out first, because the layout of the whole map
    // builds on it.
    for (JXMMShape* topic : topics) {
        topic->calcLayout();
        v->viewUpdate(topic->rect());
    }
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    v->updateFloatings();
    v->repaintChanged();
}

void DoubleLinkedUnitil::updateShapeDLinkedText(const QVector<DLinkedData>& targets)
{
    MdiView* v = view();
    JXPage* page = v ? v->m_page : nullptr;
    if (!page)
        return;
    // Brings link text in line with the current text of its target. For each match the old text is
    // replaced in the scratch editor, the result goes back to the topic, and the new range is
    // reported.
    QList<JXMMShape*> changed;
    for (const DLinkedData& target : targets) {
        for (int topicId : m_linkedTopicIDs) {
            JXMMShape* topic = page->getMMShapeByID(uint(topicId));
            JXText* text = topic ? topic->text() : nullptr;
            if (!text)
                continue;
            for (int i = 0; i < text->dLinkedNodes.size(); ++i) {
                DLinkedNodeInfo& node = text->dLinkedNodes[i];
                if (node.toFileID != target.fileID || node.toPageID != target.pageID || node.toID != target.shapeID)
                    continue;
                // Loaded again for each link, since the rewrite of an earlier one has changed the
                // topic's HTML.
                m_scratchEdit->setHtml(text->htmlText());
                QTextCursor c(m_scratchEdit->document());
                // characterCount() includes the closing paragraph mark, so the last valid cursor
                // position is one less. Stored positions beyond it are pulled back.
                const int last = m_scratchEdit->document()->characterCount() - 1;
                c.setPosition(qBound(0, node.startPos, last));
                c.setPosition(qBound(0, node.endPos, last), QTextCursor::KeepAnchor);
                const QString wanted = JXText::calcLegalXmlChar(target.text);
                // Nothing has changed, so the topic is neither rewritten nor laid out and no
                // request is sent.
                if (c.selectedText() == wanted)
                    continue;
                if (!changed.contains(topic))
                    changed << topic;
                c.removeSelectedText();
                const int start = c.position();
                QTextCharFormat format;
                // At the start of the text no character stands before the link to lend its format,
                // so the topic's display font is used.
                if (node.startPos == 0) {
                    const QFont font = text->displayFont();
                    format.setFontFamily(font.family());
                    format.setFontPointSize(qRound(font.pointSizeF()));
                    format.setFontItalic(font.italic());
                    // On this QFont scale 75 is bold and 50 is normal; each weight other than bold
                    // becomes normal.
                    format.setFontWeight(font.weight() == 75 ? 75 : 50);
                    format.setForeground(text->displayColor());
                }
                // Set last, so that the link colour wins over the display colour.
                format.setForeground(QBrush(kLinkColor, Qt::SolidPattern));
                const QTextCharFormat before = c.charFormat();
                QTextCharFormat merged = before;
                merged.merge(format);
                c.insertText(wanted, merged);
                c.setCharFormat(before);
                const int end = c.position();
                text->setEditorHtml(m_scratchEdit->toHtml());
                text->calcEditSize(true);
                // Must be worked out before the record gets its new range. A link at 5 to 9
                // rewritten from "Plan" to "Planning" ends at 13, so delta is 8 - 4 = 4.
                const int delta = (end - start) - (node.endPos - node.startPos);
                const int oldEnd = node.endPos;
                node.startPos = start;
                node.endPos = end;
                const DLinkedNodeInfo rewritten = node;
                modifyDLinkedNode(QString::number(rewritten.id), rewritten);
                // The later links of the text move by the change of length.
                if (delta != 0)
                    for (int j = 0; j < text->dLinkedNodes.size(); ++j) {
                        DLinkedNodeInfo& later = text->dLinkedNodes[j];
                        // Links that start before the old end keep their place. In the example,
                        // one at 12 to 15 moves to 16 to 19.
                        if (j == i || later.startPos < oldEnd)
                            continue;
                        later.startPos += delta;
                        later.endPos += delta;
                        if (later.id != 0)
                            modifyDLinkedNode(QString::number(later.id), later);
                    }
            }
        }
    }
    relayoutTopics(page, changed);
}

void DoubleLinkedUnitil::updateDLinkedNodeText(const QStringList& keys)
{
    if (!m_frame)
        return;
    refreshUser();
    emit sigGetDLinkedShapeInfo(m_userID, m_token, keys, false);
}

void DoubleLinkedUnitil::getDLinkedShapeInfo(const QStringList& shapes)
{
    // This request follows a user's action, so a signed-out user is told to sign in. The
    // background requests stay silent.
    if (checkSignedIn(true))
        emit sigGetDLinkedShapeInfo(m_userID, m_token, shapes, true);
}

void DoubleLinkedUnitil::showQueryLinkedInfo(const QVector<DLinkedData>& records)
{
    MdiView* v = view();
    if (!v || !v->m_selection || !m_frame)
        return;
    JXText* text = v->m_selection->text();
    if (!text)
        return;
    // No topic links here any more, so a pop-up that is still open from before is hidden.
    if (records.isEmpty()) {
        if (DoubleLinkedQueryDlg* dlg = queryDlg(false))
            dlg->hide();
        return;
    }
    DoubleLinkedQueryDlg* popup = queryDlg(true);
    if (!popup)
        return;
    // Records with the same file and page name form one group, so the pop-up can list the linking
    // topics under their page.
    QMap<DLinkedIndex, QVector<DLinkedData>> groups;
    for (DLinkedData r : records) {
        r.keyword = text->plainText();
        groups[DLinkedIndex{r.fileName, r.pageName}].append(r);
    }
    popup->setRemote(true);
    popup->setLinkedInfo(groups);
    popup->updateStyle();
    // If no position was stored by showLinkedInfo, the mouse position is used.
    popup->showNear(v, m_linkedByPos.isNull() ? QCursor::pos() : m_linkedByPos);
}

void DoubleLinkedUnitil::restoreCursors()
{
    // Takes back the wait cursors that openCloudFile sets on the window and on the viewport. Each
    // way an open can end has to come through here, or the wait cursor stays.
    if (m_frame && m_frame->frameWindow())
        m_frame->frameWindow()->unsetCursor();
    if (MdiView* v = view())
        v->viewport()->unsetCursor();
}

void DoubleLinkedUnitil::querySelectDLinked(const btdp::DoubleLinkedData& record)
{
    if (!m_frame)
        return;
    if (DoubleLinkedQueryDlg* dlg = queryDlg(false))
        dlg->hide();
    // A record in this pop-up describes the topic that holds the link, so the jump goes back to
    // the link's source.
    openCloudFile(record.fileID, record.pageID, record.shapeID);
    DataFormat::data_eventShence("S_Link_BjumptoA");
}

void DoubleLinkedUnitil::openCloudFile(qlonglong fileID, qlonglong pageID, qlonglong shapeID)
{
    DataFormat::data_eventShence("S_Link_AjumptoB");
    // A file id of 0 names no file. Both checks come before the wait cursor, which therefore
    // appears only when a request goes out.
    if (!checkSignedIn(true) || fileID == 0)
        return;
    m_frame->frameWindow()->setCursor(Qt::WaitCursor);
    if (MdiView* v = view())
        v->viewport()->setCursor(Qt::WaitCursor);
    // The file#page#topic string travels with the request and comes back as idStr, which tells
    // getDownloadInfo and downloadFinished where to jump.
    emit sigOpenTargetFile(m_userID, m_token, QString::number(fileID),
                           QStringLiteral("%1#%2#%3").arg(fileID).arg(pageID).arg(shapeID));
}

void DoubleLinkedUnitil::getDownloadInfo(double exp, const QString& sign, const QString& path, const QString& idStr)
{
    MdiView* v = view();
    if (!v)
        return;
    // The service names the file by its object key, while open documents are found by remote path,
    // so the key is converted first.
    const int open = v->isDocumentOpened(remotePathOf(path));
    if (open < 0) {
        emit sigStartDownload(exp, sign, path, idStr);
        return;
    }
    restoreCursors();
    DoubleLinkTextTool::getIns()->clearHover(v);
    if (DocumentCommands* documents = v->documents())
        documents->activateDocument(v->docByIndex(open));
    else
        v->setActDocument(v->docByIndex(open), true);
    // Part 0 is the file, 1 the page and 2 the topic. value() returns an empty string for a
    // missing part, and gotoTarget takes an empty page as the first one.
    const QStringList parts = idStr.split(QLatin1Char('#'));
    gotoTarget(parts.value(1), parts.value(2));
}

void DoubleLinkedUnitil::downloadFinished(uint status, const QString& filePath, const QString& eTag, const QString& idStr,
                                          const QString& path)
{
    if (!m_frame)
        return;
    MdiView* v = view();
    DoubleLinkTextTool::getIns()->clearHover(v);
    // Done before any message or early return, so that the wait cursor goes on failure too.
    restoreCursors();
    if (status != 200 || !v) {
        CustomMsgBox::showInformation(m_frame->frameWindow(), QStringLiteral("Ramiflow"),
                                      tr("Open failed. The linked file might have been deleted and the bi-directional "
                                         "link is invalid."));
        return;
    }
    const QString remote = remotePathOf(path);
    DocumentCommands* documents = v->documents();
    JXDocument* target = nullptr;
    // Looked up again, because the document may have been opened while the download was running.
    const int open = documents ? documents->findOpenDocument(remote, true) : v->isDocumentOpened(remote);
    if (open < 0) {
        // Only the document that this open made active takes the cloud path.
        if (!documents || !documents->openDocumentFile(filePath, true, -1, false) || !v->m_document
            || QFileInfo(v->m_document->filePath()) != QFileInfo(filePath))
            return;
        target = v->m_document;
        target->setFilePath(QString(), remote);
        documents->updateDocumentTab(target);
    } else {
        target = v->docByIndex(open);
        if (documents)
            documents->activateDocument(target);
        else
            v->setActDocument(target, true);
    }
    // gotoTarget works on the active document, so the jump is made only if the target really
    // became active.
    if (!target || v->m_document != target)
        return;
    target->setETag(eTag);
    // The service's list of recently opened files takes the target.
    if (CloudForCanvas* cloud = CloudForCanvas::live())
        cloud->recordCloudFileOpen(path);
    const QStringList parts = idStr.split(QLatin1Char('#'));
    // Page 0 means a link to the file as a whole, and the page shown on opening is left as it is.
    if (parts.value(1) != QLatin1String("0"))
        gotoTarget(parts.value(1), parts.value(2));
}

void DoubleLinkedUnitil::gotoTarget(const QString& pageID, const QString& shapeID)
{
    MdiView* v = view();
    JXDocument* doc = v ? v->m_document : nullptr;
    if (!doc)
        return;
    QString page = pageID;
    // Empty or "0" names no page, so the first page of the document stands in for it.
    if (page.isEmpty() || page == QLatin1String("0")) {
        if (JXPage* first = doc->pageByIndex(0)) {
            if (first != v->m_page) {
                // The undo action is added before the page switches, so the user can return to the
                // page the jump started from.
                doc->actionManager()->addUndoAction(new SwitchPageAction(doc), true);
                v->setActivePage(first, true, true);
            }
            page = QString::number(first->id());
        }
    }
    JXHyperlink link;
    // The address has the form page?topic: page 3 and topic 7 give "3?7".
    link.address = page + QLatin1Char('?') + shapeID;
    v->showLinkTarget(&link);
    if (!config().dLinkShowGuideShown) {
        // Set at once and not in the timer, so a second jump within that second does not start a
        // second guide.
        config().dLinkShowGuideShown = true;
        QTimer::singleShot(1000, this, [this]() {
            if (m_guides)
                m_guides->showGuideDLinkedShow();
        });
    }
}

// ---- pages and errors ------------------------------------------------------------------

bool DoubleLinkedUnitil::confirmPageDelete(JXPage* page, const QString& cloudObj, QWidget* parent)
{
    // There is nothing to lose with a null page, so the deletion is not held up.
    if (!page)
        return true;
    DoubleLinkedUnitil* self = instance();
    if (pageHasLinks(page)) {
        if (!parent && self->m_frame)
            parent = self->m_frame->frameWindow();
        const int answer = CustomMsgBox::showQuestionButtons(
            parent, QCoreApplication::translate("DoubleLinkedUnitil", "Delete page"),
            QCoreApplication::translate("DoubleLinkedUnitil",
                                        "The current page contains Bi-Directional Links. The link will be invalid after "
                                        "deletion. This cannot be undone. Are you sure you want to delete it?"),
            QCoreApplication::translate("DoubleLinkedUnitil", "Yes"),
            QCoreApplication::translate("DoubleLinkedUnitil", "No"), QString(), 1);
        // Only an answer of 1 lets the deletion go on; with any other the links stay untouched.
        if (answer != 1)
            return false;
        // The records are emptied in the page's lists as well as in the topics, since pageHasLinks
        // looks at both.
        page->dLinkedShapeNodes.clear();
        page->tmpDLinkedNodes.clear();
        page->forEachTopic([](JXMMShape* topic) {
            topic->beDLinkedNodesRef().clear();
            if (JXText* text = topic->text())
                text->dLinkedNodes.clear();
        });
    }
    // Also runs for a page without links, because savedDLinked sends the topic texts of each page
    // to the search index.
    self->deleteEsPageInfo(cloudObj, QString::number(page->id()));
    return true;
}

void DoubleLinkedUnitil::deleteEsPageInfo(const QString& cloudObj, const QString& pageID)
{
    if (!cloudObj.isEmpty() && checkSignedIn(false))
        emit sigDeleteEsPageInfo(m_userID, m_token, cloudObj, pageID);
}

void DoubleLinkedUnitil::deleteDLinkNode(const QString& nodeID)
{
    // Silent when signed out, since it is called while the user types and while a page's links
    // load, where a message box would interrupt.
    if (checkSignedIn(false))
        emit sigDeleteDLinkNode(m_userID, m_token, nodeID);
}

void DoubleLinkedUnitil::modifyDLinkedNode(const QString& nodeID, const DLinkedNodeInfo& node)
{
    if (checkSignedIn(false))
        emit sigModifyDLinkedNode(m_userID, m_token, nodeID, node);
}

void DoubleLinkedUnitil::networkErr(int type, int statusCode)
{
    if (type == 0)
        return;
    if (type == 1) {
        // A failed search is shown inside the pop-up; the first argument, true here, marks the
        // error.
        if (DoubleLinkedDlg* dlg = searchDlg(false))
            dlg->setQueryResult(true, {}, true);
        return;
    }
    if (!m_frame)
        return;
    const QString title = type == 3 ? tr("Open Bi-Directional Link")
        : type == 4                 ? tr("Insert Bi-Directional Link")
                                    : tr("Bi-directional Link");
    QString text;
    switch (statusCode) {
    // Three negative codes are shown without their sign, and 0 reads as a timeout. Any other code,
    // 500 for example, is reported as 4000.
    case 0:
        text = tr("Open failed. The connection has timed out, please try again later.");
        break;
    case -1000:
        text = tr("Open failed. Please try again later. Error code:") + QStringLiteral("1000");
        break;
    case -2000:
        text = tr("Open failed. Please try again later. Error code:") + QStringLiteral("2000");
        break;
    case -3000:
        text = tr("Open failed. Please restart Ramiflow and try again. Code:") + QStringLiteral("3000");
        break;
    default:
        text = tr("Operation failed. Please try again later. Error code:") + QStringLiteral("4000");
        break;
    }
    // The failed request may have come from openCloudFile, so the wait cursor is cleared before
    // the box opens.
    restoreCursors();
    CustomMsgBox::showInformation(m_frame->frameWindow(), title, text);
}
