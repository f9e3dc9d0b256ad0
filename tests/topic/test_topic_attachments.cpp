// The attachment editor: first attachment, naming, the cloud size limit,
// the undo step, copies out of the document.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "../canvas/canvas_fixture.h"
#include "ActionManager.h"
#include "AttachmentPage.h"
#include "JXAttachment.h"
#include "JXMMShape.h"
#include "ModalResponder.h"
#include "TopicFileChooser.h"

namespace {

// Returns the path of a new file that starts with "data". The default size 4 is exactly that text,
// so resize() changes nothing; a larger size only extends the file.
QString makeFile(const QTemporaryDir& dir, const QString& name, qint64 size = 4)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("data");
        f.resize(size);   // sparse: large files cost nothing
    }
    return path;
}

} // namespace

// Each test drives an AttachmentPage without running it as a dialog: loadAttachments fills a
// working sheet, the edits go there, and accepted() stores them in the topic. Message boxes are
// answered by ModalResponder and file dialogs by functions set through topicfiles.
class TestTopicAttachments : public QObject
{
    Q_OBJECT
private slots:
    // s_config is set here, before a test builds its CanvasFixture and with it a document. The
    // reset drops options an earlier test may have changed.
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }
    // Takes the test's file choosers out again. One of them holds a reference to a local variable
    // of its test and must not be called after that test has returned.
    void cleanup()
    {
        topicfiles::setOpenFile({});
        topicfiles::setSaveFile({});
    }

    void newAttachmentNeedsAPath()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        AttachmentPage page(&f.window);
        page.setFrame(&f.frame);
        QVERIFY(page.loadAttachments(main));
        // The topic has no attachment yet, so the page offers one new row for it in the working
        // sheet.
        QCOMPARE(page.table()->rowCount(), 1);
        QCOMPARE(page.table()->item(0, 0)->text(), QStringLiteral("New Attachment"));
        ModalResponder responder;
        responder.answer("OK");
        page.accepted();
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().value(0).startsWith(QStringLiteral("Attachment|")));
        QVERIFY(responder.seen().value(0).contains(QStringLiteral("The New Attachment path is empty")));
        QVERIFY(page.result() != QDialog::Accepted);
        // The refused row lived only in the page's working sheet; the topic is untouched.
        QCOMPARE(main->attachmentSheet()->count(), 0);
    }

    void typedPathNamesOnlyANewAttachment()
    {
        CanvasFixture f;
        QTemporaryDir dir;
        const QString plan = makeFile(dir, QStringLiteral("plan.txt"));
        const QString other = makeFile(dir, QStringLiteral("other.txt"));
        JXMMShape* main = f.page()->centerTopic();
        AttachmentPage page(&f.window);
        page.setFrame(&f.frame);
        QVERIFY(page.loadAttachments(main));
        // Typed key by key, the name follows the path's file name.
        QTest::keyClicks(page.pathEdit(), plan);
        QCOMPARE(page.workingSheet().getAt(0)->name, QStringLiteral("plan.txt"));
        QCOMPARE(page.nameEdit()->text(), QStringLiteral("plan.txt"));
        QCOMPARE(page.table()->item(0, 0)->toolTip(), QStringLiteral("plan.txt"));
        QVERIFY(page.openButton()->isEnabled());
        // The document keeps its own copy, inside its working folder.
        const QString kept = page.workingSheet().getAt(0)->path;
        QVERIFY(kept.startsWith(f.doc->workingFolder()));
        QVERIFY(QFile::exists(kept));

        // Setting the name by hand detaches it from the path, so the next path leaves "My plan" in
        // place.
        page.nameEdit()->setText(QStringLiteral("My plan"));
        page.pathEdit()->setText(other);
        QCOMPARE(page.workingSheet().getAt(0)->name, QStringLiteral("My plan"));
        // Browsing replaces a typed name.
        topicfiles::setOpenFile([other](QWidget*, const QString&, const QString&, const QString&) { return other; });
        // other.txt was already entered as the path, yet choosing the file again resets the name.
        page.browseFilePath();
        QCOMPARE(page.workingSheet().getAt(0)->name, QStringLiteral("other.txt"));
    }

    // The limit is 50 * 1024 * 1024 = 52428800 bytes and is itself allowed; one byte more is
    // refused. It applies only to documents with a remote path, so the local row passes with the
    // larger file.
    void cloudDocumentsLimitTheSize_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("refused");
        QTest::newRow("cloud, one byte over") << true << qint64(52428801) << true;
        QTest::newRow("cloud, exactly 50 MiB") << true << qint64(52428800) << false;
        QTest::newRow("local, over") << false << qint64(52428801) << false;
    }
    void cloudDocumentsLimitTheSize()
    {
        QFETCH(bool, cloud);
        QFETCH(qint64, size);
        QFETCH(bool, refused);
        CanvasFixture f;
        QTemporaryDir dir;
        const QString big = makeFile(dir, QStringLiteral("big.bin"), size);
        if (cloud)
            f.doc->remotePath = QStringLiteral("/Personal/Plan.rmfx");
        JXMMShape* main = f.page()->centerTopic();
        AttachmentPage page(&f.window);
        page.setFrame(&f.frame);
        QVERIFY(page.loadAttachments(main));
        // Counts the file dialogs. In the refused row the first returns the big file, the message
        // is answered with OK, and the dialog opens again; its empty path means cancel and ends
        // the loop at 2. Otherwise the first file is taken and the count stays 1.
        int asked = 0;
        // First the file, then (after a refusal) a cancelled dialog.
        topicfiles::setOpenFile([&asked, big](QWidget*, const QString&, const QString&, const QString&) {
            return ++asked == 1 ? big : QString();
        });
        ModalResponder responder;
        if (refused)
            responder.answer("OK");
        page.browseFilePath();
        QVERIFY(responder.waitDone());
        QCOMPARE(asked, refused ? 2 : 1);
        if (refused) {
            QVERIFY(responder.seen().value(0).contains(QStringLiteral("Files must be less than 50.00 MB.")));
            QVERIFY(page.workingSheet().getAt(0)->path.isEmpty());
        } else {
            QVERIFY(!page.workingSheet().getAt(0)->path.isEmpty());
        }
    }

    void okAlwaysRecordsOneStep()
    {
        CanvasFixture f;
        QTemporaryDir dir;
        JXMMShape* main = f.page()->centerTopic();
        JXAttachment* a = main->attachmentSheet()->autoAddAttachment();
        a->name = QStringLiteral("plan.txt");
        a->path = makeFile(dir, QStringLiteral("plan.txt"));
        // The attachment was added directly to the sheet, so the flag is cleared and the step
        // count taken only now; what changes later comes from the editor.
        f.doc->setModified(false, false);
        ActionManager* undo = f.doc->actionManager();
        const int before = undo->undoCount();
        {
            AttachmentPage page(&f.window);
            page.setFrame(&f.frame);
            QVERIFY(page.loadAttachments(main));
            page.accepted();
        }
        // Nothing was edited, and OK still adds a step.
        QCOMPARE(undo->undoCount(), before + 1);
        QCOMPARE(undo->undoActionNames().value(0), QStringLiteral("Edit Attachment"));
        QVERIFY(f.doc->isModified());
        {
            AttachmentPage page(&f.window);
            page.setFrame(&f.frame);
            QVERIFY(page.loadAttachments(main));
            page.delAttachment();
            QVERIFY(!page.table()->isEnabled());
            page.accepted();
        }
        QCOMPARE(undo->undoCount(), before + 2);
        QVERIFY(!main->hasAttachments());
        // Takes back only the deletion, the newer of the two steps, so plan.txt returns.
        QVERIFY(undo->undo(1));
        QCOMPARE(main->attachmentSheet()->count(), 1);
        QCOMPARE(main->attachmentSheet()->getAt(0)->name, QStringLiteral("plan.txt"));
    }

    void copyAddsTheSuffixAndReplacesTheTarget()
    {
        CanvasFixture f;
        QTemporaryDir dir;
        JXMMShape* main = f.page()->centerTopic();
        JXAttachment* a = main->attachmentSheet()->autoAddAttachment();
        a->name = QStringLiteral("plan.txt");
        a->path = makeFile(dir, QStringLiteral("plan.txt"));
        const QString target = dir.filePath(QStringLiteral("copy"));
        // The chosen name has no suffix, so the copy goes to copy.txt, which already exists. Its
        // old text is longer than "data", so leftovers of it would show in the comparison at the
        // end.
        QFile old(target + QStringLiteral(".txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
        old.close();
        AttachmentPage page(&f.window);
        page.setFrame(&f.frame);
        QVERIFY(page.loadAttachments(main));
        topicfiles::setSaveFile([target](QWidget*, const QString&, const QString&, const QString&) { return target; });
        page.copySelFile();
        QFile copied(target + QStringLiteral(".txt"));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("data"));
    }
};

QTEST_MAIN(TestTopicAttachments)
#include "test_topic_attachments.moc"
