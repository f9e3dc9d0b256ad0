/*
 * Gives a view its behaviour without a canvas, and delivers events for every view. The call-backs
 * here answer with neutral values until a canvas overrides them. Events go through raiseEvent(),
 * which drops them while the document suppresses events, queues them inside a batch, or passes
 * them to onViewEvent(); the outermost endEventBatch() delivers the queue.
 */
#include "JXView.h"

#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMultiSel.h"
#include "JXSelectTool.h"

#include <QMimeData>
#include <QtGlobal>
#include <cstdlib>

QList<JXDocument*> JXView::s_documents;
bool JXView::s_isFirstShowTest = false;
bool JXView::s_isFirstUse = false;
bool JXView::s_isFullTravel = false;
JXPage* JXView::s_copiedPage = nullptr;

JXView::JXView() = default;

JXView::~JXView()
{
    // A document shown here that is still open leaves the list of open
    // documents with the view, and forgets it.
    for (int i = s_documents.size() - 1; i >= 0; --i) {
        // Walking backwards keeps the indexes still to be visited valid after removeAt().
        JXDocument* doc = s_documents.at(i);
        if (doc && doc->view() == this) {
            doc->setView(nullptr);
            s_documents.removeAt(i);
        }
    }
    // In this destructor a derived canvas is already gone, so virtual calls reach JXView's own
    // versions.
    endPreview(false);
    delete m_ownClipboard;
    // The current tool may be the view's own one; cleared so it does not dangle after the delete.
    if (m_tool == reinterpret_cast<JXTool*>(m_ownTool))
        m_tool = nullptr;
    delete m_ownTool;
    delete m_ownMultiSel;
}

// Compares channel by channel and ignores alpha: red 100 and 124 match, 100 and 125 do not.
bool JXView::colorAboutEqualTo(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24
        && std::abs(a.blue() - b.blue()) <= 24;
}

// Call-backs of a view without a canvas: no-ops and neutral values.
QString JXView::currentUserName() { return QString(); }
void JXView::showHintToolTip(QPointF, QString) {}
void JXView::showTopicTextWidthDialog() {}
void JXView::armTextEditing() {}
bool JXView::saveCloudCopy(JXDocument*, QString) { return false; }
void JXView::repaintChanged() {}
void JXView::repaintView() {}
bool JXView::onViewEvent(int, int, int) { return false; }
void JXView::setToolCursor(int id) { m_cursorId = id; }
bool JXView::isViewFullScreen() { return false; }
void JXView::notifySlideTitle(bool) {}
void JXView::armAutoSave(JXDocument*) {}
void JXView::stopAutoSave(JXDocument*, bool) {}
QRectF JXView::editorPageRect() { return QRectF(); }
QRect JXView::visibleSceneRect() { return QRect(); }
QRect JXView::visiblePageRect(bool) { return QRect(); }
QSizeF JXView::sceneSize() { return QSizeF(); }
QRectF JXView::pageRectToViewport(QRectF pageRect) { return pageRect; }
QRectF JXView::viewportRectToPage(QRect viewRect) { return QRectF(viewRect); }
void JXView::scrollToMainTopic(JXPage*) {}
QPointF JXView::ratioToPagePoint(double, double) { return QPointF(); }
QPointF JXView::viewportCornerPoints(QPointF& bottomRight)
{
    bottomRight = QPointF();
    return QPointF();
}
bool JXView::warnNewerVersion() { return false; }
bool JXView::askDocumentPassword(QString, QString*) { return false; }
void JXView::prevPictureOrEditFormula(JXImage*) {}
void JXView::endEditing() { engineEndEditing(); }
bool JXView::checkMemory(int) { return false; }

// Takes ownership of data and deletes what was held before; null just empties the clipboard.
// Deleting the object already held would leave a dangling pointer, hence the early return.
void JXView::setClipboardData(QMimeData* data)
{
    // Without a canvas the view keeps the data itself, so copy and paste still
    // work in previews and tests.
    if (data == m_ownClipboard)
        return;
    delete m_ownClipboard;
    m_ownClipboard = data;
}

QMimeData* JXView::clipboardData() { return m_ownClipboard; }
// With nobody to ask, the deletion counts as confirmed.
bool JXView::confirmDeleteObjects(QVector<JXItem*>, bool) { return true; }
bool JXView::replaceMainIdea(JXMMShape*, bool) { return false; }
bool JXView::isOutlineMode() { return false; }
QPixmap JXView::checkInsertPicture(QPixmap pixmap) { return pixmap; }
void JXView::uploadCoopImage(QByteArray, QString) {}
void JXView::createCoopFile(QString, QByteArray) {}

bool JXView::raiseEvent(int code, int first, int second)
{
    // An undo step pushed or restored outside our own commands (undo, redo,
    // the program's records): lay the page out again before anyone reads it.
    if (code == JXViewEvent::UndoStateChanged && !m_inOwnPush && m_page && !m_relayingOut) {
        // Stops the layout from starting itself again if it raises this event. The layout comes
        // before the suppression check, so it also happens when the event is dropped or queued.
        m_relayingOut = true;
        JXLayoutMindmap::reLayoutMindMap(m_page);
        m_relayingOut = false;
    }
    if (eventsSuppressed())
        return false;
    if (m_batchDepth > 0) {
        // A repeated code keeps its first place but takes the latest arguments: (5, 1), (7, 2),
        // (5, 3) is delivered as (5, 3), (7, 2).
        for (auto& e : m_queuedEvents) {
            if (e.first == code) {
                e.second = qMakePair(first, second);
                return true;
            }
        }
        m_queuedEvents.append(qMakePair(code, qMakePair(first, second)));
        return true;
    }
    return onViewEvent(code, first, second);
}

void JXView::beginEventBatch()
{
    ++m_batchDepth;
}

void JXView::endEventBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    // Copied and cleared first, because a handler may raise events or open a new batch while the
    // loop runs.
    const auto queued = m_queuedEvents;
    m_queuedEvents.clear();
    for (const auto& e : queued)
        onViewEvent(e.first, e.second.first, e.second.second);
}

QPointF JXView::centerPtInPage()
{
    const QRect r = visiblePageRect(false);
    if (r.isEmpty())
        return QPointF();
    // Converted to QRectF first to keep halves: a 5 by 5 rectangle at the origin gives 2.5, where
    // QRect::center() gives 2.
    return QRectF(r).center();
}

bool JXView::eventsSuppressed() const
{
    return m_document && m_document->suppressEvents;
}
