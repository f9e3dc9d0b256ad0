/*
 * Drives the font family and font size combo boxes and checks their rows, filters, current font
 * and signals. The families come from the static list JXVersion::s_fontFamilyList, which init()
 * refills before each test function and each data row, so a test can change it without affecting
 * the next one. Tests change it either before building the box or ahead of a call to
 * updateModel(). Popup hovering is simulated by emitting the view's signals by hand, so no popup
 * has to open.
 */
#include "JXFontComboBox.h"
#include "JXVersion.h"
#include "ListView.h"
#include "QFontFamilyDelegate.h"
#include "SizeComboBox.h"

#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

class TestFontPicker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void listsBaseFamilies();
    void setCurrentFontSelectsRow();
    void foundrySuffixRow();
    void emptyListResetsFont();
    void filters_data();
    void filters();
    void hoverAndLeave();
    void choosingEmitsFont();
    void latinFamilyHasNoSample();
    void sizeComboHover();
};

void TestFontPicker::init()
{
    JXVersion::s_fontFamilyList = QStringList{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};
}

void TestFontPicker::listsBaseFamilies()
{
    JXFontComboBox box;
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.itemText(1), QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(box.isEditable());
    QVERIFY(qobject_cast<QFontFamilyDelegate*>(box.view()->itemDelegate()));
    QCOMPARE(box.writingSystem(), QFontDatabase::Any);
    QCOMPARE(box.sizeHint().width(), box.fontMetrics().horizontalAdvance(QLatin1Char('m')) * 14);
}

void TestFontPicker::setCurrentFontSelectsRow()
{
    JXFontComboBox box;
    QSignalSpy spy(&box, &JXFontComboBox::currentFontChanged);
    box.setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(box.currentFont().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(spy.count(), 1);
    // Setting the font that is already current must not emit again, so the count stays at 1.
    box.setCurrentFont(box.currentFont());
    QCOMPARE(spy.count(), 1);
}

void TestFontPicker::foundrySuffixRow()
{
    // The match is expected at index 1, the place of the entry in this unsorted list; sorting the
    // families would move it to 2. The bracketed suffix must not stop "DejaVu Serif" from
    // matching.
    JXVersion::s_fontFamilyList = QStringList{"DejaVu Sans Mono", "DejaVu Serif [Foundry]", "DejaVu Sans"};
    JXFontComboBox box;
    box.setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    QCOMPARE(box.currentIndex(), 1);
}

void TestFontPicker::emptyListResetsFont()
{
    JXFontComboBox box;
    box.setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    JXVersion::s_fontFamilyList.clear();
    // Created after setCurrentFont(), so the spy counts only what updateModel() emits.
    QSignalSpy spy(&box, &JXFontComboBox::currentFontChanged);
    box.updateModel();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(box.currentFont(), QFont());
    QCOMPARE(box.count(), 0);
    // The font is already the default one, so a second update with an empty list stays silent.
    box.updateModel();
    QCOMPARE(spy.count(), 1);
}

void TestFontPicker::filters_data()
{
    QTest::addColumn<int>("filters");
    QTest::addColumn<QStringList>("families");
    QTest::newRow("all") << int(JXFontComboBox::AllFonts) << QStringList{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};
    QTest::newRow("monospaced") << int(JXFontComboBox::MonospacedFonts) << QStringList{"DejaVu Sans Mono"};
    QTest::newRow("proportional") << int(JXFontComboBox::ProportionalFonts) << QStringList{"DejaVu Sans", "DejaVu Serif"};
    // Asking for both spacings excludes no family, so the result equals that of AllFonts.
    QTest::newRow("both spacings") << int(JXFontComboBox::MonospacedFonts | JXFontComboBox::ProportionalFonts)
                                   << QStringList{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};
    QTest::newRow("non-scalable") << int(JXFontComboBox::NonScalableFonts) << QStringList{};
}

void TestFontPicker::filters()
{
    QFETCH(int, filters);
    QFETCH(QStringList, families);
    JXFontComboBox box;
    // The filters travel through the data table as int and become flags again here.
    box.setFontFilters(JXFontComboBox::FontFilters(filters));
    auto* model = qobject_cast<QStringListModel*>(box.model());
    QCOMPARE(model->stringList(), families);
}

void TestFontPicker::hoverAndLeave()
{
    JXFontComboBox box;
    QSignalSpy hovered(&box, &JXFontComboBox::itemHovered);
    QSignalSpy left(&box, &JXFontComboBox::leavePupop);
    for (int row = 0; row < 3; ++row)
        emit box.view()->entered(box.model()->index(row, 0));
    QCOMPARE(hovered.count(), 3);
    // The third emission, at index 2, carries row 2 as its first argument.
    QCOMPARE(hovered.at(2).at(0).toInt(), 2);
    emit box.listView()->leaveView();
    QCOMPARE(left.count(), 1);
}

void TestFontPicker::choosingEmitsFont()
{
    JXFontComboBox box;
    QSignalSpy spy(&box, &JXFontComboBox::currentFontChanged);
    box.setCurrentIndex(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QFont>().family(), QStringLiteral("DejaVu Sans Mono"));
}

void TestFontPicker::latinFamilyHasNoSample()
{
    // Starts as false so that the check below proves the call has set it.
    bool hasLatin = false;
    QCOMPARE(QFontFamilyDelegate::familyWritingSystem(QStringLiteral("DejaVu Sans"), &hasLatin), QFontDatabase::Any);
    QVERIFY(hasLatin);
}

void TestFontPicker::sizeComboHover()
{
    SizeComboBox box;
    // Row 4 is hovered below, so the size list has to supply at least five entries.
    for (double size : JXVersion::s_fontSizeList)
        box.addItem(QString::number(size));
    QSignalSpy hovered(&box, &SizeComboBox::itemHovered);
    QSignalSpy left(&box, &SizeComboBox::leavePupop);
    emit box.view()->entered(box.model()->index(4, 0));
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(hovered.at(0).at(0).toInt(), 4);
    emit box.listView()->leaveView();
    QCOMPARE(left.count(), 1);
}

QTEST_MAIN(TestFontPicker)
#include "test_widgets_fontpicker.moc"
