// Float buttons, the brainstorming bar, the memory guard and the count display.
#include "MdiView.h"

#include "AppFrame.h"

#include "DoubleLinkTextTool.h"
#include "DoubleLinkedQueryDlg.h"
#include "CloudForCanvas.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QCursor>
#include <QScreen>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "BrainstormingBar.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "JXAttachment.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTool.h"
#include "OfficeStyle.h"
#include "TipWidget.h"
#include "UnitUtil.h"
#include "SlidesForCanvas.h"
#include "WindowForDocuments.h"
#include "OutlineForCanvas.h"
#include "TopicContentForCanvas.h"
#include "SkinIcon.h"

namespace {

bool s_memoryQuestionShown = false;
bool s_restartPending = false;
MdiView::MemoryReader s_memoryReader = nullptr;
MdiView::ProcessStarter s_processStarter = nullptr;

// "VmRSS:   123456 kB" -> 123456; -1 when the line is not there.
qint64 statusValueKB(const QByteArray& status, const char* key)
{
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        QByteArray value = line.mid(prefix.size()).trimmed();
        const int space = value.indexOf(' ');
        if (space > 0)
            value.truncate(space);
        bool ok = false;
        const qint64 kb = value.toLongLong(&ok);
        return ok ? kb : -1;
    }
    return -1;
}

bool readProcStatus(MdiView::MemoryCounters& counters)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray status = file.readAll();
    const qint64 rss = statusValueKB(status, "VmRSS");
    const qint64 hwm = statusValueKB(status, "VmHWM");
    if (rss < 0)
        return false;
    counters.workingSetKB = rss;
    counters.peakKB = hwm < 0 ? rss : hwm;
    return true;
}

bool startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

int pageCountOfOpenDocuments()
{
    int pages = 0;
    for (JXDocument* doc : JXView::s_documents)
        if (doc)
            pages += doc->pageCount();
    return pages;
}

} // namespace

// ---- floating layer ----------------------------------------------------------

MdiView::FloatLayerOwner::FloatLayerOwner(JXView* v) : view(v)
{
    if (view && !view->m_float)
        view->m_float = new JXFloat(view);
}

MdiView::FloatLayerOwner::~FloatLayerOwner()
{
    if (view) {
        delete view->m_float;
        view->m_float = nullptr;
    }
}

// ---- float buttons -----------------------------------------------------------

MdiView::FloatAction MdiView::floatButtonAction(int code, JXMMShape* topic)
{
    FloatAction a;
    auto set = [&a](FloatAction::Kind kind, int index = -1) {
        a.kind = kind;
        a.index = index;
    };
    if (code == 800)
        set(FloatAction::CommentEditor);
    else if (code == 801)
        set(FloatAction::NoteEditor);
    else if (code == 802) {
        if (topic && topic->hasAttachments() && topic->attachmentSheet()->count() == 1)
            set(FloatAction::OpenAttachment, 0);
        else
            set(FloatAction::AttachmentEditor);
    } else if (code == 803) {
        const int links = topic && topic->hasHyperlinks() ? topic->hyperlinkSheet()->count() : 0;
        if (links == 1)
            set(FloatAction::OpenHyperlink, 0);
        else if (links > 1)
            set(FloatAction::HyperlinkChoice);
        else
            set(FloatAction::HyperlinkEditor);
    } else if (code == 804)
        set(FloatAction::TaskPanel);
    else if (code == 805)
        set(FloatAction::TopicSlide, -1);
    else if (code >= 1001 && code <= 2000)
        set(FloatAction::OpenAttachment, code - 1001);
    else if (code >= 3001 && code <= 3999)
        set(FloatAction::OpenHyperlink, code - 3001);
    else if (code >= 4001 && code <= 5000)
        set(FloatAction::TopicSlide, code - 4001);
    else if (code == 6000 && topic)
        set(FloatAction::TopicLinkPopup);
    return a;
}

void MdiView::dispatchFloatButton()
{
    JXTool* tool = m_tool;
    if (!tool || !m_float)
        return;
    const int code = m_floatButtonCode;
    JXOpeObject* object = m_floatPressedObject;
    m_floatButtonCode = 0;
    m_floatPressedObject = nullptr;
    // A busy tool or a release without a pressed object only forgets the button.
    if (tool->isToolOperating() || !object)
        return;

    JXMMShape* topic = activeMMShape();
    const FloatAction action = floatButtonAction(code, topic);
    bool closeMenus = false;
    switch (action.kind) {
    case FloatAction::CommentEditor:
        openCommentEditor(object, false);
        closeMenus = isViewFullScreen();
        break;
    case FloatAction::TaskPanel:
        if (m_frame)
            m_frame->showSidePanelPage(4);
        closeMenus = isViewFullScreen();
        break;
    case FloatAction::NoteEditor:
        openNoteEditor(topic);
        closeMenus = true;
        break;
    case FloatAction::OpenAttachment:
        openLinkedFile(topic, action.index);
        closeMenus = true;
        break;
    case FloatAction::OpenHyperlink:
        openHyperlink(topic, action.index);
        closeMenus = true;
        break;
    case FloatAction::HyperlinkChoice:
        m_float->clearFloatingMenus();
        offerHyperlinks(topic, object);
        return;
    case FloatAction::AttachmentEditor:
    case FloatAction::HyperlinkEditor:
        if (TopicContentForCanvas* links = m_frame ? m_frame->get<TopicContentForCanvas>() : nullptr)
            links->editTopicLinks(action.kind == FloatAction::AttachmentEditor ? 802 : 803, object);
        closeMenus = true;
        break;
    case FloatAction::TopicSlide:
        if (SlidesForCanvas* slides = m_frame && topic ? m_frame->get<SlidesForCanvas>() : nullptr)
            slides->showTopicSlide(action.index, topic);
        break;
    case FloatAction::TopicLinkPopup:
        if (m_frame && topic && m_page) {
            // Under the button: the topic's place plus its float-button offset, one button lower.
            const QPointF at = topic->pos() + topic->floatButtonOffset + QPointF(0, JXFloat::s_fbBtnSize);
            const QPoint global = viewport()->mapToGlobal(pageToViewport(at));
            // Signed in, the service lists the linking topics of every document.
            DoubleLinkTextTool* links = DoubleLinkTextTool::getIns();
            if (CloudForCanvas::isSignedIn() && links->hasController())
                links->requestLinkedBy(topic, global);
            else
                DoubleLinkedQueryDlg::showFor(this, topic, global);
        }
        break;
    case FloatAction::None:
        break;
    }
    if (closeMenus)
        m_float->clearFloatingMenus();
    if (JXMMShape* pressedTopic = object->objToMMShape())
        viewUpdateTool(pressedTopic->outline(79));
}

void MdiView::offerHyperlinks(JXMMShape* topic, JXOpeObject* object)
{
    if (!topic || !m_float)
        return;
    const JXFloatMenu list = m_float->listMenu(topic, 803, QRectF(), QRectF());
    CustomRClickMenu menu(this);
    for (int i = 0; i < list.texts.size(); ++i)
        menu.addAction(list.texts.at(i).isEmpty() ? tr("Hyperlink %1").arg(i + 1) : list.texts.at(i))->setData(i);
    menu.addSeparator();
    QAction* edit = menu.addAction(tr("Edit Hyperlink"));
    const QPointer<MdiView> alive(this);
    QAction* chosen = menu.exec(QCursor::pos());
    if (!alive || !chosen)
        return;
    // The topic may have gone while the menu was open.
    JXMMShape* still = m_page ? m_page->getMMShapeByID(list.topicId) : nullptr;
    if (still != topic)
        return;
    if (chosen == edit) {
        if (TopicContentForCanvas* links = m_frame ? m_frame->get<TopicContentForCanvas>() : nullptr)
            links->editTopicLinks(803, object);
        return;
    }
    openHyperlink(topic, chosen->data().toInt());
}

void MdiView::openCommentEditor(JXOpeObject* object, bool onlyIfVisible)
{
    JXTool* tool = m_tool;
    if (!tool || tool->isToolOperating())
        return;
    endEditing();
    if (JXMMShape* topic = object ? object->objToMMShape() : nullptr) {
        setCursor(Qt::WaitCursor);
        // The comment editor belongs to the topic content views; skipped without them.
        if (m_frame)
            if (TopicContentForCanvas* topics = m_frame->get<TopicContentForCanvas>())
                topics->updateShapeComment(topic, onlyIfVisible, false);
        setCursor(Qt::ArrowCursor);
        if (object != m_selection)
            tool->selectObject(topic, true);
    }
    if (m_page)
        viewUpdateTool(m_page->outline(79));
    repaintChanged();
}

bool MdiView::hiddenFloatButton()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return false;
    const bool show = !action->isChecked();
    config().showAddSubFloatButton = show;
    return show;
}

void MdiView::showOrHideToorbar()
{
    BrainstormingBar* bar = m_brainstormingBar;
    if (!bar)
        return;
    const double s = UnitUtil::dpiScale();
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImg();
    const QString folder = dark ? (small ? QStringLiteral(":/view/wimage32/view/") : QStringLiteral(":/view/wimage/view/"))
                                : (small ? QStringLiteral(":/view/image32/view/") : QStringLiteral(":/view/image/view/"));
    auto* button = qobject_cast<QToolButton*>(sender());
    if (bar->width() < 60 * s) {
        if (button) {
            button->setIcon(QIcon(folder + QStringLiteral("leftarrow.png")));
            SkinIcon::set(button, QStringLiteral(":/view/image32/view/leftarrow.png"));
        }
        bar->expandTools(qRound(278 * s));
        config().brainstormBarExpanded = true;
    } else {
        if (button) {
            button->setIcon(QIcon(folder + QStringLiteral("rightarrow.png")));
            SkinIcon::set(button, QStringLiteral(":/view/image32/view/rightarrow.png"));
        }
        bar->collapseTools(qRound(50 * s));
        config().brainstormBarExpanded = false;
    }
}

void MdiView::showOrHideExpandBtn(QPoint pos)
{
    BrainstormingBar* bar = m_brainstormingBar;
    const double s = UnitUtil::dpiScale();
    if (!bar || bar->width() >= 60 * s)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    const QRect hotArea(qRound(-50 * s), qRound(screenHeight - 60 * s), qRound(268 * s), qRound(100 * s));
    if (hotArea.contains(pos)) {
        bar->raise();
        bar->show();
        activateWindow();
    } else {
        bar->hide();
    }
}

void MdiView::mapRClickHideOrShow()
{
    emit rSetHideOrShow();
}

// ---- memory guard ----------------------------------------------------------------

void MdiView::setMemoryReader(MemoryReader reader)
{
    s_memoryReader = reader;
}

void MdiView::setProcessStarter(ProcessStarter starter)
{
    s_processStarter = starter;
}

bool MdiView::readProcessMemory(MemoryCounters& counters)
{
    return s_memoryReader ? s_memoryReader(counters) : readProcStatus(counters);
}

bool MdiView::isMemoryQuestionShown()
{
    return s_memoryQuestionShown;
}

bool MdiView::isRestartPending()
{
    return s_restartPending;
}

void MdiView::setRestartPending(bool pending)
{
    s_restartPending = pending;
    static bool hooked = false;
    if (pending && !hooked && QCoreApplication::instance()) {
        // The restart runs from the close that finally ends the program.
        hooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         QCoreApplication::instance(), [] { MdiView::startPendingRestart(); });
    }
}

bool MdiView::startPendingRestart()
{
    if (!s_restartPending)
        return false;
    s_restartPending = false;
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty())
        return false;
    const QStringList arguments{QStringLiteral("RecentOpenFile")};
    return s_processStarter ? s_processStarter(program, arguments) : startDetached(program, arguments);
}

bool MdiView::checkMemory(int limitKB)
{
    if (!m_page || !m_document)
        return false;
    // Small maps never query the system.
    if (pageCountOfOpenDocuments() <= 1 && m_page->childCount() < 1001)
        return false;
    if (s_memoryQuestionShown)
        return false;
    s_memoryQuestionShown = true;

    MemoryCounters counters;
    if (!readProcessMemory(counters)) {
        s_memoryQuestionShown = false;
        return false;
    }
    const qint64 used = counters.workingSetKB;
    UnitUtil::s_usedMemory = int(qMin<qint64>(used, INT_MAX));
    if (used > limitKB && qint64(limitKB) + 60000 < counters.peakKB) {
        if (m_painting) {
            // No modal box inside a paint: ask once the paint is over.
            QPointer<MdiView> self(this);
            QTimer::singleShot(0, this, [self, used] {
                if (self)
                    self->askMemoryRestart(used);
                else
                    s_memoryQuestionShown = false;
            });
            return false;
        }
        return askMemoryRestart(used);
    }
    s_memoryQuestionShown = false;
    return false;
}

bool MdiView::askMemoryRestart(qint64 usedKB)
{
    const QString usedText = QString::number(usedKB);
    DataFormat::data_event2("default", "High_memory_footprint", usedText.toUtf8());
    const int answer = CustomMsgBox::showInformationButtons(
        this, QStringLiteral("Ramiflow"),
        tr("It is detected that the program memory usage is too high. To prevent file abnormalities, "
           "please restart the software.")
            + QLatin1Char('\n') + usedText,
        tr("Restart now"), tr("Restart later"));
    bool closing = false;
    if (answer == 1 && m_frame) {
        // Remembered first: the process starts from the close that is finally
        // accepted, after every save question was passed.
        setRestartPending(true);
        closing = m_frame->frameWindow()->close();
    }
    s_memoryQuestionShown = false;
    return closing;
}

// ---- count display -----------------------------------------------------------------

void MdiView::refreshOutlinePageBar(bool showOutline)
{
    if (OutlineForCanvas* outline = m_frame ? m_frame->get<OutlineForCanvas>() : nullptr)
        outline->refreshOutlinePage(showOutline);
}

void MdiView::updateCountDisplay(JXPage* page)
{
    AppFrame* mw = m_frame;
    if (page) {
        if (mw) {
            mw->refreshPageBar();
            mw->refreshPreviewDock(m_document ? m_document->indexOf(page) : -1);
        }
        refreshOutlinePageBar(true);
        return;
    }
    if (!mw)
        return;
    if (!m_document || !m_page) {
        mw->setStatusBarCount(QString());
        return;
    }
    WindowForDocuments* host = mw->get<WindowForDocuments>();
    int count = 0;
    int characters = 0;
    QString text;
    JXMultiSel* multi = m_selection ? m_selection->objToMultiSel() : nullptr;
    if (multi) {
        const QVector<JXItem*> items = selectedItems();
        count = items.size();
        for (JXItem* item : items)
            if (JXText* t = item ? static_cast<JXOpeObject*>(item)->text() : nullptr)
                characters += t->plainText().length();
        text = QStringLiteral("%1 %2").arg(tr("Count:")).arg(count);
    } else if (m_selection) {
        text = QStringLiteral("[%1 %2]").arg(m_selection->typeNameU()).arg(m_selection->id());
        count = 1;
        if (JXText* t = m_selection->text())
            characters = t->plainText().length();
    } else {
        const bool statisticsVisible = host && host->isWordCountShown();
        const QPair<int, int> counts = m_page->getShapeCount(statisticsVisible);
        count = counts.first;
        characters = counts.second;
        text = QStringLiteral("%1 %2").arg(tr("Count:")).arg(count);
    }
    if (host)
        host->showWordCount(count, characters);
    mw->setStatusBarCount(text);
    refreshOutlinePageBar(false);
}
