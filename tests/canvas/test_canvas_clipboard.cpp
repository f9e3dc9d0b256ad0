// The canvas's clipboard side: the paste forms it offers, the system
// clipboard for the model, the questions before topics are deleted or the
// main idea is replaced, and the right-button release.
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include "ActionManager.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXSlideSheet.h"
#include "JXText.h"
#include "JXTool.h"
#include "ModalResponder.h"
#include "OfficeStyle.h"
#include "canvas_fixture.h"

namespace {
// Used both to put map data on the clipboard and to look for it after a copy. pasteForms() expects
// the same string as the key of the map form.
const QString kMapMime = QStringLiteral("application/halvex-mind-xml");
const QString kSlideQuestion =
    QStringLiteral("The corresponding slide will also be deleted. Are you sure you want to delete it?");

// A null text or html leaves that format out altogether, which is how the data rows say "not on
// the clipboard". The map data is a bare element, enough for the format to be present.
void putOnClipboard(const QString& text, const QString& html, bool map, bool image)
{
    auto* data = new QMimeData;
    if (!text.isNull())
        data->setText(text);
    if (!html.isNull())
        data->setHtml(html);
    if (map)
        data->setData(kMapMime, QByteArray("<ramiflow-clip/>"));
    if (image) {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
    }
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// The first slide show is made on demand and then reused, so slides for two topics land in the
// same one. That is why deleteQuestions() looks only at slideByIndex(0).
void addSlide(JXMMShape* topic)
{
    JXSlideSheet& sheet = topic->page()->slideSheet();
    JXSlideShow* deck = sheet.slideCount() ? sheet.slideByIndex(0) : sheet.createSlideShow(topic->page());
    deck->appendSlide(topic->id());
}

// Texts of the modals seen (without their titles).
QStringList questionTexts(const ModalResponder& responder)
{
    QStringList texts;
    // An entry reads "title|question". Everything after the first bar is kept, so a bar inside the
    // question would survive.
    for (const QString& seen : responder.seen())
        texts << seen.section(QLatin1Char('|'), 1);
    return texts;
}
} // namespace

// The tests drive a real canvas through its public calls and check the outcome on the page, the
// undo count and the system clipboard. Modal questions are answered by a ModalResponder set up
// beforehand, whose record also shows which ones came up and in which order.
class TestCanvasClipboard : public QObject
{
    Q_OBJECT
private:
    // Main idea with the subtopics "A" and "B"; "A" has the subtopic "A1".
    struct Map : CanvasFixture
    {
        JXMMShape* root = nullptr;
        JXMMShape* a = nullptr;
        JXMMShape* a1 = nullptr;
        JXMMShape* b = nullptr;
        // The base class has opened the document by the time this runs, so the page and its main
        // idea are there.
        Map()
        {
            root = page()->centerTopic(true);
            a = add(root, QStringLiteral("A"));
            a1 = add(a, QStringLiteral("A1"));
            b = add(root, QStringLiteral("B"));
        }
        JXMMShape* add(JXMMShape* parent, const QString& text)
        {
            // insertSubTopic() is given no parent: the selection tells it where to insert.
            // Building a map therefore leaves the topic added last, or whatever the insertion
            // selects, as the selection, and tests select what they need themselves.
            view.selectObject(parent, false);
            JXMMShape* t = view.insertSubTopic();
            t->text()->setPlainText(text);
            return t;
        }
        // Looks the topic up by its id and compares the pointers, so another topic under the same
        // id does not count. The id is read from a deleted topic too, so its object must outlive
        // its removal from the page.
        bool alive(JXMMShape* t) const { return page()->getMMShapeByID(t->id()) == t; }
    };

private slots:
    // The configuration, the outline flag, the copied page and the clipboard are shared by the
    // whole process or system. Without this reset one test's leftovers would change what the next
    // one is offered.
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        Qtitan::OfficeStyle::s_isOutlineMode = false;
        JXView::s_copiedPage = nullptr;
        QGuiApplication::clipboard()->clear();
    }

    // Keys and names run in parallel: the form at an index of one list is described at the same
    // index of the other, best offer first.
    void pasteForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("map");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("noteEditor");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("names");
        const QString split = QStringLiteral("Unformatted Text (Split paragraph)");
        const QString plain = QStringLiteral("Unformatted Text");
        const QString dataPicture = QStringLiteral("<img src=\"data:image/png;base64,iVBORw0KGgo=\">");

        QTest::newRow("empty clipboard") << QString() << QString() << false << false << false << QStringList()
                                         << QStringList();
        // The blanks and the line break around the text do not make a second line, so no split is
        // offered.
        QTest::newRow("one line") << QStringLiteral("  one line \n") << QString() << false << false << false
                                  << QStringList{"Text"} << QStringList{plain};
        // Empty and blank lines do not stop the split; it comes ahead of the plain form.
        QTest::newRow("lines with empty ones between")
            << QStringLiteral("a\n\n  \nb\nc") << QString() << false << false << false
            << QStringList{"Text Split", "Text"} << QStringList{split, plain};
        QTest::newRow("note editor gets no split") << QStringLiteral("a\nb") << QString() << false << false << true
                                                   << QStringList{"Text"} << QStringList{plain};
        // The text forms stay on offer behind the map data.
        QTest::newRow("map data first") << QStringLiteral("a\nb") << QString() << true << false << false
                                        << QStringList{kMapMime, "Text Split", "Text"}
                                        << QStringList{"Ramiflow Drawing", split, plain};
        QTest::newRow("note editor gets no map data") << QStringLiteral("a") << QString() << true << false << true
                                                      << QStringList{"Text"} << QStringList{plain};
        QTest::newRow("image") << QString() << QString() << false << true << false << QStringList{"Image"}
                               << QStringList{"Picture"};
        // Html that is nothing but an embedded picture is offered as a picture, and not as html as
        // well.
        QTest::newRow("html holding only a data picture")
            << QString() << dataPicture << false << false << false << QStringList{"ImageBase64"}
            << QStringList{"Picture"};
        QTest::newRow("html with paragraphs") << QString() << QStringLiteral("<p>x</p><p>y</p>") << false << false
                                              << false << QStringList{"Text Split", "text/html"}
                                              << QStringList{split, "Html Text"};
        // Text and html would each give a split form on their own; together they give one, in the
        // place of the text's.
        QTest::newRow("split offered once") << QStringLiteral("x\ny") << QStringLiteral("<p>x</p><p>y</p>") << false
                                            << false << false << QStringList{"Text Split", "Text", "text/html"}
                                            << QStringList{split, plain, "Html Text"};
        QTest::newRow("note editor html") << QString() << QStringLiteral("<p>x</p><p>y</p>") << false << false
                                          << true << QStringList{"text/html"} << QStringList{"Html Text"};
    }
    void pasteForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QFETCH(bool, map);
        QFETCH(bool, image);
        QFETCH(bool, noteEditor);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, names);
        CanvasFixture f;
        // For the empty row the clipboard stays as init() cleared it, with no data object put
        // there at all.
        if (!text.isNull() || !html.isNull() || map || image)
            putOnClipboard(text, html, map, image);
        // Starts with an entry that must be gone afterwards: the call has to replace the list, not
        // append to it.
        QStringList found{QStringLiteral("stale")};
        QCOMPARE(f.view.pasteSpecialFormats(&found, noteEditor), names);
        QCOMPARE(found, keys);
    }

    void pasteWithoutSelectionAvoidsTheMap_data()
    {
        QTest::addColumn<QString>("key");   // empty: plain paste
        QTest::addColumn<int>("topics");
        QTest::newRow("paste") << QString() << 2;
        QTest::newRow("paste special, split") << "Text Split" << 2;
        // The unsplit form keeps both lines in one topic, where the other two rows make a topic of
        // each line.
        QTest::newRow("paste special, one topic") << "Text" << 1;
    }
    void pasteWithoutSelectionAvoidsTheMap()
    {
        QFETCH(QString, key);
        QFETCH(int, topics);
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        // With nothing selected there is no topic to paste under, so the result is looked for
        // among the floating topics.
        f.view.selectObject(nullptr, false);
        putOnClipboard(QStringLiteral("first line\nsecond line"), QString(), false, false);
        if (key.isEmpty())
            f.view.pasteShape();
        else
            f.view.pasteSpecial(key);
        // Positions are compared after a layout, because the topics must be apart once they have
        // their final sizes and places.
        JXLayoutMindmap::reLayoutMindMap(f.page());
        QVector<JXMMShape*> pasted;
        // A fresh page has no floating topics, so those found here are the pasted ones. Items that
        // are no topics give null and are passed over.
        for (int i = 0; i < f.page()->childCount(); ++i)
            if (JXMMShape* t = f.page()->childAt(i)->objToMMShape(); t && t->type() == JXKind::FloatingTopic)
                pasted << t;
        QCOMPARE(pasted.size(), topics);
        for (JXMMShape* t : pasted) {
            QVERIFY2(!t->rect().intersects(main->rect()), qPrintable(t->text()->plainText()));
            // A topic always meets its own rectangle, hence the exception for other == t.
            for (JXMMShape* other : pasted)
                QVERIFY(other == t || !other->rect().intersects(t->rect()));
        }
    }

    void copyGoesToTheSystemClipboard()
    {
        Map f;
        f.view.selectObject(f.a, true);
        f.view.copyShape();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(kMapMime));
        // Outline mode: a copied line is pasted as a line of its own.
        Qtitan::OfficeStyle::s_isOutlineMode = true;
        auto* data = new QMimeData;
        data->setText(QStringLiteral("line"));
        f.view.setClipboardData(data);
        // Switched off ahead of the checks, because a failing QCOMPARE leaves the function at once
        // and would skip it.
        Qtitan::OfficeStyle::s_isOutlineMode = false;
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line\n "));
        // Compares pointers: the view must hand out the system clipboard's own data object.
        QCOMPARE(f.view.clipboardData(), QGuiApplication::clipboard()->mimeData());
    }

    // The questions are listed in the order they must appear, and an empty list means that none
    // may. The one answer of a row is given to each of its questions.
    void deleteQuestions_data()
    {
        QTest::addColumn<QString>("target");   // "root", "a", "a and b"
        QTest::addColumn<bool>("slide");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("topicOnly");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("deleted");
        const QString link = QStringLiteral(
            "The current page contains Bi-Directional Links. The link will be invalid after deletion. This cannot "
            "be undone. Are you sure you want to delete it?");
        // The main idea is kept without a word: no question, no deletion and no undo step, even
        // though Yes is the row's answer.
        QTest::newRow("main idea with a slide is not asked about") << "root" << true << false << true
                                                                    << int(QMessageBox::Yes) << QStringList() << false;
        QTest::newRow("plain topic, no question") << "a" << false << false << false << int(QMessageBox::Yes)
                                                  << QStringList() << true;
        QTest::newRow("slide, answered No") << "a" << true << false << false << int(QMessageBox::No)
                                            << QStringList{kSlideQuestion} << false;
        QTest::newRow("slide, answered Yes") << "a" << true << false << false << int(QMessageBox::Yes)
                                             << QStringList{kSlideQuestion} << true;
        QTest::newRow("topic only, slide, answered No")
            << "a" << true << false << true << int(QMessageBox::No) << QStringList{kSlideQuestion} << false;
        // Both topics have a slide, yet one question covers the two.
        QTest::newRow("topic only, slide, asked once")
            << "a and b" << true << false << true << int(QMessageBox::Yes) << QStringList{kSlideQuestion} << true;
        QTest::newRow("link, answered No") << "a" << false << true << false << int(QMessageBox::No)
                                           << QStringList{link} << false;
        // The link question comes first and the slide question follows only after it; both need a
        // Yes here.
        QTest::newRow("link and slide, both asked") << "a" << true << true << false << int(QMessageBox::Yes)
                                                    << QStringList{link, kSlideQuestion} << true;
    }
    void deleteQuestions()
    {
        QFETCH(QString, target);
        QFETCH(bool, slide);
        QFETCH(bool, link);
        QFETCH(bool, topicOnly);
        QFETCH(int, answer);
        QFETCH(QStringList, questions);
        QFETCH(bool, deleted);
        Map f;
        JXMMShape* topic = target == QLatin1String("root") ? f.root : f.a;
        if (slide) {
            addSlide(topic);
            if (target == QLatin1String("a and b"))
                addSlide(f.b);
        }
        // An entry with default values is enough to make the topic count as linked.
        if (link)
            topic->beDLinkedNodesRef().append(btdp::DLinkedNodeInfo());
        if (target == QLatin1String("a and b"))
            f.view.selectItems({f.a, f.b}, true);
        else
            f.view.selectObject(topic, true);
        // Counted after the map, slides and selection are set up, so that only the deletion can
        // change it.
        const int steps = f.doc->actionManager()->undoCount();
        ModalResponder responder;
        // Queued before the deletion starts, since the modal questions come up inside the delete
        // call and hold it until answered.
        for (int i = 0; i < questions.size(); ++i)
            responder.answer(answer == QMessageBox::Yes ? "Yes" : "No");
        if (topicOnly)
            f.view.deleteSelectedTopics();
        else
            f.view.deleteShape();
        QCOMPARE(questionTexts(responder), questions);
        QVERIFY(responder.errors().isEmpty());
        QCOMPARE(!f.alive(topic), deleted);
        // A deletion is one undo step, also when two topics go in it; a refused one leaves no step
        // behind.
        QCOMPARE(f.doc->actionManager()->undoCount(), steps + (deleted ? 1 : 0));
        if (deleted && slide)
            QVERIFY(!f.page()->slideSheet().slideByIndex(0)->slidePageByShapeID(topic->id()));
        if (deleted && topicOnly)
            QCOMPARE(f.a1->parentShape(), f.root);   // the subtopics move up
        if (target == QLatin1String("root"))
            QVERIFY(f.alive(f.root));
    }

    void skippedSlideQuestionStillRemovesSlides()
    {
        Map f;
        addSlide(f.a);
        ModalResponder responder;
        // Passing true leaves out the question but not the work behind it: the slide is removed
        // although nobody was asked. The topic itself is not deleted by this call.
        QVERIFY(f.view.confirmDeleteObjects({f.a}, true));
        QVERIFY(responder.seen().isEmpty());
        QVERIFY(!f.a->hasSlide());
        // The next selection is a sibling that stays.
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(f.b));
    }

    void grownMapKeepsItsMainIdea()
    {
        Map f;
        // With B1 and the floating topic the page holds six topics: the main idea, A, A1, B and
        // these two. That puts it above the four checked below.
        f.add(f.b, QStringLiteral("B1"));
        JXMMShape* floating = f.view.insertFloatingAt(QPointF(400, 300));
        QVERIFY(floating && f.page()->topicCount() > 4);
        ModalResponder responder;
        // Refused outright, even with asking switched on: the user gets no question that could not
        // be followed.
        QVERIFY(!f.view.replaceMainIdea(floating, true));
        QVERIFY(responder.seen().isEmpty());
    }

    void smallMapAsksBeforeReplacing()
    {
        CanvasFixture f;
        JXMMShape* floating = f.view.insertFloatingAt(QPointF(400, 300));
        QVERIFY(floating);
        ModalResponder responder;
        responder.answer("No");
        // Answering No makes the call return false and leaves the main idea where it was.
        QVERIFY(!f.view.replaceMainIdea(floating, true));
        QCOMPARE(questionTexts(responder), QStringList{"Do you need to replace the main idea?"});
        QVERIFY(f.page()->centerTopic(true));
        // Without ask the topic of this page becomes the main idea.
        QVERIFY(!f.view.replaceMainIdea(nullptr, false));
        QVERIFY(f.view.replaceMainIdea(floating, false));
        // Read from the same object that was inserted as a floating topic: it is changed in place,
        // not replaced by a new one.
        QCOMPARE(floating->type(), 27);
    }

    void rightClickSelectsTheTopicUnderIt()
    {
        Map f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // Selecting A first makes the result clear: if B is selected at the end, the right click
        // did it.
        f.view.selectObject(f.a, true);
        f.view.viewUpdateClient(true);
        const QPoint at = f.view.pageToViewport(f.b->rect().center());
        // The release opens the topic menu: close it once it shows.
        QString shown;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName();
                popup->close();
            }
        });
        // Started before the click because the menu opens during the release and nothing else
        // would close it. The timer keeps firing in the menu's event loop, every 10 ms, until it
        // finds the popup.
        closer.start();
        QTest::mousePress(f.view.viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(f.view.viewport(), Qt::RightButton, {}, at);
        closer.stop();
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(f.b));
        // The release has to clear the flag even though a menu opened and closed in the middle of
        // it.
        QVERIFY(!f.view.tool()->m_rightDown);
        QCOMPARE(shown, QStringLiteral("m_shapeMenu"));
    }
};

QTEST_MAIN(TestCanvasClipboard)
#include "test_canvas_clipboard.moc"
