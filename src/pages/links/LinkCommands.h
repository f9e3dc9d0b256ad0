#pragma once
// Topic links in the window: the worker's thread, the two pop-ups, the guide
// bubbles and the wiring between the editor, the controller and the worker.
#include <QPointer>

#include "AppFrame.h"
#include "DoubleLinkedUnitil.h"

class DoubleLinkedCore;
class DoubleLinkedDlg;
class DoubleLinkedQueryDlg;
class QThread;
class TipWidget;

class LinkCommands : public FrameCommands, public LinkGuides
{
    Q_OBJECT
public:
    explicit LinkCommands(AppFrame& frame);
    ~LinkCommands() override;

    DoubleLinkedDlg* searchDlg() const { return m_searchDlg; }
    DoubleLinkedQueryDlg* queryDlg() const { return m_queryDlg; }
    DoubleLinkedCore* worker() const { return m_worker; }
    QThread* workerThread() const { return m_thread; }
    TipWidget* guide(int which) const;

    void showGuideDLinkedJump() override;
    void showGuideDLinkedShow() override;

public slots:
    void showGuideDLinkedCreate();
    void hideGuideDLinkedCreate();
    void hideGuideDLinkedJump();
    void hideGuideDLinkedShow();
    void updateStyle();

private:
    void wireWorker();
    TipWidget* showGuide(QPointer<TipWidget>& guide, const QString& text, int side, const QPoint& anchorInWindow);

    DoubleLinkedDlg* m_searchDlg = nullptr;
    DoubleLinkedQueryDlg* m_queryDlg = nullptr;
    DoubleLinkedCore* m_worker = nullptr;
    QThread* m_thread = nullptr;
    QPointer<TipWidget> m_create;
    QPointer<TipWidget> m_jump;
    QPointer<TipWidget> m_show;
};
