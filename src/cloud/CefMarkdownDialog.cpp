#include "CefMarkdownDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QThreadPool>
#include <QTimer>


#include "CefBrowserBase.h"
#include "CefFormulaView.h"
#include "CefMarkdownView.h"
#include "RuningLog.h"

namespace {

QString pageUrl()
{
    return CefFormulaView::localPageUrl(QStringLiteral("/Config/SimpleMarkdown/index.html"));
}

} // namespace

CefMarkdownDialog::CefMarkdownDialog(QWidget* parent, QWidget* placement) : QDialog(parent)
{
    // pieces only where pages render them side by side
    m_maxPieces = pageCount() > 1 ? 2 * pageCount() : 1;
    m_placement = placement;
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(kDefaultTimeoutMs);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (!m_running)
            return;
        RuningLog::errorLog(QStringLiteral("markdown import: the page did not answer"));
        finish(TimedOut);
    });
    if (!placement)
        return;
    m_view = new CefMarkdownView(this, placement, 13, pageUrl());
    m_view->setReadApart(true);
    // Off screen where it is put: no window manager places it over the window.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    move(-2000, -2000);
    resize(200, 200);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    m_progressTick = new QTimer(this);
    m_progressTick->setInterval(100);
    connect(m_progressTick, &QTimer::timeout, this, &CefMarkdownDialog::updateProgress);
    connect(m_view, &CefMarkdownView::loadFinished, this, &CefMarkdownDialog::cefLoadFinished);
    // Once the page has answered only the reading of the rows is left.
    connect(m_view, &CefMarkdownView::htmlReceived, this, [this] {
        if (m_sent)
            m_timeout->stop();
    });
    connect(m_view, &CefMarkdownView::exportHtml, this, &CefMarkdownDialog::exporToMindMap);
    connect(m_view, &CefMarkdownView::nothingRendered, this, [this] {
        if (m_running && m_sent)
            finish(Empty);
    });
}

namespace {

// Drops the kept page when its window is asked to close: a hidden page must
// not hold up the window's close, which waits for the open pages.
class KeptPageCloser : public QObject
{
public:
    KeptPageCloser(QWidget* window, CefMarkdownDialog* dialog) : QObject(window), m_dialog(dialog) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched == parent() && m_dialog && !m_dialog->isRunning())
            delete m_dialog.data();
        return false;
    }

private:
    QPointer<CefMarkdownDialog> m_dialog;
};

} // namespace

CefMarkdownDialog* CefMarkdownDialog::reusable(QWidget* window)
{
    static QPointer<CefMarkdownDialog> kept;
    if (!kept || kept->parentWidget() != window) {
        delete kept.data();
        kept = new CefMarkdownDialog(window, window);
        if (window)
            window->installEventFilter(new KeptPageCloser(window, kept));
    }
    return kept;
}

bool CefMarkdownDialog::webEngineAvailable(QString* why)
{
    const QString refusal = CefBrowserBase::sandboxRefusal();
    if (!refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return false;
    }
    return CefBrowserBase::factory(why) != nullptr;
}

void CefMarkdownDialog::setTimeout(int ms)
{
    m_timeoutMs = ms;
}

int CefMarkdownDialog::timeoutFor(qint64 textLength) const
{
    return int(qMin<qint64>(m_timeoutMs + textLength / (1 << 20) * kTimeoutPerMegabyteMs, 3600000));
}

QProgressDialog* CefMarkdownDialog::progress() const
{
    return m_progress && m_progress->isVisible() ? m_progress : nullptr;
}

void CefMarkdownDialog::startProgress()
{
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    m_progress = new QProgressDialog(tr("Converting the Markdown file..."), tr("Cancel"), 0, 1, window);
    m_progress->setWindowTitle(tr("Import"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(kProgressAfterMs);
    // starts the clock of its showing; then busy until the rows are read
    m_progress->setValue(0);
    m_progress->setRange(0, 0);
    connect(m_progress, &QProgressDialog::canceled, this, [this] {
        if (m_running && m_outcome == Pending)
            finish(Canceled);
    });
    m_progressTick->start();
}

void CefMarkdownDialog::updateProgress()
{
    if (!m_progress)
        return;
    if (!m_pieces.isEmpty() && m_progress->isVisible()) {
        m_progress->setRange(0, m_pieces.size());
        m_progress->setValue(m_donePieces);
    }
    if (m_view && m_view->isReading()) {
        if (m_progress->maximum() == 0) {
            m_progress->setLabelText(tr("Reading the topics..."));
            m_progress->setRange(0, 1000);
        }
        // Before its second, it shows when its own clock says (not at a value's guess).
        if (m_progress->isVisible())
            m_progress->setValue(m_view->readingProgress());
    }
    // Shown, it takes the user's input (Cancel); the window below is blocked by it.
    if (m_progress->isVisible() && !m_inputOpen && m_loop)
        m_loop->quit();
}

bool CefMarkdownDialog::loadMarkdownFile(QString path)
{
    m_text.clear();
    if (path.isEmpty() || !m_view)
        return false;
    // a late answer of an earlier run may still be read apart
    m_view->stopReading();
    m_view->setFileName(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_text = QString::fromUtf8(file.readAll());
    return true;
}

QString CefMarkdownDialog::sendScript(const QString& text)
{
    return QStringLiteral("var tmpText = '%1';var base64 = new BASE64();var data = base64.decode(tmpText);")
        .arg(QString::fromLatin1(text.toUtf8().toBase64()));
}

void CefMarkdownDialog::preparePage()
{
    if (!m_view || m_pageReady || m_running || isVisible())
        return;
    // Shown off screen, the view makes its browser; hidden again once loaded.
    show();
    if (!m_view->hasBrowserHost())
        hide();
}

namespace {

// Prepares the window's page once the engine's libraries are in and the
// watched widget has painted, then goes.
class PageAfterPaint : public QObject
{
public:
    PageAfterPaint(QWidget* window, QWidget* painted) : QObject(window), m_window(window)
    {
        painted->installEventFilter(this);
        QPointer<PageAfterPaint> self(this);
        CefBrowserBase::preloadEngine([self] {
            if (self) {
                self->m_loaded = true;
                self->start();
            }
        });
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            watched->removeEventFilter(this);
            // after this paint has been drawn
            QTimer::singleShot(0, this, [this] { start(); });
        }
        return false;
    }

private:
    void start()
    {
        if (!m_loaded || !m_painted)
            return;
        if (m_window && CefMarkdownDialog::webEngineAvailable())
            CefMarkdownDialog::reusable(m_window)->preparePage();
        deleteLater();
    }

    QPointer<QWidget> m_window;
    bool m_loaded = false;
    bool m_painted = false;
};

} // namespace

void CefMarkdownDialog::preparePageAfterPaint(QWidget* window, QWidget* painted)
{
    if (window && painted && CefBrowserBase::sandboxRefusal().isEmpty())
        new PageAfterPaint(window, painted);
}

void CefMarkdownDialog::cefLoadFinished()
{
    m_pageReady = true;
    if (m_running)
        sendText();
    else
        hide();
}

void CefMarkdownDialog::sendText()
{
    if (!m_view)
        return;
    m_sent = true;
    m_lastPieces = 1;
    if (m_maxPieces > 1 && m_text.size() >= 2 * qint64(m_pieceBytes)) {
        m_whole = MarkdownPieces::normalized(m_text);
        m_pieces = MarkdownPieces::split(m_whole, int(qMin<qint64>(m_maxPieces, m_whole.size() / m_pieceBytes)));
        if (m_pieces.size() > 1) {
            m_text.clear();
            startPieces();
            return;
        }
        m_pieces.clear();
        m_whole.clear();
    }
    sendWhole(m_text);
    m_text.clear();
}

void CefMarkdownDialog::sendWhole(const QString& text)
{
    m_view->runJavaScript(sendScript(text));
    m_view->runJavaScript(QStringLiteral("window.$qt.jsCallExportToMap(marked(data));"));
}

void CefMarkdownDialog::setPieces(int pieceBytes, int maxPieces)
{
    m_pieceBytes = qMax(1, pieceBytes);
    m_maxPieces = maxPieces;
}

int CefMarkdownDialog::pageCount()
{
    return qBound(1, QThread::idealThreadCount() - 1, 6);
}

QString CefMarkdownDialog::pieceScript(const QString& text, const MarkdownPieces::Piece& piece, bool first, bool last)
{
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("window.renderPiece('%1', %2, %3, %4);")
        .arg(QString::fromLatin1(text.midRef(piece.start, piece.length).toUtf8().toBase64()), flag(first), flag(last),
             flag(piece.closerAfter));
}

void CefMarkdownDialog::startPieces()
{
    m_rendered = QVector<MarkdownPieces::Rendered>(m_pieces.size());
    m_nextPiece = 0;
    m_donePieces = 0;
    m_busy.clear();
    // The pages beside the window's are made with the first text that needs them and kept.
    if (m_helpers.isEmpty()) {
        for (int i = 1; i < pageCount(); ++i) {
            auto* helper = new CefMarkdownView(this, m_placement, 13, pageUrl());
            helper->resize(size());
            const int index = m_helpers.size();
            m_helpers.append(helper);
            m_helperReady.append(false);
            connect(helper, &CefMarkdownView::loadFinished, this, [this, helper, index] {
                m_helperReady[index] = true;
                if (m_running && !m_pieces.isEmpty())
                    feed(helper);
            });
            helper->show();
        }
    }
    feed(m_view);
    for (int i = 0; i < m_helpers.size(); ++i)
        if (m_helperReady.at(i))
            feed(m_helpers.at(i));
}

void CefMarkdownDialog::feed(CefMarkdownView* page)
{
    if (m_nextPiece >= m_pieces.size() || m_busy.contains(page))
        return;
    const int index = m_nextPiece++;
    m_busy.append(page);
    const int run = m_run;
    QPointer<CefMarkdownDialog> self(this);
    page->runJavaScript(pieceScript(m_whole, m_pieces.at(index), index == 0, index == m_pieces.size() - 1),
                        [self, run, page, index](const QVariant& answer) {
                            if (self)
                                self->pieceRendered(run, page, index, answer);
                        });
}

void CefMarkdownDialog::pieceRendered(int run, CefMarkdownView* page, int index, const QVariant& answer)
{
    if (run != m_run)
        return;
    m_busy.removeAll(page);
    if (!m_running || m_outcome != Pending || index >= m_rendered.size())
        return;
    m_rendered[index] = MarkdownPieces::fromAnswer(answer);
    ++m_donePieces;
    if (m_donePieces == m_pieces.size())
        piecesRendered();
    else
        feed(page);
}

void CefMarkdownDialog::piecesRendered()
{
    // After a piece with HTML of the file itself, the rest is rendered as one
    // piece: that HTML may reach into what follows it.
    for (int k = 0; k + 1 < m_pieces.size(); ++k) {
        if (!m_rendered.at(k).raw)
            continue;
        MarkdownPieces::Piece& tail = m_pieces[k];
        tail.length = m_whole.size() - tail.start;
        tail.closerAfter = false;
        m_pieces.resize(k + 1);
        m_rendered.resize(k + 1);
        m_rendered[k] = {};
        m_nextPiece = k;
        m_donePieces = k;
        feed(m_view);
        return;
    }
    QString html;
    const bool joined = MarkdownPieces::join(m_pieces, m_rendered, &html);
    m_lastPieces = joined ? m_pieces.size() : 1;
    const QString whole = m_whole;
    m_pieces.clear();
    m_rendered.clear();
    m_whole.clear();
    if (!joined) {
        RuningLog::log(QStringLiteral("markdown import: rendered whole"));
        sendWhole(whole);
        return;
    }
    m_view->cefExportToMap(html);
}

void CefMarkdownDialog::stopPieces()
{
    ++m_run;
    // A page still at its piece is loaded afresh.
    for (int i = 0; i < m_helpers.size(); ++i) {
        if (m_busy.contains(m_helpers.at(i))) {
            m_helperReady[i] = false;
            m_helpers.at(i)->refresh();
        }
    }
    m_busy.clear();
    m_pieces.clear();
    m_rendered.clear();
    m_whole.clear();
}

void CefMarkdownDialog::exporToMindMap(QString html)
{
    // An answer before this run's text went is a late one of an earlier run.
    if (!m_running || !m_sent || m_outcome != Pending)
        return;
    m_timeout->stop();
    m_outcome = Imported;
    m_progressTick->stop();
    if (m_progress) {
        m_progress->setLabelText(tr("Building the map..."));
        m_progress->setCancelButton(nullptr);
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_progress->installEventFilter(this);
        m_progress->repaint();
    }
    // The window stays until its new map is whole.
    QPointer<QWidget> window = parentWidget() ? parentWidget()->window() : nullptr;
    if (window)
        window->installEventFilter(this);
    m_building = true;
    m_buildClock.start();
    emit outputHtml(html, m_view->rows(), m_view->fileName(), true);
    m_building = false;
    if (window)
        window->removeEventFilter(this);
    // Many rows take a while to delete: a thread of the pool does it.
    const QVector<MdData*> rows = m_view->rows().takeRows();
    QThreadPool::globalInstance()->start([rows] { qDeleteAll(rows); });
    reject();
}

void CefMarkdownDialog::buildProgress(int done, int total)
{
    if (!m_building || (m_buildClock.elapsed() < m_buildSliceMs && done < total))
        return;
    if (m_progress) {
        m_progress->setRange(0, qMax(1, total));
        m_progress->setValue(done);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_buildClock.restart();
}

bool CefMarkdownDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The build cannot stop: the progress and the window stay until the map is whole.
    const bool window = parentWidget() && watched == parentWidget()->window();
    if (m_building && (watched == m_progress || window)
        && (event->type() == QEvent::Close
            || (watched == m_progress
                && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)))) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CefMarkdownDialog::finish(Outcome outcome)
{
    m_timeout->stop();
    if (m_outcome == Pending)
        m_outcome = outcome;
    // A page that did not answer, or whose answer is no longer awaited, is
    // loaded afresh for the next import.
    if ((outcome == TimedOut || outcome == Canceled) && m_view) {
        stopPieces();
        m_view->stopReading();
        if (m_pageReady) {
            m_pageReady = false;
            m_view->refresh();
        }
    }
    reject();
}

int CefMarkdownDialog::exec()
{
    m_outcome = Pending;
    if (!m_view) {
        m_outcome = NoEngine;
        return QDialog::Rejected;
    }
    // Waits taking no user input anywhere until the rows are in, or until
    // the progress shows: then its Cancel takes input, the window is blocked by it.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    setResult(QDialog::Rejected);
    ++m_run;
    m_running = true;
    m_sent = false;
    show();
    // The view makes its browser when shown; without an engine there is nothing to wait for.
    if (!m_view->hasBrowserHost()) {
        finish(NoEngine);
    } else {
        m_timeout->setInterval(timeoutFor(m_text.size()));
        m_timeout->start();
        startProgress();
        if (m_pageReady)
            sendText();
        m_loop = &loop;
        while (m_outcome == Pending) {
            m_inputOpen = m_progress->isVisible();
            loop.exec(m_inputOpen ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        }
        m_loop = nullptr;
        m_progressTick->stop();
        delete m_progress;
        m_progress = nullptr;
        m_inputOpen = false;
    }
    m_running = false;
    m_sent = false;
    // The pages beside the window's are a process each: they go with the import.
    for (CefMarkdownView* helper : qAsConst(m_helpers))
        helper->deleteLater();
    m_helpers.clear();
    m_helperReady.clear();
    m_busy.clear();
    return result();
}
