#pragma once
// Links in the window: hyperlinks and attachments followed from the canvas
// (LinkOpening.cpp); for topic links the worker's thread, the two pop-ups, the
// guide bubbles and the wiring between the editor, the controller and the worker.
#include <QPointer>

#include "AppFrame.h"
#include "DoubleLinkedDlg.h"
#include "DoubleLinkedQueryDlg.h"
#include "DoubleLinkedUnitil.h"
#include "LinksForCanvas.h"

class DoubleLinkedCore;
class MdiView;
class DoubleLinkedDlg;
class DoubleLinkedQueryDlg;
class QThread;
class TipWidget;

class LinkCommands : public FrameCommands, public LinkGuides, public LinksForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<LinksForCanvas>;

    explicit LinkCommands(AppFrame& frame);
    ~LinkCommands() override;

    // The pop-ups, made on first use when make is true.
    DoubleLinkedDlg* searchPopup(bool make) override;
    DoubleLinkedQueryDlg* linkedByPopup(bool make) override;
    void hideSearchPopup() override;
    DoubleLinkedCore* worker() const { return m_worker; }
    QThread* workerThread() const { return m_thread; }
    TipWidget* guide(int which) const;

    void showGuideDLinkedJump() override;
    void showGuideDLinkedShow() override;

    // ---- following hyperlinks and attachments on the canvas view (LinkOpening.cpp)
    bool openHyperlink(JXMMShape* topic, int index) override;
    bool openLinkedFile(JXMMShape* topic, int index) override;
    bool openClickedHyperlink(int code, JXOpeObject* object) override;
    void showLinkTarget(JXHyperlink* link) override;
    void offerHyperlinks(JXMMShape* topic, JXOpeObject* object) override;
    // Downloads a cloud file into the template folder and opens it.
    void downloadCloudLinkedFile(const QString& url, const QString& fileName, const QString& cloudPath);

public slots:
    void showGuideDLinkedCreate();
    void hideGuideDLinkedCreate();
    void hideGuideDLinkedJump();
    void hideGuideDLinkedShow();
    void updateStyle();

private:
    void wireWorker();
    TipWidget* showGuide(QPointer<TipWidget>& guide, const QString& text, int side, const QPoint& anchorInWindow);

    QPointer<DoubleLinkedDlg> m_searchDlg;
    QPointer<DoubleLinkedQueryDlg> m_queryDlg;
    DoubleLinkedCore* m_worker = nullptr;
    QThread* m_thread = nullptr;
    QPointer<TipWidget> m_create;
    QPointer<TipWidget> m_jump;
    QPointer<TipWidget> m_show;
};
