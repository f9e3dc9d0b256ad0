// The theme list: its buttons follow the current row, Delete takes effect on
// the library at once, its pictures go only on OK, Cancel restores the lists.
#include <QtTest>

#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXView.h"
#include "MainWindow.h"
#include "ManageThemesDialog.h"
#include "ModalResponder.h"
#include "TableWidget.h"
#include "TestConfigDir.h"
#include "ThemeManager.h"

#include <QPushButton>

namespace {

uint addTheme(const QString& name)
{
    Theme t;
    t.setName(name);
    return ThemeManager::instance().addCustomTheme(t)->id;
}

void writePictures(uint id)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char* folder : {"Theme/Icon", "Theme/IconBig"})
        for (const char* ext : {".jpg", ".png"})
            QVERIFY(picture.save(JXFilePathManager::configDir(folder) + QStringLiteral("theme_%1%2").arg(id).arg(ext)));
}

int pictureCount(uint id)
{
    int n = 0;
    for (const char* folder : {"Theme/Icon", "Theme/IconBig"})
        for (const char* ext : {".jpg", ".png"})
            n += QFile::exists(JXFilePathManager::configDir(folder) + QStringLiteral("theme_%1%2").arg(id).arg(ext));
    return n;
}

} // namespace

class TestThemeList : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase() { m_window = new MainWindow; }
    void cleanupTestCase() { delete m_window; }
    void init()
    {
        ThemeManager::instance().customThemes.clear();
    }

    void buttonsFollowTheCurrentRow()
    {
        ManageThemesDialog empty(m_window);
        for (QPushButton* b : {empty.renameButton(), empty.deleteButton(), empty.modifyButton()})
            QVERIFY(!b->isEnabled());
        addTheme(QStringLiteral("A"));
        ManageThemesDialog d(m_window);
        d.table()->setCurrentCell(0, 0);
        for (QPushButton* b : {d.renameButton(), d.deleteButton(), d.modifyButton()})
            QVERIFY(b->isEnabled());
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
        QCOMPARE(d.themeIdAt(1), id);
        d.deleteTheme();
        QCOMPARE(ThemeManager::instance().customThemes.count(), 1);
        // Nothing leaves the disk before OK.
        QCOMPARE(pictureCount(id), 4);
        QCOMPARE(d.table()->currentRow(), 0);
        if (ok) {
            d.acceptApply();
        } else {
            ModalResponder responder;
            responder.answer("No");
            d.reject();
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
        doc->page()->setThemeId(id);
        ManageThemesDialog d(m_window);
        d.table()->setCurrentCell(0, 0);
        ModalResponder responder;
        if (confirm)
            responder.answer("OK");
        d.deleteTheme();
        view.removeDocument(doc);
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Delete Theme|")
                     + QStringLiteral("This theme is currently being used, and if deleted, these files will be set "
                                      "to the default theme.").toHtmlEscaped());
        QCOMPARE(ThemeManager::instance().customThemes.count(), themes);
    }

    void renameToBlanksChangesNothing()
    {
        const uint id = addTheme(QStringLiteral("Name"));
        ManageThemesDialog d(m_window);
        d.table()->setCurrentCell(0, 0);
        ModalResponder responder;
        responder.answerText(QStringLiteral("   "));
        d.renameTheme();
        QCOMPARE(ThemeManager::instance().customThemes.themeByID(id)->name(), QStringLiteral("Name"));
        QVERIFY(!d.isModified());
    }
};

QTEST_MAIN(TestThemeList)
#include "test_theme_list.moc"
