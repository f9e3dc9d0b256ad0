// Drops on the canvas: live previews, classification, the drop menu and the
// operations it leads to, each one undo step; the picture size check.
#include <QtTest>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

#include "ActionManager.h"
#include "CanvasDropHandler.h"
#include "JXAttachment.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXText.h"
#include "JXTool.h"
#include "ModalResponder.h"
#include "canvas_fixture.h"

namespace {

// Answers the drop menu: records its entries, then chooses one (empty: Escape).
class MenuAnswer : public QObject
{
public:
    // Construct this before the drop that opens the menu. The polling needs a running event loop,
    // and the one that runs while the drop waits in its menu lets the timer fire and answer.
    explicit MenuAnswer(const QString& choice) : m_choice(choice)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The menu is found as the application's active popup rather than passed in, because
            // the drop code creates it. Until it is visible each tick returns and the timer tries
            // again 10 ms later.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            // Stopped before the entries are read, so one object answers one menu and records its
            // entries once.
            m_timer.stop();
            for (QAction* a : menu->actions())
                entries << a->text();
            // Making the action active is what lets the Return key below trigger it; no mouse
            // position is involved.
            for (QAction* a : menu->actions())
                if (!m_choice.isEmpty() && a->text() == m_choice)
                    menu->setActiveAction(a);
            QTest::keyClick(menu, m_choice.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        m_timer.start();
    }
    // Stays empty when no menu came up, which a test can use to tell "no menu" from "menu closed".
    QStringList entries;

private:
    QString m_choice;
    QTimer m_timer;
};

// Drives the view by sending drag events straight to its viewport. sendEvent is synchronous, so
// when enter() or drop() returns the handler is done, including any menu or message box it waited
// for.
struct DropFixture : CanvasFixture
{
    QTemporaryDir dir;

    JXMMShape* root() const { return page()->centerTopic(); }
    int undoCount() const { return doc->actionManager()->undoCount(); }
    // Lies 400 page units right of and below the centre topic's corner, so a drop there misses
    // that topic. It is worked out anew on each call because the viewport position depends on the
    // current scroll and zoom.
    QPoint emptyPoint() { return view.pageToViewport(root()->rect().bottomRight() + QPointF(400, 400)); }
    QPoint topicPoint() { return view.pageToViewport(root()->rect().center()); }

    // Writes a real image of w by h pixels, as the picture tests depend on its true size. A failed
    // save gives an empty path.
    QString picture(const QString& name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString path = dir.filePath(name);
        return img.save(path, "PNG") ? path : QString();
    }
    // Sets the length with resize() and writes no content, so even a 60 MB file needs no buffer.
    // The file is closed when f goes out of scope, before the caller drops it.
    QString file(const QString& name, qint64 size = 10)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
            return QString();
        return f.fileName();
    }

    // Sends an enter and then a move at the same point, as a drag over the view would. The events
    // only point to md, so the caller must keep it alive until the drag has ended.
    void enter(QMimeData* md, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QDragEnterEvent e(at, Qt::CopyAction | Qt::MoveAction, md, Qt::LeftButton, mods);
        QApplication::sendEvent(view.viewport(), &e);
        QDragMoveEvent m(at, Qt::CopyAction | Qt::MoveAction, md, Qt::LeftButton, mods);
        QApplication::sendEvent(view.viewport(), &m);
    }
    // Goes through enter() first, so the drop meets the state a drag has built up, with the
    // preview in place. The modifiers are the same in all three events.
    void drop(QMimeData* md, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        enter(md, at, mods);
        QDropEvent d(at, Qt::CopyAction | Qt::MoveAction, md, Qt::LeftButton, mods);
        QApplication::sendEvent(view.viewport(), &d);
    }
    // The caller owns the result; the tests hold it in a QScopedPointer. HTML is set only when
    // given, because its mere presence can change how an address is treated.
    static QMimeData* text(const QString& t, const QString& html = QString())
    {
        auto* md = new QMimeData;
        md->setText(t);
        if (!html.isEmpty())
            md->setHtml(html);
        return md;
    }
    // A drag of several lines is previewed as a multiple selection, a single one as the topic
    // itself. With no preview, or one of another kind such as a picture, the list is empty.
    QVector<JXMMShape*> previewTopics() const
    {
        QVector<JXMMShape*> out;
        if (!view.m_dragPreview)
            return out;
        if (JXMultiSel* ms = view.m_dragPreview->objToMultiSel())
            return ms->allMMShapes();
        if (JXMMShape* t = view.m_dragPreview->objToMMShape())
            out << t;
        return out;
    }
    // Free topics of the page holding the text.
    JXMMShape* pageTopic(const QString& name) const
    {
        // The qualified call takes JXObject's own version of children(). Only direct children of
        // the page are looked at, so a subtopic with the same text is not found; with equal texts
        // the first one wins.
        for (JXObject* o : page()->JXObject::children())
            if (JXMMShape* t = o->objToMMShape())
                if (t->text() && t->text()->plainText() == name)
                    return t;
        return nullptr;
    }
};

} // namespace

class TestCanvasDrop : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void filePathsPreviewByFileName();
    void classification_data();
    void classification();
    void plainTextBecomesTopicsAtOnce();
    void textOnTopicIsAppended();
    void webAddressWithHtmlBecomesHyperlink();
    void dropMenuEntries_data();
    void dropMenuEntries();
    void escapeInMenuLeavesMapUnchanged();
    void twoFilesAsHyperlinks();
    void ctrlDropOpensDocument_data();
    void ctrlDropOpensDocument();
    void cloudAttachmentLimit();
    void refusedPictureKeepsOneUndoStep();
    void ctrlPicturesGoOnThePage();
    void clipArtLongerSideIs96();
    void pictureCheck_data();
    void pictureCheck();
    void rememberedCompression();
    void suggestedSize_data();
    void suggestedSize();
};

// Qt Test calls this before each test function and each data row. The configuration outlives a
// fixture and rememberedCompression changes both settings, so without the reset the picture tests
// would depend on their order.
void TestCanvasDrop::init()
{
    config().compressImageRemind = true;
    config().compressPictures = false;
}

void TestCanvasDrop::filePathsPreviewByFileName()
{
    DropFixture f;
    const int before = f.page()->childCount();
    // Mixes file URLs with a bare path and ends in a newline. The expected three names show that
    // both forms are cut to the file name and that the trailing newline adds no empty topic.
    QScopedPointer<QMimeData> md(DropFixture::text(
        QStringLiteral("file:///tmp/one/alpha.txt\nfile:///tmp/two/beta.pdf\n/tmp/three/gamma.doc\n")));
    f.enter(md.data(), f.emptyPoint());
    QStringList names;
    for (JXMMShape* t : f.previewTopics())
        names << t->text()->plainText();
    QCOMPARE(names, QStringList({"alpha.txt", "beta.pdf", "gamma.doc"}));
    QVERIFY(f.view.m_tool->isInsertDragging());

    // A leave without a drop must undo what the drag set up: the preview is gone, the tool is out
    // of its insert state and the page has as many children as before.
    QDragLeaveEvent leave;
    QApplication::sendEvent(f.view.viewport(), &leave);
    QVERIFY(!f.view.m_dragPreview);
    QVERIFY(!f.view.m_tool->isInsertDragging());
    QCOMPARE(f.page()->childCount(), before);
}

// PICTURE in a line stands for the path of a real PNG, which the test fills in once its temporary
// directory exists. An empty expected string means that no kind is set.
void TestCanvasDrop::classification_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("expected");   // document, picture, web, plain as D P W T

    QTest::newRow("plain text") << QStringList{"buy milk", "call Bob"} << false << "T";
    // Text without an address is not looked up on disk, whatever it names.
    QTest::newRow("plain text naming a picture") << QStringList{"PICTURE"} << false << "T";
    // The suffix counts here in capitals too, whereas the next row expects no kind at all for
    // capital MD.
    QTest::newRow("rmfx in capitals") << QStringList{"file:///tmp/Plan.RMFX"} << false << "D";
    QTest::newRow("md in capitals") << QStringList{"file:///tmp/notes.MD"} << false << "";
    QTest::newRow("xmind") << QStringList{"file:///tmp/a.xmind"} << false << "D";
    // No reader: not offered to open; not a picture either.
    QTest::newRow("tspx") << QStringList{"file:///tmp/a.tspx"} << false << "";
    QTest::newRow("web with html") << QStringList{"https://example.com/"} << true << "W";
    QTest::newRow("picture") << QStringList{"file://PICTURE"} << false << "P";
    // The kinds are independent flags, so one drop can set several. The web line counts here
    // although no HTML came with it.
    QTest::newRow("picture then web") << QStringList{"file://PICTURE", "https://example.com/x"} << false << "PW";
}

void TestCanvasDrop::classification()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, html);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(img.save(png));
    for (QString& l : lines)
        l.replace(QStringLiteral("PICTURE"), png);
    const CanvasDropHandler::DropKinds k = CanvasDropHandler::classifyDroppedLines(lines, html);
    // The letters are added in the fixed order D, P, W, T, whatever the order of the lines, so an
    // expected value must be written in that order as well.
    QString got;
    if (k.document)
        got += 'D';
    if (k.picture)
        got += 'P';
    if (k.web)
        got += 'W';
    if (k.plain)
        got += 'T';
    QCOMPARE(got, expected);
}

void TestCanvasDrop::plainTextBecomesTopicsAtOnce()
{
    DropFixture f;
    const int before = f.undoCount();
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral("first idea\nsecond idea")));
    // No MenuAnswer is set up, since plain text is expected to be inserted without a question. A
    // menu appearing here would hold up the test.
    f.drop(md.data(), f.emptyPoint());
    QVERIFY(f.pageTopic(QStringLiteral("first idea")));
    QVERIFY(f.pageTopic(QStringLiteral("second idea")));
    QVERIFY(!f.view.m_dragPreview);
    // The dropped topics must have lost the preview mark, otherwise they would still count as part
    // of a drag that is over.
    QVERIFY(!(f.pageTopic(QStringLiteral("first idea"))->opeFlags() & JXOpeObject::DragPreview));
    QCOMPARE(f.undoCount(), before + 1);
    // One undo has to remove both topics, which shows that the two lines were inserted as a single
    // step.
    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(!f.pageTopic(QStringLiteral("first idea")));
    QVERIFY(!f.pageTopic(QStringLiteral("second idea")));
}

void TestCanvasDrop::textOnTopicIsAppended()
{
    DropFixture f;
    const QString old = f.root()->text()->plainText();
    const int children = f.page()->childCount();
    // The leading space is part of the dropped text. The comparison below expects it unchanged, so
    // the text is appended without trimming and without a separator of its own.
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral(" and more")));
    f.drop(md.data(), f.topicPoint());
    QCOMPARE(f.root()->text()->plainText(), old + QStringLiteral(" and more"));
    QCOMPARE(f.page()->childCount(), children);   // no new topic
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(f.root()->text()->plainText(), old);
}

void TestCanvasDrop::webAddressWithHtmlBecomesHyperlink()
{
    DropFixture f;
    const int before = f.undoCount();
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral("https://example.com/dir/"),
                                                   QStringLiteral("<a href=\"https://example.com/dir/\">x</a>")));
    f.drop(md.data(), f.emptyPoint());
    JXMMShape* t = f.pageTopic(QStringLiteral("https://example.com/dir/"));
    QVERIFY(t);
    QCOMPARE(t->hyperlinkSheet()->count(), 1);
    const JXHyperlink* link = t->hyperlinkSheet()->getAt(0);
    // Type 0 is what a web address gets; the file tests below expect 2 for a link to a file.
    QCOMPARE(link->type, 0);
    // On a topic created by the drop the link is named with a number, unlike the drop on the
    // existing centre topic further down.
    QCOMPARE(link->name, QStringLiteral("Hyperlink1"));
    QCOMPARE(link->address, QStringLiteral("https://example.com/dir/"));
    QCOMPARE(f.undoCount(), before + 1);

    // onto a topic without links: "Hyperlink" alone
    QScopedPointer<QMimeData> again(DropFixture::text(QStringLiteral("https://example.com/dir/"),
                                                      QStringLiteral("<a>x</a>")));
    // Counted again, because the first drop has already added a step. The undo at the end then
    // takes back only this second link.
    const int steps = f.undoCount();
    f.drop(again.data(), f.topicPoint());
    QCOMPARE(f.undoCount(), steps + 1);
    QCOMPARE(f.root()->hyperlinkSheet()->count(), 1);
    QCOMPARE(f.root()->hyperlinkSheet()->getAt(0)->name, QStringLiteral("Hyperlink"));
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(f.root()->hyperlinkSheet()->count(), 0);
}

// The entries are compared as a list, so their order in the menu matters as well as their wording.
void TestCanvasDrop::dropMenuEntries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("onTopic");
    QTest::addColumn<QStringList>("entries");
    const QString att = QStringLiteral("Add as attachment"), link = QStringLiteral("Add as hyperlink");
    // The same file gives four entries on the empty page but three on a topic, as placing a
    // picture in the page is offered only away from a topic.
    QTest::newRow("png on page") << "p.png" << false
                                 << QStringList{"Add as picture in page", "Add as picture", att, link};
    QTest::newRow("png on topic") << "p.png" << true << QStringList{"Add as picture", att, link};
    QTest::newRow("document") << "Plan.rmfx" << false << QStringList{"Open the file", att, link};
    QTest::newRow("other file") << "a.txt" << false << QStringList{att, link};
    QTest::newRow("unreadable drawing") << "plan.tspx" << false << QStringList{att, link};
}

void TestCanvasDrop::dropMenuEntries()
{
    QFETCH(QString, file);
    QFETCH(bool, onTopic);
    QFETCH(QStringList, entries);
    DropFixture f;
    // Pictures need a file that really decodes. For the other rows ten bytes without meaning are
    // enough, since only the name decides their menu.
    const QString path = file.endsWith(QLatin1String(".png")) ? f.picture(file, 30, 20) : f.file(file);
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral("file://") + path));
    // Must exist before f.drop(), which does not return until the menu is answered. The hyperlink
    // is chosen because that entry is present in each row.
    MenuAnswer answer(QStringLiteral("Add as hyperlink"));
    f.drop(md.data(), onTopic ? f.topicPoint() : f.emptyPoint());
    QCOMPARE(answer.entries, entries);
    // the chosen entry ran: the link carries the file's name
    JXMMShape* t = onTopic ? f.root() : f.pageTopic(QFileInfo(path).fileName());
    QVERIFY(t);
    QCOMPARE(t->hyperlinkSheet()->count(), 1);
    QCOMPARE(t->hyperlinkSheet()->getAt(0)->name, QFileInfo(path).fileName());
    QCOMPARE(t->hyperlinkSheet()->getAt(0)->type, 2);
    QVERIFY(!f.view.m_dragPreview);
}

void TestCanvasDrop::escapeInMenuLeavesMapUnchanged()
{
    DropFixture f;
    const int children = f.page()->childCount();
    const int undo = f.undoCount();
    const QString path = f.picture(QStringLiteral("p.png"), 30, 20);
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral("file://") + path));
    // Braces are needed: with round brackets the compiler would read the line as the declaration
    // of a function. The empty choice makes MenuAnswer press Escape.
    MenuAnswer answer{QString()};
    f.drop(md.data(), f.emptyPoint());
    // Proves that the menu did come up. Without this, the checks below would also pass if the drop
    // had been ignored altogether.
    QVERIFY(!answer.entries.isEmpty());
    QCOMPARE(f.page()->childCount(), children);
    QCOMPARE(f.undoCount(), undo);
    QVERIFY(!f.view.m_dragPreview);
    QVERIFY(!f.view.m_tool->isInsertDragging());
}

void TestCanvasDrop::twoFilesAsHyperlinks()
{
    DropFixture f;
    const QString a = f.file(QStringLiteral("report.pdf")), b = f.file(QStringLiteral("data.csv"));
    const int undo = f.undoCount();
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral("file://%1\nfile://%2").arg(a, b)));
    // A MenuAnswer serves one menu only, so the test also relies on a single question covering
    // both files.
    MenuAnswer answer(QStringLiteral("Add as hyperlink"));
    f.drop(md.data(), f.emptyPoint());
    for (const QString& path : {a, b}) {
        JXMMShape* t = f.pageTopic(QFileInfo(path).fileName());
        QVERIFY2(t, qPrintable(path));
        QCOMPARE(t->hyperlinkSheet()->count(), 1);
        QCOMPARE(t->hyperlinkSheet()->getAt(0)->type, 2);
        QCOMPARE(t->hyperlinkSheet()->getAt(0)->address, path);
    }
    // Two topics with a link each, yet one step, so a single undo must take both away again.
    QCOMPARE(f.undoCount(), undo + 1);
    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(!f.pageTopic(QStringLiteral("report.pdf")));
}

void TestCanvasDrop::ctrlDropOpensDocument_data()
{
    QTest::addColumn<QString>("drawing");   // dropped with the document; empty: none
    // The message boxes expected, in order, each written as title and text joined by a bar, the
    // form in which ModalResponder reports them.
    QTest::addColumn<QStringList>("told");
    QTest::newRow("document") << QString() << QStringList{};
    QTest::newRow("document and unreadable drawing")
        << "plan.tspx"
        << QStringList{"Import Tessaplan File|Tessaplan files cannot be read: their format is not public."};
}

void TestCanvasDrop::ctrlDropOpensDocument()
{
    QFETCH(QString, drawing);
    QFETCH(QStringList, told);
    DropFixture f;
    const QString path = f.dir.filePath(QStringLiteral("Other.rmfx"));
    // Saving the fixture's own document is the simplest way to get a file that can really be
    // opened, which the ten filler bytes of file() could not provide.
    QVERIFY(f.doc->saveTo(path, false, false));
    f.doc->setModified(false, false);
    // The list of documents is static and may hold more than this test's own, so the check below
    // compares with the count taken here.
    const int open = JXView::s_documents.size();
    QString text = QStringLiteral("file://") + path;
    if (!drawing.isEmpty())
        text += QStringLiteral("\nfile://") + f.file(drawing);
    QScopedPointer<QMimeData> md(DropFixture::text(text));
    ModalResponder responder;
    // One OK is queued for each expected message; a row without messages queues nothing.
    for (int i = 0; i < told.size(); ++i)
        responder.answer("OK");
    f.drop(md.data(), f.emptyPoint(), Qt::ControlModifier);
    QVERIFY(responder.waitDone());
    QCOMPARE(responder.seen(), told);
    // Only the .rmfx adds a document. The .tspx dropped along with it leads to its message and
    // must not stop the other from opening.
    QCOMPARE(JXView::s_documents.size(), open + 1);
    QVERIFY(f.view.isDocumentOpened(path) >= 0);
    QVERIFY(!f.view.m_dragPreview);
    for (JXDocument* d : JXView::s_documents)
        d->setModified(false, false);
}

void TestCanvasDrop::cloudAttachmentLimit()
{
    DropFixture f;
    // 60 x 1024 x 1024 = 62,914,560 bytes, clearly over the 50 MB limit. Only the length matters,
    // so the file is left without content.
    const QString big = f.file(QStringLiteral("big.bin"), 60LL * 1024 * 1024);
    QVERIFY(!big.isEmpty());
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral("file://") + big));
    {
        // A remote path makes the document count as a cloud document, and only then does the size
        // limit apply. The block ends the responder's life before the second drop, which must
        // succeed without a question.
        f.doc->remotePath = QStringLiteral("cloud/doc.rmfx");
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        f.drop(md.data(), f.topicPoint(), Qt::ControlModifier);
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().join('\n').contains(QStringLiteral("Files must be less than 50.00 MB.")));
        QCOMPARE(f.root()->attachmentSheet()->count(), 0);
    }
    f.doc->remotePath.clear();
    // The same file on the same topic is now accepted. Ctrl attaches it directly, so no menu needs
    // an answer.
    f.drop(md.data(), f.topicPoint(), Qt::ControlModifier);
    QCOMPARE(f.root()->attachmentSheet()->count(), 1);
    QCOMPARE(f.root()->attachmentSheet()->getAt(0)->name, QStringLiteral("big.bin"));
}

void TestCanvasDrop::refusedPictureKeepsOneUndoStep()
{
    DropFixture f;
    const QString small = f.picture(QStringLiteral("small.png"), 40, 30);
    // 1200 x 900 is 1,080,000 pixels, enough to bring up the compression question; the 40 x 30
    // picture goes in without one, so a single answer is queued.
    const QString large = f.picture(QStringLiteral("large.png"), 1200, 900);
    const int undo = f.undoCount();
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral("file://%1\nfile://%2").arg(small, large)));
    ModalResponder responder;
    responder.answer([](QWidget* box) { box->close(); });   // the compression question closed: refused
    MenuAnswer answer(QStringLiteral("Add as picture"));
    f.drop(md.data(), f.emptyPoint());
    QVERIFY(responder.waitDone());
    JXMMShape* withPicture = f.pageTopic(QStringLiteral("small.png"));
    QVERIFY(withPicture);
    QVERIFY(withPicture->lastChildPicture());
    // The refusal costs the second topic its picture but not its existence, and the first picture,
    // already inserted, stays.
    QVERIFY(!f.pageTopic(QStringLiteral("large.png"))->lastChildPicture());
    QCOMPARE(f.undoCount(), undo + 1);
    // No undo action may be left open after the refusal, or later changes could end up in this
    // drop's step.
    QVERIFY(!ActionManager::s_undoAction);
    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(!f.pageTopic(QStringLiteral("small.png")));
}

void TestCanvasDrop::ctrlPicturesGoOnThePage()
{
    DropFixture f;
    const QString a = f.picture(QStringLiteral("a.png"), 40, 30), b = f.picture(QStringLiteral("b.png"), 50, 20);
    const int children = f.page()->childCount();
    const int undo = f.undoCount();
    QScopedPointer<QMimeData> md(DropFixture::text(QStringLiteral("file://%1\nfile://%2").arg(a, b)));
    // With Ctrl the pictures go straight onto the page as images of their own, without the menu
    // and without topics around them.
    f.drop(md.data(), f.emptyPoint(), Qt::ControlModifier);
    QVector<JXImage*> pictures;
    for (JXObject* o : f.page()->JXObject::children())
        if (JXImage* img = o->objToImage())
            pictures << img;
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(f.page()->childCount(), children + 2);   // the preview topics are gone
    QVERIFY(!f.pageTopic(QStringLiteral("a.png")));
    QCOMPARE(f.undoCount(), undo + 1);
    QVERIFY(!f.view.m_dragPreview);
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(f.page()->childCount(), children);
}

void TestCanvasDrop::clipArtLongerSideIs96()
{
    DropFixture f;
    auto* source = new JXImage(25);
    QPixmap pix(200, 100);
    pix.fill(Qt::green);
    source->setBitmap(pix, QStringLiteral("png"));
    source->setSize(QSizeF(200, 100));
    // The dragged item travels in these static members; the MIME data below only marks the drag as
    // one from the library. The content is a string, so source can be deleted before the drag
    // starts.
    MdiView::s_libraryDragContent = source->toString();
    MdiView::s_libraryDragName = QStringLiteral("Shapes");
    delete source;
    QMimeData md;
    md.setData(QStringLiteral("halvex/library-item"), QByteArray("1"));
    f.enter(&md, f.emptyPoint());
    JXItem* preview = f.view.m_dragPreview ? f.view.m_dragPreview->objToItem() : nullptr;
    QVERIFY(preview);
    // The longer side sets the scale: 96 / 200 = 0.48, and 100 x 0.48 gives the height of 48
    // checked next.
    QCOMPARE(qMax(preview->size().width(), preview->size().height()), 96.0);
    QCOMPARE(preview->size().height(), 48.0);
    // Sent directly and not through f.drop(), which would enter a second time and might replace
    // the preview held in the pointer above.
    QDropEvent d(f.emptyPoint(), Qt::MoveAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view.viewport(), &d);
    // The drop must use up the library content, so that a later drag cannot insert it again.
    QVERIFY(MdiView::s_libraryDragContent.isEmpty());
    QVERIFY(!f.view.m_tool->isInsertDragging());
    // The preview object itself becomes the inserted item, so the pointer is still valid here and
    // only the mark has gone.
    QVERIFY(!(preview->opeFlags() & JXOpeObject::DragPreview));
}

void TestCanvasDrop::pictureCheck_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("answer");   // empty: no question expected
    QTest::addColumn<QSize>("expected");   // invalid: nothing inserted
    // 880 x 587 is 516,560 pixels, just under the 518,400 that rememberedCompression checks as the
    // limit for compressed pictures.
    QTest::newRow("compress") << QSize(3000, 2000) << "Compress Image" << QSize(880, 587);
    // The picture is scaled down even when compression is declined: 6,000,000 pixels shrink by the
    // root of one third, about 0.577, to 1732 x 1154 = 1,998,728.
    QTest::newRow("uncompressed, scaled to 2,000,000") << QSize(3000, 2000) << "Uncompress Image" << QSize(1732, 1154);
    QTest::newRow("closed") << QSize(3000, 2000) << "close" << QSize();
    // 490,000 pixels lie below the compression limit, so the picture comes back at its own size.
    QTest::newRow("700 x 700 never asks") << QSize(700, 700) << "" << QSize(700, 700);
}

void TestCanvasDrop::pictureCheck()
{
    QFETCH(QSize, size);
    QFETCH(QString, answer);
    QFETCH(QSize, expected);
    DropFixture f;
    QPixmap pix(size);
    pix.fill(Qt::white);
    ModalResponder responder;
    if (answer == QLatin1String("close"))
        responder.answer([](QWidget* box) { box->close(); });
    else if (!answer.isEmpty())
        responder.answer(answer);
    const QPixmap out = f.view.checkInsertPicture(pix);
    if (!answer.isEmpty())
        QVERIFY(responder.waitDone());
    // In the row without an answer this catches a question that should not have been asked.
    QVERIFY(responder.unanswered().isEmpty());
    if (!expected.isValid()) {
        QVERIFY(out.isNull());
        return;
    }
    // One pixel of tolerance per side leaves room for rounding; the area limit below is checked
    // exactly.
    QVERIFY(qAbs(out.width() - expected.width()) <= 1);
    QVERIFY(qAbs(out.height() - expected.height()) <= 1);
    QVERIFY(qint64(out.width()) * out.height() <= 2000000);
}

void TestCanvasDrop::rememberedCompression()
{
    DropFixture f;
    QPixmap pix(3000, 2000);
    pix.fill(Qt::white);
    {
        ModalResponder responder;
        // The box must be ticked before the button is pressed, because the button ends the dialog
        // and with it the chance to remember the answer.
        responder.answer([](QWidget* box) {
            if (auto* remember = box->findChild<QCheckBox*>())
                remember->click();
            if (QAbstractButton* b = ModalResponder::findButton(box, QStringLiteral("Compress Image")))
                b->click();
        });
        QVERIFY(!f.view.checkInsertPicture(pix).isNull());
        QVERIFY(responder.waitDone());
    }
    QVERIFY(!config().compressImageRemind);
    QVERIFY(config().compressPictures);
    ModalResponder silent;   // any question would be recorded as unanswered
    // The remembered choice has to be applied, not just the question dropped: the result must
    // again fit the limit for compressed pictures.
    const QPixmap out = f.view.checkInsertPicture(pix);
    QVERIFY(silent.unanswered().isEmpty());
    QVERIFY(qint64(out.width()) * out.height() <= 518400);
}

void TestCanvasDrop::suggestedSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("3000 x 2000") << QSize(3000, 2000) << QSize(880, 587);
    // Both sides shrink by 0.8. The result has 640,000 pixels, more than the 518,400 of the usual
    // limit, so very long pictures follow a different bound. The next row is its mirror image.
    QTest::newRow("very wide") << QSize(100000, 10) << QSize(80000, 8);
    QTest::newRow("very tall") << QSize(10, 100000) << QSize(8, 80000);
}

void TestCanvasDrop::suggestedSize()
{
    QFETCH(QSize, size);
    QFETCH(QSize, expected);
    // Compared exactly, without the one pixel of tolerance of pictureCheck. The function works on
    // sizes alone, so no pixmap of 100,000 pixels in width has to be created.
    QCOMPARE(CanvasDropHandler::suggestedPictureSize(size), expected);
}

QTEST_MAIN(TestCanvasDrop)
#include "test_canvas_drop.moc"
