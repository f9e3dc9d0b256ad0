// New, opened and switched documents of the canvas view; the save question.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QGraphicsScene>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include "UnitUtil.h"
#include <QPushButton>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "InstanceFiles.h"
#include "JXArchive.h"
#include "JXText.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "TestSupport.h"

#include <zip.h>

// Checks how documents are created, opened, switched, saved and closed. Simple cases use the bare
// view from init(); cases with tabs, menus, titles or commands build a main window. Both kinds
// share the static list JXView::s_documents, so documents must be taken out of it before the next
// test. Modal boxes are handled by a ModalResponder, whose answers are queued in the order the
// boxes will appear, before the call that opens them.
class TestCanvasDocuments : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;
    // One folder serves all tests of the class, so files stay behind from test to test; a reused
    // name such as "shared.rmfx" is written anew by savedMap().
    QTemporaryDir m_tmp;
    QGraphicsScene* m_scene = nullptr;
    MdiView* m_view = nullptr;

    // A file of the test's folder with these bytes; its path.
    QString fileWith(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_tmp.filePath(name);
        QFile f(path);
        // The count is compared so that a short write fails. Empty content is fine: 0 bytes
        // written equals size 0, and an empty file is left. The file is closed when f goes out of
        // scope, before the caller uses the path.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // Builds a map in the bare view, saves it and takes the document out again, so the caller gets
    // a file on disk that no tab has open. A null string means that saving failed. Each call uses
    // up one number of the new-map counter.
    QString savedMap(const QString& name, const QString& mainText)
    {
        JXDocument* doc = m_view->newDocument(QString());
        m_view->page()->centerTopic(true)->text()->setPlainText(mainText);
        const QString path = m_tmp.filePath(name);
        if (!doc->save(path))
            return QString();
        // Clears the mark before removal, so the document does not leave as unsaved work.
        doc->setModified(false, false);
        m_view->removeDocument(doc);
        return path;
    }

    // A saved map with six sub-topics whose content.xml is cut inside the fourth topic.
    QString damagedMap(const QString& name)
    {
        JXDocument* doc = m_view->newDocument(QString());
        JXMMShape* main = m_view->page()->centerTopic(true);
        main->text()->setPlainText(QStringLiteral("Plan"));
        // Six sub-topics and the centre topic make the 7 that the damage message is later expected
        // to name.
        for (int i = 1; i <= 6; ++i)
            main->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Step %1").arg(i));
        const QString path = m_tmp.filePath(name);
        const bool saved = doc->save(path);
        doc->setModified(false, false);
        // The document goes before the result is looked at, so a failed save leaves nothing open
        // either.
        m_view->removeDocument(doc);
        if (!saved)
            return QString();
        zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, nullptr);
        if (!z)
            return QString();
        const zip_int64_t at = zip_name_locate(z, "content.xml", 0);
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(at), 0, &st);
        // The buffer takes the entry's unpacked size, so a single read fetches the whole XML.
        QByteArray content(int(st.size), 0);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(at), 0);
        zip_fread(f, content.data(), st.size);
        zip_fclose(f);
        // Starting at -1 makes the first search begin at 0; each further search begins one past
        // the last hit, so after four rounds cut is the start of the fourth topic tag.
        int cut = -1;
        for (int n = 0; n < 4; ++n)
            cut = content.indexOf("<topic ", cut + 1);
        // Keeps five characters of that tag. If it starts at 900, 905 bytes remain and the text
        // ends in "<topi", in the middle of the tag name.
        content.truncate(cut + 5);
        // libzip reads the buffer when the archive is closed, below
        zip_source_t* src = zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0);
        // The file on disk changes only in zip_close, so its result counts as much as that of the
        // replacement.
        const bool ok = src && zip_file_replace(z, zip_uint64_t(at), src, 0) == 0 && zip_close(z) == 0;
        return ok ? path : QString();
    }

    // The program's window; the documents it holds go unsaved with it.
    struct Window
    {
        // The members depend on their order: frame is looked up from main, and view from frame.
        std::unique_ptr<QMainWindow> main = makeMainWindow();
        AppFrame& frame = *AppFrame::of(main.get());
        MdiView& view = *frame.mdiView();
        // The body runs before the members are destroyed, so view can still be used here.
        ~Window()
        {
            for (JXDocument* d : JXView::s_documents)
                d->setModified(false, false);
            // Takes the first document until none is left, because removal changes the list and
            // would upset a loop running over it.
            while (!JXView::s_documents.isEmpty())
                view.removeDocument(JXView::s_documents.first());
        }
    };

private slots:
    void init()
    {
        JXDocument::s_config = &JXConfig::instance();
        m_scene = new QGraphicsScene;
        m_view = new MdiView(m_scene, nullptr);
        m_view->resize(640, 480);
    }
    void cleanup()
    {
        // Also catches documents left open by a test that stopped at a failed check.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        while (!JXView::s_documents.isEmpty())
            m_view->removeDocument(JXView::s_documents.first());
        // The view goes before the scene it shows.
        delete m_view;
        delete m_scene;
    }

    void newDocumentsAreNumbered()
    {
        // The counter is static and runs on through the whole process, so names are checked
        // relative to its present value: if it stands at 5, the two documents are Map5 and Map6.
        // Reading it does not advance it.
        const int n = MdiView::newMapCounter();
        JXDocument* a = m_view->newDocument(QString());
        JXDocument* b = m_view->newDocument(QString());
        QCOMPARE(a->fileName(), QStringLiteral("Map%1").arg(n));
        QCOMPARE(b->fileName(), QStringLiteral("Map%1").arg(n + 1));
        QCOMPARE(m_view->document(), b);
        QVERIFY(m_view->page()->centerTopic(true));
        QVERIFY(!b->isModified());
    }

    void newDocumentNamedAfterFile()
    {
        const int n = MdiView::newMapCounter();
        // Only the last suffix is cut, so "Plan.v2.mm" gives "Plan.v2". Unlike a numbered new map,
        // this document starts out modified and uses up no number.
        JXDocument* d = m_view->newDocument(QStringLiteral("/some/where/Plan.v2.mm"));
        QCOMPARE(d->fileName(), QStringLiteral("Plan.v2"));
        QVERIFY(d->namedFromFile);
        QVERIFY(d->isModified());
        QCOMPARE(MdiView::newMapCounter(), n);
    }

    void openShowsMapAndAdvancesCounter()
    {
        const QString path = savedMap(QStringLiteral("trip.rmfx"), QStringLiteral("Trip plan"));
        QVERIFY(!path.isEmpty());
        Window w;
        // Read after savedMap(), which makes a document of its own and so moves the counter.
        const int n = MdiView::newMapCounter();
        // The result is zero or more for an opened document and negative for a failure.
        const int r = w.view.finishOpenDocument(path, QString(), -1, 0);
        QVERIFY(r >= 0);
        QCOMPARE(MdiView::newMapCounter(), n + 1);
        QVERIFY(w.view.document());
        QCOMPARE(w.view.page()->centerTopic(true)->text()->plainText(), QStringLiteral("Trip plan"));
        QCOMPARE(w.view.windowTitle(), w.view.document()->fileName());
        QVERIFY(w.frame.tabStrip()->tabOf(w.view.document()));
    }

    // The damaged row begins with the signature of a zip entry, so its first bytes look right and
    // the failure comes from what follows. An empty name stands for a file that is never created.
    void failedOpenLeavesNoTrace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("wrong suffix") << "notes.txt" << QByteArray("text");
        QTest::newRow("damaged") << "broken.rmfx" << QByteArray("PK\x03\x04 not a zip");
        QTest::newRow("missing") << "" << QByteArray();
    }
    void failedOpenLeavesNoTrace()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        Window w;
        // A document is open beforehand, so the test can tell that a failed open returns to it and
        // does not leave an empty view.
        JXDocument* before = w.view.newDocument(QString());
        QString path = m_tmp.filePath(name.isEmpty() ? QStringLiteral("gone.rmfx") : name);
        if (!name.isEmpty()) {
            // The block closes the file, and so flushes it, before it is opened as a document.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const int count = JXView::s_documents.size();
        QVERIFY(w.view.finishOpenDocument(path, QString(), -1, 0) < 0);
        QCOMPARE(JXView::s_documents.size(), count);
        QCOMPARE(w.view.document(), before);
        QVERIFY(w.view.page());
    }

    void switchMenuFollowsDocuments()
    {
        Window w;
        JXDocument* a = w.view.newDocument(QString());
        JXDocument* b = w.view.newDocument(QString());
        // The menu does not follow new documents by itself; the last part of this test relies on
        // that.
        w.view.rebuildDocumentMenu();
        auto acts = w.view.switchDocMenu()->actions();
        QCOMPARE(acts.size(), 2);
        QCOMPARE(acts[0]->text(), a->fileName() + QStringLiteral(".rmfx"));
        // The document created last is the active one, so its entry carries the check.
        QVERIFY(acts[1]->isChecked());
        // the menu's own entry, as a click on it sends it
        emit static_cast<QMenu*>(w.view.switchDocMenu())->triggered(acts[0]);
        QCOMPARE(w.view.document(), a);
        // The entries are fetched again, since switching may have replaced the earlier ones.
        QVERIFY(w.view.switchDocMenu()->actions().value(0)->isChecked());
        // a menu out of step with the open documents is ignored
        w.view.newDocument(QString());
        JXDocument* c = w.view.document();
        // The menu still has two entries while three documents are open. Its first entry stands
        // for the first document, so staying on the third shows that the choice was ignored.
        w.view.switchDocument(w.view.switchDocMenu()->actions().value(0));
        QCOMPARE(w.view.document(), c);
        Q_UNUSED(b);
    }

    void ctrlTabWraps()
    {
        Window w;
        JXDocument* a = w.view.newDocument(QString());
        JXDocument* b = w.view.newDocument(QString());
        // With two documents and the second one active, the first step already wraps round to the
        // first document; the next step goes back.
        w.view.showSwitchDocMenu();
        QCOMPARE(w.view.document(), a);
        w.view.showSwitchDocMenu();
        QCOMPARE(w.view.document(), b);
    }

    void saveQuestion()
    {
        Window w;
        JXDocument* doc = w.view.newDocument(QString());
        doc->setModified(true, false);
        // The responder logs a box as title, bar and text. The text is rich text, so the quotes
        // around the name appear as &quot;.
        const QString asked = QStringLiteral("Ramiflow|Do you want to save &quot;%1&quot;?").arg(doc->fileName());
        ModalResponder responder;
        responder.answer("Don't Save");
        // True means that the caller may go on and close the document, false that it must stay.
        // Not saving is therefore true and cancelling false.
        QVERIFY(w.view.askSaveDocument(doc));
        responder.answer("Cancel");
        QVERIFY(!w.view.askSaveDocument(doc));
        // A busy document is refused without a question, while a null document, further down, is
        // accepted without one.
        doc->busy = true;
        QVERIFY(!w.view.askSaveDocument(doc));
        doc->busy = false;
        QVERIFY(w.view.askSaveDocument(nullptr));
        // "Save" on a never-saved document asks for a name and adds the extension
        const QString target = m_tmp.filePath(QStringLiteral("named"));
        responder.answer("Save");
        // The second answer is for the file dialog that follows the question, as this document has
        // no path yet.
        responder.answerFile(target);
        QVERIFY(w.view.askSaveDocument(doc));
        QVERIFY(QFile::exists(target + QStringLiteral(".rmfx")));
        QVERIFY(!doc->isModified());
        // the busy and the empty document were not asked about
        QCOMPARE(responder.seen(), (QStringList{asked, asked, asked, QStringLiteral("Save As|Look in:")}));
    }

    // Both rows must end alike although they reach the save by different ways. Only the closing
    // one starts with a question, so only there an extra answer is queued first.
    void savingOverAnOpenFileMakesTheOtherTabACopy_data()
    {
        QTest::addColumn<bool>("closing");   // Save in the closing question, else the Save As command
        QTest::newRow("Save As") << false;
        QTest::newRow("Save when closing a new map") << true;
    }
    // The other tab of that file is told of and marked: it no longer has a file.
    void savingOverAnOpenFileMakesTheOtherTabACopy()
    {
        QFETCH(bool, closing);
        const QString target = savedMap(QStringLiteral("shared.rmfx"), QStringLiteral("Shared"));
        QVERIFY(!target.isEmpty());
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        MdiView& view = *frame.mdiView();
        // Opened through the command, so that the file is held by a tab of this window before the
        // second document is saved over it.
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(target));
        JXDocument* first = view.document();
        QVERIFY(first && !first->isModified());
        const QString name = first->fileName();
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* second = view.document();
        QVERIFY(second && second != first);
        second->setModified(true, false);
        ModalResponder responder;
        if (closing)
            responder.answer("Save");
        // a relative-looking path of the same file: the test's folder seen through "."
        responder.answerFile(QFileInfo(target).absolutePath() + QStringLiteral("/./shared.rmfx"));
        responder.answer(QMessageBox::Yes);   // replace the file
        // The last box is the notice about the other tab, which comes after the file dialog and
        // the question about replacing.
        responder.answer(QMessageBox::Ok);
        QVERIFY(closing ? view.askSaveDocument(second) : frame.commands<DocumentCommands>()->saveDocumentAs(second));
        QVERIFY(responder.waitDone());
        QVERIFY2(responder.seen().join('\n').contains("&quot;" + name + "&quot; was open in another tab."),
                 qPrintable(responder.seen().join('\n')));
        // Canonical paths are compared because the chosen path contains "/./" and its spelling
        // need not match the target's.
        QCOMPARE(QFileInfo(second->localPath()).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
        // The first document loses its path but keeps its name, its tab and its content. It is
        // marked modified, because that content no longer has a file of its own.
        QVERIFY(first->localPath().isEmpty());
        QCOMPARE(first->fileName(), name);
        QVERIFY(first->isModified());
        QVERIFY(frame.tabStrip()->tabOf(first));
        // Both documents are removed through this window's view while the window still exists.
        for (JXDocument* d : {first, second}) {
            d->setModified(false, false);
            view.removeDocument(d);
        }
    }

    void unsavedMarkFollowsEditsAndSave()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        MdiView& view = *frame.mdiView();
        MdiTitle* tabs = frame.tabStrip();
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* first = view.document();
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* second = view.document();
        QVERIFY(first && second && first != second);
        // The painted tab shows the name; its unsaved dot follows the document's mark.
        auto tabText = [tabs, first, second](int i) {
            JXDocument* doc = i == 0 ? first : second;
            MdiButton* tab = tabs->tabOf(doc);
            if (!tab)
                return QStringLiteral("(no tab)");
            // Reads the mark from the document the tab points to, so a tab tied to the wrong
            // document would show up here.
            return tab->title + (tab->document->isModified() ? QStringLiteral(" *") : QString());
        };
        QCOMPARE(tabText(0), first->fileName());
        QCOMPARE(tabText(1), second->fileName());
        QVERIFY(w.windowTitle().startsWith(second->fileName() + QStringLiteral(" - ")));

        // An edit marks its own tab and the title, not the other tab.
        view.selectObject(view.page()->centerTopic(true), false);
        QVERIFY(view.insertSubTopic());
        QVERIFY(second->isModified());
        QCOMPARE(tabText(1), second->fileName() + QStringLiteral(" *"));
        QCOMPARE(tabText(0), first->fileName());
        // In the title the star stands between the name and the dash.
        QVERIFY(w.windowTitle().startsWith(second->fileName() + QStringLiteral(" * - ")));

        // Saving takes the mark away again.
        ModalResponder responder;
        responder.answer("Save");
        responder.answerFile(m_tmp.filePath(QStringLiteral("marked")));
        QVERIFY(view.askSaveDocument(second));
        QVERIFY(!second->isModified());
        QCOMPARE(tabText(1), second->fileName());
        QVERIFY(!w.windowTitle().contains(QLatin1Char('*')));

        // The title follows the active document.
        first->setModified(true, false);
        // The second document is clean by now, so a star in the title can only come from the
        // first.
        frame.commands<DocumentCommands>()->activateDocument(first);
        QVERIFY(w.windowTitle().startsWith(first->fileName() + QStringLiteral(" * - ")));
        for (JXDocument* d : {first, second}) {
            d->setModified(false, false);
            view.removeDocument(d);
        }
    }

    // The list is a file that tells which window holds which document. It must gain an entry in
    // multi-instance mode and stay without one otherwise; after closing, the entry must be gone in
    // both.
    void sharedDocumentListFollowsOpenAndClose_data()
    {
        QTest::addColumn<bool>("multipleInstances");
        QTest::newRow("multi-instance mode") << true;
        QTest::newRow("single instance") << false;
    }
    void sharedDocumentListFollowsOpenAndClose()
    {
        QFETCH(bool, multipleInstances);
        const QString path = savedMap(QStringLiteral("shared.rmfx"), QStringLiteral("Shared"));
        QVERIFY(!path.isEmpty());
        // Set before the window is made, so the window works in this mode from its start.
        JXConfig::instance().multipleInstances = multipleInstances;
        // Removes entries left by earlier runs, which could make the checks pass or fail by
        // chance.
        QFile::remove(InstanceFiles::documentMapPath());
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        JXDocument* doc = frame.mdiView()->document();
        QVERIFY(doc);
        // The list is keyed by the path in UTF-8, and its value is the window's id.
        const QByteArray key = path.toUtf8();
        const QMap<QByteArray, quint64> open = InstanceFiles::readDocumentMap();
        if (multipleInstances)
            QCOMPARE(open.value(key), quint64(w.winId()));
        else
            QVERIFY(!open.contains(key));
        QVERIFY(frame.commands<DocumentCommands>()->closeDocument(doc));
        QVERIFY(!InstanceFiles::readDocumentMap().contains(key));
        // The configuration is one object for the whole process and init() does not reset it, so
        // the default is put back here.
        JXConfig::instance().multipleInstances = false;
    }

    void deletedFileAsksToSaveAgain()
    {
        const QString path = savedMap(QStringLiteral("kept.rmfx"), QStringLiteral("Kept"));
        Window w;
        QVERIFY(w.view.finishOpenDocument(path, QString(), -1, 0) >= 0);
        JXDocument* doc = w.view.document();
        // The file vanishes while its document is open. The document was not edited, yet closing
        // it must now raise a question, as it holds the last copy of the content.
        QVERIFY(QFile::remove(path));
        ModalResponder responder;
        responder.answer("No");
        // "No" lets the closing go on and writes nothing.
        QVERIFY(w.view.askSaveDocument(doc));
        QVERIFY(responder.unanswered().isEmpty());
        QVERIFY(responder.seen().value(0).contains("The file does not exit."));
        QVERIFY(!QFile::exists(path));
        responder.answer("Yes");
        // "Yes" writes to the old path again. No file answer is queued, so a file dialog would not
        // be met by this test.
        QVERIFY(w.view.askSaveDocument(doc));
        QVERIFY(responder.unanswered().isEmpty());
        QVERIFY(QFile::exists(path));
    }

    // The message about a damaged file shows all of its lines when the path wraps.
    void damagedFileMessageShowsEveryLine()
    {
        // The folder names are long enough to make the path wrap over several lines in the box.
        QVERIFY(QDir(m_tmp.path()).mkpath(QStringLiteral("a-rather-long-folder-name/another-long-folder-name/and-one-more-folder/Projects-2026")));
        const QString path = damagedMap(QStringLiteral("a-rather-long-folder-name/another-long-folder-name/and-one-more-folder/Projects-2026/plan.rmfx"));
        QVERIFY(!path.isEmpty());
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        ModalResponder responder;
        int needed = 0;
        QRect label, button;
        // The layout can be measured only while the box is open, so this function runs inside it
        // and stores the numbers in the locals above, which are checked after the box has closed.
        responder.answer([&](QWidget* modal) {
            auto* box = qobject_cast<CustomMsgBox*>(modal);
            QVERIFY(box);
            QLabel* l = box->textLabel();
            // The height the wrapped text needs at the width the label really got.
            needed = l->heightForWidth(l->width());
            // Label and button are both converted to the box's coordinates; otherwise their
            // positions could not be compared.
            label = QRect(l->mapTo(box, QPoint()), l->size());
            QAbstractButton* b = box->buttons().first();
            button = QRect(b->mapTo(box, QPoint()), b->size());
            // The click ends the box, and with it the wait inside openDocumentFile().
            b->click();
        });
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        QVERIFY(responder.waitDone());
        QVERIFY2(label.height() >= needed, qPrintable(QString("%1 < %2").arg(label.height()).arg(needed)));
        // The text must end above the button, so extra height may not be gained by overlapping it.
        QVERIFY(label.bottom() < button.top());
    }

    // The user is told what was read of a damaged file, and Save never replaces the file unasked.
    void damagedFileIsToldAndKept()
    {
        const QString path = damagedMap(QStringLiteral("damaged plan.rmfx"));
        QVERIFY(!path.isEmpty());
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Kept to compare with the file at the end, after both attempts to save.
        const QByteArray before = original.readAll();
        original.close();

        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        ModalResponder responder;
        // A damaged file is a warning: the box shows the warning sign, not the information one.
        QImage sign;
        // Takes the picture from a label of the box that has one, then presses OK so that opening
        // can go on.
        responder.answer([&sign](QWidget* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                if (!label->pixmap(Qt::ReturnByValue).isNull())
                    sign = label->pixmap(Qt::ReturnByValue).toImage();
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->text() == QLatin1String("OK"))
                    button->click();
        });
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        QVERIFY(responder.waitDone());
        // The program has two sizes of its pictures; the same switch selects the one to compare
        // with.
        const QString folder = UnitUtil::isSmallImgReal() ? QStringLiteral(":/view/image32/view/")
                                                          : QStringLiteral(":/view/image/view/");
        QVERIFY(!sign.isNull());
        QVERIFY(sign.size() == QPixmap(folder + "4_warning.png").size());
        // QImage compares formats as well as pixels, so both sides are brought to one format
        // first.
        QVERIFY(sign.convertToFormat(QImage::Format_ARGB32)
                == QPixmap(folder + "4_warning.png").toImage().convertToFormat(QImage::Format_ARGB32));
        JXDocument* doc = frame.mdiView()->document();
        // The document opens although the file is damaged, and counts as modified at once because
        // it differs from what is on disk.
        QVERIFY(doc && doc->isModified());
        const int read = doc->page()->topicCount();
        // At least one topic and fewer than all 7 must have been read. The exact number is left
        // open, and the message is then held to the number actually in the document.
        QVERIFY(read > 0 && read < 7);
        const QString told = responder.seen().value(0);
        // The message is rich text, so the path is looked for in its escaped form.
        QVERIFY2(told.contains(path.toHtmlEscaped()) && told.contains("is damaged")
                         && told.contains(QStringLiteral("%1 of 7 topics could be read").arg(read)),
                 qPrintable(told));
        QVERIFY(doc->page()->centerTopic(true));

        // Save asks for a new file in the damaged file's folder; giving it up leaves the file as it was
        QString startFolder;
        // Notes where the file dialog starts, then rejects it, as a user would who gives up.
        responder.answer([&startFolder](QWidget* dialog) {
            if (auto* d = qobject_cast<QFileDialog*>(dialog))
                startFolder = d->directory().absolutePath();
            static_cast<QDialog*>(dialog)->reject();
        });
        frame.commands<DocumentCommands>()->save(4);
        QVERIFY(responder.waitDone());
        QCOMPARE(startFolder, QFileInfo(path).absolutePath());
        QVERIFY(doc->isModified());
        const QString copy = m_tmp.filePath(QStringLiteral("repaired plan.rmfx"));
        // The first attempt changed nothing, so saving asks for a file again. This time a name is
        // given, and from then on the document belongs to the copy.
        responder.answerFile(copy);
        frame.commands<DocumentCommands>()->save(4);
        QVERIFY(responder.waitDone());
        QVERIFY(QFile::exists(copy));
        QVERIFY(!doc->isModified());
        QCOMPARE(doc->filePath(), copy);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Byte for byte the same: neither the abandoned save nor the one to the copy touched the
        // damaged file.
        QCOMPARE(original.readAll(), before);
        QVERIFY(responder.errors().isEmpty());
    }

    // A failed open names the file, says what it is and why on the next line;
    // only a file that is not there was moved or deleted (a folder is there).
    void failedOpenSaysWhy_data()
    {
        QTest::addColumn<QString>("what");   // file, missing or folder
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("reason");
        static const char randomBytes[] = "\x13\x99 random \x00\x7f bytes";
        // the reason stands on its own line: the first one does not guess
        const QString notOpened = QStringLiteral("could not be opened.<br/>");
        // The size is passed because the bytes contain a zero, at which a plain C string would
        // end; the minus one drops the closing zero of the literal.
        QTest::newRow("random bytes") << "file" << QByteArray(randomBytes, sizeof(randomBytes) - 1) << notOpened
                                      << "The file is not a Ramiflow document.";
        QTest::newRow("empty") << "file" << QByteArray() << notOpened << "The file is empty.";
        // Eight bytes are given by length for the same reason. They are the start of a zip entry
        // header and nothing more, so the file looks like an archive but has no directory.
        QTest::newRow("cut archive") << "file" << QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) << notOpened
                                     << "The file is damaged.";
        JXArchive::ZipWriter unsafe;
        unsafe.add(QStringLiteral("content.xml"), QByteArray("<x/>"), true);
        // Unpacked under its own name this entry would land two folders above the target, so the
        // whole file must be refused and the entry named in the message.
        unsafe.add(QStringLiteral("../../evil"), QByteArray("boo"), true);
        QByteArray unsafeZip;
        QVERIFY(unsafe.finish(unsafeZip));
        QTest::newRow("unsafe entry name") << "file" << unsafeZip << notOpened
                                           << "The file was refused: it holds an entry named &quot;../../evil&quot;";
        // content.xml's size in the central directory patched to nearly 4 GB
        JXArchive::ZipWriter big;
        big.add(QStringLiteral("content.xml"), QByteArray("<x/>"), false);
        QByteArray bigZip;
        QVERIFY(big.finish(bigZip));
        // Finds the signature of the first record in the central directory.
        const int entry = bigZip.indexOf("PK\x01\x02");
        QVERIFY(entry >= 0);
        // The unpacked size is a four-byte field at offset 24 of that record, lowest byte first,
        // so 0xfffff000 is written as 00 f0 ff ff. It stays below 0xffffffff, which in a zip means
        // that the size is kept elsewhere.
        for (int i = 0; i < 4; ++i)
            bigZip[entry + 24 + i] = char((0xfffff000u >> (8 * i)) & 0xff);
        QTest::newRow("content too large") << "file" << bigZip << notOpened
                                           << "The file is too large to open: its content unpacks past the limit";
        QTest::newRow("missing") << "missing" << QByteArray() << "Open failed, the linked file are moved or deleted!"
                                 << "The file was not found.";
        QTest::newRow("folder") << "folder" << QByteArray() << notOpened << "It is a folder, not a Ramiflow document.";
    }
    void failedOpenSaysWhy()
    {
        QFETCH(QString, what);
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QFETCH(QString, reason);
        // The row's name keeps the files of the rows apart, and the angle brackets check that
        // names are escaped before they enter the rich text.
        const QString name = QStringLiteral("%1 <map>.rmfx").arg(QTest::currentDataTag());
        const QString path = m_tmp.filePath(name);
        // Nothing is created for the missing row, so its path leads nowhere.
        if (what == QLatin1String("file"))
            QCOMPARE(fileWith(name, content), path);
        else if (what == QLatin1String("folder"))
            QVERIFY(QDir(m_tmp.path()).mkdir(name));
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        ModalResponder responder;
        // OK only closes the box.
        responder.answer("OK");
        QVERIFY(!frame.commands<DocumentCommands>()->openDocumentFile(path));
        QVERIFY(responder.waitDone());
        // A single box must do: no second message may follow the first.
        QCOMPARE(responder.seen().size(), 1);
        const QString told = responder.seen().value(0);
        QVERIFY2(told.contains(said) && told.contains(reason) && told.contains(path.toHtmlEscaped()), qPrintable(told));
        QVERIFY2(!told.contains(QLatin1String("or it is damaged.")), qPrintable(told));
        // A folder or an unreadable file does exist, so the message may not claim that it is gone.
        if (what != QLatin1String("missing"))
            QVERIFY2(!told.contains(QLatin1String("not found")) && !told.contains(QLatin1String("moved or deleted")),
                     qPrintable(told));
        // The name also stands in quotes, and all of it is escaped: for the row "empty" the text
        // holds &quot;empty &lt;map&gt;.rmfx&quot;.
        if (what != QLatin1String("missing"))
            QVERIFY2(told.contains((QLatin1Char('"') + name + QLatin1Char('"')).toHtmlEscaped()), qPrintable(told));
    }

    // A map of another program chosen through Open is imported, whatever the case of its suffix.
    void openImportsForeignMaps_data()
    {
        // The topic looked for lies below the root in all rows, so a document that got only its
        // centre topic does not pass.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("topic");
        QTest::newRow("freemind") << "plan.mm"
                                  << QByteArray("<map version=\"1.0.1\"><node TEXT=\"Plan\"><node TEXT=\"Step\"/></node></map>")
                                  << "Step";
        QTest::newRow("opml capitals") << "outline.OPML"
                                       << QByteArray("<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title>Outline"
                                                     "</title></head><body><outline text=\"Root\"><outline text=\"Leaf\"/>"
                                                     "</outline></body></opml>")
                                       << "Leaf";
        QTest::newRow("markdown") << "notes.md" << QByteArray("# Notes\n\n## Point\n") << "Point";
    }
    void openImportsForeignMaps()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, topic);
        const QString path = fileWith(name, content);
        QVERIFY(!path.isEmpty());
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        ModalResponder responder;
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        // An import needs no question and gives no message, so no answers are queued.
        QVERIFY2(responder.seen().isEmpty(), qPrintable(responder.seen().join('\n')));
        // outline files hand their rows over from the event loop
        QTRY_VERIFY(frame.mdiView()->document());
        JXDocument* doc = frame.mdiView()->document();
        // Looks through the shapes of all pages; objToMMShape() gives null for a shape that is not
        // a topic, and such shapes are passed over.
        auto found = [doc, &topic] {
            for (JXPage* p : doc->pages())
                for (JXObject* o : p->shapes())
                    if (JXMMShape* t = o->objToMMShape())
                        if (t->text()->plainText() == topic)
                            return true;
            return false;
        };
        // Tried repeatedly, because the document can be there before its topics are.
        QTRY_VERIFY2(found(), qPrintable(name));
        // Clears the mark so that the window does not go down with unsaved work.
        doc->setModified(false, false);
    }
};

QTEST_MAIN(TestCanvasDocuments)
#include "test_canvas_documents.moc"
