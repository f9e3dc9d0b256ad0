#include "LinkCommands.h"
#include "WindowTheme.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include "DoubleLinkTextTool.h"
#include "DoubleLinkedCore.h"
#include "DoubleLinkedDlg.h"
#include "DoubleLinkedQueryDlg.h"
#include "JXFloat.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "MdiView.h"
#include "TipWidget.h"

namespace {
constexpr int kGuideLifeMs = 5000;
}

LinkCommands::LinkCommands(AppFrame& frame) : FrameCommands(frame)
{
    QWidget* window = this->window();
    DoubleLinkedUnitil* controller = DoubleLinkedUnitil::instance();
    controller->setMainWindow(&frame, this);
    // The off-screen editor of link rewrites needs no window of its own.
    if (QTextEdit* scratch = controller->scratchEdit()) {
        scratch->setParent(window);
        scratch->hide();
    }

    DoubleLinkTextTool* tool = DoubleLinkTextTool::getIns();
    tool->setMainWindow(window);
    tool->setController(controller);
    connect(tool, &DoubleLinkTextTool::sigDLinkedClicked, controller, &DoubleLinkedUnitil::openCloudFile);
    connect(tool, &DoubleLinkTextTool::sigHideDlg, controller, &DoubleLinkedUnitil::hideDlg);
    connect(tool, &DoubleLinkTextTool::sigSaveTmpNodes, controller, &DoubleLinkedUnitil::saveTmpNodes);
    connect(tool, &DoubleLinkTextTool::sigSavedDLinked, controller, &DoubleLinkedUnitil::savedDLinked);
    connect(tool, &DoubleLinkTextTool::sigSendESJson, controller, &DoubleLinkedUnitil::sendActDocDLinkedJson);
    connect(tool, &DoubleLinkTextTool::sigPageShown, controller, &DoubleLinkedUnitil::requestActivePageLinks);
    connect(tool, &DoubleLinkTextTool::sigLinkedByRequested, controller, &DoubleLinkedUnitil::showLinkedInfo);
    if (QTextEdit* editor = JXText::s_richEdit)
        connect(editor->document(), &QTextDocument::contentsChange, controller, &DoubleLinkedUnitil::textContentsChange);

    wireWorker();
    if (WindowTheme* skins = frame.get<WindowTheme>())
        skins->onSkinApplied(this, [this]() { updateStyle(); });
}

LinkCommands::~LinkCommands()
{
    DoubleLinkedUnitil* controller = DoubleLinkedUnitil::instance();
    controller->setMainWindow(nullptr, nullptr);
    controller->disconnect(m_worker);
    if (m_worker)
        m_worker->disconnect(controller);
    DoubleLinkTextTool* tool = DoubleLinkTextTool::getIns();
    tool->setController(nullptr);
    tool->disconnect(controller);
    if (QTextEdit* scratch = controller->scratchEdit())
        scratch->setParent(nullptr);
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
    }
    // Answers the worker sent before it stopped are not for the next window.
    QCoreApplication::removePostedEvents(controller, QEvent::MetaCall);
}

void LinkCommands::wireWorker()
{
    DoubleLinkedUnitil* c = DoubleLinkedUnitil::instance();
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("TopicLinks"));
    m_worker = new DoubleLinkedCore;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    const auto q = Qt::QueuedConnection;
    connect(c, &DoubleLinkedUnitil::sigQueryKeyword, m_worker, &DoubleLinkedCore::queryKeyword, q);
    connect(c, &DoubleLinkedUnitil::sigGetRecentFile, m_worker, &DoubleLinkedCore::getRecentFile, q);
    connect(c, &DoubleLinkedUnitil::sigGetTargetFileID, m_worker, &DoubleLinkedCore::getTargetFileID, q);
    connect(c, &DoubleLinkedUnitil::sigGetTargetFileID2, m_worker, &DoubleLinkedCore::getTargetFileID2, q);
    connect(c, &DoubleLinkedUnitil::sigCreateNewDLinkNode, m_worker, &DoubleLinkedCore::createNewDLinkNode, q);
    connect(c, &DoubleLinkedUnitil::sigCreateNewDLinkNode2, m_worker, &DoubleLinkedCore::createNewDLinkNode2, q);
    connect(c, &DoubleLinkedUnitil::sigSendDLinkedJson, m_worker, &DoubleLinkedCore::sendDLinkedJson, q);
    connect(c, &DoubleLinkedUnitil::sigDeleteDLinkNode, m_worker, &DoubleLinkedCore::deleteDLinkedNode, q);
    connect(c, &DoubleLinkedUnitil::sigModifyDLinkedNode, m_worker, &DoubleLinkedCore::modifyDLinkedNode, q);
    connect(c, &DoubleLinkedUnitil::sigGetDLinkedShapeInfo, m_worker, &DoubleLinkedCore::getDLinkedShapeInfo, q);
    connect(c, &DoubleLinkedUnitil::sigOpenTargetFile, m_worker, &DoubleLinkedCore::openTargetFile, q);
    connect(c, &DoubleLinkedUnitil::sigStartDownload, m_worker, &DoubleLinkedCore::startDownload, q);
    connect(c, &DoubleLinkedUnitil::sigDeleteEsPageInfo, m_worker, &DoubleLinkedCore::deleteEsPageInfo, q);
    connect(c, &DoubleLinkedUnitil::sigGetPageDLineNodes, m_worker, &DoubleLinkedCore::getPageDLinkedNodes, q);
    connect(c, &DoubleLinkedUnitil::sigQueryFileID, m_worker, &DoubleLinkedCore::slotQueryFileID, q);

    connect(m_worker, &DoubleLinkedCore::sigQueryResult, c, &DoubleLinkedUnitil::setQueryResultToUI, q);
    connect(m_worker, &DoubleLinkedCore::sigDownloadFinished, c, &DoubleLinkedUnitil::downloadFinished, q);
    connect(m_worker, &DoubleLinkedCore::sigGetPageDLineNodesFinished, c, &DoubleLinkedUnitil::handlePageDLinkedNodes, q);
    connect(m_worker, &DoubleLinkedCore::sigiNewFileID, c, &DoubleLinkedUnitil::updateFileIDForCreate, q);
    connect(m_worker, &DoubleLinkedCore::sigiNewToFileID, c, &DoubleLinkedUnitil::updateToFileIDForCreate, q);
    connect(m_worker, &DoubleLinkedCore::sigNewNodeID, c, &DoubleLinkedUnitil::updateToNodeIDForCreate, q);
    connect(m_worker, &DoubleLinkedCore::sigSendShapeInfoToUI, c, &DoubleLinkedUnitil::showQueryLinkedInfo, q);
    connect(m_worker, &DoubleLinkedCore::sigSendShapeInfoToText, c, &DoubleLinkedUnitil::updateShapeDLinkedText, q);
    connect(m_worker, &DoubleLinkedCore::sigGetFileInfo, c, &DoubleLinkedUnitil::getDownloadInfo, q);
    connect(m_worker, &DoubleLinkedCore::sigGetFileID, c, &DoubleLinkedUnitil::queryFileIDFinished, q);
    connect(m_worker, &DoubleLinkedCore::sigNetworkErr, c, &DoubleLinkedUnitil::networkErr, q);
    connect(m_worker, &DoubleLinkedCore::sigGetRecentFiles, c, &DoubleLinkedUnitil::showRecentFiles, q);
    m_thread->start(QThread::InheritPriority);
}

DoubleLinkedDlg* LinkCommands::searchPopup(bool make)
{
    if (m_searchDlg || !make)
        return m_searchDlg;
    DoubleLinkedUnitil* controller = DoubleLinkedUnitil::instance();
    m_searchDlg = new DoubleLinkedDlg(&frame(), window());
    connect(m_searchDlg, &DoubleLinkedDlg::sigDoubleLinkData, controller, &DoubleLinkedUnitil::selectDoubleLinked);
    connect(m_searchDlg, &DoubleLinkedDlg::sigRetryNetwork, controller, &DoubleLinkedUnitil::retryQuery);
    connect(m_searchDlg, &DoubleLinkedDlg::sigAppendQuery, controller, &DoubleLinkedUnitil::appendQuery);
    connect(m_searchDlg, &DoubleLinkedDlg::sigHide, controller, &DoubleLinkedUnitil::clearKeywordPos);
    connect(controller, &DoubleLinkedUnitil::sigInputChar, m_searchDlg, &DoubleLinkedDlg::slotInputChar);
    return m_searchDlg;
}

void LinkCommands::hideSearchPopup()
{
    if (m_searchDlg && !m_searchDlg->isHidden())
        m_searchDlg->hide();
}

DoubleLinkedQueryDlg* LinkCommands::linkedByPopup(bool make)
{
    if (m_queryDlg || !make)
        return m_queryDlg;
    // The window's one linked-by pop-up, also the one the canvas shows signed out.
    m_queryDlg = DoubleLinkedQueryDlg::instance(window());
    DoubleLinkedUnitil* controller = DoubleLinkedUnitil::instance();
    connect(m_queryDlg, &DoubleLinkedQueryDlg::sigDoubleLinkData, controller, [this, controller](const DLinkedData& d) {
        if (m_queryDlg && m_queryDlg->isRemote())
            controller->querySelectDLinked(d);
    });
    return m_queryDlg;
}

TipWidget* LinkCommands::guide(int which) const
{
    switch (which) {
    case 0: return m_create;
    case 1: return m_jump;
    default: return m_show;
    }
}

TipWidget* LinkCommands::showGuide(QPointer<TipWidget>& guide, const QString& text, int side, const QPoint& anchorInWindow)
{
    QWidget* w = window();
    if (!w)
        return nullptr;
    if (!guide)
        guide = new TipWidget(10, w);
    guide->setContent(text, false);
    guide->setPlacement(side, 128);
    guide->show();
    guide->move(anchorInWindow - guide->arrowPoint());
    guide->raise();
    return guide;
}

void LinkCommands::showGuideDLinkedCreate()
{
    MdiView* view = frame().mdiView();
    if (!view)
        return;
    const QPoint anchor = view->mapTo(window(), QPoint(view->width() / 2, 0));
    showGuide(m_create, tr("Bi-directional link is available now. To quickly create it, just enter \"@\" or \"[[\" in a topic. Try it out!"), 6, anchor);
    QTimer::singleShot(kGuideLifeMs, this, &LinkCommands::hideGuideDLinkedCreate);
}

void LinkCommands::showGuideDLinkedJump()
{
    MdiView* view = frame().mdiView();
    JXMMShape* topic = view ? view->activeMMShape() : nullptr;
    if (!topic || !topic->text())
        return;
    const QRectF area = topic->text()->editBoxF();
    const QPoint at = view->pageToViewport(QPointF(area.center().x(), area.top()));
    showGuide(m_jump, tr("Click the blue text to follow the linked content"), 3, view->viewport()->mapTo(window(), at));
    QTimer::singleShot(kGuideLifeMs, this, &LinkCommands::hideGuideDLinkedJump);
}

void LinkCommands::showGuideDLinkedShow()
{
    MdiView* view = frame().mdiView();
    JXMMShape* topic = view ? view->activeMMShape() : nullptr;
    if (!topic)
        return;
    const QRectF r = topic->rect();
    const QPoint at = view->pageToViewport(QPointF(r.right() + JXFloat::s_fbBtnSize / 2.0, r.top()));
    showGuide(m_show, tr("Click here to expand link details"), 3, view->viewport()->mapTo(window(), at));
    QTimer::singleShot(kGuideLifeMs, this, &LinkCommands::hideGuideDLinkedShow);
}

void LinkCommands::hideGuideDLinkedCreate()
{
    if (m_create) {
        m_create->hide();
        m_create->deleteLater();
    }
}

void LinkCommands::hideGuideDLinkedJump()
{
    if (m_jump) {
        m_jump->hide();
        m_jump->deleteLater();
    }
}

void LinkCommands::hideGuideDLinkedShow()
{
    if (m_show) {
        m_show->hide();
        m_show->deleteLater();
    }
}

void LinkCommands::updateStyle()
{
    if (m_searchDlg)
        m_searchDlg->updateStyle();
    if (m_queryDlg)
        m_queryDlg->updateStyle();
}
