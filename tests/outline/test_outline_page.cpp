// The outline view with the web engine: scripts reach the page exactly, the
// outline page sanitises topic HTML and makes its exports, and outline mode
// drives the page's zoom and refreshes.
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <poppler-qt5.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "ActionManager.h"
#include "CefOutlineView.h"
#include "ScopedRestore.h"
#include "WaitInLoop.h"
#include "OfficeStyle.h"
#include "ColorUtil.h"
#include "FindCommands.h"
#include "EditCommands.h"
#include "JXAttachment.h"
#include "CefViewHandler.h"
#include "FindReplaceWidget.h"
#include "OutlineToolBtn.h"
#include "OutlineWidget.h"
#include "ImageInk.h"
#include "MdiOutline.h"
#include "ModalResponder.h"
#include "UrlSink.h"
#include "JXImage.h"
#include "JXPaint.h"
#include "JXToggleDrill.h"
#include "JXZip.h"
#include "SensitiveData.h"
#include "outline_fixture.h"
#include "OutlineCommands.h"

namespace {

// Texts, notes and mark names go into the tree's JSON as base64 of their UTF-8 bytes. Quotes,
// markup and characters beyond Latin-1 thus need no escaping of their own in the JSON.
QString b64(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toBase64());
}

// Counts the timer events that reach the objects below one widget (its web
// view, page and channel) on this thread.
class TimerCount : public QObject
{
public:
    // The filter sits on the application object, so it sees the events of objects that do not
    // exist yet, such as a timer's owner made while counting. The destructor takes it off again.
    explicit TimerCount(QObject* below) : m_below(below) { qApp->installEventFilter(this); }
    ~TimerCount() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    // Climbs from the receiver through its parents, starting with the receiver itself, and counts
    // the event once when the watched object is met. It returns false so that every event still
    // reaches its target and the timers behave as without the counter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            for (QObject* o = watched; o; o = o->parent())
                if (o == m_below) {
                    ++count;
                    break;
                }
        return false;
    }

private:
    // Only compared by address and never used otherwise, so the counter neither owns it nor keeps
    // it alive.
    QObject* m_below;
};

} // namespace

// Two kinds of tests share this class. The first use makeView() and showLoaded() to put a bare
// view on the copied page and feed it JSON through treeScript(). The others use OutlineFixture and
// shownOutline() to run the program's outline mode, with a real map behind the page. Both look
// into the page through js(). The page works on its own time, so results are mostly polled with
// the QTRY macros.
class TestOutlinePage : public QObject
{
    Q_OBJECT
private:
    // The folder of the copied page, without a slash at its end, so the file names given to
    // makeView() start with one.
    QString m_folder;
    std::unique_ptr<TestConfigDir> m_config;
    std::unique_ptr<QMainWindow> m_main; // the views' placement
    // Everything written into the page's folder, so that cleanupTestCase() removes exactly that.
    QStringList m_copied;
    // Windows made by makeView() for the running test. The QPointer turns null if a window goes
    // away earlier, which makes the delete in cleanup() harmless.
    QList<QPointer<QWidget>> m_windows;

    // The layout makes the view a child of the new window, so deleting the window in cleanup()
    // deletes the view too. Nothing is shown here; showLoaded() does that and waits for the page.
    CefOutlineView* makeView(const QString& file)
    {
        auto* window = new QWidget;
        m_windows.append(window);
        window->resize(600, 400);
        new QVBoxLayout(window);
        auto* view = new CefOutlineView(window, m_main.get(), 17, QUrl::fromLocalFile(m_folder + file).toString());
        window->layout()->addWidget(view);
        return view;
    }

    // Shows the window, then waits up to twenty seconds for the page to finish loading. False
    // means that there is no client to listen to or that the time ran out. The spy is set up
    // before wait() runs the event loop, so a load that ends in that loop is not missed.
    bool showLoaded(CefBrowserBase* view)
    {
        view->window()->show();
        if (!view->client())
            return false;
        QSignalSpy finished(view->client(), &CefViewHandler::cefLoadFinished);
        return finished.wait(20000);
    }

    // Runs a script and returns its value, running the event loop meanwhile. Scripts called only
    // for their effect end in "true", which gives them a plain value to send back. A script that
    // throws or takes too long gives a value that reads as false, 0 or empty, so a poll simply
    // tries again.
    static QVariant js(CefBrowserBase* view, const QString& script)
    {
        // The answer may come after a time-out: it lands in state kept alive for it.
        struct Answer
        {
            QVariant value;
            bool done = false;
        };
        // The callback holds its own share of the answer, so whichever of the two ends last, this
        // function or the callback, frees it.
        auto answer = std::make_shared<Answer>();
        view->runJavaScript(script, [answer](const QVariant& v) {
            answer->value = v;
            answer->done = true;
        });
        if (!waitInLoop([&] { return answer->done; }, 10000))
            return QVariant();
        return answer->value;
    }

    // Outline mode of the fixture's window, its page loaded and given the tree.
    static CefOutlineView* shownOutline(OutlineFixture& f)
    {
        // A fixed size, because the number of rows the page makes depends on the height of its
        // window.
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        // Two things have to be over: the page's first load and the sending of a tree. The rows
        // themselves may still be on their way, so callers wait for those on their own. A time-out
        // gives null.
        if (!waitInLoop([view] { return !view->isFirstLoad() && !view->lastTreeScript().isEmpty(); }, 20000))
            return nullptr;
        return view;
    }

    // The page's export of a kind (base64 of the file, its name through out).
    static QByteArray exported(CefBrowserBase* view, const QString& kind, QString* name = nullptr)
    {
        // The slot is emptied first, or the result of an earlier export from the same page would
        // be taken for this one.
        js(view, "window.out = null; true");
        view->runJavaScript(QString("window.DataManager.outputText('%1', '%2').then(function (r) { window.out = r; })")
                                .arg(kind, b64("Plan.rmfx")));
        // The promise stores its result in window.out and this polls for it. The result could
        // still be undefined, which is why the scripts below ask whether window.out is set before
        // reading from it.
        if (!waitInLoop([&] { return js(view, "window.out !== null").toBool(); }, 30000))
            return QByteArray();
        if (name)
            *name = js(view, "window.out ? window.out.name : ''").toString();
        return QByteArray::fromBase64(js(view, "window.out ? window.out.data : ''").toString().toLatin1());
    }

    // The picture of an exported PNG, or a PDF's page drawn at 144 dpi (1.5
    // pixels a CSS pixel, as the PNG).
    static QImage exportedPicture(const QByteArray& data, const QString& kind, int page = 0)
    {
        // A PNG is read as it is. For a PDF, 144 dpi against the 96 CSS pixels of an inch gives
        // the same scale of 1.5. Data that is no PDF, or a page beyond the last, gives a null
        // image for the caller to check.
        if (kind == "image")
            return QImage::fromData(data, "PNG");
        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::loadFromData(data));
        // The page is declared after its document and so is destroyed before it, which Poppler
        // needs.
        std::unique_ptr<Poppler::Page> at(pdf && page < pdf->numPages() ? pdf->page(page) : nullptr);
        return at ? at->renderToImage(144, 144) : QImage();
    }

    static int pdfPages(const QByteArray& data)
    {
        // Data that Poppler cannot read counts as 0 pages, so a check for a least number of pages
        // fails on it as well.
        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::loadFromData(data));
        return pdf ? pdf->numPages() : 0;
    }

    // Why a PDF's pages are not text ("" when they are): every page has
    // words, the fonts are embedded (glyphs drawn, not an invisible layer
    // over a picture) and no picture in it is nearly a page (794 x 1123 CSS
    // pixels for A4) large.
    static QString notRealText(const QByteArray& data)
    {
        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::loadFromData(data));
        if (!pdf || pdf->isLocked() || pdf->numPages() < 1)
            return "not a PDF";
        for (int i = 0; i < pdf->numPages(); ++i) {
            std::unique_ptr<Poppler::Page> page(pdf->page(i));
            // textList() hands its boxes over to the caller. Whether there were any is noted
            // first, then they are freed, so the early return leaks none.
            const QList<Poppler::TextBox*> words = page->textList();
            const bool none = words.isEmpty();
            qDeleteAll(words);
            if (none)
                return QString("page %1 has no text").arg(i + 1);
        }
        const QList<Poppler::FontInfo> fonts = pdf->fonts();
        if (fonts.isEmpty())
            return "no font";
        for (const Poppler::FontInfo& font : fonts)
            if (!font.isEmbedded())
                return "font not embedded: " + font.name();
        // Looks through the raw file for dictionaries of pictures, allowing one dictionary nested
        // inside. Latin-1 turns each byte into one character, so binary data does not upset the
        // search. The streams' own dictionaries are not compressed in a PDF, so they can be read
        // this way.
        QRegularExpressionMatchIterator it = QRegularExpression("<<([^<>]|<<[^<>]*>>)*/Subtype\\s*/Image([^<>]|<<[^<>]*>>)*>>")
                                                 .globalMatch(QString::fromLatin1(data));
        while (it.hasNext()) {
            const QString dict = it.next().captured(0);
            const int w = QRegularExpression("/Width\\s+(\\d+)").match(dict).captured(1).toInt();
            const int h = QRegularExpression("/Height\\s+(\\d+)").match(dict).captured(1).toInt();
            // The limit lies well under a page of 794 x 1123 and far above the pictures these
            // tests use, such as 60 x 40. A size that is not found reads as 0 and passes.
            if (w > 400 || h > 400)
                return QString("a picture of %1 x %2").arg(w).arg(h);
        }
        return QString();
    }

    // Here only the number of matching pixels is wanted, and colourBox() gives it through its last
    // argument. The box itself is dropped.
    static int pixelsNear(const QImage& image, const QColor& c, int tolerance)
    {
        int n = 0;
        colourBox(image, c, tolerance, &n);
        return n;
    }

    // A picture of one plain colour as a data URL. The colour is what the tests look for later, in
    // an exported page or in the files of a Word document.
    static QString pngUrl(const QColor& c, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(c);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return "data:image/png;base64," + QString::fromLatin1(png.toBase64());
    }

    // The smallest tree with everything the sanitising test needs: a main topic with the given
    // HTML and a note, and one child. The page therefore shows two topics.
    static QString tree(const QString& textHtml)
    {
        QJsonObject root{{"id", 1}, {"text", b64(textHtml)}, {"note", b64("<body><p>a note</p></body>")},
                         {"subs", QJsonArray{QJsonObject{{"id", 2}, {"text", b64("<p>child</p>"), }, {"subs", QJsonArray()}}}}};
        return QString::fromUtf8(QJsonDocument(QJsonArray{root}).toJson(QJsonDocument::Compact));
    }

private slots:
    // Runs once before all tests. The order matters: the web engine must be there, the page's
    // files must lie in their folder, and the address and the settings folder must be set before
    // any window asks for them.
    void initTestCase()
    {
        QString error;
        QVERIFY2(CefBrowserBase::factory(&error), qPrintable(error));
        // The outline page as built, copied to where the program looks for it
        // (the web data folder of this test's own data home), with a probe page beside it.
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                   + QStringLiteral("/ramiflow/web/outline");
        QVERIFY(QDir().mkpath(m_folder));
        const QDir built(QCoreApplication::applicationDirPath() + "/../outline");
        for (const char* f : {"index.html", "render.js", "outline.js", "outline.css", "edit.js", "edit.css", "purify.min.js"}) {
            // QFile::copy() does not overwrite, so a file left by an earlier run is removed first.
            // Otherwise the copy would fail, or a page built earlier would be tested.
            QFile::remove(m_folder + "/" + f);
            QVERIFY2(QFile::copy(built.filePath(f), m_folder + "/" + f), f);
            m_copied << m_folder + "/" + f;
        }
        // The probe page has the two entry points that treeScript() calls and only stores what
        // they are given. The JSON can thus be compared as it arrived, without the outline page
        // reading it.
        QFile probe(m_folder + "/probe.html");
        QVERIFY(probe.open(QIODevice::WriteOnly));
        probe.write("<!DOCTYPE html><html><body><script>"
                    "window.initDataManager = function (j) { window.got = j; };"
                    "window.DataManager = { updateDataByPC: function (j, t) { window.got = j; window.type = t; } };"
                    "</script></body></html>");
        m_copied << probe.fileName();
        SensitiveData::s_outLinerUrl = QStringLiteral("/outline/index.html");
        m_config = std::make_unique<TestConfigDir>();
        m_main = makeMainWindow();
    }
    void cleanupTestCase()
    {
        // The main window was made last and goes first, while the settings folder it was made with
        // still exists.
        m_main.reset();
        m_config.reset();
        for (const QString& f : m_copied)
            QFile::remove(f);
        // rmdir() removes only an empty folder, so anything in it that this test did not put there
        // stays.
        QDir().rmdir(m_folder);
    }
    // Runs after every test and every data row, so a view and its page do not live on into the
    // next one.
    void cleanup()
    {
        for (const QPointer<QWidget>& w : m_windows)
            delete w.data();
        m_windows.clear();
    }

    // The script carries the JSON inside a template literal, so the rows hold what has a meaning
    // there: the closing backquote, the backslash, the start of a placeholder and the two Unicode
    // line separators.
    void jsonReachesThePageExactly_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("firstLoad");
        QTest::newRow("backquote") << QString("[\"a`b\"]") << true;
        QTest::newRow("backslash") << QString("[\"a\\\\b\\\"c\\u0001\"]") << false;
        // Unescaped, the first text would be evaluated and arrive as "undefined". The last one has
        // backslashes before the placeholder, which shows that the two escapes do not run into
        // each other.
        QTest::newRow("template start") << QString("[\"${window.x}\",\"$\",\"\\\\${\"]") << true;
        QTest::newRow("line separators") << QString::fromUtf8("[\"a\u2028b\u2029c ✓\"]") << false;
    }
    // The first load goes through initDataManager, an update through updateDataByPC, which also
    // gets the name of the change. That is why the type is compared only for the rows that are
    // updates.
    void jsonReachesThePageExactly()
    {
        QFETCH(QString, json);
        QFETCH(bool, firstLoad);
        CefOutlineView* view = makeView("/probe.html");
        QVERIFY(showLoaded(view));
        view->runScript(CefOutlineView::treeScript(json, firstLoad, "cefChangeText"));
        QTRY_COMPARE(js(view, "window.got").toString(), json);
        if (!firstLoad)
            QCOMPARE(js(view, "window.type").toString(), QString("cefChangeText"));
    }

    void topicHtmlIsSanitised()
    {
        CefOutlineView* view = makeView("/index.html");
        QVERIFY(showLoaded(view));
        // The tree is sent only after the sanitising library has loaded. Either type is accepted
        // for it, function or object.
        QTRY_VERIFY(js(view, "typeof window.DOMPurify").toString() == "function"
                    || js(view, "typeof window.DOMPurify").toString() == "object");
        // Each active piece would set window.hit to a number of its own, while the bold run and
        // the coloured paragraph are harmless and have to survive.
        const QString hostile = "<b>bold</b><img src=x onerror=\"window.hit=1\"><script>window.hit=2</script>"
                                "<a href=\"javascript:window.hit=3\">link</a><p style=\"color:red\">kept</p>";
        view->runScript(CefOutlineView::treeScript(tree(hostile), true, QString()));
        // Both topics must be there before anything is looked up. The checks below read the rows
        // once, without polling.
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 2);
        QCOMPARE(js(view, "document.querySelector('.root .text b').textContent").toString(), QString("bold"));
        QCOMPARE(js(view, "document.querySelectorAll('[onerror], .text script, .text a').length").toInt(), 0);
        QCOMPARE(js(view, "document.querySelector('.root .text p').style.color").toString(), QString("red"));
        // Still undefined means that none of the three scripts ran, which the missing elements
        // alone would not show.
        QCOMPARE(js(view, "typeof window.hit").toString(), QString("undefined"));
        QVERIFY(js(view, "document.querySelector('.note').textContent").toString().contains("a note"));
    }

    // The text of the last row made after scrolling to the end of the page.
    static QString lastRowAtTheEnd(CefBrowserBase* view)
    {
        return js(view, "document.scrollingElement.scrollTop = 1e9; var t = document.querySelectorAll('.topic');"
                        " t.length ? t[t.length - 1].textContent : ''")
            .toString();
    }

    // The id of the topic whose row is at the middle of the window (0 for none).
    static int rowInView(CefBrowserBase* view)
    {
        return js(view, "(function () { var e = document.elementFromPoint(innerWidth / 2, innerHeight / 2);"
                        " var t = e && e.closest('.topic'); return t ? Number(t.dataset.id) : 0; })()")
            .toInt();
    }

    // A main topic with the id 1 and count children numbered from the id 10, so child i has the id
    // 10 + i. Each text ends in an escaped "<b>", which must show as letters. With noteEvery at 5,
    // the children 0, 5, 10 and so on carry a note and are taller; 0 gives no notes.
    static QString flatTree(const QString& word, int count, int noteEvery = 0)
    {
        QJsonArray subs;
        for (int i = 0; i < count; ++i) {
            QJsonObject t{{"id", 10 + i}, {"text", b64(QString("<p>%1 %2 &lt;b&gt;</p>").arg(word).arg(i))},
                          {"subs", QJsonArray()}};
            if (noteEvery > 0 && i % noteEvery == 0)
                t.insert("note", b64("<p>a note</p><p>of two lines</p>"));
            subs.append(t);
        }
        return QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"id", 1}, {"text", b64("<p>Root</p>")},
                                                                      {"subs", subs}}})
                                     .toJson(QJsonDocument::Compact));
    }

    // A large tree: the page keeps only the rows near the window, stays as
    // long as all rows, and a scroll-bar jump anywhere shows the rows there
    // without making those before them; a newer tree replaces an older one.
    void largeTreeKeepsRowsNearTheWindow_data()
    {
        QTest::addColumn<double>("at");
        QTest::newRow("start") << 0.0;
        QTest::newRow("a tenth") << 0.1;
        QTest::newRow("middle") << 0.5;
        QTest::newRow("end") << 1.0;
    }
    // Two trees are sent one after the other without waiting, so the second has to win even if the
    // page is still busy with the first. The scroll position then jumps to a share of the whole
    // length, and the rows there are compared with the ones expected.
    void largeTreeKeepsRowsNearTheWindow()
    {
        QFETCH(double, at);
        CefOutlineView* view = makeView("/index.html");
        QVERIFY(showLoaded(view));
        view->runScript(CefOutlineView::treeScript(flatTree("old", 3000), true, QString()));
        view->runScript(CefOutlineView::treeScript(flatTree("new", 4000), false, "undoSlot"));
        // The topic at 0 is the main one, so 1 is its first child. The text begins with the row's
        // bullet.
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic')[1].textContent").toString(), QString("\u2022new 0 <b>"));
        // The page must be as long as if all 4000 rows were there: at a cautious 15 pixels for
        // each that is more than 60000, although few rows really exist.
        QVERIFY(js(view, "document.scrollingElement.scrollHeight").toInt() > 4000 * 15);
        js(view, QString("var s = document.scrollingElement; s.scrollTop = %1 * (s.scrollHeight - innerHeight); true").arg(at));
        QTRY_VERIFY(rowInView(view) > 0);
        // The place expected, by proportion: halfway it is 10 + int(1999.5) = 2009, at a tenth
        // 409. The margin of 200 allows for the estimated heights and for the half window between
        // its top and its middle.
        const int expected = 10 + int(at * 3999);
        QVERIFY2(qAbs(rowInView(view) - expected) < 200, qPrintable(QString::number(rowInView(view))));
        // There must be enough rows to fill the window, but nowhere near all of them. Far from the
        // start, the first child must not be among them.
        const int made = js(view, "document.querySelectorAll('.topic').length").toInt();
        QVERIFY2(made > 10 && made < 300, qPrintable(QString::number(made)));
        QCOMPARE(js(view, "document.querySelectorAll('.topic[data-id=\"10\"]').length").toInt(), at < 0.05 ? 1 : 0);
        // The letters "<b>" in the texts must not have become elements on the way.
        QCOMPARE(js(view, "document.querySelectorAll('.text b').length").toInt(), 0);
        if (at == 1.0)
            QCOMPARE(lastRowAtTheEnd(view), QString("\u2022new 3999 <b>"));
    }

    // Scrolling up from a jump makes rows above whose heights differ from the
    // estimate (some carry notes): the row in view moves exactly as far as the
    // scroll, never jumps. A selection and a fold are the topics' own: a row
    // made again shows them.
    void scrollingKeepsTheRowInViewAndTheState()
    {
        CefOutlineView* view = makeView("/index.html");
        QVERIFY(showLoaded(view));
        view->runScript(CefOutlineView::treeScript(flatTree("row", 3000, 5), true, QString()));
        QTRY_VERIFY(js(view, "!!document.querySelector('.topic[data-id=\"12\"]')").toBool());
        // The row with the id 12 is the third child and carries no note. It is selected here, left
        // far behind and found again twice.
        js(view, "document.querySelector('.topic[data-id=\"12\"] > .row').click(); true");
        QVERIFY(js(view, "document.querySelector('.topic[data-id=\"12\"]').classList.contains('selected')").toBool());

        js(view, "var s = document.scrollingElement; s.scrollTop = s.scrollHeight / 2; true");
        QTRY_VERIFY(rowInView(view) > 0);
        // One step of scrolling, measured inside a single script. It notes the row in the middle
        // and its top, moves up by 250 and has the rows updated at once, not at the next scroll
        // event. Then it looks the topic up again by id, since its element may be a new one. A row
        // that is gone gives -1e9 and fails.
        const QString step = QStringLiteral(
            "(function () { var e = document.elementFromPoint(innerWidth / 2, innerHeight / 2).closest('.topic');"
            " var top = e.getBoundingClientRect().top; document.scrollingElement.scrollTop -= 250;"
            " window.OutlineRender.rows().update(false);"
            " var again = document.querySelector('.topic[data-id=\"' + e.dataset.id + '\"]');"
            " return again ? again.getBoundingClientRect().top - top : -1e9; })()");
        for (int i = 0; i < 30; ++i) {
            // Scrolling up by 250 moves the content down by as much. Rows made above with other
            // heights than estimated must be made up for, or the difference would show here.
            const double moved = js(view, step).toDouble();
            QVERIFY2(qAbs(moved - 250) <= 1, qPrintable(QString::number(moved)));
        }
        // After thirty steps, 7500 pixels in all, rows left behind must have been dropped, or
        // their number would keep growing.
        QVERIFY(js(view, "document.querySelectorAll('.topic').length").toInt() < 300);

        js(view, "document.scrollingElement.scrollTop = 0; true");
        QTRY_VERIFY(js(view, "!!document.querySelector('.topic[data-id=\"12\"]')").toBool());
        QVERIFY(js(view, "document.querySelector('.topic[data-id=\"12\"]').classList.contains('selected')").toBool());
        // The bullet of the main topic folds everything below it. One row is left and the page
        // must shrink to the window, which shows that the space kept for rows not made is given up
        // as well.
        js(view, "document.querySelector('.root > .row .bullet').click(); true");
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 1);
        QCOMPARE(js(view, "document.scrollingElement.scrollHeight <= innerHeight").toBool(), true);
        js(view, "document.querySelector('.root > .row .bullet').click(); true");
        // After unfolding, the row is made again and must still be selected: the selection belongs
        // to the topic, not to the element.
        QTRY_VERIFY(js(view, "!!document.querySelector('.topic[data-id=\"12\"].selected')").toBool());
    }

    // The scroll bar dragged through a long outline whose last rows are
    // taller than the others (they carry notes): each place it is dragged to
    // stays as it was put, and the end of the bar is the end of the outline.
    void scrollBarReachesTheEnd()
    {
        CefOutlineView* view = makeView("/index.html");
        QVERIFY(showLoaded(view));
        QJsonArray subs;
        for (int i = 0; i < 30000; ++i) {
            QJsonObject t{{"id", 10 + i}, {"text", b64(QString("<p>row %1</p>").arg(i))}, {"subs", QJsonArray()}};
            // The last 300 rows are taller. A length estimated from the first rows would come out
            // too short, and the end would be reached too early.
            if (i >= 29700)
                t.insert("note", b64("<p>a note</p><p>of two lines</p>"));
            subs.append(t);
        }
        const QJsonArray tree{QJsonObject{{"id", 1}, {"text", b64("<p>Root</p>")}, {"subs", subs}}};
        view->runScript(CefOutlineView::treeScript(QString::fromUtf8(QJsonDocument(tree).toJson(QJsonDocument::Compact)),
                                                   true, QString()));
        QTRY_VERIFY(rowInView(view) > 0);
        // Each step waits for a drawn frame after the page's scroll handling.
        const QString dragTo = QStringLiteral(
            "window.at = null; (function () { var s = document.scrollingElement;"
            " s.scrollTop = %1 * (s.scrollHeight - innerHeight); var put = s.scrollTop;"
            " requestAnimationFrame(function () { requestAnimationFrame(function () {"
            "   window.at = [put, s.scrollTop, s.scrollHeight - innerHeight].join(' '); }); }); })(); true");
        // The bar's length stays too: rows made as it moves never change the height of the rest.
        double length = -1;
        // Drags through the outline in tenths. Each result holds three numbers: the position set,
        // the position two frames later and the furthest possible one. The first two must agree,
        // and the third must stay the same from step to step.
        for (int step = 1; step <= 10; ++step) {
            js(view, dragTo.arg(step / 10.0));
            QTRY_VERIFY(!js(view, "window.at").isNull());
            const QStringList at = js(view, "window.at").toString().split(' ');
            // At the last step the position may move, as the real heights of the last rows come
            // in. That step is judged after the loop by where it ends.
            if (step == 10)
                break;
            QVERIFY2(qAbs(at[0].toDouble() - at[1].toDouble()) < 1, qPrintable(at.join(' ')));
            // A length of -1 means that there is no earlier step to compare with.
            if (length >= 0)
                QVERIFY2(qAbs(at[2].toDouble() - length) < 1, qPrintable(at.join(' ')));
            length = at[2].toDouble();
        }
        const QStringList at = js(view, "window.at").toString().split(' ');
        QVERIFY2(at[1].toDouble() >= at[2].toDouble() - 1, qPrintable(at.join(' ')));
        // The last row, with the id 10 + 29999 = 30009, must lie fully inside the window, so no
        // part of the outline is beyond the end of the bar.
        QVERIFY(js(view, "var t = document.querySelector('.topic[data-id=\"30009\"]');"
                         " !!t && t.getBoundingClientRect().bottom <= innerHeight").toBool());
    }

    // The refresh after an edit on the map sends the whole tree again: the
    // window keeps its place far down the outline and its selected row.
    void refreshKeepsThePlaceAndTheSelection()
    {
        CefOutlineView* view = makeView("/index.html");
        QVERIFY(showLoaded(view));
        const QString tree = flatTree("row", 3000, 7);
        view->runScript(CefOutlineView::treeScript(tree, true, QString()));
        QTRY_VERIFY(rowInView(view) > 0);
        js(view, "var s = document.scrollingElement; s.scrollTop = s.scrollHeight * 0.6; true");
        // Waiting for an id over 1000 makes sure the jump has taken effect. The place at 0.6 is
        // near the id 1800.
        QTRY_VERIFY(rowInView(view) > 1000);
        const int shown = rowInView(view);
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"]')").arg(shown);
        js(view, row + ".querySelector(':scope > .row').click(); true");
        const double top = js(view, row + ".getBoundingClientRect().top").toDouble();
        // The very same tree is sent as an update. Any move of the rows is then the refresh's
        // doing and not a change of the content.
        view->runScript(CefOutlineView::treeScript(tree, false, "cefChangeText"));
        // The row may be missing for a moment while the page rebuilds, so the script checks that
        // it exists before asking for its class.
        QTRY_VERIFY(js(view, row + " && " + row + ".classList.contains('selected')").toBool());
        QCOMPARE(rowInView(view), shown);
        QVERIFY(qAbs(js(view, row + ".getBoundingClientRect().top").toDouble() - top) <= 1);
    }

    // A folded branch's rows are made when it unfolds (those near the
    // window); the find bar finds rows not made yet and shows the match.
    void rowsNotMadeYetAreFoundAndUnfolded()
    {
        CefOutlineView* view = makeView("/index.html");
        QVERIFY(showLoaded(view));
        // Fifty topics inside one folded branch, with the ids 5000 to 5049, and below that branch
        // 3000 open rows. More rows than a window holds are thus hidden in the fold as well.
        QJsonArray hidden;
        for (int i = 0; i < 50; ++i)
            hidden.append(QJsonObject{{"id", 5000 + i}, {"text", b64(QString("<p>inner %1</p>").arg(i))}, {"subs", QJsonArray()}});
        QJsonArray subs{QJsonObject{{"id", 2}, {"text", b64("<p>folded</p>")}, {"isToggler", true}, {"subs", hidden}}};
        for (int i = 0; i < 3000; ++i)
            subs.append(QJsonObject{{"id", 10 + i}, {"text", b64(QString("<p>row %1</p>").arg(i))}, {"subs", QJsonArray()}});
        const QJsonArray tree{QJsonObject{{"id", 1}, {"text", b64("<p>Root</p>")}, {"subs", subs}}};
        view->runScript(CefOutlineView::treeScript(QString::fromUtf8(QJsonDocument(tree).toJson(QJsonDocument::Compact)),
                                                   true, QString()));
        QTRY_VERIFY(js(view, "!!document.querySelector('.topic[data-id=\"2\"]')").toBool());
        // The folded branch came with its children in the JSON, yet no rows may exist for them.
        QCOMPARE(js(view, "document.querySelectorAll('.topic[data-id=\"2\"] .topic').length").toInt(), 0);
        js(view, "document.querySelector('.topic[data-id=\"2\"] .bullet').click(); true");
        QVERIFY(js(view, "document.querySelectorAll('.topic[data-id=\"2\"] .topic').length").toInt() > 10);
        QVERIFY(js(view, "document.querySelector('.topic[data-id=\"5000\"]').offsetHeight > 0").toBool());
        // Unfolding makes only the rows near the window. Scrolling three windows down has to bring
        // the last of the fifty.
        js(view, "document.scrollingElement.scrollTop += 3 * innerHeight; true");
        QTRY_VERIFY(js(view, "var t = document.querySelector('.topic[data-id=\"5049\"]'); !!t && t.offsetHeight > 0").toBool());

        // Makes sure that the row looked for does not exist yet; otherwise the find bar would have
        // nothing special to do.
        QVERIFY(!js(view, "!!document.querySelector('.topic[data-id=\"3009\"]')").toBool());
        // Setting a field's value from a script sends no event, so the input event is sent by
        // hand. The second button then goes to the next match.
        js(view, "window.DataManager.setFind(); var i = document.querySelectorAll('.find-bar input'); i[0].value = 'row 2999';"
                 "i[0].dispatchEvent(new Event('input')); document.querySelectorAll('.find-bar button')[1].click(); true");
        // Until the row is made the script throws on a null element, which reads as false, so the
        // wait goes on.
        QTRY_VERIFY(js(view, "document.querySelector('.topic[data-id=\"3009\"]').classList.contains('selected')").toBool());
        QVERIFY(js(view, "var r = document.querySelector('.topic[data-id=\"3009\"]').getBoundingClientRect();"
                         " r.top >= 0 && r.bottom <= window.innerHeight").toBool());
    }

    // Each kind is known by the file name the page gives it, with the map's extension replaced,
    // and by its first bytes. A Word file is a zip archive, so it starts as one.
    void exports_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("pdf") << "pdf" << "Plan.pdf" << QByteArray("%PDF-1.4");
        QTest::newRow("image") << "image" << "Plan.png" << QByteArray("\x89PNG");
        QTest::newRow("word") << "word" << "Plan.docx" << QByteArray("PK\x03\x04");
        QTest::newRow("html") << "html" << "Plan.html" << QByteArray("<!DOCTYPE html>");
    }
    // Each export holds the rows' texts, notes, pictures and marks: the PDF
    // as text to search and copy, the Word file as paragraphs and pictures.
    void exports()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        CefOutlineView* view = makeView("/index.html");
        QVERIFY(showLoaded(view));
        // The picture, the mark and the clip art each have a colour of their own. In the Word
        // file, where their names say nothing, the colour tells which is which.
        const QColor red(220, 20, 20), blue(20, 60, 220);
        const QColor green(20, 160, 40);
        // A clip art travels as the bare base64 of its SVG text, unlike pictures and marks, which
        // are objects with a data URL.
        const QString clipart = QString::fromLatin1(
            QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                           "<rect width=\"20\" height=\"20\" fill=\"%1\"/></svg>").arg(green.name()).toUtf8().toBase64());
        const QJsonObject child{{"id", 2}, {"text", b64("<p>child</p>")}, {"subs", QJsonArray()},
                                {"marks", QJsonArray{QJsonObject{{"url", pngUrl(blue, 16, 16)}, {"markName", b64("m")}}}},
                                {"cliparts", QJsonArray{clipart}}};
        // runs of different formats, their spaces at the runs' ends
        const QJsonObject mixed{{"id", 3}, {"text", b64("<p>Press <b>Enter</b> to add topic</p>")},
                                {"subs", QJsonArray()}};
        const QJsonObject root{{"id", 1}, {"text", b64("<p>Topic ✓ 🚀</p>")},
                               {"note", b64("<body><p>a note</p><p>its second line</p></body>")},
                               {"pictures", QJsonArray{QJsonObject{{"id", 5}, {"url", pngUrl(red, 60, 40)},
                                                                   {"width", 60}, {"height", 40}}}},
                               {"subs", QJsonArray{child, mixed}}};
        view->runScript(CefOutlineView::treeScript(QString::fromUtf8(QJsonDocument(QJsonArray{root}).toJson(QJsonDocument::Compact)),
                                                   true, QString()));
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 3);
        QString madeName;
        const QByteArray data = exported(view, kind, &madeName);
        QCOMPARE(madeName, name);
        QVERIFY(data.startsWith(start));
        // The PDF holds the text as drawn: a character no font here has is no text.
        const QStringList texts{QString::fromUtf8(kind == "pdf" ? "Topic ✓" : "Topic ✓ 🚀"), "child", "a note",
                                "its second line"};
        if (kind == "html") {
            for (const QString& t : texts)
                QVERIFY2(QString::fromUtf8(data).contains(t), qPrintable(t));
        } else if (kind == "pdf") {
            const QString notText = notRealText(data);
            QVERIFY2(notText.isEmpty(), qPrintable(notText));
            std::unique_ptr<Poppler::Document> pdf(Poppler::Document::loadFromData(data));
            QVERIFY(pdf && !pdf->isLocked());
            std::unique_ptr<Poppler::Page> page(pdf->page(0));
            QVERIFY(page);
            const QString text = page->text(QRectF());
            for (const QString& t : texts)
                QVERIFY2(text.contains(t), qPrintable(text));
            // The row is made of three runs in two formats. The spaces at their borders belong to
            // the text and must not be lost between the runs.
            QVERIFY2(text.contains("Press Enter to add topic"), qPrintable(text));
            // The main topic above its child, indented.
            const QList<QRectF> topic = page->search(QString::fromUtf8("Topic"));
            // search() gives rectangles in which y grows downwards, so the main topic's bottom
            // edge must not lie below the child's top, give or take a point.
            const QList<QRectF> sub = page->search("child");
            QVERIFY(!topic.isEmpty() && !sub.isEmpty());
            QVERIFY(topic.first().bottom() <= sub.first().top() + 1);
            QVERIFY(sub.first().left() > topic.first().left());
        } else if (kind == "word") {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            QFile file(dir.filePath("out.docx"));
            // The bytes must all be written and the file closed before the archive is read back by
            // its name.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
            file.close();
            QVERIFY(JXZip::unZip(file.fileName(), dir.filePath("x")));
            QFile document(dir.filePath("x/word/document.xml"));
            QVERIFY(document.open(QIODevice::ReadOnly));
            const QString xml = QString::fromUtf8(document.readAll());
            for (const QString& t : texts)
                QVERIFY2(xml.contains(t), qPrintable(t));
            // One drawing each for the picture, the mark and the clip art. The relations file then
            // leads from them to the image files, with paths relative to the word folder.
            QCOMPARE(xml.count("<w:drawing>"), 3);
            // The picture, the mark and the clip art as the files their relations name.
            QFile rels(dir.filePath("x/word/_rels/document.xml.rels"));
            QVERIFY(rels.open(QIODevice::ReadOnly));
            const QString relsXml = QString::fromUtf8(rels.readAll());
            QList<QColor> colours;
            QRegularExpressionMatchIterator it = QRegularExpression("Target=\"(media/[^\"]+)\"").globalMatch(relsXml);
            while (it.hasNext()) {
                const QImage image(dir.filePath("x/word/" + it.next().captured(1)));
                QVERIFY(!image.isNull());
                colours << image.pixelColor(image.width() / 2, image.height() / 2);
            }
            // The order is part of the check: first the main topic's picture, then the child's
            // mark and its clip art. The colour is read at the centre, away from any blended edge.
            QCOMPARE(colours, (QList<QColor>{red, blue, green}));
        }
    }

    // The PDF and the picture show the rows as the outline does: pictures,
    // marks, notes, bold main topic, indented sub-topics; PDF pages end
    // between rows.
    void exportedPicturesShowTheRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        QTest::newRow("pdf") << "pdf" << false;
        QTest::newRow("image") << "image" << false;
        // Exports are on white paper whatever the window's look.
        QTest::newRow("pdf, dark window") << "pdf" << true;
        QTest::newRow("image, dark window") << "image" << true;
    }
    // The export is drawn as pixels and searched for the test's colours. Both kinds come at the
    // same scale from exportedPicture(), so one set of numbers serves for the two.
    void exportedPicturesShowTheRows()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        CefOutlineView* view = makeView("/index.html");
        QVERIFY(showLoaded(view));
        if (dark)
            js(view, "window.DataManager.setTheme('dark'); true");
        const QColor red(220, 20, 20), blue(20, 60, 220);
        QJsonArray subs;
        for (int i = 0; i < 3; ++i)
            subs.append(QJsonObject{{"id", 10 + i}, {"text", b64(QString("<p>child %1</p>").arg(i))},
                                    {"numbering", QString("%1.").arg(i + 1)}, {"subs", QJsonArray()},
                                    {"marks", QJsonArray{QJsonObject{{"url", pngUrl(blue, 16, 16)}, {"width", 16},
                                                                     {"height", 16}, {"markName", b64("m")}}}}});
        const QJsonObject root{{"id", 1}, {"text", b64("<p>Main</p>")}, {"note", b64("<body><p>a note</p></body>")},
                               {"pictures", QJsonArray{QJsonObject{{"id", 5}, {"url", pngUrl(red, 60, 40)},
                                                                   {"width", 60}, {"height", 40}}}},
                               {"subs", subs}};
        view->runScript(CefOutlineView::treeScript(QString::fromUtf8(QJsonDocument(QJsonArray{root}).toJson(QJsonDocument::Compact)),
                                                   true, QString()));
        // The main topic and its three children must be in the page before the export is asked
        // for.
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 4);
        const QImage picture = exportedPicture(exported(view, kind), kind);
        QVERIFY(!picture.isNull());
        // White paper: most of it.
        QVERIFY2(pixelsNear(picture, Qt::white, 4) > picture.width() * picture.height() / 2, qPrintable(kind));
        const double scale = 1.5;
        // The picture at its size, three marks, the note's background.
        QVERIFY2(pixelsNear(picture, red, 40) >= int(60 * 40 * scale * scale * 0.8), qPrintable(kind));
        QVERIFY(pixelsNear(picture, blue, 40) >= int(3 * 16 * 16 * scale * scale * 0.8));
        QVERIFY(pixelsNear(picture, QColor(0xff, 0xfb, 0xe6), 4) > 500);
        // Sub-topic rows are indented: their marks start right of the main topic's picture.
        QVERIFY(colourBox(picture, blue, 40).left() > colourBox(picture, red, 40).left());
        // A picture has no pages, so the rest concerns the PDF only.
        if (kind != "pdf")
            return;

        // Many rows: several A4 pages, none of them blank.
        QJsonArray many;
        for (int i = 0; i < 150; ++i)
            many.append(QJsonObject{{"id", 100 + i}, {"text", b64(QString("<p>row %1</p>").arg(i))}, {"subs", QJsonArray()}});
        view->runScript(CefOutlineView::treeScript(
            QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"id", 1}, {"text", b64("<p>Main</p>")}, {"subs", many}}})
                                  .toJson(QJsonDocument::Compact)),
            false, "undoSlot"));
        // The export shows every row, made in the page or not yet.
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic')[1].textContent").toString(), QString("\u2022row 0"));
        // Fewer than 151 rows prove that some were never made, so the export below has to bring
        // them in on its own.
        QVERIFY(js(view, "document.querySelectorAll('.topic').length").toInt() < 151);
        js(view, "document.scrollingElement.scrollTop = 600; true");
        QTRY_VERIFY(js(view, "document.scrollingElement.scrollTop").toInt() > 0);
        // The position is read back instead of taking the 600 that was set, since the page may
        // round or limit it.
        const int scrolled = js(view, "document.scrollingElement.scrollTop").toInt();
        const QByteArray pdf = exported(view, kind);
        // The window stays where it was, and what was printed goes.
        QCOMPARE(js(view, "document.scrollingElement.scrollTop").toInt(), scrolled);
        // The rows laid out for printing are extra elements in the page. Left there, they would be
        // counted and found as if they were real rows.
        QCOMPARE(js(view, "document.querySelectorAll('.print-copy').length").toInt(), 0);
        const int pages = pdfPages(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // Each page must have dark text, so none is blank, and must still be mostly white.
        for (int p = 0; p < pages; ++p) {
            const QImage page = exportedPicture(pdf, kind, p);
            QVERIFY(!page.isNull());
            QVERIFY2(pixelsNear(page, QColor(0x1e, 0x1e, 0x1e), 60) > 500, qPrintable(QString::number(p)));
            QVERIFY2(pixelsNear(page, Qt::white, 4) > page.width() * page.height() / 2, qPrintable(QString::number(p)));
        }
    }

    // Export > PDF in outline mode: the save dialog offers the map's name,
    // the file is saved where the user chose and opened, and its rows are
    // text with their spaces, runs of other formats too.
    void pdfExportIsSavedAsText()
    {
        OutlineFixture f;
        f.root()->text()->setPlainText("Kickoff");
        // The topic is made with a placeholder text and then given HTML with a bold run in the
        // middle. "Staff finance" below it has the letter pairs ff and fi, which fonts like to
        // join.
        JXMMShape* mixed = f.addSub(f.root(), "x");
        mixed->text()->setHtmlText("<html><body><p>Press <span style=\"font-weight:600;\">Enter</span> to add topic</p>"
                                   "</body></html>");
        f.addSub(mixed, "Staff finance");
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 3);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("Saved.pdf");
        UrlSink sink;
        // The program opens the file it has saved. The handler catches that, so no viewer starts
        // and the address can be compared. The sink is declared before the guard, so the handler
        // is unset while the sink still exists.
        QDesktopServices::setUrlHandler("file", &sink, "open");
        const auto unsetHandler = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
        QString offered;
        ModalResponder responder;
        // The answer runs inside the dialog's own event loop and plays the user: it notes the name
        // offered, changes the folder and the name, and accepts. A failing check in here leaves
        // only this lambda, not the test.
        responder.answer([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            // The field is found by the object name it has inside Qt's own file dialog. A native
            // dialog would have no such child.
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(edit);
            offered = edit->text();
            dialog->setDirectory(dir.path());
            edit->setText("Saved.pdf");
            // accept() is protected in QFileDialog but public in QDialog. The call through the
            // base class is allowed and still runs the dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
        f.frame.commands<OutlineCommands>()->outlineWidget()->exportOutline("pdf");
        // The export goes on in the page after the call has returned. The opening of the file is
        // its last step, so this is what to wait for.
        QTRY_VERIFY_WITH_TIMEOUT(!sink.opened.isEmpty(), 30000);
        // An empty name would make the comparison below hold for a dialog that offers only the
        // extension.
        QVERIFY(!f.doc->fileSaveName().isEmpty());
        QCOMPARE(offered, f.doc->fileSaveName() + ".pdf");
        QCOMPARE(sink.opened, QList<QUrl>{QUrl::fromLocalFile(path)});

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const QString notText = notRealText(data);
        QVERIFY2(notText.isEmpty(), qPrintable(notText));
        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::loadFromData(data));
        QVERIFY(pdf);
        std::unique_ptr<Poppler::Page> page(pdf->page(0));
        QVERIFY(page);
        const QString text = page->text(QRectF()).simplified();
        for (const char* t : {"Kickoff", "Press Enter to add topic", "Staff finance"})
            QVERIFY2(text.contains(t), qPrintable(text));
        // These are the code points of the joined Latin letters. Text copied from the PDF must
        // have the single letters, or a search for "Staff" would miss it.
        for (ushort ligature = 0xfb00; ligature <= 0xfb06; ++ligature)
            QVERIFY2(!text.contains(QChar(ligature)), qPrintable(text));
        // Word by word, each with the space after it.
        const QList<Poppler::TextBox*> boxes = page->textList();
        const auto freeBoxes = qScopeGuard([&] { qDeleteAll(boxes); });
        QStringList words;
        // A word without a space after it gets a bar instead. A lost space thus shows up in the
        // joined text and in the failure message.
        for (const Poppler::TextBox* b : boxes)
            words << b->text() + (b->hasSpaceAfter() ? " " : "|");
        QVERIFY2(words.join("").contains("Press Enter to add topic"), qPrintable(words.join("")));
        QVERIFY(responder.waitDone());
    }

    // Coloured runs keep their colour where it reads: on the rows of either
    // skin, fitted to the dark rows in the dark one, and in the PDF, which is
    // white paper whatever the skin.
    void textColoursOnTheRowsAndInThePdf_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void textColoursOnTheRowsAndInThePdf()
    {
        QFETCH(bool, dark);
        OutlineFixture f;
        // The skin is a static flag. It is held at this row's value and put back at the end, also
        // when a check returns early.
        ScopedRestore<bool> skin(Qtitan::OfficeStyle::s_isOffice2013Dark, dark);
        const QString span = QStringLiteral("<span style=\" font-size:14pt; color:%1;\">%2</span>");
        // Three colours meet two grounds. The pale #ebebeb cannot be read on white and #303030 not
        // on the dark rows, so one of them must be changed in each skin, while #ef6653 reads on
        // both.
        f.root()->text()->setHtmlText("<html><body><p>" + span.arg("#ebebeb", "Pale words") + "</p></body></html>");
        JXMMShape* hint = f.addSub(f.root(), "x");
        hint->text()->setHtmlText("<html><body><p><b>" + span.arg("#ef6653", "Enter ") + span.arg("#303030", "to add topic")
                                  + "</b></p></body></html>");
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        view->setWebTheme(dark ? 10 : 8);
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 2);
        const QColor ground = dark ? QColor(0x18, 0x18, 0x1a) : QColor(Qt::white);
        // The computed colours are what the browser really draws, after any fitting, and not what
        // the style attribute says.
        const QString colours = "Array.prototype.map.call(document.querySelectorAll('#outline .text span'),"
                                " function (s) { return getComputedStyle(s).color; }).join(';')";
        // Turns texts such as "rgb(239, 102, 83)" into colours: it takes what stands between the
        // brackets and splits it at the commas. Anything with fewer than three numbers becomes an
        // invalid colour, which allRead() refuses.
        auto shown = [&] {
            QList<QColor> out;
            for (const QString& c : js(view, colours).toString().split(';', Qt::SkipEmptyParts)) {
                const QStringList v = c.section('(', 1).section(')', 0, 0).split(',');
                out << (v.size() >= 3 ? QColor(v[0].toInt(), v[1].toInt(), v[2].toInt()) : QColor());
            }
            return out;
        };
        // Three coloured runs are expected: one in the main topic and two in its child.
        QTRY_COMPARE(shown().size(), 3);
        auto allRead = [&] {
            const QList<QColor> list = shown();
            // A ratio of 3 against the ground of the rows is the least accepted for every run.
            return std::all_of(list.cbegin(), list.cend(),
                               [&](const QColor& c) { return c.isValid() && ColorUtil::contrastRatio(c, ground) >= 3; });
        };
        QTRY_VERIFY2(allRead(), qPrintable(js(view, colours).toString()));
        // The second run read well enough from the start, so it must keep its exact colour in
        // either skin. Only colours that cannot be read may be changed.
        QCOMPARE(shown().at(1), QColor(0xef, 0x66, 0x53));

        const QImage page = exportedPicture(exported(view, "pdf"), "pdf");
        QVERIFY(!page.isNull());
        QVERIFY(pixelsNear(page, QColor(0xef, 0x66, 0x53), 40) > 100);
        // Every other word is dark ink on the white page.
        int ink = 0;
        // The pale words and the dark ones must both come out dark on paper. Pixels with a grey
        // below 80 are counted as ink.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += qGray(page.pixel(x, y)) < 80;
        QVERIFY2(ink > 500, qPrintable(QString::number(ink)));

        // An edit of the row sends the text back with the colours it has on the map.
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')").arg(hint->id());
        js(view, row + ".click(); true");
        // The click's selection must have reached the map before F2 is sent, as the key acts on
        // the selected topic.
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(hint));
        js(view, "document.dispatchEvent(new KeyboardEvent('keydown', {key: 'F2', bubbles: true, cancelable: true})); true");
        QTRY_VERIFY(js(view, "document.activeElement && document.activeElement.classList.contains('editing')").toBool());
        // The last run gets more text while its span stays, so its colour has to be kept for the
        // map. setItemBlur() ends the edit and sends the text.
        js(view, "var s = document.activeElement.querySelectorAll('span'); s[s.length - 1].textContent += ' now';"
                 "window.DataManager.setItemBlur(); true");
        QTRY_VERIFY(hint->text()->plainText().contains("to add topic now"));
        // The map must get #303030 back and not the lighter colour shown on dark rows. Otherwise
        // each edit in the dark skin would change the topic's colours.
        QVERIFY2(hint->text()->htmlText().contains("#303030") && hint->text()->htmlText().contains("#ef6653"),
                 qPrintable(hint->text()->htmlText()));
    }

    // A formula on the main topic (a picture made from the formula page's
    // PNG, drawn in the topic's text colour) shows in the outline.
    void formulaOnTheMainTopicIsShown()
    {
        OutlineFixture f;
        QVERIFY(!f.addFormulaToRoot(Qt::white).isNull());
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        QTRY_COMPARE(js(view, "document.querySelectorAll('.root .pictures img').length").toInt(), 1);
        // An image element has a natural width only once its data was decoded, so this tells a
        // picture that works from an empty frame.
        QTRY_VERIFY(js(view, "document.querySelector('.root .pictures img').naturalWidth").toInt() > 0);
        QVERIFY(js(view, "document.querySelector('.root .pictures img').getBoundingClientRect().height").toDouble() > 0);
        // White glyphs on the topic's own fill, not on the white page.
        QCOMPARE(js(view, "document.querySelector('.root .pictures img.formula').style.backgroundColor").toString(),
                 js(view, "(function(){var d=document.createElement('div');d.style.backgroundColor='"
                          + f.root()->getFillFormat().getSolidColor().qColor().name() + "';return d.style.backgroundColor;})()")
                     .toString());
    }

    // Outline mode in a shown window: the page loads, asks for the tree,
    // and the zoom controls set the page's zoom factor.
    void outlineModeDrivesThePage()
    {
        OutlineFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        OutlineWidget* w = f.frame.commands<OutlineCommands>()->outlineWidget();
        QVERIFY(w);
        CefOutlineView* view = w->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        // The first tree of a fresh page goes through the entry point for loading; later ones are
        // updates.
        QVERIFY(view->lastTreeScript().startsWith("window.initDataManager(`"));
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 1);
        f.frame.commands<OutlineCommands>()->changeMapMode();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        // Entering again keeps the loaded page and sends an update named after the show event. It
        // is already there when turnToOutline() returns, so nothing has to be waited for.
        QVERIFY(view->lastTreeScript().endsWith(", `showEvent`)"));
        // The page gets the limited zoom: 1000 percent entered becomes the factor 4.0.
        w->zoomSpinBox()->setValue(1000);
        emit w->zoomSpinBox()->editingFinished();
        QTRY_VERIFY(qFuzzyCompare(view->zoomFactor(), 4.0));
        // The other direction: a reset asked for by the page goes through the outline's zoom and
        // comes back to the page as 1.0.
        view->cefZoomChange("0");
        QTRY_COMPARE(view->zoomFactor(), 1.0);
    }

    // Drilled into a branch, the outline shows the branch; its button leaves
    // the drill-down on the map and the whole map comes back.
    void drilledBranchShowsAndIsLeft()
    {
        OutlineFixture f;
        JXMMShape* a = f.addSub(f.root(), "A");
        f.addSub(a, "A1");
        f.addSub(f.root(), "B");
        // The drill-down is set on the map before the outline opens, so the first tree sent must
        // already be the branch alone: A and A1.
        JXToggleDrill::drill(a, true);
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.querySelectorAll('.topic').length").toInt(), 2, 20000);
        // The page's root row is the drilled topic, not the map's main topic.
        QCOMPARE(js(view, "document.querySelector('.root').dataset.id").toString(), QString::number(a->id()));
        js(view, "document.querySelector('.root.drilled .drill-exit').click(); true");
        // The button in the page has to change the map, and the map's change then has to come back
        // as a new tree: the main topic, A, A1 and B.
        QTRY_VERIFY(!a->isDrilled());
        QTRY_COMPARE(js(view, "document.querySelector('.root').dataset.id").toString(), QString::number(f.root()->id()));
        QCOMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 4);
        QCOMPARE(js(view, "document.querySelectorAll('.drill-exit').length").toInt(), 0);
    }

    // A large map sends the rows of the first screen ahead; the whole tree
    // follows without asking, on entering and on entering again.
    void largeMapShowsItsFirstRowsThenAll()
    {
        OutlineFixture f;
        for (int i = 0; i < 40; ++i) {
            JXMMShape* branch = f.addSub(f.root(), QStringLiteral("b%1").arg(i));
            for (int k = 0; k < 40; ++k)
                f.addSub(branch, QStringLiteral("t%1.%2").arg(i).arg(k));
        }
        // The main topic, forty branches and forty topics below each: 1 + 40 * 41 = 1641.
        const int topics = 1 + 40 * 41;
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        // The first rows go through the loading entry point, so a script that starts with the
        // update call is the whole tree that follows.
        QTRY_VERIFY_WITH_TIMEOUT(view->lastTreeScript().startsWith("DataManager.updateDataByPC("), 20000);
        // The last topic of the last branch can only show once the whole tree has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(lastRowAtTheEnd(view), QString("\u2022t39.39"), 20000);
        // topicIds() covers the tree's data, so it counts all topics, while only the rows near the
        // window exist as elements.
        QCOMPARE(js(view, "Object.keys(window.DataManager.topicIds()).length").toInt(), topics);
        js(view, "document.scrollingElement.scrollTop = 0; true");
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic')[2].textContent").toString(), QString("\u2022t0.0"));
        f.frame.commands<OutlineCommands>()->changeMapMode();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        // Straight after entering again, only the short script with the first rows was sent. The
        // size tells it from the whole tree, which is above 100000 characters.
        QVERIFY(view->lastTreeScript().size() < 100000);
        QTRY_VERIFY_WITH_TIMEOUT(view->lastTreeScript().size() > 100000, 20000);
        QVERIFY(view->lastTreeScript().endsWith(", `showEvent`)"));
        QTRY_COMPARE_WITH_TIMEOUT(lastRowAtTheEnd(view), QString("\u2022t39.39"), 20000);
    }

    // The whole tree of a large map follows its first rows once the page
    // tells they are drawn, or after a while when it does not tell.
    void wholeTreeFollowsTheFirstRowsDrawn_data()
    {
        QTest::addColumn<bool>("tells");
        QTest::newRow("page tells") << true;
        QTest::newRow("page silent") << false;
    }
    // The two rows take the two ways to the same end. In one the page reports that the first rows
    // are drawn, in the other the report is cut off and the program has to go on by itself after a
    // while.
    void wholeTreeFollowsTheFirstRowsDrawn()
    {
        QFETCH(bool, tells);
        OutlineFixture f;
        for (int i = 0; i < 40; ++i) {
            JXMMShape* branch = f.addSub(f.root(), QStringLiteral("b%1").arg(i));
            for (int k = 0; k < 40; ++k)
                f.addSub(branch, QStringLiteral("t%1.%2").arg(i).arg(k));
        }
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->lastTreeTopics() == 1 + 40 * 41, 20000);
        f.frame.commands<OutlineCommands>()->changeMapMode();
        // The page's functions are replaced while the map shows. The first version counts the call
        // and passes it on, so the program still hears of it. The second makes the page's report
        // do nothing.
        js(view, tells ? "window.told = 0; var tell = $qt.jsCallRowsShown;"
                         " $qt.jsCallRowsShown = function () { ++window.told; tell(); }; true"
                       : "window.told = 0; window.DataManager.tellWhenShown = function () {}; true");
        f.frame.commands<OutlineCommands>()->turnToOutline();
        // Fewer than 1000 topics directly after entering means that only the first rows have gone
        // out.
        QVERIFY(view->lastTreeTopics() < 1000);
        QTRY_VERIFY_WITH_TIMEOUT(view->lastTreeTopics() == 1 + 40 * 41, 20000);
        // One report for each entry is expected, and none where it was cut off, which shows that
        // the whole tree came by the other way.
        QCOMPARE(js(view, "window.told").toInt(), tells ? 1 : 0);
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "Object.keys(window.DataManager.topicIds()).length").toInt(), 1 + 40 * 41,
                                  20000);
    }

    // Entering again, the pictures' data URLs are not made again: only a
    // picture changed meanwhile is; the cache keeps the tree's pictures only.
    void picturesAreMadeOnceAcrossEntries()
    {
        OutlineFixture f;
        QVector<JXImage*> pictures;
        for (int i = 0; i < 3; ++i) {
            JXMMShape* sub = f.addSub(f.root(), QStringLiteral("p%1").arg(i));
            auto* picture = new JXImage;
            QPixmap pixmap(20, 10);
            // Three pictures of the same size in different colours, so that no two have the same
            // content.
            pixmap.fill(QColor(80 * i, 0, 0));
            picture->setBitmap(pixmap, "png");
            picture->setSize(QSizeF(20, 10));
            sub->appendChild(picture, true);
            pictures << picture;
        }
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        // The count runs on over the view's whole life. It is 3 after the first entry, and each
        // check below tells how many were made since.
        QCOMPARE(view->picturesMade(), 3);
        auto pictureCount = [view] {
            return js(view, "document.querySelectorAll('.pictures img').length").toInt();
        };
        QTRY_COMPARE(pictureCount(), 3);

        f.frame.commands<OutlineCommands>()->changeMapMode();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        // Nothing was changed on the map, so entering again must take all three from the cache.
        QCOMPARE(view->picturesMade(), 3);
        QTRY_COMPARE(pictureCount(), 3);

        f.frame.commands<OutlineCommands>()->changeMapMode();
        QPixmap blue(20, 10);
        blue.fill(Qt::blue);
        // One picture is replaced and the topic of another deleted. Only the replaced one has to
        // be made, which brings the count to 4, and two pictures are left to show.
        pictures[1]->setBitmap(blue, "png");
        f.view.selectObject(f.root()->subShapeAt(2), false);
        f.view.deleteShape();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        QCOMPARE(view->picturesMade(), 4);
        QTRY_COMPARE(pictureCount(), 2);
        QFile cache(CefOutlineView::pictureCachePath());
        QVERIFY(cache.open(QIODevice::ReadOnly));
        // The ids are sorted because the lists are compared in order. The deleted topic's picture
        // must no longer be in the file.
        QList<int> kept{int(pictures[0]->id()), int(pictures[1]->id())};
        std::sort(kept.begin(), kept.end());
        QCOMPARE(CefOutlineView::parsePictureCache(cache.readAll()).keys(), kept);
    }

    // Entering a large outline again: the window is back at the row it was
    // left at (though the first rows come ahead), and the selection is the
    // map's, not the one the page had.
    void reenteringKeepsThePlaceAndTakesTheMapsSelection()
    {
        OutlineFixture f;
        QVector<JXMMShape*> branches;
        for (int i = 0; i < 40; ++i) {
            branches << f.addSub(f.root(), QStringLiteral("b%1").arg(i));
            for (int k = 0; k < 40; ++k)
                f.addSub(branches.last(), QStringLiteral("t%1.%2").arg(i).arg(k));
        }
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        // All 1641 topics must be in the page before it is scrolled, or the position would refer
        // to the first rows only.
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "Object.keys(window.DataManager.topicIds()).length").toInt(), 1641, 20000);
        js(view, "var s = document.scrollingElement; s.scrollTop = s.scrollHeight * 0.7; true");
        QTRY_VERIFY(rowInView(view) > 0);
        const int shown = rowInView(view);
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')");
        // The row is selected in the page and so also on the map. Leaving the outline clears the
        // map's selection, and it is that empty one which must show on coming back.
        js(view, row.arg(shown) + ".click(); true");
        QTRY_COMPARE(f.view.selectedItems().size(), 1);
        const QString selected = QStringLiteral("Array.from(document.querySelectorAll('.topic.selected'))"
                                                ".map(function (t) { return t.dataset.id; }).join(',')");

        f.frame.commands<OutlineCommands>()->changeMapMode();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        // The place can only be restored once the whole tree is there, as the row in view lies far
        // beyond the first rows.
        QTRY_VERIFY_WITH_TIMEOUT(view->lastTreeScript().size() > 100000, 20000);
        QTRY_COMPARE(rowInView(view), shown);
        QTRY_COMPARE(js(view, selected).toString(), QString());

        // A topic selected on the map is the page's selection, shown in the window.
        f.frame.commands<OutlineCommands>()->changeMapMode();
        // The third branch is near the top, while the page was left far below. Its row must come
        // into the window, so a selection made on the map wins over the place kept.
        f.view.selectObject(branches[2], false);
        f.frame.commands<OutlineCommands>()->turnToOutline();
        QTRY_VERIFY_WITH_TIMEOUT(view->lastTreeScript().size() > 100000, 20000);
        QTRY_COMPARE(js(view, selected).toString(), QString::number(branches[2]->id()));
        QVERIFY(js(view, "var r = " + row.arg(branches[2]->id()) + ".getBoundingClientRect();"
                         " r.top >= 0 && r.bottom <= innerHeight").toBool());
    }

    // Rows edited in the page change the map: a new row, its text, indenting and deleting.
    void pageEditsReachTheMap()
    {
        OutlineFixture f;
        // The steps build on each other: Enter adds a row after A, Tab moves it into A, Delete
        // removes it and one undo brings it back. Each is checked on the map, not in the page.
        JXMMShape* a = f.addSub(f.root(), "A");
        f.addSub(f.root(), "B");
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')");
        QTRY_VERIFY_WITH_TIMEOUT(js(view, row.arg(a->id()) + " !== null").toBool(), 20000);
        const QString key = QStringLiteral("document.dispatchEvent(new KeyboardEvent('keydown', {key: '%1', shiftKey: %2,"
                                           " bubbles: true, cancelable: true})); true");
        js(view, row.arg(a->id()) + ".click(); true");
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(a));
        js(view, key.arg("Enter").arg("false"));
        QTRY_COMPARE(f.root()->subShapeNum(), 3);
        // Enter adds the row directly after the selected one, so it is at 1, between A and B.
        JXMMShape* added = f.root()->subShapeAt(1);
        // The new row is edited at once; its text goes to the map when editing ends.
        QTRY_VERIFY(js(view, "document.activeElement && document.activeElement.classList.contains('editing')").toBool());
        // The typed "<b>" is text. It must reach the map as these letters and not as a format.
        js(view, "document.activeElement.textContent = 'Typed <b>'; window.DataManager.setItemBlur(); true");
        QTRY_COMPARE(added->text()->plainText().trimmed(), QStringLiteral("Typed <b>"));
        // The page may rebuild its rows after the text was taken, so the row is waited for before
        // it is clicked.
        QTRY_VERIFY(js(view, row.arg(added->id()) + " !== null").toBool());
        js(view, row.arg(added->id()) + ".click(); true");
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(added));
        js(view, key.arg("Tab").arg("false"));
        QTRY_COMPARE(added->parentShape(), a);
        QTRY_VERIFY(js(view, row.arg(added->id()) + " !== null").toBool());
        js(view, row.arg(added->id()) + ".click(); true");
        js(view, key.arg("Delete").arg("false"));
        QTRY_COMPARE(a->subShapeNum(), 0);
        // One undo step must bring the deleted topic back to the place it had, below A.
        f.frame.commands<EditCommands>()->undoSlot();
        QCOMPARE(a->subShapeNum(), 1);
    }

    // Keys on the page's rows: each edit is an undo step of its own, and
    // Escape on a row just added takes the row back.
    void rowEditsAreUndoneOneByOne_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("Enter") << "Enter";
        // The row is named after the whole key. The data holds just "Tab", and Shift is added
        // where the key is sent.
        QTest::newRow("Shift+Tab") << "Tab";
    }
    void rowEditsAreUndoneOneByOne()
    {
        QFETCH(QString, second);
        OutlineFixture f;
        JXMMShape* a = f.addSub(f.root(), "A");
        JXMMShape* a1 = f.addSub(a, "A1");
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')");
        const QString key = QStringLiteral("document.dispatchEvent(new KeyboardEvent('keydown', {key: '%1', shiftKey: %2,"
                                           " ctrlKey: %3, bubbles: true, cancelable: true})); true");
        // The id of the topic whose row is being edited, or 0 when none is. It tells both that an
        // edit is open and where.
        const QString edited = QStringLiteral("(function () { var e = document.activeElement;"
                                              " var t = e && e.classList.contains('editing') && e.closest('.topic');"
                                              " return t ? Number(t.dataset.id) : 0; })()");
        QTRY_VERIFY_WITH_TIMEOUT(js(view, row.arg(a1->id()) + " !== null").toBool(), 20000);
        js(view, row.arg(a1->id()) + ".click(); true");
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(a1));
        js(view, key.arg("Enter", "false", "false"));
        QTRY_COMPARE(a->subShapeNum(), 2);
        JXMMShape* added = a->subShapeAt(1);
        // Enter opens an edit in the row it has just added, below A and after A1.
        QTRY_COMPARE(js(view, edited).toUInt(), added->id());
        js(view, "document.activeElement.textContent = 'R1'; true");
        // The second key comes while the text is still being edited, so it has to do two things in
        // order: hand over "R1", then add a row or move this one out.
        js(view, key.arg(second, second == "Tab" ? "true" : "false", "false"));
        QTRY_COMPARE(added->text()->plainText().trimmed(), QStringLiteral("R1"));
        if (second == "Enter") {
            QTRY_COMPARE(a->subShapeNum(), 3);
            QTRY_COMPARE(js(view, edited).toUInt(), a->subShapeAt(2)->id());
        } else {
            QTRY_COMPARE(added->parentShape(), f.root());
            QTRY_COMPARE(js(view, edited).toUInt(), added->id());
        }
        // Escape: a row just added goes, a moved one stays.
        js(view, key.arg("Escape", "false", "false"));
        // No open edit is left after Escape, which the undo keys below rely on.
        QTRY_VERIFY(js(view, edited).toUInt() == 0);
        if (second == "Enter")
            QTRY_COMPARE(a->subShapeNum(), 2);
        else
            QCOMPARE(added->parentShape(), f.root());
        QCOMPARE(added->text()->plainText().trimmed(), QStringLiteral("R1"));
        QTRY_VERIFY(js(view, "document.querySelectorAll('.topic.selected').length === 1").toBool());
        // The steps come back in reverse: the move if there was one, then the text, then the row
        // itself. The row added by the second Enter needs no undo, since Escape has already
        // removed it.
        const QString undo = key.arg("z", "false", "true");
        if (second == "Tab") {
            js(view, undo);
            QTRY_COMPARE(added->parentShape(), a);
            QCOMPARE(added->text()->plainText().trimmed(), QStringLiteral("R1"));
        }
        js(view, undo);
        QTRY_VERIFY(added->text()->plainText().trimmed().isEmpty());
        QCOMPARE(a->subShapeNum(), 2);
        js(view, undo);
        QTRY_COMPARE(a->subShapeNum(), 1);
    }

    void undoWhileEditingEndsTheEditAndUndoes_data()
    {
        QTest::addColumn<QString>("typed");   // empty: nothing typed
        QTest::newRow("text typed: it goes back") << "Typed";
        QTest::newRow("nothing typed: the step before goes") << "";
    }
    // Ctrl+Z in an edited row does what it does on the map: the edit ends and the
    // last step is undone, the typed text being a step of its own.
    void undoWhileEditingEndsTheEditAndUndoes()
    {
        QFETCH(QString, typed);
        OutlineFixture f;
        JXMMShape* a = f.addSub(f.root(), "A");
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')").arg(a->id());
        const QString key = QStringLiteral("document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {key: '%1',"
                                           " ctrlKey: %2, bubbles: true, cancelable: true})); true");
        const QString editing = QStringLiteral("!!document.querySelector('.editing')");
        QTRY_VERIFY_WITH_TIMEOUT(js(view, row + " !== null").toBool(), 20000);
        // Opens an edit in A's row: it waits for the row, selects it and sends F2 once the map has
        // the selection. It is used twice, and the checks inside it return only from the lambda.
        auto editRow = [&] {
            QTRY_VERIFY(js(view, row + " !== null").toBool());
            js(view, row + ".click(); true");
            QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(a));
            js(view, key.arg("F2", "false"));
            QTRY_VERIFY(js(view, editing).toBool());
        };
        // a step before: the row renamed
        editRow();
        // The first edit gives the undo something to take back in the row where nothing is typed.
        js(view, "document.activeElement.textContent = 'First'; window.DataManager.setItemBlur(); true");
        QTRY_COMPARE(a->text()->plainText().trimmed(), QStringLiteral("First"));
        editRow();
        if (!typed.isEmpty())
            js(view, QStringLiteral("document.activeElement.textContent = '%1'; true").arg(typed));
        // Sent to the focused element, so the key arrives inside the row being edited, as a real
        // one would.
        js(view, key.arg("z", "true"));
        QTRY_VERIFY(!js(view, editing).toBool());
        if (typed.isEmpty()) {
            // Without typed text the open edit adds no step. The undo takes back the renaming, and
            // the topic is "A" again.
            QTRY_COMPARE(a->text()->plainText().trimmed(), QStringLiteral("A"));
        } else {
            // the text reached the map as a step, and that step was taken back
            QTRY_COMPARE(f.doc->actionManager()->redoCount(), 1);
            QCOMPARE(a->text()->plainText().trimmed(), QStringLiteral("First"));
        }
    }

    // The structure keys act on the selected topic after its row was
    // scrolled away and dropped from the page.
    void keysActOnRowsScrolledAway_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Delete") << "Delete";
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("Alt+Down") << "ArrowDown";
    }
    void keysActOnRowsScrolledAway()
    {
        QFETCH(QString, key);
        OutlineFixture f;
        // 300 rows are far more than the page makes at once, so the selected one really disappears
        // when the page is scrolled to its end.
        QVector<JXMMShape*> subs;
        for (int i = 0; i < 300; ++i)
            subs << f.addSub(f.root(), QStringLiteral("s%1").arg(i));
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')").arg(subs[1]->id());
        QTRY_VERIFY_WITH_TIMEOUT(js(view, row + " !== null").toBool(), 20000);
        js(view, row + ".click(); true");
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(subs[1]));
        js(view, "document.scrollingElement.scrollTop = 1e9; true");
        // Makes sure that the row no longer exists. The key must then work from the selected topic
        // and not from an element.
        QTRY_VERIFY(js(view, row + " === null").toBool());
        js(view, QStringLiteral("document.dispatchEvent(new KeyboardEvent('keydown', {key: '%1', altKey: %2,"
                                " bubbles: true, cancelable: true})); true")
                     .arg(key, key == "ArrowDown" ? "true" : "false"));
        // The second of the rows s0, s1, s2 and so on is acted on. Deleted, it leaves 299 with s2
        // in its place; Tab puts it below s0; Alt+Down swaps it with s2, which brings it to 2.
        if (key == "Delete") {
            QTRY_COMPARE(f.root()->subShapeNum(), 299);
            QCOMPARE(f.root()->subShapeAt(1)->text()->plainText().trimmed(), QStringLiteral("s2"));
        } else if (key == "Tab") {
            QTRY_COMPARE(subs[1]->parentShape(), subs[0]);
        } else {
            QTRY_COMPARE(f.root()->subShapeAt(2), subs[1]);
        }
    }

    // The page's tree and the rows it made are the map's: the tree as the
    // program writes it, and each row's topic, text and fold in the map's
    // order; all rows, or (part) a run of them.
    static void compareWithMap(OutlineFixture& f, CefOutlineView* view, bool part = false)
    {
        // A separate view serves only as a writer. With an empty cache of its own it takes nothing
        // from the view under test, whose leftovers would otherwise be on both sides.
        CefOutlineView writer(nullptr, &f.window, 17, QString());
        CefOutlineView::PictureCache cache;
        const QJsonArray map = writer.treeJson(f.page(), cache);
        const QJsonArray shown =
            QJsonDocument::fromJson(js(view, "JSON.stringify(window.DataManager.tree())").toString().toUtf8()).array();
        QCOMPARE(shown, map);
        QStringList expected;
        // Lists the rows expected, from top to bottom, leaving out what is below a folded topic,
        // since the page makes no rows there. It is a std::function because a lambda cannot call
        // itself by name.
        std::function<void(const QJsonArray&)> walk = [&](const QJsonArray& list) {
            for (const QJsonValue& v : list) {
                const QJsonObject t = v.toObject();
                // Text and fold are taken from the map itself and only the order from the JSON, so
                // a wrong value in the JSON does not confirm itself.
                JXMMShape* topic = f.page()->getMMShapeByID(uint(t.value("id").toDouble()));
                expected << QStringLiteral("%1 %2 %3")
                                .arg(t.value("id").toDouble())
                                .arg(topic ? topic->text()->plainText().trimmed() : QString("?"))
                                .arg(topic && topic->isCollapsed() ? "folded" : "open");
                if (!t.value("isToggler").toBool())
                    walk(t.value("subs").toArray());
            }
        };
        walk(map);
        const QStringList rows =
            js(view, "Array.prototype.map.call(document.querySelectorAll('#outline .topic'), function (t) {"
                     " return t.dataset.id + ' ' + t.querySelector(':scope > .row .text').textContent.trim() + ' '"
                     " + (t.classList.contains('folded') ? 'folded' : 'open'); }).join('\\n')")
                .toString()
                .split('\n');
        if (!part) {
            QCOMPARE(rows, expected);
            return;
        }
        // With many rows the page holds only some of them. They must be an unbroken run of the
        // expected list, beginning wherever the first one stands in it.
        QVERIFY(!rows.isEmpty() && rows.size() < expected.size());
        const int first = expected.indexOf(rows.first());
        QVERIFY2(first >= 0, qPrintable(rows.first()));
        QCOMPARE(rows, expected.mid(first, rows.size()));
    }

    // A page holding the tree gets only what changed; after Tab, undo, redo,
    // moves, new rows, texts, deletions, folds and finds its tree and rows
    // are the map's.
    void changesLeaveThePageAsTheMap_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("Tab") << QStringList{"Tab"};
        QTest::newRow("Tab, undo") << QStringList{"Tab", "undo"};
        QTest::newRow("Tab, undo, redo") << QStringList{"Tab", "undo", "redo"};
        QTest::newRow("Shift+Tab, Alt+Down") << QStringList{"Shift+Tab", "Alt+Down"};
        QTest::newRow("Enter, text, undo") << QStringList{"Enter", "text", "undo"};
        QTest::newRow("Delete, undo") << QStringList{"Delete", "undo"};
        QTest::newRow("fold on the map, find into it, Tab") << QStringList{"fold", "find", "Tab"};
        QTest::newRow("Delete a branch, undo, Tab") << QStringList{"pick M2", "Delete", "undo", "pick M2.3", "Tab"};
        QTest::newRow("fold on the map, Tab the folded branch, undo, redo")
            << QStringList{"fold", "pick M3", "Tab", "undo", "redo"};
        QTest::newRow("fold on the map, move a branch past the folded one, undo")
            << QStringList{"fold", "pick M2", "Alt+Down", "undo"};
        QTest::newRow("many rows, scrolled far down: Tab, undo, redo, Shift+Tab, Delete")
            << QStringList{"many", "scroll", "pick X398", "Tab", "undo", "redo", "Shift+Tab", "Delete"};
    }
    // Each data row is a list of steps, done one after the other on the same page. After every
    // step the page is compared with the map, so a failure shows at the step that caused it and
    // not at the end.
    void changesLeaveThePageAsTheMap()
    {
        QFETCH(QStringList, steps);
        OutlineFixture f;
        QVector<JXMMShape*> mains;
        for (int i = 0; i < 4; ++i) {
            mains << f.addSub(f.root(), QStringLiteral("M%1").arg(i));
            for (int j = 0; j < 4; ++j)
                f.addSub(mains.last(), QStringLiteral("M%1.%2").arg(i).arg(j));
        }
        // Topics are kept by their first names. After moves and undos, the steps can still find
        // them, wherever they are in the map.
        QHash<QString, JXMMShape*> byName;
        for (JXMMShape* m : mains)
            byName.insert(m->text()->plainText().trimmed(), m);
        // Far more rows than the page makes at once.
        const bool many = steps.contains("many");
        // The word "many" is no action. It makes the map larger here, and the loop below passes
        // over it.
        if (many) {
            for (int i = 0; i < 400; ++i)
                byName.insert(QStringLiteral("X%1").arg(i), f.addSub(f.root(), QStringLiteral("X%1").arg(i)));
        }
        // M2.3, the last topic of the third branch. It has a topic before it for Tab and a parent
        // to leave for Shift+Tab.
        JXMMShape* selected = mains[2]->subShapeAt(3);
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        const QString row = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row')");
        QTRY_VERIFY_WITH_TIMEOUT(js(view, row.arg(selected->id()) + " !== null").toBool(), 20000);
        if (many)
            QTRY_VERIFY_WITH_TIMEOUT(js(view, "document.querySelectorAll('#outline .topic').length").toInt() > 21, 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.querySelectorAll('#outline .topic').length").toInt(), 21, 20000);
        js(view, row.arg(selected->id()) + ".click(); true");
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(selected));
        const QString key = QStringLiteral("(document.activeElement || document).dispatchEvent(new KeyboardEvent('keydown',"
                                           " {key: '%1', shiftKey: %2, ctrlKey: %3, altKey: %4, bubbles: true,"
                                           " cancelable: true})); true");
        for (const QString& step : steps) {
            // The script sent last is noted before each step. A different one afterwards shows
            // that the step reached the map and that the map answered.
            const QString before = view->lastTreeScript();
            QString sent = before;
            const int undoSteps = f.doc->actionManager()->undoCount();
            if (step == "Tab" || step == "Shift+Tab")
                js(view, key.arg("Tab", step == "Tab" ? "false" : "true", "false", "false"));
            else if (step == "Alt+Down")
                js(view, key.arg("ArrowDown", "false", "false", "true"));
            else if (step == "Enter" || step == "Delete")
                js(view, key.arg(step, "false", "false", "false"));
            else if (step == "undo")
                js(view, key.arg("z", "false", "true", "false"));
            else if (step == "redo")
                js(view, key.arg("y", "false", "true", "false"));
            else if (step == "text")
                js(view, "document.activeElement.textContent = 'Typed'; window.DataManager.setItemBlur(); true");
            else if (step == "fold") {
                // Folding on the map does not come from the page, so the outline is told of it by
                // hand.
                mains[3]->setCollapsed(true);
                f.frame.commands<OutlineCommands>()->updateOutlineView(QStringLiteral("folded"));
            }
            if (step == "many") {
                continue;
            } else if (step == "scroll") {
                // At the end of the page the last row must exist and the first branch's row must
                // be gone. The next keys then act where most rows are not made.
                js(view, "document.scrollingElement.scrollTop = 1e9; true");
                QTRY_VERIFY(js(view, row.arg(byName.value("X399")->id()) + " !== null").toBool());
                QTRY_VERIFY(js(view, row.arg(mains[0]->id()) + " === null").toBool());
            } else if (step.startsWith("pick ")) {
                // "pick M2.3" is taken apart into the branch M2 and its topic at 3. "pick X398"
                // has no dot, so the named topic itself is clicked.
                const QString name = step.mid(5);
                JXMMShape* picked = byName.value(name.section('.', 0, 0));
                if (!name.section('.', 1).isEmpty())
                    picked = picked->subShapeAt(name.section('.', 1).toInt());
                js(view, row.arg(picked->id()) + ".click(); true");
                QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(picked));
            } else if (step == "find") {
                // The topic looked for is inside the folded M3. Finding it must unfold the branch
                // on the map as well, and select it.
                JXMMShape* found = mains[3]->subShapeAt(2);
                js(view, "window.DataManager.setFind(); var i = document.querySelector('.find-bar input');"
                         " i.value = 'M3.2'; i.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true,"
                         " cancelable: true})); true");
                QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(found));
                QTRY_VERIFY(!mains[3]->isCollapsed());
                QTRY_VERIFY(js(view, row.arg(found->id()) + " !== null").toBool());
                // The focus goes back from the find field to the outline, or the next step's key
                // would be typed into the field.
                js(view, "document.getElementById('outline').focus(); true");
            } else {
                // The step reached the map and its tree the page.
                QTRY_VERIFY_WITH_TIMEOUT(view->lastTreeScript() != before, 20000);
                // The step must also show in the undo history, as a changed count or something to
                // redo. The fold is left out here, since it was made directly on the map.
                if (step != "fold")
                    QTRY_VERIFY(f.doc->actionManager()->undoCount() != undoSteps
                                || f.doc->actionManager()->redoCount() > 0);
                // What was sent for this step. For picking, scrolling and finding it stays the
                // script from before, since these must not send a tree.
                sent = view->lastTreeScript();
                // A deleted branch back is many of this small map's topics: the whole tree may come.
                const bool branchBack = step == "undo" && steps.contains("pick M2");
                if (!branchBack)
                    QVERIFY2(sent.contains("outlineChanges"), qPrintable(step));
            }
            // With many rows only a run of them is compared, as the page never holds all of them.
            compareWithMap(f, view, many);
            if (QTest::currentTestFailed())
                return;
            // The page took the tree sent without asking for the whole one.
            js(view, "true");
            // Had the page been unable to use the changes, it would have asked for the whole tree
            // and another script would be here. The empty script before it gives such a request
            // time to arrive.
            QVERIFY2(view->lastTreeScript() == sent, qPrintable(step));
        }
    }

    // A move, its undo and its redo write again only the branch holding the
    // old and the new places (a move between main branches the whole tree);
    // the page's tree and rows, numbering and levels with them, are then
    // those the whole tree gives.
    void branchRefreshGivesTheRowsOfTheWholeTree_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("branch");
        QTest::newRow("Tab") << QStringList{"Tab"} << true;
        QTest::newRow("Tab, undo, redo") << QStringList{"Tab", "undo", "redo"} << true;
        QTest::newRow("Tab, Shift+Tab, undo") << QStringList{"Tab", "Shift+Tab", "undo"} << true;
        QTest::newRow("Alt+Up, Alt+Down, undo, redo") << QStringList{"Alt+Up", "Alt+Down", "undo", "redo"} << true;
        QTest::newRow("drag into a cousin, undo, redo") << QStringList{"drag M1.2.0 to M1.0", "undo", "redo"} << true;
        QTest::newRow("drag before a topic of another branch, undo")
            << QStringList{"drag M1.2 before M0.1", "undo"} << false;
    }
    // Checks two things after each step: that no more than the branch concerned was written, and
    // that the page patched with it looks the same as one given the whole tree.
    void branchRefreshGivesTheRowsOfTheWholeTree()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, branch);
        OutlineFixture f;
        // Numbered rows three levels deep: a move renumbers the rows after it.
        f.root()->setNumbering(1, 200);
        QHash<QString, JXMMShape*> byName;
        for (int i = 0; i < 3; ++i) {
            // The topic goes into the map of names and into the local variable in one go, so that
            // its own children can be added to it.
            JXMMShape* m = byName[QStringLiteral("M%1").arg(i)] = f.addSub(f.root(), QStringLiteral("M%1").arg(i));
            for (int j = 0; j < 3; ++j) {
                const QString name = QStringLiteral("M%1.%2").arg(i).arg(j);
                JXMMShape* s = byName[name] = f.addSub(m, name);
                for (int k = 0; k < 2; ++k)
                    byName[name + QStringLiteral(".%1").arg(k)] = f.addSub(s, name + QStringLiteral(".%1").arg(k));
            }
        }
        // The main topic, 3 branches, 9 topics below them and 18 below those make 31. Fewer
        // written means a part, 31 the whole tree.
        const int topics = 1 + 3 + 9 + 18;
        JXMMShape* selected = byName.value("M1.2");
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.querySelectorAll('#outline .topic').length").toInt(), topics, 20000);
        js(view, QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row').click(); true").arg(selected->id()));
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(selected));
        const QString key = QStringLiteral("(document.activeElement || document).dispatchEvent(new KeyboardEvent('keydown',"
                                           " {key: '%1', shiftKey: %2, ctrlKey: %3, altKey: %4, bubbles: true,"
                                           " cancelable: true})); true");
        // Describes each row by its id, level, number, text and selection. Numbers and levels are
        // included because a move changes them for rows that were not moved themselves.
        const QString shownRows = QStringLiteral(
            "Array.prototype.map.call(document.querySelectorAll('#outline .topic'), function (t) {"
            " var n = t.querySelector(':scope > .row .numbering');"
            " return t.dataset.id + ' ' + t.outlineLevel + ' ' + (n ? n.textContent : '-') + ' '"
            " + t.querySelector(':scope > .row .text').textContent.trim()"
            " + (t.classList.contains('selected') ? ' selected' : ''); }).join('\\n')");
        for (const QString& step : steps) {
            const QString before = view->lastTreeScript();
            if (step == "Tab" || step == "Shift+Tab")
                js(view, key.arg("Tab", step == "Tab" ? "false" : "true", "false", "false"));
            else if (step == "Alt+Down" || step == "Alt+Up")
                js(view, key.arg(step == "Alt+Down" ? "ArrowDown" : "ArrowUp", "false", "false", "true"));
            else if (step == "undo")
                js(view, key.arg("z", "false", "true", "false"));
            else if (step == "redo")
                js(view, key.arg("y", "false", "true", "false"));
            else if (step.startsWith("drag ")) {
                // "drag M1.2.0 to M1.0" gives the topic moved, the way and the target. "to" stands
                // for the mode child, while any other word, such as before, is passed on as it is.
                // The slot is called as the page would call it.
                const QStringList words = step.split(' ');
                view->cefMoveShape(QStringLiteral("[{\"dragIds\":[%1],\"targetId\":%2,\"mode\":\"%3\"}]")
                                       .arg(byName.value(words.at(1))->id())
                                       .arg(byName.value(words.at(3))->id())
                                       .arg(words.at(2) == "to" ? "child" : words.at(2)));
            }
            QTRY_VERIFY_WITH_TIMEOUT(view->lastTreeScript() != before, 20000);
            QVERIFY2(view->lastTreeScript().contains("outlineChanges"), qPrintable(step));
            // A move inside a branch must write at least one topic but not all 31. Between two
            // main branches, the nearest topic that holds both places is the main one, so
            // everything is written.
            if (branch)
                QVERIFY2(view->lastTopicsWritten() > 0 && view->lastTopicsWritten() < topics, qPrintable(step));
            else
                QCOMPARE(view->lastTopicsWritten(), topics);
            compareWithMap(f, view);
            if (QTest::currentTestFailed())
                return;
            // The rows as they are, and as the whole tree sent again makes them.
            const QString patched = js(view, shownRows).toString();
            const QString sent = view->lastTreeScript();
            // Asks for the whole tree, which replaces the patched one in the page. The next step
            // therefore starts from a complete tree again.
            view->cefOutlineSlot();
            QTRY_VERIFY(view->lastTreeScript() != sent);
            QVERIFY(!view->lastTreeScript().contains("outlineChanges"));
            QCOMPARE(view->lastTopicsWritten(), topics);
            // Both ways must give the same rows, also in the numbers and levels that a patch could
            // easily leave old.
            QTRY_COMPARE(js(view, shownRows).toString(), patched);
        }
    }

    // The find bar finds rows and replaces in the map: one place, then all.
    void findBarReplacesInTheMap()
    {
        OutlineFixture f;
        JXMMShape* a = f.addSub(f.root(), "alpha beta");
        JXMMShape* b = f.addSub(f.root(), "beta");
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        OutlineWidget* w = f.frame.commands<OutlineCommands>()->outlineWidget();
        CefOutlineView* view = w->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.querySelectorAll('.topic').length").toInt(), 3, 20000);
        w->button(QStringLiteral(":/home/image32/home/2_out_findReplace.png"))->click();
        QTRY_VERIFY(js(view, "!!document.querySelector('.find-bar:not(.hidden)')").toBool());
        // The first field takes the term and the second its replacement. The input event has to be
        // sent by hand, and the button at 1 goes to the first match, in the topic a.
        js(view, "var i = document.querySelectorAll('.find-bar input'); i[0].value = 'beta';"
                 "i[0].dispatchEvent(new Event('input')); i[1].value = 'gamma';"
                 "document.querySelectorAll('.find-bar button')[1].click(); true");
        QTRY_COMPARE(f.view.selectedItems().value(0), static_cast<JXItem*>(a));
        // The button at 2 replaces only the match shown, so b must still read "beta".
        js(view, "document.querySelectorAll('.find-bar button')[2].click(); true");
        QTRY_COMPARE(a->text()->plainText().trimmed(), QStringLiteral("alpha gamma"));
        QCOMPARE(b->text()->plainText().trimmed(), QStringLiteral("beta"));
        // The button at 3 replaces every match that is left.
        js(view, "document.querySelectorAll('.find-bar button')[3].click(); true");
        QTRY_COMPARE(b->text()->plainText().trimmed(), QStringLiteral("gamma"));
    }

    // The find key in the outline opens the page's find bar with the caret in
    // it, not the map's panel under the outline.
    void findKeyOpensThePagesFindBar()
    {
        OutlineFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.querySelectorAll('.topic').length").toInt(), 1, 20000);
        // The focus goes into the web view first, so the key arrives there and the page's side has
        // to handle it, as when a user is working in the outline.
        view->focusBrowser();
        QTRY_VERIFY(QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget()));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(QKeySequence::Find));
        QTRY_VERIFY(js(view, "!!document.querySelector('.find-bar:not(.hidden)')"
                             " && document.activeElement === document.querySelector('.find-bar input')").toBool());
        // The map's panel may never have been made, or may exist but be hidden; either is right.
        QVERIFY(!f.frame.commands<FindCommands>()->findReplaceWidget() || !f.frame.commands<FindCommands>()->findReplaceWidget()->isVisible());
    }

    // The find bar closes with Escape, and in another open map, reached with
    // the document key, it starts afresh: no old term, no old count.
    void findBarClosesAndStartsAfreshInAnotherMap()
    {
        OutlineFixture f;
        // The new document becomes the current one, so the outline opens on it, and the fixture's
        // own document is the other map to change to.
        JXDocument* second = f.view.newDocument(QString());
        QCOMPARE(f.view.document(), second);
        // Leaves the outline before the document is removed, so that the page does not show a map
        // that is going away. The guard is declared after the fixture and so runs before the
        // fixture is taken down.
        const auto dropSecond = qScopeGuard([&] {
            f.frame.commands<OutlineCommands>()->changeMapMode();
            f.view.removeDocument(second);
        });
        // The topic goes into the map now shown. That one then has two topics and the other just
        // its main topic, so the number of rows tells them apart.
        f.addSub(f.root(), "beta");
        f.window.resize(1000, 700);
        f.window.show();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.frame.commands<OutlineCommands>()->turnToOutline();
        OutlineWidget* w = f.frame.commands<OutlineCommands>()->outlineWidget();
        CefOutlineView* view = w->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.querySelectorAll('.topic').length").toInt(), 2, 20000);
        const QString barShown = "!!document.querySelector('.find-bar:not(.hidden)')";
        const QString inInput = "document.activeElement === document.querySelector('.find-bar input')";
        const QString info = "document.querySelector('.find-bar .info').textContent";
        // Clicks the toolbar's button and waits until the bar is shown with the caret in its
        // field. It returns the outcome for the test to check, since a failing macro inside the
        // lambda would not stop the test.
        auto openBar = [&] {
            w->button(QStringLiteral(":/home/image32/home/2_out_findReplace.png"))->click();
            return QTest::qWaitFor([&] { return js(view, barShown + " && " + inInput).toBool(); });
        };
        QVERIFY(openBar());
        QTRY_VERIFY(QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget()));
        // Real key events through the focused widget, unlike the scripted ones elsewhere. They
        // show that typing reaches the field and that Return searches.
        QTest::keyClicks(QApplication::focusWidget(), "beta");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(js(view, info).toString(), QStringLiteral("1 / 1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!js(view, barShown).toBool());
        // On closing, the focus goes back to the outline, so the next keys act on the rows.
        QVERIFY(js(view, "document.activeElement === document.getElementById('outline')").toBool());

        QVERIFY(openBar());
        // In the same map the term is still there when the bar opens again; only another map
        // clears it.
        QTRY_COMPARE(js(view, "document.querySelector('.find-bar input').value").toString(), QStringLiteral("beta"));
        const QString sent = view->lastTreeScript();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(f.view.document(), f.doc);
        QCOMPARE(w->documentTab()->tabs().value(0) ? w->documentTab()->tabs().value(0)->document : nullptr, f.doc);
        // The new map's tree has to be sent before the rows are counted, or the old rows would
        // still be there.
        QTRY_VERIFY(view->lastTreeScript() != sent);
        QTRY_COMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 1);
        // Changing the map also closes the bar, so it is opened once more to see that its field
        // and its count are empty.
        QVERIFY(!js(view, barShown).toBool());
        QVERIFY(openBar());
        QCOMPARE(js(view, "document.querySelector('.find-bar input').value").toString(), QString());
        QCOMPARE(js(view, info).toString(), QString());
    }

    // A row's content menu acts on that row's topic: here its attachment goes.
    // The outline's page, shown and idle or kept after leaving, sets off no
    // timers on the window's thread (its channel's poll stops after the
    // handshake), and answers the map again when shown.
    void idleOutlineLeavesTheWindowThreadAlone_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("shown") << false;
        QTest::newRow("left") << true;
    }
    void idleOutlineLeavesTheWindowThreadAlone()
    {
        QFETCH(bool, left);
        OutlineFixture f;
        f.addSub(f.root(), "A");
        CefOutlineView* view = shownOutline(f);
        QVERIFY(view);
        QCOMPARE(js(view, "document.querySelectorAll('.topic').length").toInt(), 2);
        if (left)
            f.frame.commands<OutlineCommands>()->changeMapMode();
        // Counting starts only after the page is loaded and, in the second row, after the outline
        // was left, so the work of starting up is not included.
        TimerCount timers(view);
        // A channel polling every 50 ms would fire some 20 times a second.
        QTest::qWait(1000);
        // One second of polling every 50 ms would give about 20 events. Fewer than 5 leaves room
        // for a stray timer of the view itself.
        QVERIFY2(timers.count < 5, qPrintable(QString::number(timers.count)));

        JXMMShape* b = f.addSub(f.root(), "B");
        // A page that was left gets the new topic by being shown again. One that is still shown is
        // told to refresh, since the fixture adds the topic to the map directly.
        if (left)
            f.frame.commands<OutlineCommands>()->turnToOutline();
        else
            view->cefOutlineSlot(QStringLiteral("byOnline"));
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "document.querySelectorAll('.topic').length").toInt(), 3, 20000);
        // The page's calls still reach the map.
        js(view, QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] > .row').click(); true").arg(b->id()));
        // The click goes from the page to the map over the same channel, so the channel must still
        // work although its polling has stopped.
        QTRY_COMPARE(f.view.selectedItems().size(), 1);
        QCOMPARE(f.view.selectedItems().first(), static_cast<JXItem*>(b));
    }

    // The attachment is found by its chip in the row, and the menu's entries are compared as a
    // whole, as their order decides which one is clicked.
    void contentMenuDeletesAnAttachment()
    {
        OutlineFixture f;
        f.addSub(f.root(), "Other");
        JXMMShape* a = f.addSub(f.root(), "A");
        auto* attachment = new JXAttachment;
        attachment->name = "a.txt";
        attachment->path = "a.txt";
        a->attachmentSheet()->appendAttachment(attachment);
        f.window.resize(1000, 700);
        f.window.show();
        f.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFirstLoad() && !view->lastTreeScript().isEmpty(), 20000);
        const QString chip = QStringLiteral("document.querySelector('.topic[data-id=\"%1\"] .chip.attach')").arg(a->id());
        QTRY_VERIFY_WITH_TIMEOUT(js(view, chip + " !== null").toBool(), 20000);
        // A script cannot press the right mouse button, so the event that such a press causes is
        // sent to the chip. It bubbles, so a handler further up in the page gets it as well.
        js(view, chip + ".dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true,"
                        " clientX: 20, clientY: 20})); true");
        QTRY_COMPARE(js(view, "Array.from(document.querySelectorAll('.content-menu button'))"
                              ".map(function (b) { return b.textContent; }).join('|')").toString(),
                     QStringLiteral("Open Attachment|Edit Attachment|Delete Attachment"));
        // The entry at 2 is the third one in the list just compared, Delete Attachment.
        js(view, "document.querySelectorAll('.content-menu button')[2].click(); true");
        QTRY_COMPARE(a->attachmentSheet()->count(), 0);
        // Deleting from the page's menu is an ordinary step on the map, so one undo brings the
        // attachment back.
        f.frame.commands<EditCommands>()->undoSlot();
        QCOMPARE(a->attachmentSheet()->count(), 1);
    }
};

// QTEST_MAIN makes the application object before the test object, and the event filter and all the
// widgets here need it. The .moc is included because the class with Q_OBJECT is defined in this
// .cpp file.
QTEST_MAIN(TestOutlinePage)
#include "test_outline_page.moc"
