// The theme list: its buttons follow the current row, Delete takes effect on
// the library at once, its pictures go only on OK, Cancel restores the lists.
#include <QtTest>

#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXView.h"
#include <QMainWindow>

#include "AppFrame.h"
#include "AppWindow.h"
#include "MdiView.h"
#include "ManageThemesDialog.h"
#include "MenuStyleButton.h"
#include "ModalResponder.h"
#include "NewCanvasPage.h"
#include "TableWidget.h"
#include "TestConfigDir.h"
#include "ThemeManager.h"

#include <QPushButton>

namespace {

// Saves one picture under four names, two folders by two extensions. QVERIFY returns from this
// helper alone, so a failed save marks the test as failed while the calling test goes on running.
void writePictures(uint id, const QColor& colour = Qt::red, const QSize& size = QSize(20, 10))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    for (const char* folder : {"Theme/Icon", "Theme/IconBig"})
        for (const char* ext : {".jpg", ".png"})
            QVERIFY(picture.save(JXFilePathManager::configDir(folder) + QStringLiteral("theme_%1%2").arg(id).arg(ext)));
}

// A custom theme with its thumbnails (a theme without them has no row).
uint addTheme(const QString& name, bool withPictures = true)
{
    Theme t;
    t.setName(name);
    // The id is read from the stored theme that addCustomTheme returns, not from the local t.
    // Picture file names are built from this id, so it has to be known before writePictures runs.
    const uint id = ThemeManager::instance().addCustomTheme(t)->id;
    if (withPictures)
        writePictures(id);
    return id;
}

// True when the row's picture is of the colour (JPEG keeps it only nearly).
bool iconIs(ManageThemesDialog& d, int row, const QColor& colour)
{
    // A row whose picture has not arrived yet has a null icon and counts as no match, so this can
    // be asked at any time after the row exists.
    const QIcon icon = d.table()->item(row, 0)->icon();
    if (icon.isNull())
        return false;
    // The pixel is taken a little inside the picture rather than at its edge. Each channel may be
    // off by at most 15: for Qt::red a red value of 240 still passes and 239 does not.
    const QColor c = icon.pixmap(icon.availableSizes().value(0)).toImage().pixelColor(5, 5);
    return qAbs(c.red() - colour.red()) < 16 && qAbs(c.green() - colour.green()) < 16
           && qAbs(c.blue() - colour.blue()) < 16;
}

// Counts the files that writePictures makes for this id. QFile::exists adds 0 or 1 for each name,
// so the result runs from 0 (none left) to 4 (all there).
int pictureCount(uint id)
{
    int n = 0;
    for (const char* folder : {"Theme/Icon", "Theme/IconBig"})
        for (const char* ext : {".jpg", ".png"})
            n += QFile::exists(JXFilePathManager::configDir(folder) + QStringLiteral("theme_%1%2").arg(id).arg(ext));
    return n;
}

} // namespace

// The tests share one main window and the ThemeManager singleton. Row numbers and theme counts in
// the checks rely on init() emptying the custom themes first.
class TestThemeList : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // Released from its smart pointer in initTestCase, so this class owns it and deletes it in
    // cleanupTestCase. It is the parent of the dialogs, which live on the stack and are gone
    // before it.
    QMainWindow* m_window = nullptr;

private slots:
    void initTestCase() { m_window = makeMainWindow().release(); }
    void cleanupTestCase() { delete m_window; }
    void init()
    {
        // Qt Test calls init() before each test function and again before each data row, so the
        // first theme a test adds lands in row 0.
        ThemeManager::instance().customThemes.clear();
    }

    void buttonsFollowTheCurrentRow()
    {
        // With no custom themes there is no row to act on, so the three buttons must start
        // disabled.
        ManageThemesDialog empty(m_window);
        for (QPushButton* b : {empty.renameButton(), empty.deleteButton(), empty.modifyButton()})
            QVERIFY(!b->isEnabled());
        addTheme(QStringLiteral("A"));
        // A second dialog is built because the theme was added after the first one had made its
        // rows.
        ManageThemesDialog d(m_window);
        d.table()->setCurrentCell(0, 0);
        for (QPushButton* b : {d.renameButton(), d.deleteButton(), d.modifyButton()})
            QVERIFY(b->isEnabled());
        // No document is created in this test, so the deletion is expected to run without a
        // question and no responder is set up.
        d.deleteTheme();
        QCOMPARE(d.table()->rowCount(), 0);
        for (QPushButton* b : {d.renameButton(), d.deleteButton(), d.modifyButton()})
            QVERIFY(!b->isEnabled());
    }

    // OK or Cancel after a deletion: table of outcomes.
    void deleteCommitsOrRollsBack_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("themes");
        QTest::addColumn<int>("pictures");
        // Two themes are added and one is deleted. OK leaves 1 theme and none of the deleted
        // theme's 4 files; Cancel brings the count back to 2 with all 4 files in place.
        QTest::newRow("OK removes theme and pictures") << true << 1 << 0;
        QTest::newRow("Cancel keeps both") << false << 2 << 4;
    }
    void deleteCommitsOrRollsBack()
    {
        QFETCH(bool, ok);
        QFETCH(int, themes);
        QFETCH(int, pictures);
        addTheme(QStringLiteral("Keep"));
        const uint id = addTheme(QStringLiteral("Gone"));
        writePictures(id);
        ManageThemesDialog d(m_window);
        d.table()->setCurrentCell(1, 0);
        // Confirms that row 1 really is the theme about to be deleted, since the picture counts
        // below are taken for this id.
        QCOMPARE(d.themeIdAt(1), id);
        d.deleteTheme();
        QCOMPARE(ThemeManager::instance().customThemes.count(), 1);
        // Nothing leaves the disk before OK.
        QCOMPARE(pictureCount(id), 4);
        // The deleted row was the last one, so the current row moves up to the remaining theme.
        QCOMPARE(d.table()->currentRow(), 0);
        if (ok) {
            d.acceptApply();
        } else {
            // reject() asks its question in a modal box and blocks until that is answered, so the
            // answer has to be queued before the call. "No" declines the changes, and the deleted
            // theme returns.
            ModalResponder responder;
            responder.answer("No");
            d.reject();
            QCOMPARE(responder.seen(), QStringList{"Custom Theme|Do you want to save the changes?"});
            QVERIFY(responder.errors().isEmpty());
        }
        QCOMPARE(ThemeManager::instance().customThemes.count(), themes);
        QCOMPARE(pictureCount(id), pictures);
    }

    // A theme an open document uses asks first; closing the box keeps it.
    void deletingAThemeInUseAsks_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("themes");
        QTest::newRow("confirmed") << true << 0;
        QTest::newRow("box closed") << false << 1;
    }
    void deletingAThemeInUseAsks()
    {
        QFETCH(bool, confirm);
        QFETCH(int, themes);
        const uint id = addTheme(QStringLiteral("Used"));
        JXView view;
        JXDocument* doc = view.newDocument(false, -1);
        // Putting the theme on a page of an open document is what makes it count as used.
        doc->page()->setThemeId(id);
        ManageThemesDialog d(m_window);
        d.table()->setCurrentCell(0, 0);
        ModalResponder responder;
        if (confirm)
            responder.answer("OK");
        else
            responder.answer([](QWidget* box) { box->close(); });
        // Clears the changed mark left by the setup, so that isModified() at the end tells only
        // what the deletion and OK did to the document.
        doc->setModified(false);
        d.deleteTheme();
        QVERIFY(responder.waitDone());
        // value(0) gives an empty string if no box was seen, so the comparison fails cleanly
        // instead of indexing an empty list.
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Delete Theme|")
                     + QStringLiteral("This theme is currently being used, and if deleted, these files will be set "
                                      "to the default theme.").toHtmlEscaped());
        QCOMPARE(ThemeManager::instance().customThemes.count(), themes);
        // On OK the pages of a deleted theme take the default one, and their document is changed.
        d.acceptApply();
        // Confirmed: the page no longer has the id and the document is modified. Box closed: the
        // page keeps the id and the document stays unmodified, even though OK was pressed on the
        // list.
        QCOMPARE(doc->page()->themeId() == id, !confirm);
        QCOMPARE(doc->isModified(), confirm);
        view.removeDocument(doc);
    }

    // Deleting the theme of the shown page: the page panel's Theme Color shows
    // the colours the page takes, not the deleted theme's.
    void deletedThemesColoursLeaveThePagePanel()
    {
        ThemeManager& themes = ThemeManager::instance();
        // The theme whose colours are expected after the deletion: 41 if it exists, otherwise the
        // default preset.
        Theme* fallback = themes.themeByID(41);
        if (!fallback)
            fallback = themes.presetThemes.defaultTheme();
        QVERIFY(fallback);
        QVERIFY(themes.colorThemes.count() > 1);
        Theme own;
        own.setName(QStringLiteral("Own colours"));
        // The colour set must differ from the fallback's, or the button would look the same before
        // and after. A fallback with set 2 gives 3 here; one with any other set gives 2.
        own.colorId = fallback->colorId == 2 ? 3 : 2;
        const uint id = themes.addCustomTheme(own)->id;
        writePictures(id);
        AppFrame* frame = AppFrame::of(m_window);
        // The panel is checked with isVisible(), which is false for a child of a hidden window, so
        // the window must be on screen first.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        MdiView* view = frame->mdiView();
        JXDocument* doc = view->newDocument(QString());
        doc->page()->applyTheme(themes.customThemes.themeByID(id), false);
        QCOMPARE(doc->page()->colorThemeNo(), int(own.colorId));
        frame->showSidePanelPage(0);
        auto* panel = m_window->findChild<NewCanvasPage*>();
        QVERIFY(panel && panel->isVisible());
        panel->updateFromPage();
        const QImage before = panel->themeColorButton()->picture().toImage();

        ManageThemesDialog d(m_window);
        d.table()->setCurrentCell(0, 0);
        ModalResponder responder;
        responder.answer("OK");
        d.deleteTheme();
        QVERIFY(responder.waitDone());
        d.acceptApply();
        QVERIFY(doc->page()->colorThemeNo() != int(own.colorId));
        // Taken before updateFromPage() on purpose: it has to equal the picture after that
        // refresh, which shows that the deletion had already updated the panel. Comparing with the
        // earlier picture then proves that the colours changed.
        const QImage shown = panel->themeColorButton()->picture().toImage();
        panel->updateFromPage();
        QCOMPARE(shown, panel->themeColorButton()->picture().toImage());
        QVERIFY(shown != before);
        // The document is detached from the view and dropped from the shared list before it is
        // deleted, so neither is left with a dangling pointer for the next test.
        view->setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }

    // The list opens on the row of the active page's custom theme.
    void opensOnTheActivePagesTheme()
    {
        addTheme(QStringLiteral("A"));
        const uint b = addTheme(QStringLiteral("B"));
        MdiView* view = AppFrame::of(m_window)->mdiView();
        JXDocument* doc = view->newDocument(QString());
        doc->page()->setThemeId(b);
        ManageThemesDialog d(m_window);
        QCOMPARE(d.table()->currentRow(), 1);
        QVERIFY(d.deleteButton()->isEnabled());
        // The page now has a theme that none of the rows stands for, so a newly opened list has no
        // current row, which is -1.
        doc->page()->setThemeId(1);
        ManageThemesDialog none(m_window);
        QCOMPARE(none.table()->currentRow(), -1);
        view->setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }

    // A theme whose thumbnail is missing has no row; the buttons act on the
    // theme of their own row.
    void missingThumbnailHasNoRow()
    {
        const uint a = addTheme(QStringLiteral("A"));
        const uint b = addTheme(QStringLiteral("B"), false);
        const uint c = addTheme(QStringLiteral("C"));
        ManageThemesDialog d(m_window);
        QCOMPARE(d.table()->rowCount(), 2);
        QCOMPARE(d.themeIdAt(0), a);
        // C is third among the themes but second in the table. Code that used the row number as a
        // theme index would hit B here.
        QCOMPARE(d.themeIdAt(1), c);
        ModalResponder responder;
        responder.answerText(QStringLiteral("A2"));
        d.table()->setCurrentCell(0, 0);
        d.renameTheme();
        QCOMPARE(ThemeManager::instance().customThemes.themeByID(a)->name(), QStringLiteral("A2"));
        d.table()->setCurrentCell(1, 0);
        d.deleteTheme();
        ThemeManager& m = ThemeManager::instance();
        // Deleting row 1 must remove C and leave B, the theme without a row, untouched.
        QVERIFY(!m.customThemes.themeByID(c));
        QCOMPARE(m.customThemes.themeByID(b)->name(), QStringLiteral("B"));
        QCOMPARE(m.customThemes.themeByID(a)->name(), QStringLiteral("A2"));
    }

    // Row pictures are read in a thread of their own after the rows show;
    // a list opened again shows them at once until a picture file changes.
    void rowPicturesReadAsideAndKept()
    {
        const uint a = addTheme(QStringLiteral("A"));
        const uint b = addTheme(QStringLiteral("B"));
        writePictures(b, Qt::blue);
        {
            ManageThemesDialog d(m_window);
            QCOMPARE(d.table()->rowCount(), 2);
            // The spy is in place before QTRY_VERIFY runs the event loop, so it can count both
            // pictures. The first signal must carry A's id, as rows are filled from the top.
            QSignalSpy shown(&d, &ManageThemesDialog::iconShown);
            QTRY_VERIFY(!d.iconsPending());
            QCOMPARE(shown.count(), 2);
            QCOMPARE(shown.at(0).at(0).toUInt(), a);
            QVERIFY(iconIs(d, 0, Qt::red));
            QVERIFY(iconIs(d, 1, Qt::blue));
        }
        // A's files change in both colour and size between the two lists, while B's stay as they
        // were.
        writePictures(a, Qt::green, QSize(30, 12));
        ManageThemesDialog again(m_window);
        // B is kept; A's file changed and is read again.
        QVERIFY(iconIs(again, 1, Qt::blue));
        // Checked before the event loop runs again: B's picture is already there while A's is
        // still being read.
        QVERIFY(again.iconsPending());
        QTRY_VERIFY(!again.iconsPending());
        QVERIFY(iconIs(again, 0, Qt::green));
    }

    void renameToBlanksChangesNothing()
    {
        const uint id = addTheme(QStringLiteral("Name"));
        ManageThemesDialog d(m_window);
        d.table()->setCurrentCell(0, 0);
        ModalResponder responder;
        // Three blanks make a non-empty answer, so this covers a name that is empty only once
        // trimmed. The name stays and the dialog does not count as modified.
        responder.answerText(QStringLiteral("   "));
        d.renameTheme();
        QVERIFY(responder.seen().value(0).startsWith(QStringLiteral("Rename Theme|")));
        QCOMPARE(ThemeManager::instance().customThemes.themeByID(id)->name(), QStringLiteral("Name"));
        QVERIFY(!d.isModified());
    }
};

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestThemeList)
#include "test_theme_list.moc"
