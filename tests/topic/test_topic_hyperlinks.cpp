// The hyperlink editor: first link, validation, undo rules, kind switching,
// page references, save paths and arrows.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "../canvas/canvas_fixture.h"
#include "ActionManager.h"
#include "HyperLinkPage.h"
#include "JXHyperlink.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "ModalResponder.h"

// Drives HyperLinkPage against a topic of a fresh CanvasFixture and compares three places: the
// page's controls, its working links, and the topic's own hyperlinkSheet(). A test first sets the
// remembered kind in JXConfig if it matters, builds the page, calls loadHyperlinks(), edits
// through controls or slots, then ends with accepted() or reject(). The edits show up in
// currentLink() and workingSheet(), and the topic's sheet is expected to change only after a
// successful accepted(). JXConfig is shared by all tests, so init() resets it.
class TestTopicHyperlinks : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and again before each data row. Several tests
    // write hyperlinkKindRow into the shared JXConfig instance, and without the reset that value
    // would decide the kind of the first link in the next test.
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }

    // The kind column holds the expected link type, not a row: row 0 gives type 1 and row 2 gives
    // type 3. Both -1 and 7 name no listed row and fall back to type 1. The message differs
    // because a type 1 link is checked for its shape and a type 3 link for its address.
    void firstLinkTakesTheRememberedKind_data()
    {
        QTest::addColumn<int>("rememberedRow");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing remembered") << -1 << 1 << "The Hyperlink1 Shape is empty";
        QTest::newRow("row no longer listed") << 7 << 1 << "The Hyperlink1 Shape is empty";
        QTest::newRow("current document") << 0 << 1 << "The Hyperlink1 Shape is empty";
        QTest::newRow("internet address") << 2 << 3 << "The Hyperlink1 address is empty";
    }
    // Loads a topic that has no links. The page then offers one working link of its own, named
    // Hyperlink1, and the topic must stay without links through both a refused OK and a cancel.
    void firstLinkTakesTheRememberedKind()
    {
        QFETCH(int, rememberedRow);
        QFETCH(int, kind);
        QFETCH(QString, message);
        CanvasFixture f;
        // Set before the page exists, so the value is in place whichever step of building or
        // loading reads it.
        JXConfig::instance().hyperlinkKindRow = rememberedRow;
        JXMMShape* main = f.page()->centerTopic();
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        QCOMPARE(page.linkList()->rowCount(), 1);
        QCOMPARE(page.linkList()->item(0, 0)->text(), QStringLiteral("Hyperlink1"));
        QCOMPARE(page.currentLink()->type, kind);

        // The answer has to be queued before accepted(), because the message box is modal and
        // nothing later in this function would run while it is open.
        ModalResponder responder;
        responder.answer("OK");
        page.accepted();
        QVERIFY(responder.waitDone());
        // The responder records each box as "title|text", so the title is checked as a prefix and
        // the wording separately.
        QVERIFY(responder.seen().value(0).startsWith(QStringLiteral("Hyperlink|")));
        QVERIFY(responder.seen().value(0).contains(message));
        QVERIFY(page.result() != QDialog::Accepted);
        // A refused OK must not leave the half-filled link on the topic; the check is repeated
        // after reject().
        QCOMPARE(main->hyperlinkSheet()->count(), 0);
        page.reject();
        QCOMPARE(main->hyperlinkSheet()->count(), 0);
    }

    // "udget" occurs in "Budget plan" alone and so picks it, while "p" occurs in both added topics
    // and must pick neither. %ID stands in for the topic's id, which exists only once the test has
    // built the topic.
    void currentDocumentLinkToATypedTopic_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("topic text, any case") << "budget PLAN" << true;
        QTest::newRow("part of one topic") << "udget" << true;
        QTest::newRow("entry text") << "%ID (Budget plan)" << true;
        QTest::newRow("topic id") << "%ID" << true;
        QTest::newRow("part of two topics") << "p" << false;
        QTest::newRow("no such topic") << "Holidays" << false;
    }
    // Takes one row from the opening of the dialog to OK. When the text leads to one topic the
    // link is written, otherwise OK is refused and the topic stays without links.
    void currentDocumentLinkToATypedTopic()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        CanvasFixture f;
        JXConfig::instance().hyperlinkKindRow = -1;   // no kind chosen before
        JXMMShape* main = f.page()->centerTopic();
        JXMMShape* target = main->addSubTopic(nullptr, false, false);
        target->text()->setPlainText(QStringLiteral("Budget plan"));
        main->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Topic two"));
        JXLayoutMindmap::reLayoutMindMap(f.page());
        // Replaced after the target is created, since its id is needed. With an id of 12, "%ID
        // (Budget plan)" becomes "12 (Budget plan)", the form the chooser lists. Rows without %ID
        // pass through unchanged.
        typed.replace(QLatin1String("%ID"), QString::number(target->id()));

        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        page.refreshControls();
        page.show();
        // The mouse click below needs a window that is really on screen, with its rows laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // With no kind chosen before, the link opens as a Current Document one: that row
        // highlighted and the page's topics listed, before any click.
        QTableWidget* kinds = page.kindList();
        QCOMPARE(page.currentLink()->type, 1);
        QCOMPARE(kinds->currentRow(), 0);
        QVERIFY(kinds->item(0, 0)->isSelected());
        QVERIFY(page.shapeBox()->isEnabled());
        QVERIFY(page.shapeBox()->findText(QString::number(target->id()) + QStringLiteral(" (Budget plan)")) >= 0);
        QVERIFY(page.shapeBox()->findText(QString::number(main->id()), Qt::MatchStartsWith) >= 0);
        // A click on the row changes nothing of that.
        QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualItemRect(kinds->item(0, 0)).center());
        QCOMPARE(page.currentLink()->type, 1);
        QVERIFY(page.shapeBox()->findText(QString::number(target->id()) + QStringLiteral(" (Budget plan)")) >= 0);

        // A topic typed into the chooser counts at OK without Enter.
        page.shapeBox()->setEditText(typed);
        // An answer is queued only when a message is expected. In the other case the responder
        // just listens, so the empty seen() below proves that OK went through without a box.
        ModalResponder responder;
        if (!found)
            responder.answer("OK");
        page.accepted();
        if (found) {
            QCOMPARE(page.result(), int(QDialog::Accepted));
            QCOMPARE(main->hyperlinkSheet()->count(), 1);
            // A link inside the document is stored as page id, question mark, topic id: page 7 and
            // topic 12 would give "7?12".
            QCOMPARE(main->hyperlinkSheet()->getAt(0)->subAddress,
                     QStringLiteral("%1?%2").arg(f.page()->id()).arg(target->id()));
            QVERIFY(responder.seen().isEmpty());
        } else {
            QVERIFY(responder.waitDone());
            QVERIFY(responder.seen().value(0).contains(QStringLiteral("The Hyperlink1 Shape is empty")));
            QCOMPARE(main->hyperlinkSheet()->count(), 0);
            page.reject();
        }
    }

    // The counts depend on the three texts set in the test: Main, Budget plan and Topic two. "p"
    // matches the last two and gives 2, "TOPIC" matches one despite its case, and "Holidays"
    // matches none.
    void typingFiltersTheTopics_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("offered");
        QTest::newRow("part of one topic") << "udge" << 1;
        QTest::newRow("any case") << "TOPIC" << 1;
        QTest::newRow("part of two topics") << "p" << 2;
        QTest::newRow("no such topic") << "Holidays" << 0;
    }
    // Checks the list offered while typing, before OK is involved. The completer must match inside
    // a text as well as at its start, as "udge" shows.
    void typingFiltersTheTopics()
    {
        QFETCH(QString, typed);
        QFETCH(int, offered);
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        // The centre topic is listed too, so it gets a text that none of the typed strings match;
        // otherwise its own text could change the counts.
        main->text()->setPlainText(QStringLiteral("Main"));
        main->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Budget plan"));
        main->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Topic two"));
        JXLayoutMindmap::reLayoutMindMap(f.page());
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTableWidget* kinds = page.kindList();
        QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualItemRect(kinds->item(0, 0)).center());
        QCOMPARE(page.currentLink()->type, 1);
        QComboBox* box = page.shapeBox();
        // Real key events are needed here. A QLineEdit opens its completer for typed keys, not for
        // text set by code.
        QTest::keyClicks(box->lineEdit(), typed);
        QCompleter* completer = box->completer();
        QVERIFY(completer);
        QCOMPARE(completer->completionCount(), offered);
        // The popup may appear a little after the last key, so its showing is awaited. With no
        // match it must stay closed.
        if (offered > 0)
            QTRY_VERIFY(completer->popup()->isVisible());
        else
            QVERIFY(!completer->popup()->isVisible());
        page.reject();
    }

    // The topic chooser offers topics, and neither boundaries nor summaries.
    void chooserSkipsBoundariesAndSummaries()
    {
        CanvasFixture f;
        JXConfig::instance().hyperlinkKindRow = 0;   // current document
        JXMMShape* main = f.page()->centerTopic();
        JXMMShape* a = main->addSubTopic(nullptr, false, false);
        a->text()->setPlainText(QStringLiteral("Alpha"));
        JXLayoutMindmap::reLayoutMindMap(f.page());
        // Alpha is selected again for each pass, so that the summary also wraps it, wherever the
        // first insertion left the selection.
        for (const bool summary : {false, true}) {
            f.view.selectObject(a, false);
            QVERIFY(f.view.insertBoundary(summary));
        }
        JXLayoutMindmap::reLayoutMindMap(f.page());
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        QCOMPARE(page.currentLink()->type, 1);
        int boundaries = 0;
        // Counts the boundary objects on the page, each comparison adding 0 or 1. The expected 2
        // covers the boundary and the summary, and shows that there was something for the chooser
        // to skip.
        for (int i = 0; i < f.page()->childCount(); ++i)
            boundaries += f.page()->childAt(i)->objToBoundary() != nullptr;
        QCOMPARE(boundaries, 2);
        for (int i = 0; i < page.shapeBox()->count(); ++i) {
            // An entry starts with the id and a space, so "12 (Alpha)" is cut to "12" and looked
            // up as item 12. Any entry that does not lead to a topic fails here.
            const uint id = page.shapeBox()->itemText(i).section(QLatin1Char(' '), 0, 0).toUInt();
            JXItem* item = f.page()->getItemByID(id);
            QVERIFY2(item && item->objToMMShape(), qPrintable(page.shapeBox()->itemText(i)));
        }
        // The loop above would also pass on an empty chooser; this makes sure Alpha is listed.
        QVERIFY(page.shapeBox()->findText(QString::number(a->id()) + QStringLiteral(" (Alpha)")) >= 0);
        page.reject();
    }

    // Opens the dialog twice on the same topic. OK without an edit must leave the undo list and
    // the modified flag alone; OK after a deletion must add one step, and undoing it must bring
    // back both the link and the topic's size.
    void okWritesOneUndoStepOnlyWhenChanged()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        JXHyperlink* link = main->hyperlinkSheet()->autoAddHyperlink();
        link->type = 3;
        link->address = QStringLiteral("https://example.org");
        link->description = QStringLiteral("Site");
        main->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(f.page());
        // Building the link and the layout may have marked the document, so the flag is cleared
        // here. From now on isModified() tells only what the dialog did.
        f.doc->setModified(false, false);
        ActionManager* undo = f.doc->actionManager();
        const int before = undo->undoCount();
        {
            HyperLinkPage page(&f.window);
            QVERIFY(page.loadHyperlinks(main));
            page.accepted();
            QCOMPARE(page.result(), int(QDialog::Accepted));
        }
        QCOMPARE(undo->undoCount(), before);
        QVERIFY(!f.doc->isModified());

        // Taken while the link is present. The size must match again after undo, so a step that
        // restored the link but not the layout would fail.
        const QSizeF withIcon = main->size();
        {
            HyperLinkPage page(&f.window);
            QVERIFY(page.loadHyperlinks(main));
            page.deleteHyperLink();
            QCOMPARE(page.linkList()->rowCount(), 0);
            page.accepted();
        }
        QCOMPARE(undo->undoCount(), before + 1);
        QCOMPARE(undo->undoActionNames().value(0), QStringLiteral("Edit Hyperlink"));
        QCOMPARE(main->hyperlinkSheet()->count(), 0);
        QVERIFY(f.doc->isModified());
        QVERIFY(undo->undo(1));
        QCOMPARE(main->hyperlinkSheet()->count(), 1);
        QCOMPARE(main->hyperlinkSheet()->getAt(0)->address, QStringLiteral("https://example.org"));
        QCOMPARE(main->size(), withIcon);
    }

    // typeChanged() takes a row of the kind list: 1 is the file row and 2 the internet address
    // row. Switching to a kind not used yet empties the address, and switching back to row 1
    // returns "/tmp/plan.txt". This memory belongs to the current link and is dropped when another
    // becomes current.
    void kindSwitchRestoresTypedAddress()
    {
        CanvasFixture f;
        JXConfig::instance().hyperlinkKindRow = 1;   // file
        JXMMShape* main = f.page()->centerTopic();
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        page.addressEdit()->setText(QStringLiteral("/tmp/plan.txt"));
        page.typeChanged(2);
        QCOMPARE(page.currentLink()->address, QString());
        page.addressEdit()->setText(QStringLiteral("https://example.org"));
        page.typeChanged(1);
        QCOMPARE(page.currentLink()->address, QStringLiteral("/tmp/plan.txt"));
        // Another link becomes current: the remembered texts are gone.
        page.newHyperLink();
        page.linkList()->setCurrentCell(0, 0);
        page.typeChanged(2);
        QCOMPARE(page.currentLink()->address, QString());
    }

    // A chosen cloud file becomes the current cloud link's target; other kinds keep theirs.
    void cloudFileFillsTheCloudLink()
    {
        CanvasFixture f;
        JXConfig::instance().hyperlinkKindRow = 2;   // internet address
        JXMMShape* main = f.page()->centerTopic();
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        page.addressEdit()->setText(QStringLiteral("https://example.org"));
        // The chosen cloud file is handed over in these two public fields, so both are filled
        // before cloudFileOK is emitted. The first emit meets an internet address link and must
        // change nothing; the second, after the type is set to 5, must fill address, cloudRef and
        // the address box.
        page.cloudLinkCode = QStringLiteral("C-9");
        page.cloudFilePath = QStringLiteral("/Personal/Plan.rmfx");
        emit page.cloudFileOK();
        QCOMPARE(page.currentLink()->address, QStringLiteral("https://example.org"));
        QCOMPARE(page.currentLink()->cloudRef, QString());
        page.currentLink()->type = 5;
        emit page.cloudFileOK();
        QCOMPARE(page.currentLink()->address, QStringLiteral("/Personal/Plan.rmfx"));
        QCOMPARE(page.currentLink()->cloudRef, QStringLiteral("C-9"));
        QCOMPARE(page.addressEdit()->text(), QStringLiteral("/Personal/Plan.rmfx"));
    }

    // Descriptions have to differ within the list. Setting the second link to "Hyperlink1", which
    // the first one holds, leaves both the link and its row at "Hyperlink2", while the unused
    // "Prices" is taken.
    void duplicateDescriptionIsIgnored()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        page.newHyperLink();
        QCOMPARE(page.linkList()->rowCount(), 2);
        page.descriptionEdit()->setText(QStringLiteral("Hyperlink1"));
        QCOMPARE(page.currentLink()->description, QStringLiteral("Hyperlink2"));
        QCOMPARE(page.linkList()->item(1, 0)->text(), QStringLiteral("Hyperlink2"));
        page.descriptionEdit()->setText(QStringLiteral("Prices"));
        QCOMPARE(page.currentLink()->description, QStringLiteral("Prices"));
    }

    // The rewritten column says whether loading replaces the page part of the working link by the
    // full page id. A short number is understood and kept as it is; a page name is exchanged for
    // the id.
    void pageReferencesResolve_data()
    {
        QTest::addColumn<QString>("pageRef");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("short number") << "%SHORT" << false;
        QTest::newRow("page name") << "Budget" << true;
    }
    // Links from the first page to a topic on the second, naming that page in one of two ways.
    // Either way the page box must show Budget and the shape box must have the target selected.
    void pageReferencesResolve()
    {
        QFETCH(QString, pageRef);
        QFETCH(bool, rewritten);
        CanvasFixture f;
        JXPage* second = f.doc->createPage(-1);
        // addMainIdea() is called on the view, so the second page has to be active for it to
        // receive its centre topic. Afterwards the first page is made active again, since the link
        // starts there.
        f.view.setActivePage(second, true, true);
        f.view.addMainIdea();
        f.view.setActivePage(f.doc->pageByIndex(0), true, true);
        second->setName(QStringLiteral("Budget"));
        JXMMShape* target = second->centerTopic();
        // The short form is the page id less 300000000, so an id of 300000002 would be written as
        // "2".
        pageRef.replace(QLatin1String("%SHORT"), QString::number(second->id() - 300000000));
        JXMMShape* main = f.doc->pageByIndex(0)->centerTopic();
        JXHyperlink* link = main->hyperlinkSheet()->autoAddHyperlink();
        link->type = 1;
        link->subAddress = pageRef + QLatin1Char('?') + QString::number(target->id());
        link->description = QStringLiteral("To budget");
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        QCOMPARE(page.pageBox()->currentText(), QStringLiteral("Budget"));
        QVERIFY(page.shapeBox()->currentIndex() >= 0);
        QVERIFY(page.shapeBox()->currentText().startsWith(QString::number(target->id())));
        const QString expected = rewritten ? QStringLiteral("%1?%2").arg(second->id()).arg(target->id())
                                           : pageRef + QLatin1Char('?') + QString::number(target->id());
        QCOMPARE(page.currentLink()->subAddress, expected);
        // The topic's own link changes only through OK.
        QCOMPARE(link->subAddress, pageRef + QLatin1Char('?') + QString::number(target->id()));
    }

    // Without a saved document there is no folder a relative path could start from, so the page
    // offers absolute paths only and leaves relativePath empty.
    void unsavedDocumentUsesAbsolutePaths()
    {
        CanvasFixture f;
        QVERIFY(f.doc->localPath().isEmpty());
        JXConfig::instance().hyperlinkKindRow = 1;
        JXMMShape* main = f.page()->centerTopic();
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        QVERIFY(!page.relativeButton()->isEnabled());
        QVERIFY(page.absoluteButton()->isChecked());
        page.addressEdit()->setText(QStringLiteral("/tmp/a.txt"));
        QVERIFY(page.currentLink()->relativePath.isEmpty());
        // setChecked() works on a disabled button, so the slot can be run for a choice the user
        // could not make here. The link then holds "../" as relativePath, while the address box
        // keeps showing the full path.
        page.relativeButton()->setChecked(true);
        page.savePathChanged();
        QCOMPARE(page.currentLink()->relativePath, QStringLiteral("../"));
        QCOMPARE(page.addressEdit()->text(), QStringLiteral("/tmp/a.txt"));
    }

    // English uses the smallest of these sizes, French and German share a wider one, and
    // Portuguese is the widest and also 10 taller.
    void dialogSizeFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("en") << "en" << QSize(580, 436);
        QTest::newRow("fr") << "fr" << QSize(605, 436);
        QTest::newRow("de") << "de" << QSize(605, 436);
        QTest::newRow("pt") << "pt" << QSize(665, 446);
    }
    void dialogSizeFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QCOMPARE(HyperLinkPage::dialogSizeFor(language), size);
    }

    // Follows Hyperlink1 down a list of three. The order goes from 1, 2, 3 to 2, 1, 3 and then 2,
    // 3, 1, with the current row moving along. Up is off in row 0, down is off in row 2, and both
    // are on between them. With a single link both are off.
    void arrowsFollowTheCurrentRow()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        HyperLinkPage page(&f.window);
        QVERIFY(page.loadHyperlinks(main));
        QVERIFY(!page.upButton()->isEnabled());
        QVERIFY(!page.downButton()->isEnabled());
        page.newHyperLink();
        page.newHyperLink();
        page.linkList()->setCurrentCell(0, 0);
        QVERIFY(!page.upButton()->isEnabled());
        QVERIFY(page.downButton()->isEnabled());
        page.moveDownHyperlink();
        QCOMPARE(page.workingSheet().getAt(1)->description, QStringLiteral("Hyperlink1"));
        QCOMPARE(page.linkList()->currentRow(), 1);
        QVERIFY(page.upButton()->isEnabled());
        QVERIFY(page.downButton()->isEnabled());
        page.moveDownHyperlink();
        QVERIFY(!page.downButton()->isEnabled());
        QCOMPARE(page.linkList()->item(2, 0)->text(), QStringLiteral("Hyperlink1"));
    }

    // A null topic makes loadHyperlinks() return false and leaves the page disabled.
    void noTopicOpensNothing()
    {
        CanvasFixture f;
        HyperLinkPage page(&f.window);
        QVERIFY(!page.loadHyperlinks(nullptr));
        QVERIFY(!page.isEnabled());
    }
};

// Supplies main() with a QApplication, which the widgets need. The test class is declared in a
// .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestTopicHyperlinks)
#include "test_topic_hyperlinks.moc"
