// The tag manager: its two forms, adding, renaming and deleting tags and
// groups, the close questions and taking the result over.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomDialog.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXView.h"
#include "ModalResponder.h"
#include "TagDialog.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "app_fixtures.h"

// Every text a message box shows.
static QString labelTexts(QWidget* w)
{
    // The title comes first, then the text of every label at any depth, parted by "|". Callers
    // search the result with contains, so the order of the labels doesn't matter.
    QString out = w->windowTitle();
    for (QLabel* label : w->findChildren<QLabel*>())
        out += QLatin1Char('|') + label->text();
    return out;
}

// Works on a TagDialog built on the stack over an open map, mostly without showing it. Input goes
// in through the dialog's own widgets and slots; results are read from its lists, its change flag,
// the mark sheet and the map's undo stack.
class TestAppTagDialog : public QObject
{
    Q_OBJECT
private:
    // Created first in init and deleted last in cleanup, so the folder outlives the window and the
    // map.
    TestConfigDir* m_config = nullptr;
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    // View, document and root topic are filled in by openGalleryMap.
    JXView* m_view = nullptr;
    JXDocument* m_doc = nullptr;
    JXMMShape* m_root = nullptr;

    // One instance serves the whole process, so groups left by one test would reach the next if
    // init didn't clear it.
    JXMarkSheet& sheet() { return JXMarkSheet::getInstance(); }
    // Replaces a group of the same name instead of adding a second one. Name and caption are made
    // equal for the group and its tags, so a test can use the same string to look up a mark and to
    // compare list text. The sheet keeps the group; it isn't deleted here.
    void addTagGroup(const QString& name, const QStringList& tags)
    {
        if (JXMarkGroup* old = sheet().groupByName(name))
            sheet().removeMarkGroup(old);
        auto* group = new JXMarkGroup(true);
        group->name = name;
        group->displayName = name;
        for (const QString& t : tags)
            group->createMarkData(t)->displayName = t;
        sheet().addMarkGroup(group);
    }
    QStringList texts(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Goes by the shown caption, not the internal name. Without a match the current row stays as
    // it was; with several, the last one wins.
    void selectGroup(TagDialog& dialog, const QString& text)
    {
        for (int i = 0; i < dialog.groupList()->count(); ++i)
            if (dialog.groupList()->item(i)->text() == text)
                dialog.groupList()->setCurrentRow(i);
    }

private slots:
    // The configuration and the screen values are set before the window is built. The sheet is
    // emptied and refilled with the built-in groups, then "colours" is added, so every test starts
    // with the tags red and c in that order.
    void init()
    {
        m_config = new TestConfigDir;
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        sheet().clear(true);
        sheet().createBuiltInGroups();
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        addTagGroup(QStringLiteral("colours"), {QStringLiteral("red"), QStringLiteral("c")});
        // If the map fails to open, Qt Test doesn't run the test function that follows.
        QVERIFY(openGalleryMap(m_frame, m_view, m_doc, m_root));
    }
    void cleanup()
    {
        closeGalleryMap(m_window, m_view, m_doc);
        delete m_config;
        m_config = nullptr;
    }

    // Only the name of an existing tag group gives the small single-group form. An empty name, or
    // a group that isn't a tag group such as "flag", falls back to the full manager.
    void forms_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("body");
        QTest::newRow("existing tag group") << "colours" << true << "Tag Group Modify" << QSize(415, 396);
        QTest::newRow("no group") << "" << false << "Tag Manager" << QSize(632, 420);
        QTest::newRow("icon group") << "flag" << false << "Tag Manager" << QSize(632, 420);
    }
    void forms()
    {
        QFETCH(QString, group);
        QFETCH(bool, single);
        TagDialog dialog(group, m_frame, m_window, m_view->page());
        QFETCH(QSize, body);
        QCOMPARE(dialog.isSingleGroup(), single);
        QTEST(dialog.windowTitle(), "title");
        // the body at 96 dpi, with the shadow frame any dialog adds around it
        CustomDialog frame;
        const double s = UnitUtil::dpiScale96();
        // The expected size comes from a plain CustomDialog given the same body, so the width of
        // the shadow needn't be written into the test.
        frame.resizeDialog(int(body.width() * s), int(body.height() * s));
        QCOMPARE(dialog.size(), frame.size());
        // isHidden rather than isVisible: the dialog is never shown, so isVisible would be false
        // for all its children.
        QCOMPARE(dialog.groupList()->isHidden(), single);
        QCOMPARE(dialog.addGroupButton()->isHidden(), single);
        if (single)
            QCOMPARE(texts(dialog.tagList()), QStringList({"red", "c"}));
        // Only tag groups are listed.
        QVERIFY(!texts(dialog.groupList()).contains(QStringLiteral("flag")));
    }

    void addSkipsRepeatsAndExisting()
    {
        TagDialog dialog(QStringLiteral("colours"), m_frame, m_window, m_view->page());
        // Covers the cases in one input: "a" is new, " b " is trimmed to "b", the second "a" is a
        // repeat, "c" is already in the group, and the blank lines are dropped. Two tags remain to
        // be added, which makes four.
        dialog.tagEdit()->setPlainText(QStringLiteral("a\n b \na\nc\n\n"));
        QVERIFY(dialog.addButton()->isEnabled());
        dialog.addTextBtnClick();
        QCOMPARE(texts(dialog.tagList()), QStringList({"red", "c", "a", "b"}));
        QVERIFY(dialog.tagEdit()->toPlainText().isEmpty());
        QVERIFY(dialog.m_changed);
        QCOMPARE(dialog.currentGroup()->count(), 4);
    }

    void renameTagToAnother()
    {
        TagDialog dialog(QStringLiteral("colours"), m_frame, m_window, m_view->page());
        ModalResponder responder;
        QString seen;
        // Set up before the rename, because the message box is modal and holds up setText until it
        // is answered. The texts are read before OK closes the box.
        responder.answer([&](QWidget* w) {
            seen = labelTexts(w);
            if (QAbstractButton* ok = ModalResponder::findButton(w, QStringLiteral("OK")))
                ok->click();
        });
        // Collides with the second tag only after trimming, so this also shows that surrounding
        // blanks don't make a name different.
        dialog.tagList()->item(0)->setText(QStringLiteral("  c "));
        QVERIFY(responder.waitDone());
        QVERIFY(seen.contains(QStringLiteral("Tag name already exists, please rename!")));
        QCOMPARE(dialog.tagList()->item(0)->text(), QStringLiteral("red"));
        QVERIFY(!dialog.m_changed);

        // A free name raises no question: it goes straight into the group's mark and sets the
        // change flag, which the refused rename left alone.
        dialog.tagList()->item(0)->setText(QStringLiteral("crimson"));
        QCOMPARE(dialog.currentGroup()->markAt(0)->displayName, QStringLiteral("crimson"));
        QVERIFY(dialog.m_changed);
    }

    void groupNameChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Blanks alone count as empty.
        QTest::newRow("empty") << "   " << "Tag group name cannot be empty.";
        // "Resource" only marks this row; the test swaps in a caption that is really in the list.
        QTest::newRow("taken") << "Resource" << "Tag group name already exists, please rename.";
    }
    void groupNameChecks()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        TagDialog dialog(QString(), m_frame, m_window, m_view->page());
        selectGroup(dialog, QStringLiteral("colours"));
        QListWidgetItem* item = dialog.groupList()->currentItem();
        QVERIFY(item);
        // The taken name is the caption another group shows.
        if (text == QLatin1String("Resource"))
            text = dialog.groupList()->item(dialog.groupList()->row(item) == 0 ? 1 : 0)->text();
        ModalResponder responder;
        QString seen;
        responder.answer([&](QWidget* w) {
            seen = labelTexts(w);
            if (QAbstractButton* ok = ModalResponder::findButton(w, QStringLiteral("OK")))
                ok->click();
        });
        item->setText(text);
        QVERIFY(responder.waitDone());
        QVERIFY2(seen.contains(message), qPrintable(seen));
        // A refused name puts the old caption back and leaves the dialog unchanged.
        QCOMPARE(item->text(), QStringLiteral("colours"));
        QVERIFY(!dialog.m_changed);
    }

    void resourceGroupCannotBeDeleted()
    {
        TagDialog dialog(QString(), m_frame, m_window, m_view->page());
        for (int i = 0; i < dialog.groupList()->count(); ++i) {
            dialog.groupList()->setCurrentRow(i);
            // Recognised by its internal name, since the list shows the caption. Every listed
            // group is visited, so the button must also come back on for the others.
            const bool resource = dialog.currentGroup()->name == QLatin1String("resource");
            QCOMPARE(dialog.deleteGroupButton()->isEnabled(), !resource);
        }
    }

    void deleteTagTakesItOffTopics()
    {
        // The topic has to carry the tag first, otherwise deleting it would have nothing to remove
        // from the map and no shape to report.
        QVERIFY(m_view->insertMark(QStringLiteral("colours"), QStringLiteral("red"), false));
        TagDialog dialog(QStringLiteral("colours"), m_frame, m_window, m_view->page());
        // Row 0 is "red", the first tag init put into the group.
        dialog.tagList()->setCurrentRow(0);
        const int before = m_doc->actionManager()->undoCount();
        ModalResponder responder;
        responder.answer("Yes");
        dialog.delTextBtnClick();
        QVERIFY(responder.waitDone());
        QVERIFY(!m_root->findMark(QStringLiteral("colours"), QStringLiteral("red")));
        QCOMPARE(dialog.m_changedShapes, QList<JXMMShape*>{m_root});
        QCOMPARE(texts(dialog.tagList()), QStringList{"c"});
        // Taking the tag off the topic is exactly one undo step, so a single undo brings the mark
        // back to the root topic.
        QCOMPARE(m_doc->actionManager()->undoCount(), before + 1);
        m_doc->actionManager()->undo(1);
        QVERIFY(m_root->findMark(QStringLiteral("colours"), QStringLiteral("red")));
    }

    void okAsksAboutPendingText_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        // The answer 0 is never used, as no question is expected in this row.
        QTest::newRow("nothing typed") << false << 0 << false << true;
        QTest::newRow("typed, Yes") << true << int(QMessageBox::Yes) << true << true;
        QTest::newRow("typed, No") << true << int(QMessageBox::No) << true << false;
    }
    void okAsksAboutPendingText()
    {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        TagDialog dialog(QStringLiteral("colours"), m_frame, m_window, m_view->page());
        if (typed)
            dialog.tagEdit()->setPlainText(QStringLiteral("pending"));
        ModalResponder responder;
        QString seen;
        // Armed only when a question is due. A box that appears in the other row would be caught
        // by the check on unanswered ones below.
        if (asked)
            responder.answer([&](QWidget* w) {
                seen = labelTexts(w);
                ModalResponder::findButton(w, answer == int(QMessageBox::Yes) ? QStringLiteral("Yes")
                                                                              : QStringLiteral("No"))
                    ->click();
            });
        // Not shown: a shown modal dialog would itself count as a modal to answer.
        dialog.accept();
        if (asked) {
            QVERIFY(responder.waitDone());
            QVERIFY(seen.contains(QStringLiteral("You may have some tag not joined in the group.")));
            QVERIFY(seen.contains(QStringLiteral("Are you sure you want to quit?")));
        }
        // Yes drops the pending text and closes with Accepted; No leaves the dialog without that
        // result.
        QCOMPARE(dialog.result() == QDialog::Accepted, closed);
        QVERIFY(responder.unanswered().isEmpty());

        // Cancel never asks.
        TagDialog other(QStringLiteral("colours"), m_frame, m_window, m_view->page());
        other.tagEdit()->setPlainText(QStringLiteral("pending"));
        other.reject();
        QCOMPARE(other.result(), int(QDialog::Rejected));
        QVERIFY(responder.unanswered().isEmpty());
    }

    void addedGroupIsSavedOnOk()
    {
        TagDialog dialog(QString(), m_frame, m_window, m_view->page());
        const int groups = dialog.groupList()->count();
        dialog.addGroupBtnClick();
        // The new group also becomes the current one, so the tags added next go into it and its
        // name can be read from currentGroup.
        QCOMPARE(dialog.groupList()->count(), groups + 1);
        dialog.tagEdit()->setPlainText(QStringLiteral("x\ny"));
        dialog.addTextBtnClick();
        const QString name = dialog.currentGroup()->name;
        // Called directly, without going through accept. It has to carry the new group into the
        // shared sheet and also write the sheet to disk, and the checks below look at both.
        QVERIFY(dialog.applyResult());
        JXMarkGroup* added = sheet().groupByName(name);
        QVERIFY(added && added->m_isText);
        QCOMPARE(added->count(), 2);
        QFile file(JXFilePathManager::configPath(QStringLiteral("marksheet.xml")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Searches the raw bytes for the group name in UTF-8 instead of parsing the XML.
        QVERIFY(file.readAll().contains(name.toUtf8()));
    }
};

QTEST_MAIN(TestAppTagDialog)
#include "test_app_tagdialog.moc"
