/*
 * Tests a main window's service commands: going back to a recent file that is already open, hiding
 * the Gantt pane, and the event that reports the settings at startup. Each test runs between init
 * and cleanup, which give it a fresh configuration and a temporary folder for its maps. The map
 * tests first save and close files in that folder, then open them and look at which document is
 * active. The event test changes the shared settings and the skin flag, sends the event and reads
 * its properties back from the recorded events.
 */
#include <QAction>
#include <QMainWindow>
#include <QSplitter>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "GanttCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "ServiceCommands.h"
#include "app_test_config.h"
#include "RibbonEntries.h"

class TestAppServices : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    QTemporaryDir* m_tmp = nullptr;

    // Leaves a file on disk with no document open on it. An empty path tells the caller that
    // saving or closing failed.
    QString savedMap(AppFrame& frame, const QString& name)
    {
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* doc = frame.mdiView()->document();
        const QString path = m_tmp->filePath(name);
        if (!doc->save(path) || !frame.commands<DocumentCommands>()->closeDocument(doc))
            return QString();
        return path;
    }
    // Merges the properties of the start events recorded from index from on. With no such event
    // the object is empty, and the comparisons on it fail.
    static QJsonObject lastProperties(int from)
    {
        QJsonObject props;
        const QVector<QJsonObject> events = DataFormat::recentEvents();
        for (int i = from; i < events.size(); ++i)
            if (events.at(i).value("e").toString() == QLatin1String("S_Start_Success")) {
                const QJsonObject p = events.at(i).value("p").toObject();
                // insert replaces, so with several start events the latest value of a property
                // counts.
                for (auto it = p.begin(); it != p.end(); ++it)
                    props.insert(it.key(), it.value());
            }
        return props;
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        // A new folder for each test, so both map tests can use the names first.rmfx and
        // second.rmfx.
        m_tmp = new QTemporaryDir;
    }
    void cleanup()
    {
        // The test's window is gone with the view its documents point to:
        // closeFreshConfig forgets them without touching them.
        delete m_tmp;
        closeFreshConfig(m_config);
    }

    // openRecentFile returns true when it has switched to the open document itself, and false when
    // opening is left to the caller.
    void recentFileAlreadyOpen()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        const QString first = savedMap(frame, "first.rmfx");
        const QString second = savedMap(frame, "second.rmfx");
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(first));
        JXDocument* a = frame.mdiView()->document();
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(second));
        JXDocument* b = frame.mdiView()->document();
        QVERIFY(a != b);

        // Not open, or a second text: the caller opens the file.
        QVERIFY(!frame.commands<ServiceCommands>()->openRecentFile(m_tmp->filePath("other.rmfx"), QString()));
        QVERIFY(!frame.commands<ServiceCommands>()->openRecentFile(first, "x"));
        // The refused calls must not switch documents: b is still active because it was opened
        // last.
        QCOMPARE(frame.mdiView()->document(), b);

        QVERIFY(frame.commands<ServiceCommands>()->openRecentFile(first, QString()));
        QCOMPARE(frame.mdiView()->document(), a);
        // The tab strip has to follow the view, or the marked tab would belong to another document
        // than the one shown.
        QCOMPARE(frame.tabStrip()->currentIndex(), frame.tabStrip()->indexOf(a));
    }

    // With unsaved changes in the open document the call returns false, and that document loses
    // its path, so the file read again does not share a path with it.
    void modifiedCopyOfAnotherDocumentIsRenamed()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        const QString first = savedMap(frame, "first.rmfx");
        const QString second = savedMap(frame, "second.rmfx");
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(first));
        JXDocument* a = frame.mdiView()->document();
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(second));
        JXDocument* b = frame.mdiView()->document();
        // The modified document is not the active one: it is the one that leaves its file.
        a->setModified(true);
        QVERIFY(!frame.commands<ServiceCommands>()->openRecentFile(first, QString()));
        QVERIFY(a->filePath().isEmpty());
        QCOMPARE(b->filePath(), second);
        QVERIFY(!b->isModified());
    }

    void ganttHidden()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        w.resize(1200, 800);
        // A child of a hidden window is never visible, so without showing the window the splitter
        // check would pass whatever setGantToHide did.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        frame.commands<DocumentCommands>()->newMapDocument();
        QSplitter* splitter = frame.commands<GanttCommands>()->ganttSplitter();
        QAction* action = ribbonAction(frame, QStringLiteral("Gantt Chart"));
        QVERIFY(splitter && action);
        // Both start in the opposite state, so the call has to change the pane and the ribbon
        // button.
        splitter->show();
        action->setChecked(true);
        frame.commands<GanttCommands>()->setGantToHide();
        QVERIFY(!splitter->isVisible());
        QVERIFY(!action->isChecked());
    }

    // 85.0 has to come out without decimals and 12.5 with its one decimal.
    void startupSettingsEvent_data()
    {
        QTest::addColumn<double>("transparency");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("skin");
        QTest::newRow("whole") << 85.0 << false << "85%" << "light";
        QTest::newRow("fraction") << 12.5 << true << "12.5%" << "dark";
    }
    void startupSettingsEvent()
    {
        QFETCH(double, transparency);
        QFETCH(bool, dark);
        QFETCH(QString, text);
        QFETCH(QString, skin);
        JXConfig& c = JXConfig::instance();
        c.uiTransparency = transparency;
        // One second short of eleven minutes: the event must say 10, so the time is cut to whole
        // minutes and not rounded.
        c.autoSaveSeconds = 659;
        c.optionFlags = 0x4 | 0x800 | 0x10000;
        c.frostedGlassColor = dark ? "#203040" : "";
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        // The window sets the skin from the settings: choose it afterwards.
        const bool wasDark = Qtitan::OfficeStyle::s_isOffice2013Dark;
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        // Counted after the window is built, so events recorded while building it are left out.
        const int from = DataFormat::recentEvents().size();
        frame.commands<ServiceCommands>()->sendStartupSettingsEvent();
        // Put back before the first comparison: a failing one returns from the test at once and
        // would leave the flag changed for the next row.
        Qtitan::OfficeStyle::s_isOffice2013Dark = wasDark;
        const QJsonObject p = lastProperties(from);
        QCOMPARE(p.value("S_Windows_Transparency").toString(), text);
        QCOMPARE(p.value("S_Skin").toString(), skin);
        QCOMPARE(p.value("S_Windows_Color").toString(), dark ? QStringLiteral("custom") : QStringLiteral("default"));
        QCOMPARE(p.value("Auto_Backup_Time").toDouble(), 10.0);
        QCOMPARE(p.value("S_isAutoCheckUpgrade").toString(), QStringLiteral("True"));
        QCOMPARE(p.value("S_isMultiple_Instances").toString(), QStringLiteral("False"));
        QCOMPARE(p.value("S_isDisplayPlusButton").toString(), QStringLiteral("True"));
        QCOMPARE(p.value("is_AutoSave_File").toString(), QStringLiteral("True"));
        QCOMPARE(p.value("is_AutoSave_History").toString(), QStringLiteral("False"));
        QCOMPARE(p.value("is_Display_Mini_Toolbar").toString(), QStringLiteral("False"));
    }
};

QTEST_MAIN(TestAppServices)
#include "test_app_services.moc"
