// The Topic tab's live search and completer.
#include <QAbstractItemView>
#include <QLabel>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "FindCompleter.h"
#include "ModalResponder.h"
#include "TableView.h"
#include "app_test_config.h"
#include "find_fixtures.h"

namespace {

// alpha, alpine, beta, and "alpaca" under a folded topic.
struct LiveMap : FindMap
{
    // Member initialisers run in the order of declaration, after the FindMap base is built. This
    // fixes the order of the topics, and the folder has to come before the topic that is added
    // under it.
    JXMMShape* alpha = add(QStringLiteral("alpha"));
    JXMMShape* alpine = add(QStringLiteral("alpine"));
    JXMMShape* beta = add(QStringLiteral("beta"));
    JXMMShape* folder = add(QStringLiteral("folder"));
    JXMMShape* alpaca = add(folder, QStringLiteral("alpaca"));

    // The body runs after all members are set, so the folder already has its child when it is
    // folded.
    LiveMap() { folder->setCollapsed(true); }
};

// The prefix has to be set first because it filters the rows. setCurrentRow() returns false past
// the last match, which ends the loop.
QStringList completions(QCompleter* c, const QString& prefix)
{
    c->setCompletionPrefix(prefix);
    QStringList out;
    for (int i = 0; c->setCurrentRow(i); ++i)
        out << c->currentCompletion();
    return out;
}

} // namespace

class TestAppFindLive : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup()
    {
        // The limit is static and would carry over into later tests. It is put back here because
        // cleanup() also runs after a test that failed halfway.
        FindReplaceWidget::s_scopeLimit = 400000;
        closeFreshConfig(m_config);
    }

    // Page names and topic texts stay apart: a "?" in either splits nothing.
    void modelRoles()
    {
        FindItemModel model;
        TextFindResult r;
        r.topicId = 7;
        r.pageId = 300000001;
        // Three parallel lists: texts, page names and results. Each entry becomes one row.
        model.setFindItems({QStringLiteral("Why? Because")}, {QStringLiteral("Plan? B")}, {r});
        const QModelIndex i = model.index(0, 0);
        QCOMPARE(i.data(Qt::EditRole).toString(), QStringLiteral("Why? Because"));
        QCOMPARE(i.data(Qt::DisplayRole).toString(), QStringLiteral("Why? Because"));
        QCOMPARE(i.data(FindItemModel::PageNameRole).toString(), QStringLiteral("Plan? B"));
        // The page id comes first and the topic id second, both unsigned.
        QCOMPARE(i.data(Qt::UserRole).toList(), (QVariantList{300000001u, 7u}));

        QCompleter completer(&model);
        // Matching anywhere in the text makes the next checks strict: "Plan" would turn up if the
        // page name were part of what is searched.
        completer.setFilterMode(Qt::MatchContains);
        completer.setCaseSensitivity(Qt::CaseInsensitive);
        QCOMPARE(completions(&completer, QStringLiteral("Why")), QStringList{QStringLiteral("Why? Because")});
        QCOMPARE(completions(&completer, QStringLiteral("Plan")), QStringList());

        // lists of different lengths change nothing
        model.setFindItems({QStringLiteral("a"), QStringLiteral("b")}, {QString(), QString()}, {r});
        // Two texts come with one result, so the call is refused as a whole and the single row
        // from before stays.
        QCOMPARE(model.rowCount(), 1);
    }

    void typingCountsHits()
    {
        LiveMap m;
        QVERIFY(m.open());
        // the completer lists the visible topics
        QCOMPARE(completions(m.panel->completer(), QStringLiteral("alp")),
                 (QStringList{QStringLiteral("alpha"), QStringLiteral("alpine")}));
        FindMap::type(m.panel->findEdit(), QStringLiteral("alp"));
        QCOMPARE(m.view.findResults.size(), 2);
        QCOMPARE(m.view.lastFindText, QStringLiteral("alp"));
        // Typing counts the hits but steps to none, so the position is still 0.
        QCOMPARE(m.panel->resultLabel(0)->text(), QStringLiteral("0 / 2"));

        // typing the field empty clears the hits
        FindMap::type(m.panel->findEdit(), QString());
        QVERIFY(m.view.findResults.isEmpty());
        QCOMPARE(m.view.findIndex, 0);
        QCOMPARE(m.panel->resultLabel(0)->text(), QStringLiteral("None"));
    }

    void hiddenTopics_data()
    {
        QTest::addColumn<bool>("includeHidden");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("completions");
        QTest::newRow("left out") << false << 2 << 2;
        QTest::newRow("included") << true << 3 << 3;
    }
    void hiddenTopics()
    {
        QFETCH(bool, includeHidden);
        QFETCH(int, hits);
        QFETCH(int, completions);
        LiveMap m;
        QVERIFY(m.open());
        if (includeHidden)
            m.panel->hiddenBox()->click();
        FindMap::type(m.panel->findEdit(), QStringLiteral("alp"));
        QCOMPARE(m.view.findResults.size(), hits);
        // The leading colons are needed because the local int of the same name hides the function.
        // The third completion is "alpaca", the topic under the folded one.
        QCOMPARE(::completions(m.panel->completer(), QStringLiteral("alp")).size(), completions);
    }

    // The edited topic counts by its editor's text; hidden topics before it still drop out.
    void editedTopicDropsOut()
    {
        LiveMap m;
        QVERIFY(m.open());
        // Added after the folded topic, so the hidden "alpaca" comes before it in the page.
        JXMMShape* edited = m.add(QStringLiteral("alpha two"));
        FindMap::type(m.panel->findEdit(), QStringLiteral("alp"));
        QCOMPARE(m.view.findResults.size(), 3);
        m.view.selectObject(edited, false);
        QVERIFY(m.view.startTextEdit(edited->text(), QPointF()));
        QVERIFY(m.view.isEditting());
        // The editor is shared and static. The new text exists there while the edit is still open,
        // and it no longer matches.
        JXText::s_richEdit->setPlainText(QStringLiteral("gamma"));
        m.panel->includeHiddenClicked(false);   // a refresh repeats the live search
        QCOMPARE(m.view.findResults.size(), 2);
        // The count alone could be right with the wrong topic removed, so the ids are checked too:
        // both the edited topic and the folded one have to be gone.
        for (const TextFindResult& r : m.view.findResults) {
            QVERIFY(r.topicId != edited->id());
            QVERIFY(r.topicId != m.alpaca->id());
        }
    }

    void pastedTextBecomesOneLine()
    {
        LiveMap m;
        QVERIFY(m.open());
        m.panel->findEdit()->setText(QStringLiteral("al\np"));
        // The line break is removed and no space is put in its place, so the two halves join into
        // a word that matches.
        QCOMPARE(m.panel->findEdit()->text(), QStringLiteral("alp"));
        QCOMPARE(m.view.findResults.size(), 2);
    }

    void scopeLimit()
    {
        LiveMap m;
        QVERIFY(m.open());
        QVERIFY(m.panel->wholeWordBox()->isHidden());
        // One below the page's count, so the page is just over the limit. The completer list is
        // then empty, the whole word box appears and typing no longer searches.
        FindReplaceWidget::s_scopeLimit = m.page->childCount() - 1;
        m.panel->refreshResults(true);
        QCOMPARE(m.panel->completerModel()->rowCount(), 0);
        QVERIFY(m.panel->wholeWordBox()->isVisible());
        FindMap::type(m.panel->findEdit(), QStringLiteral("alp"));
        QVERIFY(m.view.findResults.isEmpty());

        // A count equal to the limit is still within it. The refresh then searches for the text
        // already in the field without another key press.
        FindReplaceWidget::s_scopeLimit = m.page->childCount();
        m.panel->refreshResults(false);
        QVERIFY(m.panel->wholeWordBox()->isHidden());
        QCOMPARE(m.view.findResults.size(), 2);
    }

    void allPagesCountsEveryPage()
    {
        LiveMap m;
        QVERIFY(m.open());
        JXPage* first = m.page;
        JXPage* second = m.doc->createPage(m.doc->pages().size());
        QVERIFY(second && second != first);
        m.view.setActivePage(second, true, false);
        m.view.addMainIdea();
        QVERIFY(second->centerTopic(true));
        // The new page gets one matching topic, "alpen", so a hit there can be told from those on
        // the first page.
        second->centerTopic(true)->text()->setPlainText(QStringLiteral("alpen"));
        // Going back to the first page makes sure that the second one is searched without being
        // shown.
        m.view.setActivePage(first, true, false);
        m.panel->allPagesBox()->click();
        FindMap::type(m.panel->findEdit(), QStringLiteral("alp"));
        // "alpha" and "alpine" on the first page and "alpen" on the second. "alpaca" stays out
        // because hidden topics are not included.
        QCOMPARE(m.view.findResults.size(), 3);
        QCOMPARE(m.view.findPages.size(), 2);
    }

    void returnInPopupWithoutRowFinds()
    {
        LiveMap m;
        QVERIFY(m.open());
        QSignalSpy spy(m.panel, &FindReplaceWidget::findText);
        ModalResponder responder;
        FindMap::type(m.panel->findEdit(), QStringLiteral("alp"));
        QAbstractItemView* popup = m.panel->completerPopup();
        // The popup opens with a delay, so the test waits for it. No row is current yet, which
        // makes Return a plain find and not a choice.
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(!popup->currentIndex().isValid());
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("alp"));
        // A null result says that no entry was picked, so the search starts from the text alone.
        QVERIFY(spy.first().at(2).value<TextFindResult>().isNull());
        // the find ran: the first hit is selected
        QCOMPARE(m.view.activeMMShape(), m.alpha);
        QVERIFY(responder.seen().isEmpty());
    }

    void choosingAnEntryGoesToItsTopic()
    {
        LiveMap m;
        QVERIFY(m.open());
        ModalResponder responder;
        // "pin" occurs inside "alpine" and in no other visible topic, so row 0 of the popup has to
        // be that one.
        FindMap::type(m.panel->findEdit(), QStringLiteral("pin"));
        QAbstractItemView* popup = m.panel->completerPopup();
        QTRY_VERIFY(popup->isVisible());
        popup->setCurrentIndex(popup->model()->index(0, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_COMPARE(m.view.activeMMShape(), m.alpine);
        // The field takes the full text of the chosen entry in place of the three letters typed.
        QCOMPARE(m.panel->findEdit()->text(), QStringLiteral("alpine"));
        QVERIFY2(responder.seen().isEmpty(), qPrintable(responder.seen().join('\n')));
    }
};

QTEST_MAIN(TestAppFindLive)
#include "test_app_findlive.moc"
