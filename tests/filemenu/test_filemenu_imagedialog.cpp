/*
 * Drives the picture export dialog through its own widgets and checks the sizes it works out, the
 * settings it keeps and the files it writes. A test makes an ExportWindow, puts any JXConfig
 * values it depends on in place, and only then constructs the dialog with a path inside the
 * window's output folder. Size tests type into the fields and read the pixel size back. Export
 * tests call exportImages and compare the disk and the paths recorded in w.opened with what was
 * chosen.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "ImageExportDialog.h"
#include "ModalResponder.h"
#include "export_fixture.h"

// QtTest runs the private slots in the order of their declaration. A slot whose name ends in _data
// runs first and supplies the rows for the slot of the same name.
class TestFilemenuImageDialog : public QObject
{
    Q_OBJECT
private slots:
    void keepRatioRoundsHeight();
    void emptyContentHasNoRatio();
    void unitSwitchKeepsPixels();
    void transparentOnlyForPng_data();
    void transparentOnlyForPng();
    void unmatchedZoomKeepsFactor();
    void allPagesWriteAFolder();
    void allPagesSayWhereTheyGo();
    void onePageWritesTheFile();
    void pageNamesStayInsideTheFolder();
};

// At 300 by 100 the ratio is 3, so a typed width of 100 gives 33.33, which both the kept height
// and its field must hold as the whole number 33.
void TestFilemenuImageDialog::keepRatioRoundsHeight()
{
    ExportWindow w;
    ImagePropertyDialog d(&w.window, w.path("x.png"));
    d.fitSizeBtn->click();
    d.setImageSize(300, 100);
    QVERIFY(d.keepRatioBox->isChecked());
    QCOMPARE(d.aspectRatio(), 3.0);
    d.fitWEdit->setText("100");
    QCOMPARE(d.imageHeight(), 33.0);
    QCOMPARE(d.fitHEdit->text(), QStringLiteral("33"));
    // The rounded height must not flow back into the width: 33 * 3 would turn the typed 100 into
    // 99.
    QCOMPARE(d.imageWidth(), 100.0);
}

// Nothing to draw gives no ratio: typing a width leaves the height alone.
void TestFilemenuImageDialog::emptyContentHasNoRatio()
{
    ExportWindow w;
    ImagePropertyDialog d(&w.window, w.path("x.png"));
    d.fitSizeBtn->click();
    d.setImageSize(0, 0);
    QCOMPARE(d.aspectRatio(), 0.0);
    d.fitWEdit->setText("100");
    QCOMPARE(d.imageWidth(), 100.0);
    QCOMPARE(d.imageHeight(), 0.0);
    QCOMPARE(d.fitHEdit->text(), QStringLiteral("0"));
}

// The pixel size is what the dialog keeps; the fields only show it in the chosen unit. Whole
// inches are too coarse to compute 500 from, so switching back must not start from the shown
// number.
void TestFilemenuImageDialog::unitSwitchKeepsPixels()
{
    ExportWindow w;
    ImagePropertyDialog d(&w.window, w.path("x.png"));
    d.fitSizeBtn->click();
    d.setImageSize(500, 250);
    d.unitCombo->setCurrentIndex(3);   // inch
    bool ok = false;
    // toInt fails on a decimal point or a unit behind the number, so ok stands for a plain whole
    // number in the field.
    d.fitWEdit->text().toInt(&ok);
    QVERIFY2(ok, qPrintable(d.fitWEdit->text()));
    d.fitHEdit->text().toInt(&ok);
    QVERIFY(ok);
    QCOMPARE(d.imageWidth(), 500.0);
    d.unitCombo->setCurrentIndex(0);
    QCOMPARE(d.fitWEdit->text(), QStringLiteral("500"));
    QCOMPARE(d.fitHEdit->text(), QStringLiteral("250"));
    QCOMPARE(JXConfig::instance().imageUnit, 0);
}

void TestFilemenuImageDialog::transparentOnlyForPng_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::newRow("png") << "x.png" << true;
    // The suffix is compared with regard to case, so "PNG" hides the option just as "jpg" does.
    QTest::newRow("upper case") << "x.PNG" << false;
    QTest::newRow("jpg") << "x.jpg" << false;
}

void TestFilemenuImageDialog::transparentOnlyForPng()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    ExportWindow w;
    ImagePropertyDialog d(&w.window, w.path(name));
    // The dialog is not shown here, so isVisible() would be false in every row; isVisibleTo tells
    // whether the box would appear along with the dialog.
    QCOMPARE(d.trans->isVisibleTo(&d), shown);
}

void TestFilemenuImageDialog::unmatchedZoomKeepsFactor()
{
    ExportWindow w;
    // No entry of the combo box stands for 0.6. The box then shows "400%", yet the factor in use
    // stays 0.6 until an entry is picked.
    JXConfig::instance().imageZoom = 0.6;
    JXConfig::instance().imageSizeMode = 1;
    ImagePropertyDialog d(&w.window, w.path("x.png"));
    QCOMPARE(d.zoomCombo->currentText(), QStringLiteral("400%"));
    QCOMPARE(d.zoom(), 0.6);
    const QRectF content = w.page->getOutline2(79);
    QVERIFY(qAbs(d.imageWidth() - content.width() * 0.6) < 0.01);
    // Picking an entry replaces the odd factor both in the dialog and in the stored settings.
    d.zoomCombo->setCurrentIndex(3);
    QCOMPARE(d.zoom(), 1.0);
    QCOMPARE(JXConfig::instance().imageZoom, 1.0);
}

// All pages of a longer document go into a folder named like the file; the
// chosen file itself is not written and the folder is opened.
void TestFilemenuImageDialog::allPagesWriteAFolder()
{
    ExportWindow w;
    w.addPage("Second", "Two");
    w.addPage("Third", "Three");
    // Scope 0 means all pages, as the check of pagesBtn shows.
    JXConfig::instance().imageScope = 0;
    ImagePropertyDialog d(&w.window, w.path("map.jpg"));
    QVERIFY(d.pagesBtn->isChecked());
    QVERIFY(d.exportImages(w.path("map.jpg")));
    QVERIFY(!QFileInfo::exists(w.path("map.jpg")));
    QDir folder(w.path("map"));
    QStringList expected;
    for (JXPage* p : w.doc->pages())
        expected << p->nameToFile() + ".jpg";
    // The folder is listed by name, so the expected names are sorted before the lists are
    // compared.
    expected.sort();
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name), expected);
    // A JPEG file starts with the bytes FF D8, so this checks the content and not just the suffix.
    QCOMPARE(fileHead(folder.filePath(expected.first()), 2), QByteArray("\xFF\xD8", 2));
    QCOMPARE(w.opened.paths, QStringList{w.path("map")});
}

// The dialog says where several pages go before they are written, and only then.
void TestFilemenuImageDialog::allPagesSayWhereTheyGo()
{
    ExportWindow w;
    JXConfig::instance().imageScope = 0;
    {
        ImagePropertyDialog d(&w.window, w.path("map.png"));
        QVERIFY(!d.pagesHint->isVisibleTo(&d));   // one page: the file itself
    }
    w.addPage("Second", "Two");
    ImagePropertyDialog d(&w.window, w.path("map.png"));
    const QString told = QStringLiteral("Each page is written as a picture of its own into the folder \"%1\".")
                             .arg(QDir::toNativeSeparators(w.path("map")));
    QVERIFY(d.pagesHint->isVisibleTo(&d));
    QCOMPARE(d.pagesHint->text(), told);
    QCOMPARE(d.pagesBtn->toolTip(), told);
    d.curPageBtn->click();
    QVERIFY(!d.pagesHint->isVisibleTo(&d));
    d.pagesBtn->click();
    QVERIFY(d.pagesHint->isVisibleTo(&d));
}

// With a single page the same scope writes the chosen file itself and makes no folder "map".
void TestFilemenuImageDialog::onePageWritesTheFile()
{
    ExportWindow w;
    JXConfig::instance().imageScope = 0;
    ImagePropertyDialog d(&w.window, w.path("map.png"));
    QVERIFY(d.exportImages(w.path("map.png")));
    QCOMPARE(QImage(w.path("map.png")).isNull(), false);
    QVERIFY(!QFileInfo::exists(w.path("map")));
    QCOMPARE(w.opened.paths, QStringList{w.path("map.png")});
}

// Page names come from the document: they cannot leave the folder, and equal ones do not overwrite each other.
void TestFilemenuImageDialog::pageNamesStayInsideTheFolder()
{
    ExportWindow w;
    // The names try parent steps, an absolute path, a bare ".." and two names that differ only in
    // case, which are one file on some file systems.
    w.page->setName("../../escape");
    w.addPage("/tmp/abs", "Two");
    w.addPage("..", "Three");
    w.addPage("same", "Four");
    w.addPage("SAME", "Five");
    JXConfig::instance().imageScope = 0;
    ImagePropertyDialog d(&w.window, w.path("pages.png"));
    QVERIFY(d.exportImages(w.path("pages.png")));
    const QStringList files = QDir(w.path("pages")).entryList(QDir::Files);
    QCOMPARE(files.size(), 5);
    // Any entry beside "pages" would be a picture that got out of its folder.
    QCOMPARE(QDir(w.out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"pages"});
}

QTEST_MAIN(TestFilemenuImageDialog)
#include "test_filemenu_imagedialog.moc"
