#pragma once
// Link text on the canvas: clicks on link runs, the hover state, and the
// hand-over to the program's topic-link controller after a cloud save.
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>

#include "DLinkedNodeInfo.h"

class JXDocument;
class JXMMShape;
class JXText;
class JXView;
class QWidget;

class DoubleLinkTextTool : public QObject
{
    Q_OBJECT
public:
    static DoubleLinkTextTool* getIns();

    void setMainWindow(QWidget* window) { m_mainWindow = window; }
    QWidget* mainWindow() const { return m_mainWindow; }
    // The links controller; while one is set a cloud save hands it the document.
    void setController(QObject* controller) { m_controller = controller; }
    QObject* controller() const { return m_controller; }

    void clearHover(JXView* view);
    const JXText* hoveredText() const { return m_hoverText; }

    // The link whose run holds the plain-text position (startPos < pos <= endPos,
    // or a run at 0 for pos 0); -1 when none.
    static int linkIndexAt(const JXText* text, int pos);
    // The plain-text position under a page point of the text; -1 off the text.
    static int positionAt(const JXText* text, const QPointF& pagePt);
    // A click on the text at a page point (not while editing): a link run
    // raises sigDLinkedClicked and answers true.
    bool clickAt(JXText* text, const QPointF& pagePt);
    // The pointer over the text: true while it stands on a link run.
    bool hoverAt(JXText* text, const QPointF& pagePt);

    // An upload of the document finished: pending links and the search index go out.
    void cloudSaved(JXDocument* doc, const QString& cloudObj);
    // The canvas shows another page; a topic's linked-by button was pressed.
    void pageShown() { emit sigPageShown(); }
    // In-place editing ended: the search pop-up goes.
    void endedEditing() { emit sigHideDlg(); }
    bool hasController() const { return m_controller != nullptr; }
    void requestLinkedBy(JXMMShape* topic, const QPoint& globalPos) { emit sigLinkedByRequested(topic, globalPos); }

signals:
    void sigDLinkedClicked(qint64 fileID, qint64 pageID, qint64 shapeID);
    void sigHideDlg();
    void sigSendESJson();
    // After a cloud save: the document's pending links, then its search index.
    void sigSaveTmpNodes(JXDocument* doc);
    void sigSavedDLinked(JXDocument* doc, const QString& cloudObj);
    void sigPageShown();
    void sigLinkedByRequested(JXMMShape* topic, const QPoint& globalPos);

private:
    DoubleLinkTextTool() = default;
    QPointer<QWidget> m_mainWindow;
    QPointer<QObject> m_controller;
    const JXText* m_hoverText = nullptr;
};
