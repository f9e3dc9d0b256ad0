// The floating layer through the selection tool: hovering a topic's buttons
// opens its list menu or note pop-up, a click on a menu entry reports the
// entry's float-button code to the view, notes pin, move and close, the "+"
// button adds a sub-topic, and records of deleted topics are dropped.
#include <QtTest>

#include "ActionManager.h"
#include "JXAttachment.h"
#include "JXConfig.h"
#include "JXFloat.h"
#include "JXHyperlink.h"
#include "JXSelectTool.h"
#include "JXSlideSheet.h"
#include "PageEngine.h"
#include "model_view_fixture.h"

#include <QImage>
#include <QPainter>

namespace {

// Drives the floating layer by sending mouse events to the selection tool and reading back the
// layer's menus, notes and hit codes. The fixture adds a layer to the view of a test map and keeps
// one main topic to hang links, files, slides and notes on. A test first changes the topic, then
// calls relayout so that its buttons have current rectangles, and only then hovers or clicks at
// points computed from those rectangles. Results show up in three places: the layer's records, the
// button code stored in the view, and the note stored in the topic.
struct FloatFixture : MapFixture
{
    JXMMShape* topic = nullptr;
    FloatFixture()
    {
        // The configuration is in place before the layer is created and before any topic is laid
        // out.
        JXDocument::s_config = &JXConfig::instance();
        view.m_float = new JXFloat(&view);
        topic = build(2, 0).first();
    }
    ~FloatFixture()
    {
        // The derived destructor runs before the base fixture's members are destroyed, so the view
        // the layer was built on still exists here. Clearing the pointer keeps the view from
        // reaching a deleted layer while it is torn down.
        delete view.m_float;
        view.m_float = nullptr;
    }
    JXTool* tool() { return view.tool(); }
    void relayout()
    {
        // The topic is measured first because its added buttons change its own parts; the map is
        // then arranged around the new size.
        topic->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(page);
    }
    QRectF button(int code)
    {
        for (const auto& ic : topicParts(topic).icons)
            if (ic.first == code)
                return ic.second;
        // A missing button gives an empty rectangle whose centre is (0, 0). Callers that hover the
        // centre directly would then aim at the origin, so a failed hover can also mean that the
        // button is absent.
        return QRectF();
    }
    void click(QPointF pt)
    {
        // Press and release happen at the same point and no move is sent first. A test that needs
        // a hover state must move the mouse itself, and a drag has to send its events separately.
        tool()->mousePress(pt, 0);
        tool()->mouseRelease(pt, 0);
    }
};

} // namespace

class TestModelFloating : public QObject
{
    Q_OBJECT
private slots:
    void listMenuReportsEntryCode_data();
    void listMenuReportsEntryCode();
    void hyperlinkEntryTexts();
    void noteHoverPinMoveClose();
    void pinnedNotesFollowThePage();
    void addSubtopicButton();
    void deletedTopicDropsPopups();
    void popupsDrawn();
};

void TestModelFloating::listMenuReportsEntryCode_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("kind");
    // Codes count up from this value, one for each entry: three hyperlinks give 3001, 3002 and
    // 3003.
    QTest::addColumn<int>("firstCode");
    QTest::newRow("hyperlinks") << 803 << int(JXFloatMenu::Hyperlinks) << 3001;
    QTest::newRow("attachments") << 802 << int(JXFloatMenu::Attachments) << 1001;
    QTest::newRow("slides") << 805 << int(JXFloatMenu::Slides) << 4001;
}

void TestModelFloating::listMenuReportsEntryCode()
{
    QFETCH(int, button);
    QFETCH(int, kind);
    QFETCH(int, firstCode);
    FloatFixture f;
    // Three entries leave one on each side of the second, which is clicked later, so an off-by-one
    // in the code is visible.
    for (int i = 0; i < 3; ++i) {
        if (button == 803) {
            JXHyperlink* l = f.topic->hyperlinkSheet()->autoAddHyperlink();
            l->name = QStringLiteral("link %1").arg(i);
            l->address = QStringLiteral("https://example.org/%1").arg(i);
        } else if (button == 805) {
            JXSlideShow* deck = f.page->slideSheet().createSlideShow(f.page);
            deck->name = QStringLiteral("Deck %1").arg(i);
            bool existed = false;
            QVERIFY(deck->createSlidePageForTopic(f.topic, existed, false));
        } else {
            f.topic->attachmentSheet()->autoAddAttachment()->name = QStringLiteral("file%1.txt").arg(i);
        }
    }
    // The button is looked up only after the new layout.
    f.relayout();
    const QRectF b = f.button(button);
    QVERIFY(!b.isEmpty());

    f.tool()->mouseMove(b.center(), 0);
    JXFloat* layer = f.view.m_float;
    QVERIFY(layer->floatingMenu.isOpen());
    QCOMPARE(layer->floatingMenu.kind, kind);
    QCOMPARE(layer->floatingMenu.codes, (QVector<int>{firstCode, firstCode + 1, firstCode + 2}));
    QCOMPARE(layer->floatingMenu.texts.size(), 3);
    if (button == 805)
        QCOMPARE(layer->floatingMenu.texts.last(), QStringLiteral("Deck 2"));

    // the second entry
    const QRectF m = layer->floatingMenu.rect;
    // Entries start 2 below the menu's top. One and a half item heights further down is the middle
    // of the second entry, which covers the span from one to two heights.
    const QPointF entry(m.center().x(), m.top() + 2 + 1.5 * JXFloat::kMenuItemHeight);
    f.tool()->mouseMove(entry, 0);
    // The layer's hit code and the code reported to the view are separate numberings: for
    // hyperlinks this entry is hit as 51 but reported as 3002.
    QCOMPARE(layer->hitCode, 51);
    QVERIFY(layer->floatingMenu.isOpen());   // moving onto the menu keeps it
    f.view.clearLog();
    f.click(entry);
    QCOMPARE(f.view.m_floatButtonCode, firstCode + 1);
    QCOMPARE(f.view.m_floatPressedObject, static_cast<JXOpeObject*>(f.topic));
    QCOMPARE(f.view.activeMMShape(), f.topic);   // the view acts on the active topic
    QVERIFY(!layer->floatingMenu.isOpen());
    // Choosing an entry is not an edit and leaves no undo step. The count of 0 also shows that
    // filling the sheets directly recorded none.
    QCOMPARE(f.view.document()->actionManager()->undoCount(), 0);
}

void TestModelFloating::hyperlinkEntryTexts()
{
    FloatFixture f;
    JXMMShape* target = f.page->centerTopic();
    target->text()->setPlainText(QStringLiteral("Budget"));
    JXHyperlink* named = f.topic->hyperlinkSheet()->autoAddHyperlink();
    named->name = QStringLiteral("Home page");
    named->address = QStringLiteral("https://example.org");
    JXHyperlink* web = f.topic->hyperlinkSheet()->autoAddHyperlink();
    web->type = 3;
    web->address = QStringLiteral("https://example.org/a");
    // A link to a topic has neither name nor address here. Its target is written as the page id
    // and the topic id joined by a question mark, and the entry shows that topic's text.
    JXHyperlink* topicLink = f.topic->hyperlinkSheet()->autoAddHyperlink();
    topicLink->type = 1;
    topicLink->subAddress = QStringLiteral("%1?%2").arg(f.page->id()).arg(target->id());
    f.relayout();
    f.tool()->mouseMove(f.button(803).center(), 0);
    JXFloat* layer = f.view.m_float;
    QVERIFY(layer->floatingMenu.isOpen());
    // A name is shown before an address: the first link has both and appears as its name, while
    // the second has only an address.
    QCOMPARE(layer->floatingMenu.texts,
             (QStringList{"Home page", "https://example.org/a", "Budget"}));
}

void TestModelFloating::noteHoverPinMoveClose()
{
    FloatFixture f;
    f.topic->setNoteHtml(QStringLiteral("<p>A note with some words.</p>"));
    f.relayout();
    JXFloat* layer = f.view.m_float;
    f.tool()->mouseMove(f.button(801).center(), 0);
    QVERIFY(layer->hoverNote.isOpen());
    QCOMPARE(layer->hoverNote.topic, f.topic);
    // The same hit value 2 is returned over the note button and, further down, over the pin
    // button. The hit alone therefore doesn't decide the action: this click must report 801 and
    // leave the note unpinned.
    QCOMPARE(layer->pickHoverHit(f.button(801).center()), 2);
    // a click on the note button itself is the note button (801), not a pin
    f.click(f.button(801).center());
    QCOMPARE(f.view.m_floatButtonCode, 801);
    QVERIFY(!f.topic->note().pinned);
    f.view.m_floatButtonCode = 0;
    // A point far from the topic and its pop-up ends the hover, so the next move has to open the
    // note afresh.
    f.tool()->mouseMove(QPointF(-3000, -3000), 0);
    QVERIFY(!layer->hoverNote.isOpen());
    f.tool()->mouseMove(f.button(801).center(), 0);
    QVERIFY(layer->hoverNote.isOpen());

    // pin it from its title button
    const QRectF r = layer->hoverNote.rect;
    // The pin button is aimed at 9 in from the right and 9 down from the top of the hovering note.
    // On a pinned note the same spot is the close button, which answers 20000.
    const QPointF pin(r.right() - 9, r.top() + 9);
    QCOMPARE(layer->pickHoverHit(pin), 2);
    // Resetting the flag first ties the later check to the pinning, as the steps before it may
    // have marked the document already.
    f.doc->setModified(false);
    f.click(pin);
    QVERIFY(f.topic->note().pinned);
    QCOMPARE(layer->pinnedNotes.size(), 1);
    QVERIFY(f.doc->isModified());
    QCOMPARE(layer->extraNoteOutline(f.topic), layer->pinnedNotes[0].rect);

    // move it by its title bar
    const QRectF before = layer->pinnedNotes[0].rect;
    const QPointF title(before.left() + 20, before.top() + 6);
    QCOMPARE(layer->pickHoverHit(title), 30000);
    // A drag needs a move between press and release, so click cannot be used.
    f.tool()->mousePress(title, 0);
    f.tool()->mouseMove(title + QPointF(40, 25), 0);
    f.tool()->mouseRelease(title + QPointF(40, 25), 0);
    QCOMPARE(layer->pinnedNotes[0].rect.topLeft(), before.topLeft() + QPointF(40, 25));
    // The topic stores the position relative to its own top left corner, not in page coordinates.
    // With the topic at (100, 50) and the note at (160, 120), the offset would be (60, 70).
    QCOMPARE(f.topic->note().offset, layer->pinnedNotes[0].rect.topLeft() - f.topic->rect().topLeft());

    // a rebuild keeps it where the user put it
    f.view.updateFloatings();
    QCOMPARE(layer->pinnedNotes.size(), 1);
    QCOMPARE(layer->pinnedNotes[0].rect.topLeft(), before.topLeft() + QPointF(40, 25));

    // close it
    const QRectF now = layer->pinnedNotes[0].rect;
    const QPointF close(now.right() - 9, now.top() + 9);
    QCOMPARE(layer->pickHoverHit(close), 20000);
    f.click(close);
    QVERIFY(!f.topic->note().pinned);
    // Closing clears the offset as well as the pin.
    QVERIFY(f.topic->note().offset.isNull());
    QVERIFY(layer->pinnedNotes.isEmpty());
}

void TestModelFloating::pinnedNotesFollowThePage()
{
    FloatFixture f;
    f.topic->setNoteHtml(QStringLiteral("<p>pinned</p>"));
    // The stored note is set directly, without a hover or a click, so the pinned record must come
    // from the topic's data alone.
    f.topic->noteRef().pinned = true;
    f.topic->noteRef().offset = QPointF(30, 40);
    f.relayout();
    JXFloat* layer = f.view.m_float;
    JXPage* other = f.doc->createPage(-1);
    f.view.setActivePage(other, false, false);
    // Notes of a page that isn't active must not stay in the layer; returning to the page rebuilds
    // the record at the topic's corner plus (30, 40).
    QVERIFY(layer->pinnedNotes.isEmpty());
    f.view.setActivePage(f.page, false, false);
    QCOMPARE(layer->pinnedNotes.size(), 1);
    QCOMPARE(layer->pinnedNotes[0].rect.topLeft(), f.topic->rect().topLeft() + QPointF(30, 40));
}

void TestModelFloating::addSubtopicButton()
{
    FloatFixture f;
    // The button needs both this option and a selected topic. The option lives in the shared
    // configuration rather than in the fixture, and the test leaves it off.
    JXConfig::instance().showAddSubFloatButton = true;
    f.view.selectObject(f.topic, false);
    JXFloat* layer = f.view.m_float;
    QCOMPARE(layer->addSubTopicTarget(), f.topic);
    const QPointF plus = JXFloat::addSubButtonRect(f.topic).center();
    QCOMPARE(layer->pickHoverHit(plus), 7);
    const int subs = f.topic->subShapeNum();
    f.click(plus);
    QCOMPARE(f.topic->subShapeNum(), subs + 1);
    // The fixture starts without undo steps, so 1 means that the click made exactly one.
    QCOMPARE(f.doc->actionManager()->undoCount(), 1);

    JXConfig::instance().showAddSubFloatButton = false;
    f.view.selectObject(f.topic, false);
    QVERIFY(!layer->addSubTopicTarget());
}

void TestModelFloating::deletedTopicDropsPopups()
{
    FloatFixture f;
    f.topic->setNoteHtml(QStringLiteral("<p>gone soon</p>"));
    f.topic->hyperlinkSheet()->autoAddHyperlink()->address = QStringLiteral("https://example.org");
    f.relayout();
    JXFloat* layer = f.view.m_float;
    f.tool()->mouseMove(f.button(801).center(), 0);
    QVERIFY(layer->hoverNote.isOpen());
    layer->pinHoverNote();
    QCOMPARE(layer->pinnedNotes.size(), 1);

    // The deletion works on the selection, so the topic is selected first.
    f.view.selectObject(f.topic, false);
    f.view.deleteShape();
    QVERIFY(!f.page->getMMShapeByID(f.topic->id()));
    // nothing of the deleted topic is used again
    QCOMPARE(layer->pickHoverHit(QPointF(-5000, -5000)), -1);
    QVERIFY(!layer->hoverNote.isOpen());
    QVERIFY(layer->pinnedNotes.isEmpty());
    QImage img(64, 64, QImage::Format_ARGB32);
    QPainter p(&img);
    layer->drawAllFloatButton(&p, nullptr);
}

void TestModelFloating::popupsDrawn()
{
    FloatFixture f;
    f.topic->hyperlinkSheet()->autoAddHyperlink()->address = QStringLiteral("https://example.org");
    f.topic->hyperlinkSheet()->autoAddHyperlink()->address = QStringLiteral("https://example.com");
    f.relayout();
    f.tool()->mouseMove(f.button(803).center(), 0);
    JXFloat* layer = f.view.m_float;
    QVERIFY(layer->floatingMenu.isOpen());
    const QRectF m = layer->floatingMenu.rect;
    // render the menu's area: it is painted over the page
    QImage img(int(m.width()) + 20, int(m.height()) + 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The shift brings the menu's top left corner to (10, 10), leaving a margin of 10 on each
    // side. A menu at (300, 200) is moved by (-290, -190).
    p.translate(-m.topLeft() + QPointF(10, 10));
    layer->drawAllFloatButton(&p, nullptr);
    p.end();
    int painted = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            painted += qAlpha(img.pixel(x, y)) > 0;
    // The image starts fully transparent, so the count covers just what the layer drew. More than
    // half the menu's area is required: over 3000 pixels for a menu of 100 by 60.
    QVERIFY(painted > int(m.width() * m.height() / 2));
}

QTEST_MAIN(TestModelFloating)
#include "test_model_floating.moc"
