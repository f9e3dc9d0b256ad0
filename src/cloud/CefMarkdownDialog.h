#pragma once
// Imports a Markdown file as outline rows through the hidden Markdown page:
// reads the file, hands it to the page once loaded (a large one in pieces,
// to that page and pages beside it) and passes the rows on, read off the
// window's thread. Never on screen itself: user input waits
// until an import that takes over a second shows its progress, whose Cancel
// ends it. Ends on the rows, an empty render, a time-out or Cancel. The
// window's dialog is kept with its loaded page, so later imports skip loading
// the page and the engine's start.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QVector>

#include "MarkdownPieces.h"
#include "MdData.h"

class CefMarkdownView;
class QEventLoop;
class QProgressDialog;
class QTimer;

class CefMarkdownDialog : public QDialog
{
    Q_OBJECT
public:
    CefMarkdownDialog(QWidget* parent, QWidget* placement);
    // The dialog kept for the window (made on first use, a child of it).
    static CefMarkdownDialog* reusable(QWidget* window);
    // Whether the page has loaded and takes texts at once.
    bool isPageReady() const { return m_pageReady; }
    bool isRunning() const { return m_running; }
    // Starts loading the page ahead of an import (while the user picks the file).
    void preparePage();
    // A Markdown file named at the start: the window's page is made once the
    // engine's libraries are in and painted has drawn (so the first paint
    // waits for nothing).
    static void preparePageAfterPaint(QWidget* window, QWidget* painted);

    CefMarkdownView* view() const { return m_view; }
    bool loadMarkdownFile(QString path);
    QString markdownText() const { return m_text; }
    // The script that hands the text to the page (Base64 keeps it out of the literal).
    static QString sendScript(const QString& text);
    // Whether a web page can be shown in this process at all.
    static bool webEngineAvailable(QString* why = nullptr);
    // How the last run ended.
    enum Outcome { Pending, Imported, Empty, TimedOut, NoEngine, Canceled };
    Outcome outcome() const { return m_outcome; }
    // How long the page may take before the import gives up, with
    // kTimeoutPerMegabyteMs more for each megabyte of the text.
    void setTimeout(int ms);
    static constexpr int kDefaultTimeoutMs = 15000;
    static constexpr int kTimeoutPerMegabyteMs = 5000;
    int timeoutFor(qint64 textLength) const;
    // The progress of the running import once it has taken a second (null before and after).
    QProgressDialog* progress() const;
    // How long an import runs before its progress shows.
    static constexpr int kProgressAfterMs = 1000;
    // A text of at least two pieces of pieceBytes is cut into at most
    // maxPieces pieces, rendered by the window's page and pages beside it
    // (each in a process of its own).
    void setPieces(int pieceBytes, int maxPieces);
    static constexpr int kPieceBytes = 256 * 1024;
    // The pages that render the pieces of one text side by side.
    static int pageCount();
    // The script that hands a piece to a page; its answer is MarkdownPieces::fromAnswer's.
    static QString pieceScript(const QString& text, const MarkdownPieces::Piece& piece, bool first, bool last);
    // How many pieces the last text was rendered in (1: whole).
    int lastPieceCount() const { return m_lastPieces; }

    // Between pieces of the map's build from the rows (done of total work):
    // once kBuildSliceMs have passed, the progress moves and the window's
    // events run (no user input: nothing may change the map meanwhile).
    void buildProgress(int done, int total);
    static constexpr int kBuildSliceMs = 25;
    void setBuildSliceMs(int ms) { m_buildSliceMs = ms; }

signals:
    void outputHtml(QString html, MdDataSheet& dataSheet, QString fileName, bool isMarkdown);
    void exportHtml(QString html);

public slots:
    void cefLoadFinished();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void exporToMindMap(QString html);
    int exec() override;

private:
    void finish(Outcome outcome);
    void sendText();
    void startProgress();
    void updateProgress();
    void sendWhole(const QString& text);
    void startPieces();
    void feed(CefMarkdownView* page);
    void pieceRendered(int run, CefMarkdownView* page, int index, const QVariant& answer);
    void piecesRendered();
    void stopPieces();

    CefMarkdownView* m_view = nullptr;
    QString m_text;
    QTimer* m_timeout = nullptr;
    int m_timeoutMs = kDefaultTimeoutMs;
    QProgressDialog* m_progress = nullptr;
    QTimer* m_progressTick = nullptr;
    QEventLoop* m_loop = nullptr;
    QElapsedTimer m_buildClock;   // since the window's events last ran in the build
    bool m_building = false;
    int m_buildSliceMs = kBuildSliceMs;
    bool m_inputOpen = false;
    bool m_sent = false;   // this run's text went to the page
    Outcome m_outcome = Pending;
    bool m_pageReady = false;
    bool m_running = false;

    // The pieces of the text being rendered, and the pages beside the window's.
    QPointer<QWidget> m_placement;
    QVector<CefMarkdownView*> m_helpers;
    QVector<bool> m_helperReady;
    QVector<CefMarkdownView*> m_busy;
    QString m_whole;
    QVector<MarkdownPieces::Piece> m_pieces;
    QVector<MarkdownPieces::Rendered> m_rendered;
    int m_nextPiece = 0;
    int m_donePieces = 0;
    int m_run = 0;
    int m_pieceBytes = kPieceBytes;
    int m_maxPieces = 0;
    int m_lastPieces = 0;
};
