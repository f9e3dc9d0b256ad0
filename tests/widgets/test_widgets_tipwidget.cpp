/*
 * Checks TipWidget, a balloon whose kind number, given at construction, decides its parts and
 * colours. The tests cover where the arrow points, the texts and signals of the guide balloon,
 * what other kinds leave out, and the painted fill. Language and skin are globals, so a test that
 * changes one saves it and puts it back before its first check, because a failed check returns at
 * once. Expected sizes are multiplied by the current dpi scale instead of assuming a certain
 * screen.
 */
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "JXVersion.h"
#include "OfficeStyle.h"
#include "TipWidget.h"
#include "UnitUtil.h"

class TestWidgetsTipwidget : public QObject
{
    Q_OBJECT
private slots:
    // Where the arrow's tip lies for each side and alignment.
    void arrowTip_data()
    {
        // Sides 0 to 3 are left, top, right and bottom. Sides 4 and 6 are also on the top edge but
        // left of its middle, and 7 has no arrow. The alignment picks the place along the edge.
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("x"); // formulas over W, H, r, IW, IH
        QTest::addColumn<QString>("y");
        QTest::newRow("right, top") << 2 << int(Qt::AlignTop) << "W" << "r+IH/4";
        QTest::newRow("left, bottom") << 0 << int(Qt::AlignBottom) << "0" << "H-r-IH/4";
        QTest::newRow("left, centre") << 0 << int(Qt::AlignCenter) << "0" << "H/2";
        QTest::newRow("top, left") << 1 << int(Qt::AlignLeft) << "r+IW/4" << "0";
        QTest::newRow("bottom, right") << 3 << int(Qt::AlignRight) << "W-r-IW/4" << "H";
        QTest::newRow("top moved 19 %") << 4 << int(Qt::AlignHCenter) << "W/2-0.19IW" << "0";
        QTest::newRow("top moved 41 %") << 6 << int(Qt::AlignHCenter) << "W/2-0.41IW" << "0";
        QTest::newRow("none") << 7 << int(Qt::AlignTop) << "none" << "none";
    }
    void arrowTip()
    {
        QFETCH(int, side);
        QFETCH(int, align);
        QFETCH(QString, x);
        QFETCH(QString, y);
        TipWidget tip(10);
        tip.setContent(QStringLiteral("Link a topic of another map"), false);
        // Done before setArrow(), because a hidden widget gets its resize event only when shown,
        // and the arrow must already be computed for this size.
        tip.resize(300, 120);
        tip.setArrow(side, align);
        // IW and IH are the box without the margin r on both sides. At scale 1, r is 10, IW is 280
        // and IH is 100, so "r+IH/4" is 35.
        const double W = 300, H = 120, r = 10 * UnitUtil::dpiScale(), IW = W - 2 * r, IH = H - 2 * r;
        // Maps the formula texts of the data rows to their values. value() returns 0 for an
        // unknown text, so a new formula in the table needs an entry here as well.
        const QHash<QString, double> values{{"W", W},
                                            {"0", 0},
                                            {"H", H},
                                            {"H/2", H / 2},
                                            {"r+IH/4", r + IH * 0.25},
                                            {"H-r-IH/4", H - r - IH * 0.25},
                                            {"r+IW/4", r + IW * 0.25},
                                            {"W-r-IW/4", W - r - IW * 0.25},
                                            {"W/2-0.19IW", W / 2 - IW * 0.19},
                                            {"W/2-0.41IW", W / 2 - IW * 0.41},
                                            {"none", 0}};
        // int() cuts off the fraction: at scale 1, "W/2-0.19IW" is 150 - 53.2 = 96.8, which
        // becomes 96.
        QCOMPARE(tip.arrowTip(), QPoint(int(values.value(x)), int(values.value(y))));
        if (side == 7) {
            QCOMPARE(tip.arrowBase1(), QPoint());
            QCOMPARE(tip.arrowBase2(), QPoint());
        } else {
            // The base stands r inside the edge, 8 d to both sides.
            const int e = int(8 * UnitUtil::dpiScale());
            // The base runs down for a side arrow and across for a top or bottom one. The extra
            // pixel allows for rounding: at scale 1.2, e is int(9.6) = 9 and 2 * e is 18, but the
            // full spread of 19.2 gives 19.
            const QPoint spread = tip.arrowBase2() - tip.arrowBase1();
            QVERIFY(spread == QPoint(0, 2 * e) || spread == QPoint(2 * e, 0) || spread == QPoint(0, 2 * e + 1)
                    || spread == QPoint(2 * e + 1, 0));
        }
        // A resize moves the tip with the size.
        tip.show();
        // The tip is visible by now, so the resize event arrives at once. For side 2 the arrow's x
        // equals the width and must go from 300 to 400.
        tip.resize(400, 120);
        if (side == 2)
            QCOMPARE(tip.arrowTip().x(), 400);
    }

    void guideStepBalloon()
    {
        // Kind 0 is the one tested here with title, counter, action button and skip link.
        TipWidget tip(0);
        tip.setTitle(QStringLiteral("Add Topic"));
        tip.setCounter(QStringLiteral("1 / 6"));
        tip.setContent(QStringLiteral("Press Enter"), false);
        QCOMPARE(tip.title(), QStringLiteral("Add Topic"));
        QCOMPARE(tip.counter(), QStringLiteral("1 / 6"));
        QCOMPARE(tip.actionButton()->text(), QStringLiteral("Next"));
        // The second argument marks the last step and changes the caption from "Next" to "Done".
        tip.setContent(QStringLiteral("Last"), true);
        QCOMPARE(tip.actionButton()->text(), QStringLiteral("Done"));
        QVERIFY(tip.actionButton()->width() >= int(65 * UnitUtil::dpiScale()));
        QSignalSpy next(&tip, &TipWidget::next);
        QSignalSpy skip(&tip, &TipWidget::skip);
        tip.actionButton()->click();
        // Emitted by hand in place of a click on the link, whose position depends on the label's
        // layout.
        emit tip.skipLabel()->linkActivated(QStringLiteral("javascript:void(0)"));
        QCOMPARE(next.count(), 1);
        QCOMPARE(skip.count(), 1);
        QVERIFY(tip.skipLabel()->text().contains(QStringLiteral(">Skip<")));
    }

    // A wide font gives a wider button than the least width.
    void longCaptionWidensButton()
    {
        TipWidget tip(0);
        QFont wide = tip.actionButton()->font();
        wide.setPointSize(40);
        // The font is set before setContent(), which sets the caption and must fit the button to
        // it.
        tip.actionButton()->setFont(wide);
        tip.setContent(QStringLiteral("x"), true);
        QVERIFY(tip.actionButton()->width() > int(65 * UnitUtil::dpiScale()));
    }

    void counterOnlyWhereThereIsOne_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {1, 2, 6, 8, 9, 10})
            QTest::newRow(qPrintable(QString::number(kind))) << kind;
    }
    void counterOnlyWhereThereIsOne()
    {
        QFETCH(int, kind);
        TipWidget tip(kind);
        // Size and content are noted first, to prove that setCounter() and setTitle() change
        // nothing for these kinds.
        const QSize before = tip.size();
        const QString text = tip.content();
        tip.setCounter(QStringLiteral("2 / 6"));
        tip.setTitle(QStringLiteral("T"));
        QCOMPARE(tip.counter(), QString());
        QCOMPARE(tip.title(), QString());
        QCOMPARE(tip.content(), text);
        QCOMPARE(tip.size(), before);
        // These kinds have no action button, so callers must expect a null pointer.
        QVERIFY(!tip.actionButton());
    }

    void wordCountRowByLanguage_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<bool>("words");
        QTest::newRow("English") << 0 << false;
        QTest::newRow("German") << 2 << false;
        QTest::newRow("Japanese") << 3 << true;
        QTest::newRow("Simplified Chinese") << 4 << true;
        QTest::newRow("Traditional Chinese") << 5 << true;
        QTest::newRow("Korean") << 10 << true;
    }
    void wordCountRowByLanguage()
    {
        QFETCH(int, lang);
        QFETCH(bool, words);
        const int saved = JXVersion::s_langID;
        // The language only has to be in force while the balloon is built, since the rows are
        // settled in the constructor.
        JXVersion::s_langID = lang;
        TipWidget tip(9);
        JXVersion::s_langID = saved;
        bool topicRow = false;
        bool wordRow = false;
        // isHidden() is used because the balloon is never shown: isVisible() would be false for
        // every label. A row whose label does not exist counts as hidden too.
        for (QLabel* label : tip.findChildren<QLabel*>()) {
            if (label->text() == QLatin1String("Topic Count:"))
                topicRow = !label->isHidden();
            if (label->text() == QLatin1String("Word Count:"))
                wordRow = !label->isHidden();
        }
        QVERIFY(topicRow);
        QCOMPARE(wordRow, words);
    }

    void countBalloonHidesOnFocusOut()
    {
        TipWidget tip(9);
        tip.show();
        QVERIFY(tip.isVisible());
        // The event is made by hand, so the test does not depend on the platform moving the focus.
        // sendEvent() delivers it before returning, and the result can be checked at once.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(&tip, &out);
        QVERIFY(tip.isHidden());
        // Other kinds stay.
        TipWidget reminder(1);
        reminder.show();
        QCoreApplication::sendEvent(&reminder, &out);
        QVERIFY(reminder.isVisible());
    }

    // The box and its arrow are painted in the kind's fill.
    void paintsTheFill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("fill");
        QTest::newRow("guide, dark") << 0 << true << "#4d4f50";
        // Kind 10 has a fill of its own for each skin, so both are tested.
        QTest::newRow("link guide, light") << 10 << false << "#333333";
        QTest::newRow("link guide, dark") << 10 << true << "#00be84";
        QTest::newRow("outline tip, light") << 6 << false << "#333333";
    }
    void paintsTheFill()
    {
        QFETCH(int, kind);
        QFETCH(bool, dark);
        QFETCH(QString, fill);
        const bool saved = Qtitan::OfficeStyle::s_isOffice2013Dark;
        // Set before construction and kept until after grab(), so the balloon is built and painted
        // under the same skin.
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        TipWidget tip(kind);
        tip.setContent(QStringLiteral("tip"), false);
        tip.setArrow(1, Qt::AlignLeft);
        const QImage image = tip.grab().toImage();
        Qtitan::OfficeStyle::s_isOffice2013Dark = saved;
        const int r = int(10 * UnitUtil::dpiScale());
        // Inside the box near its corner, and inside the arrow just below the tip.
        QCOMPARE(image.pixelColor(r + 4, r + 4), QColor(fill));
        // The tip lies on the top edge and the arrow widens downwards to its base, r below. At
        // scale 1 this point is 8 px down, where the arrow is wide enough to sample.
        const QPoint inArrow = tip.arrowTip() + QPoint(0, r - 2);
        QCOMPARE(image.pixelColor(inArrow), QColor(fill));
    }
};

QTEST_MAIN(TestWidgetsTipwidget)
#include "test_widgets_tipwidget.moc"
