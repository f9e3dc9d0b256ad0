// Every member the program reaches by name, resolved against the real classes.
#include <QtTest>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "CallsByName.h"
#include "CommandEntries.h"
#include "QtitanRibbon.h"
#include "CommentWidget.h"
#include "DKFontSettingPage.h"
#include "DocumentCommands.h"
#include "DoubleLinkedDlg.h"
#include "DragWidget.h"
#include "FindReplaceWidget.h"
#include "FormatCommands.h"
#include "FormulaCommands.h"
#include "GroupMarkPage.h"
#include "IdeaTotalFrame.h"
#include "JXFullScreenView.h"
#include "JXFullDisplayView.h"
#include "JXPlaySlideView.h"
#include "LibrariesPage.h"
#include "MainWindow.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "NewCanvasPage.h"
#include "NewMapStyle.h"
#include "PanelCall.h"
#include "PublishCommands.h"
#include "SpellCheckWidget.h"
#include "SpellCommands.h"
#include "TaskinFmtWidget.h"
#include "ShortcutCommands.h"
#include "SlidePreview.h"
#include "TableCommands.h"
#include "TopicCommands.h"
#include "SlidesCommands.h"
#include "ShareCommands.h"
#include "TestConfigDir.h"
#include "ViVarurirTool.h"

Q_DECLARE_METATYPE(const panelcall::Member*)
Q_DECLARE_METATYPE(const panelcall::Class*)

namespace {

// The receiver classes that are part of the program today.
const QMetaObject* classNamed(const QByteArray& name)
{
    static const QHash<QByteArray, const QMetaObject*> classes = {
        {"MainWindow", &MainWindow::staticMetaObject},
        {"DocumentCommands", &DocumentCommands::staticMetaObject},
        {"NewMapStyle", &NewMapStyle::staticMetaObject},
        {"NewCanvasPage", &NewCanvasPage::staticMetaObject},
        {"DKFontSettingPage", &DKFontSettingPage::staticMetaObject},
        {"MdiView", &MdiView::staticMetaObject},
        {"MdiTitle", &MdiTitle::staticMetaObject},
        {"GroupMarkPage", &GroupMarkPage::staticMetaObject},
        {"LibrariesPage", &LibrariesPage::staticMetaObject},
        {"SpellCheckWidget", &SpellCheckWidget::staticMetaObject},
        {"SpellCommands", &SpellCommands::staticMetaObject},
        {"FormulaCommands", &FormulaCommands::staticMetaObject},
        {"FindReplaceWidget", &FindReplaceWidget::staticMetaObject},
        {"FormatCommands", &FormatCommands::staticMetaObject},
        {"CommentWidget", &CommentWidget::staticMetaObject},
        {"SlidePreview", &SlidePreview::staticMetaObject},
        {"TaskinFmtWidget", &TaskinFmtWidget::staticMetaObject},
        {"ViVarurirTool", &ViVarurirTool::staticMetaObject},
        {"IdeaTotalFrame", &IdeaTotalFrame::staticMetaObject},
        {"DragWidget", &DragWidget::staticMetaObject},
        {"JXFullDisplayView", &JXFullDisplayView::staticMetaObject},
        {"JXFullScreenView", &JXFullScreenView::staticMetaObject},
        {"JXPlaySlideView", &JXPlaySlideView::staticMetaObject},
        {"TableCommands", &TableCommands::staticMetaObject},
        {"TopicCommands", &TopicCommands::staticMetaObject},
        {"SlidesCommands", &SlidesCommands::staticMetaObject},
        {"ShareCommands", &ShareCommands::staticMetaObject},
        {"DoubleLinkedDlg", &DoubleLinkedDlg::staticMetaObject},
        {"PublishCommands", &PublishCommands::staticMetaObject},
    };
    return classes.value(name);
}

bool resolves(const QMetaObject* mo, const panelcall::Member& m)
{
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod method = mo->method(i);
        if ((method.methodType() == QMetaMethod::Slot || method.methodType() == QMetaMethod::Method)
            && method.name() == m.name && method.parameterCount() == m.argc)
            return true;
    }
    return false;
}

} // namespace

class TestCallsByName : public QObject
{
    Q_OBJECT

private slots:
    void memberResolves_data()
    {
        QTest::addColumn<const panelcall::Member*>("member");
        for (const panelcall::Member* m : byname::all)
            QTest::newRow(QByteArray(m->receiver).append("::").append(m->name).append('/')
                              .append(QByteArray::number(m->argc)).constData())
                << m;
    }

    // A built row names a class of the program and a member it has; a missing
    // row whose class exists still lacks the member (else the row is out of date).
    void memberResolves()
    {
        QFETCH(const panelcall::Member*, member);
        const QMetaObject* mo = classNamed(member->receiver);
        if (member->presence == panelcall::Built) {
            QVERIFY2(mo, "a built row names a class the test does not know");
            QVERIFY2(resolves(mo, *member), "the class has no such member");
        } else if (mo) {
            QVERIFY2(!resolves(mo, *member), "the member exists now: mark the row Built");
        }
    }

    // A member not built yet is a disabled path: no call, no lookup, no log,
    // even on a receiver that has a member of that name.
    void missingMemberIsSkipped()
    {
        QObject target;
        static constexpr panelcall::Member notYet{"QObject", "deleteLater", 0, panelcall::Missing};
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
        const bool called = panelcall::call(&target, notYet) || panelcall::post(&target, notYet)
            || panelcall::has(&target, notYet);
        QObject* found = panelcall::findByClass(&target, byclass::OutlineGuide);
        qInstallMessageHandler(previous);
        QVERIFY(!called);
        QVERIFY(!found);
        QCOMPARE(messages, QStringList());
    }

    // One walk finds, for each class name, the first descendant that is or
    // inherits it, in the order of findChildren(); the root itself is none.
    void findByClassesMatchesFindChildren()
    {
        QWidget root;
        auto* frame = new QFrame(&root);
        new QTimer(frame);
        auto* inner = new QWidget(frame);
        auto* label = new QLabel(inner);
        new QLabel(&root);
        new QPushButton(&root);
        const char* const names[] = {"QLabel", "QFrame", "QAbstractButton", "QTimer", "QObject", "QSlider", "QWidget"};
        constexpr int n = int(sizeof names / sizeof names[0]);
        QObject* found[n];
        panelcall::findByClasses(&root, names, n, found);
        const QList<QObject*> all = root.findChildren<QObject*>();
        for (int i = 0; i < n; ++i) {
            QObject* expected = nullptr;
            for (QObject* o : all)
                if (o->inherits(names[i])) {
                    expected = o;
                    break;
                }
            QVERIFY2(found[i] == expected, names[i]);
        }
        QCOMPARE(found[0], static_cast<QObject*>(label));
        QCOMPARE(found[1], static_cast<QObject*>(frame));
        QVERIFY(!found[5]);
        QCOMPARE(panelcall::findByClass(&root, {"QLabel", panelcall::Built}), static_cast<QObject*>(label));
    }

    // A built member its receiver lacks does nothing and says so in the log, once.
    void absentBuiltMemberIsLogged()
    {
        QObject target;
        target.setObjectName(QStringLiteral("probe"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("call by name: TopicCommands .*deletePassword")));
        constexpr panelcall::Member deletePassword{"TopicCommands", "deletePassword", 0, panelcall::Built};
        QVERIFY(!panelcall::call(&target, deletePassword));
        QVERIFY(!panelcall::call(&target, deletePassword)); // reported once
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no SlidePreview to call refreshThumbnails")));
        QVERIFY(!panelcall::call(nullptr, byname::SlidePreview_refreshThumbnails));
    }

    void classResolves_data()
    {
        QTest::addColumn<const panelcall::Class*>("cls");
        for (const panelcall::Class* c : byclass::all)
            QTest::newRow(c->name) << c;
    }

    // A built class row names a class of the program by its own name; a
    // missing one is not a class the program has yet.
    void classResolves()
    {
        QFETCH(const panelcall::Class*, cls);
        const QMetaObject* mo = classNamed(cls->name);
        if (cls->presence == panelcall::Built) {
            QVERIFY2(mo, "a built class row names a class the test does not know");
            QCOMPARE(QByteArray(mo->className()).split(':').last(), QByteArray(cls->name));
        } else {
            QVERIFY2(!mo, "the class exists now: mark the row Built");
        }
    }

    // A row is called with the number of arguments it lists.
    void argumentCountMustMatch()
    {
        QObject target;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("deleteLater taking 1")));
        static constexpr panelcall::Member deleteLater{"QObject", "deleteLater", 0, panelcall::Built};
        QVERIFY(!panelcall::call(&target, deleteLater, true));
        QVERIFY(panelcall::has(&target, deleteLater));
    }

    // The ribbon entries of commands of other parts of the program are there
    // and run their command from the window's table; none is left disabled
    // for want of its command.
    void ribbonEntriesRunTheirCommands_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("command");
        QTest::newRow("find") << "Find" << "Find";
        QTest::newRow("full screen") << ":/home/image32/home/4_full-screen.png-Action" << "FullScreenEdit";
        QTest::newRow("whole page") << ":/home/image32/home/4_whole-page.png-Action" << "MapFitWholePage";
        QTest::newRow("page width") << ":/home/image32/home/4_page-width.png-Action" << "MapFitPageWidth";
        QTest::newRow("picture") << "Picture" << "AddPicture";
        QTest::newRow("encrypt") << "Encrypt File" << "pageEncrypt";
        QTest::newRow("gantt option") << "Gantt Chart Option" << "showGanttOption";
        QTest::newRow("spelling") << "Spelling Check" << "ShowSpellCheck";
    }
    void ribbonEntriesRunTheirCommands()
    {
        QFETCH(QString, entry);
        QFETCH(QString, command);
        TestConfigDir config;
        MainWindow window;
        QVERIFY(AppFrame::of(&window)->get<CommandEntries>()->hasCommand(command));
        QAction* a = window.findRibbonAction(entry);
        QVERIFY(a);
        // receivers is protected: named through a class of the action's own,
        // called on the action itself.
        struct Peek : QAction
        {
            using QAction::receivers;
        };
        int (QObject::*receivers)(const char*) const = &Peek::receivers;
        // The buttons and menus that show the action follow its trigger too.
        int shown = 0;
        for (QWidget* w : a->associatedWidgets())
            shown += qobject_cast<QAbstractButton*>(w) || qobject_cast<QMenu*>(w);
        QVERIFY((a->*receivers)(SIGNAL(triggered(bool))) > shown);
    }

    // The custom-keyed commands the generic shortcuts run are all in the
    // window's command table (the inverse selection is the canvas's own).
    void shortcutCommandsInTable()
    {
        TestConfigDir config;
        MainWindow window;
        CommandEntries* entries = AppFrame::of(&window)->get<CommandEntries>();
        QVERIFY(entries);
        QStringList missing;
        for (const QString& id : shortcutCommandIds())
            if (id != QLatin1String("SelectReverse") && !entries->hasCommand(id))
                missing << id;
        QCOMPARE(missing, QStringList());
    }
};

QTEST_MAIN(TestCallsByName)
#include "test_app_callsbyname.moc"
