#include <QAction>
#include <QSplitter>
#include <QtTest>

#include "GanttCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "MainWindow.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "ServiceCommands.h"
#include "app_test_config.h"

class TestAppServices : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    QTemporaryDir* m_tmp = nullptr;

    QString savedMap(MainWindow& w, const QString& name)
    {
        w.commands<DocumentCommands>()->newMapDocument();
        JXDocument* doc = w.mdiView()->document();
        const QString path = m_tmp->filePath(name);
        if (!doc->save(path) || !w.commands<DocumentCommands>()->closeDocument(doc))
            return QString();
        return path;
    }
    static QJsonObject lastProperties(int from)
    {
        QJsonObject props;
        const QVector<QJsonObject> events = DataFormat::recentEvents();
        for (int i = from; i < events.size(); ++i)
            if (events.at(i).value("e").toString() == QLatin1String("S_Start_Success")) {
                const QJsonObject p = events.at(i).value("p").toObject();
                for (auto it = p.begin(); it != p.end(); ++it)
                    props.insert(it.key(), it.value());
            }
        return props;
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        m_tmp = new QTemporaryDir;
    }
    void cleanup()
    {
        // The test's window is gone with the view its documents point to:
        // closeFreshConfig forgets them without touching them.
        delete m_tmp;
        closeFreshConfig(m_config);
    }

    void recentFileAlreadyOpen()
    {
        MainWindow w;
        const QString first = savedMap(w, "first.rmfx");
        const QString second = savedMap(w, "second.rmfx");
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QVERIFY(w.commands<DocumentCommands>()->openDocumentFile(first));
        JXDocument* a = w.mdiView()->document();
        QVERIFY(w.commands<DocumentCommands>()->openDocumentFile(second));
        JXDocument* b = w.mdiView()->document();
        QVERIFY(a != b);

        // Not open, or a second text: the caller opens the file.
        QVERIFY(!AppFrame::of(&w)->openRecentFile(m_tmp->filePath("other.rmfx"), QString()));
        QVERIFY(!AppFrame::of(&w)->openRecentFile(first, "x"));
        QCOMPARE(w.mdiView()->document(), b);

        QVERIFY(AppFrame::of(&w)->openRecentFile(first, QString()));
        QCOMPARE(w.mdiView()->document(), a);
        QCOMPARE(w.tabStrip()->currentIndex(), w.tabStrip()->indexOf(a));
    }

    void modifiedCopyOfAnotherDocumentIsRenamed()
    {
        MainWindow w;
        const QString first = savedMap(w, "first.rmfx");
        const QString second = savedMap(w, "second.rmfx");
        QVERIFY(w.commands<DocumentCommands>()->openDocumentFile(first));
        JXDocument* a = w.mdiView()->document();
        QVERIFY(w.commands<DocumentCommands>()->openDocumentFile(second));
        JXDocument* b = w.mdiView()->document();
        // The modified document is not the active one: it is the one that leaves its file.
        a->setModified(true);
        QVERIFY(!AppFrame::of(&w)->openRecentFile(first, QString()));
        QVERIFY(a->filePath().isEmpty());
        QCOMPARE(b->filePath(), second);
        QVERIFY(!b->isModified());
    }

    void ganttHidden()
    {
        MainWindow w;
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.commands<DocumentCommands>()->newMapDocument();
        QSplitter* splitter = w.commands<GanttCommands>()->ganttSplitter();
        QAction* action = w.ganttAction();
        QVERIFY(splitter && action);
        splitter->show();
        action->setChecked(true);
        w.commands<GanttCommands>()->setGantToHide();
        QVERIFY(!splitter->isVisible());
        QVERIFY(!action->isChecked());
    }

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
        c.autoSaveSeconds = 659;
        c.optionFlags = 0x4 | 0x800 | 0x10000;
        c.frostedGlassColor = dark ? "#203040" : "";
        MainWindow w;
        // The window sets the skin from the settings: choose it afterwards.
        const bool wasDark = Qtitan::OfficeStyle::s_isOffice2013Dark;
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        const int from = DataFormat::recentEvents().size();
        w.commands<ServiceCommands>()->sendStartupSettingsEvent();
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
