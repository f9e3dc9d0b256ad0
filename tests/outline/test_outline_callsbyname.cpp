// The outline page's bridge calls reach the outline view by slot signature:
// every wired row resolves on the real class.
#include <QtTest>

#include "CefOutlineView.h"
#include "CefViewHandler.h"
#include "OutlineCommands.h"
#include "OutlineWidget.h"

// Lets QtTest keep this pointer type in a data column and fetch it back by type.
Q_DECLARE_METATYPE(const QMetaObject*)

class TestOutlineCallsByName : public QObject
{
    Q_OBJECT
private slots:
    // Goes through the wiring table and looks up each member by its text. Such names are resolved
    // at run time, so the compiler would not notice a renamed slot or a changed argument.
    void bridgeRowsResolve()
    {
        const QMetaObject& mo = CefOutlineView::staticMetaObject;
        QStringList unwired;
        for (const CefViewHandler::Wire& w : CefViewHandler::wiring(17)) {
            // The lookup compares text exactly, so the signature is first brought into the form
            // moc stores, for example without extra spaces.
            const QByteArray member = QMetaObject::normalizedSignature(w.member);
            // A relay row must name a signal; for the other rows any method known to the
            // meta-object will do. Both lookups include base classes and give -1 when nothing
            // matches.
            const int index = w.relay ? mo.indexOfSignal(member.constData()) : mo.indexOfMethod(member.constData());
            if (index < 0)
                unwired << QString::fromLatin1(member);
        }
        // Misses are collected instead of stopping at the first, so one failure lists them all, in
        // a stable order.
        unwired.sort();
        QCOMPARE(unwired, QStringList());
    }

    // The entry points other parts of the program use, by class and signature.
    void entryPointsResolve_data()
    {
        QTest::addColumn<const QMetaObject*>("mo");
        QTest::addColumn<QByteArray>("signature");
        QTest::newRow("outliner command") << &OutlineCommands::staticMetaObject << QByteArray("turnToOutline()");
        QTest::newRow("commands leave") << &OutlineCommands::staticMetaObject << QByteArray("changeMapMode()");
        QTest::newRow("document tab") << &OutlineCommands::staticMetaObject
                                      << QByteArray("refreshOutlineDocumentTab()");
        QTest::newRow("show") << &OutlineWidget::staticMetaObject << QByteArray("showOutline()");
        QTest::newRow("page bar") << &OutlineWidget::staticMetaObject << QByteArray("updatePageBar()");
        QTest::newRow("widget leaves") << &OutlineWidget::staticMetaObject << QByteArray("changeMapMode()");
        // The name has two overloads, with and without an argument; each is looked up separately
        // because the argument list is part of the signature.
        QTest::newRow("refresh") << &CefOutlineView::staticMetaObject << QByteArray("cefOutlineSlot(QString)");
        QTest::newRow("page asks") << &CefOutlineView::staticMetaObject << QByteArray("cefOutlineSlot()");
        QTest::newRow("load start") << &CefOutlineView::staticMetaObject << QByteArray("cefLoadStarted()");
    }
    void entryPointsResolve()
    {
        QFETCH(const QMetaObject*, mo);
        QFETCH(QByteArray, signature);
        // Stricter than the lookup above: indexOfSlot() does not accept a signal or a plain
        // invokable method.
        QVERIFY(mo->indexOfSlot(QMetaObject::normalizedSignature(signature.constData()).constData()) >= 0);
    }
};

QTEST_MAIN(TestOutlineCallsByName)
#include "test_outline_callsbyname.moc"
