// The formula editor: formula kinds, the page script and address, formula
// files and the insertion of a formula picture on the map.
#include <QBuffer>
#include <QJSEngine>
#include <QMainWindow>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CefBridge.h"
#include "CefFormulaDialog.h"
#include "CefFormulaView.h"
#include "CefMarkdownView.h"
#include "CefViewHandler.h"
#include "ColorUtil.h"
#include "FormulaCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "NoteDialog.h"
#include "OfficeStyle.h"
#include "ScopedRestore.h"
#include "TextEdit.h"
#include "ThemeStyle.h"
#include "TestConfigDir.h"
#include "TestWebEngine.h"
#include "JXTextFormat.h"
#include "UnitUtil.h"
#include "TestPictures.h"

namespace {

// Gives a 40 x 20 pixel, single-colour PNG as a base64 data URL, the form in which
// exportMathFormula() is handed a picture here. The size matters: newFormulaBecomesATopicPicture()
// expects 20 x 10 from it.
QString pngData(const QColor& color)
{
    const QByteArray bytes = pngBytes(QSize(40, 20), color, QImage::Format_ARGB32);
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Looks at the topic's direct children only and keeps their order. objToImage() yields null for a
// child that is no picture, so other kinds of children drop out of the list.
QList<JXImage*> pictures(JXMMShape* topic)
{
    QList<JXImage*> out;
    for (JXObject* c : topic->children())
        if (JXImage* image = c->objToImage())
            out << image;
    return out;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for data-driven ones each
// row, so every case starts with a new window, document and root topic. Most tests drive the
// formula dialog directly and then judge the result by the root topic's pictures and the undo
// count.
class TestCloudFormula : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    JXMMShape* m_root = nullptr;
    CefFormulaDialog* m_dialog = nullptr;

    // Number of undo steps in the current document. Tests take it before an action and compare
    // afterwards, so an unchanged value shows that the action left no entry in the undo history.
    int steps() const { return m_frame->mdiView()->document()->actionManager()->undoCount(); }

private slots:
    // The order counts: the config folder exists before the configuration is reset, and the
    // document's config pointer is set before the window and document are made. The dialog comes
    // last, after the root topic is selected, because what it exports goes to the selection.
    void init()
    {
        m_config = new TestConfigDir;
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        // release() hands the window over from its smart pointer, so cleanup() has to delete it.
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        MdiView* view = m_frame->mdiView();
        view->newDocument(QString());
        m_root = view->page()->centerTopic(true);
        view->selectObject(m_root, false);
        m_dialog = m_frame->commands<FormulaCommands>()->formulaDialog(nullptr, QString());
        QVERIFY(m_dialog && m_dialog->view());
        // Both values are static and outlive the window. Without clearing them, a key left by one
        // test could make the next export look unchanged and insert nothing.
        CefBridge::setFormulaToEdit(QString());
        CefFormulaView::setEditedFormulaKey(QString());
    }
    // The window goes before the config folder, so that whatever the window still does while
    // closing finds the folder in place.
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
        delete m_config;
        m_config = nullptr;
    }

    // Every name that reaches these editors by name resolves to a real member.
    void namesResolve_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<bool>("isSignal");
        const auto add = [](const char* cls, const QByteArray& sig, bool isSignal) {
            QTest::addRow("%s::%s", cls, sig.constData()) << QString(cls) << sig << isSignal;
        };
        add("FormulaCommands", "addFormula()", false);
        add("FormulaCommands", "addFormula2()", false);
        add("FormulaCommands", "showFormulaEditor(QString,QString)", false);
        // The wiring tables supply their own rows, so a new entry is tested without a change here.
        // The signature is normalized because the meta-object lookup compares exact text: "f(const
        // QString &)" has to become "f(QString)" to be found.
        for (const CefViewHandler::Wire& w : CefViewHandler::wiring(5))
            add("CefFormulaView", QMetaObject::normalizedSignature(w.member), w.relay);
        for (const CefViewHandler::Wire& w : CefViewHandler::wiring(13))
            add("CefMarkdownView", QMetaObject::normalizedSignature(w.member), w.relay);
    }
    void namesResolve()
    {
        QFETCH(QString, className);
        QFETCH(QByteArray, signature);
        QFETCH(bool, isSignal);
        // Any class name other than the first two falls through to CefMarkdownView, so a row for a
        // further class needs a branch of its own here.
        const QMetaObject* meta = className == "FormulaCommands" ? &FormulaCommands::staticMetaObject
                                  : className == "CefFormulaView" ? &CefFormulaView::staticMetaObject
                                                                  : &CefMarkdownView::staticMetaObject;
        // indexOfSignal() accepts signals only, while indexOfMethod() finds slots and invokable
        // methods as well. A relay entry that names a plain slot therefore fails. Both return -1
        // for an unknown signature.
        const int index = isSignal ? meta->indexOfSignal(signature) : meta->indexOfMethod(signature);
        QVERIFY2(index >= 0, signature.constData());
    }

    // The remembered number counts only when the text is empty: 1 then gives latex, and 0 or an
    // unexpected 7 gives jxmath. The first rows pair a text with the number that would have chosen
    // the opposite kind, which shows that the text wins.
    void kind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<QString>("kind");
        QTest::newRow("MathML") << "<math><mi>x</mi></math>" << 1 << "jxmath";
        QTest::newRow("open math tag only") << "<math x" << 0 << "latex";
        QTest::newRow("TeX") << "\\frac{a}{b}" << 0 << "latex";
        QTest::newRow("empty, LaTeX remembered") << "" << 1 << "latex";
        QTest::newRow("empty, MathML remembered") << "" << 0 << "jxmath";
        QTest::newRow("empty, other value") << "" << 7 << "jxmath";
    }
    void kind()
    {
        QFETCH(QString, text);
        QFETCH(int, remembered);
        QFETCH(QString, kind);
        QCOMPARE(CefFormulaView::formulaType(text, remembered), kind);
    }

    // The page function gets exactly the formula, whatever it holds.
    void openScriptKeepsTheFormula_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("kind");
        QTest::newRow("backslash, backquote, ${") << "\\sqrt{x} `a` ${b} $c$" << "latex";
        QTest::newRow("quotes and lines") << "<math>\n<mi>'\"</mi></math>" << "jxmath";
        QTest::newRow("CJK") << QString::fromUtf8("\\text{公式}") << "latex";
    }
    void openScriptKeepsTheFormula()
    {
        QFETCH(QString, formula);
        QFETCH(QString, kind);
        QJSEngine js;
        // Stands in for the page's function and stores its three arguments, so the test sees the
        // formula after JavaScript has parsed the script. A wrongly escaped backslash, backquote
        // or ${ would show up as a changed string or as a script error.
        js.evaluate("var got = null; var math = { $openMmlWithColor: function (f, k, c) { got = [f, k, c]; } };");
        const QJSValue result = js.evaluate(CefFormulaView::openScript(formula, kind, "#1f2e3d"));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        const QJSValue got = js.globalObject().property("got");
        QCOMPARE(got.property(0).toString(), formula);
        QCOMPARE(got.property(1).toString(), kind);
        QCOMPARE(got.property(2).toString(), QString("#1f2e3d"));
    }

    // The program's scripts leave a page without the editor (still loading, or
    // another page) alone, with no script error; on the editor's page they work.
    void scriptsOnAPageWithoutTheEditor_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("editor");   // what the editor page would have
        QTest::addColumn<QString>("done");     // checked there afterwards
        // The last two columns are JavaScript: one sets up the objects the script needs, the other
        // is an expression that has to be true after the script has run.
        QTest::newRow("open a formula") << CefFormulaView::openScript("x^2", "latex", "#000000")
                                        << "var got = ''; var math = { $openMmlWithColor: function (f) { got = f; } };"
                                        << "got === 'x^2'";
        QTest::newRow("font size") << CefFormulaView::fontSizeScript(20)
                                   << "var JXMathUI = { view: { fontSize: 0 } };" << "JXMathUI.view.fontSize === 20";
    }
    void scriptsOnAPageWithoutTheEditor()
    {
        QFETCH(QString, script);
        QFETCH(QString, editor);
        QFETCH(QString, done);
        // This engine defines neither math nor JXMathUI, so a script that used them without
        // checking first would end in a ReferenceError, which evaluate() returns as an error
        // value.
        QJSEngine bare;
        const QJSValue none = bare.evaluate(script);
        QVERIFY2(!none.isError(), qPrintable(none.toString()));
        // A separate engine, so nothing the script left behind in the bare one can influence this
        // run.
        QJSEngine page;
        page.evaluate(editor);
        const QJSValue ran = page.evaluate(script);
        QVERIFY2(!ran.isError(), qPrintable(ran.toString()));
        QVERIFY(page.evaluate(done).toBool());
    }

    void colourIsInTheQuery()
    {
        // A raw # would start the URL's fragment and cut the colour out of the query, so it has to
        // be written as %23. FullyDecoded below turns it back into # for the comparison.
        const QUrl url(CefFormulaView::pageAddress("file:///opt/r/latexsdk/index.html", "en", "latex", "#1f2e3d"));
        QVERIFY(!url.hasFragment());
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue("color", QUrl::FullyDecoded), QString("#1f2e3d"));
        QCOMPARE(query.queryItemValue("type"), QString("latex"));
        QCOMPARE(query.queryItemValue("lang"), QString("en"));
    }

    void pagesByKind()
    {
        CefFormulaView* view = m_dialog->view();
        QVERIFY(view->pageUrlFor("latex").endsWith("/latexsdk/index.html"));
        QVERIFY(view->pageUrlFor("jxmath").endsWith("/Config/Formula/index.html"));
    }

    void formulaFile()
    {
        // Line ends become CRLF: the lone \n gains a \r, while the existing \r\n stays as it is
        // and does not turn into \r\r\n. The bytes are compared exactly, so the text has to be
        // plain UTF-8 with no byte order mark.
        const QString path = m_config->filePath("f.latex");
        QVERIFY(CefFormulaView::writeFormulaFile(path, QString::fromUtf8("a\nb\r\n公式")));
        QCOMPARE(m_config->readFile("f.latex"), QString::fromUtf8("a\r\nb\r\n公式").toUtf8());
        QCOMPARE(CefFormulaView::formulaFileFilter("mml"), QString("MML(*.mml)"));
        QCOMPARE(CefFormulaView::formulaFileFilter("latex"), QString("LATEX(*.latex)"));
        // The folder "missing" does not exist; the failure to open the file has to come back as
        // false.
        QVERIFY(!CefFormulaView::writeFormulaFile(m_config->filePath("missing/f.mml"), "x"));
    }

    void blankFormulaOpensNoSaveDialog()
    {
        // Has to exist before the call, since it records the modal dialogs that appear meanwhile.
        // The formula is well-formed MathML but holds nothing except a space, and that counts as
        // blank.
        ModalResponder responder;
        m_dialog->saveOnlyFormula("<math><mspace width=\"1em\"/></math>", "mml");
        QVERIFY(responder.seen().isEmpty());
    }

    void firstPlacement()
    {
        // placeOnScreen() changes the rectangle passed to it: the default 790 x 600 comes back as
        // 810 x 600. The same size then has to appear in the dialog's geometry and in the
        // configuration.
        QRect stored = CefFormulaDialog::defaultRect(QRect(0, 0, 1600, 900), 1.0);
        QCOMPARE(stored.size(), QSize(790, 600));
        m_dialog->placeOnScreen(stored);
        QCOMPARE(stored.size(), QSize(810, 600));
        QCOMPARE(m_dialog->geometry().size(), QSize(810, 600));
        QCOMPARE(JXConfig::instance().formulaDialogRect.size(), QSize(810, 600));
    }

    void newFormulaBecomesATopicPicture()
    {
        const int before = steps();
        m_dialog->exportMathFormula("x^2", pngData(Qt::red), "png");
        const QList<JXImage*> images = pictures(m_root);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first()->formula(), QString("x^2"));
        QCOMPARE(images.first()->formulaSuffix(), QString("png"));
        // The 40 x 20 pixel picture is laid out at half its pixel size.
        QCOMPARE(images.first()->size(), QSizeF(20, 10));
        // Inserting the picture together with its formula data is a single undo step, so one undo
        // takes back the whole insertion.
        QCOMPARE(steps(), before + 1);
    }

    void unchangedFormulaInsertsNothing()
    {
        m_dialog->exportMathFormula("x^2", pngData(Qt::red), "png");
        const int before = steps();
        // The key is the formula followed directly by the suffix, here "x^2" + "png". The export
        // below builds the same key, so it inserts nothing even though the picture is now blue; it
        // clears the key and hides the dialog.
        CefFormulaView::setEditedFormulaKey("x^2png");
        m_dialog->exportMathFormula("x^2", pngData(Qt::blue), "png");
        QCOMPARE(steps(), before);
        QVERIFY(CefFormulaView::editedFormulaKey().isEmpty());
        QTRY_VERIFY(!m_dialog->isVisible());
    }

    // Closing after an edit and answering Yes replaces the edited picture.
    void closeWithYesReplacesTheEditedPicture()
    {
        m_dialog->exportMathFormula("x^2", pngData(Qt::red), "png");
        JXImage* edited = pictures(m_root).value(0);
        QVERIFY(edited);
        // The picture itself is selected, not the topic, so the export has something to replace.
        m_frame->mdiView()->selectObject(edited, false);
        CefBridge::setFormulaToEdit("x^2");
        // Loading records "x^2png" as the edited key. The "y^3" sent below differs from it, which
        // is what brings up the question.
        m_dialog->view()->loadFormula("x^2", "png");
        ModalResponder responder;
        // The answer is prepared beforehand because the call below may not return until its
        // message box is closed.
        responder.answer("Yes");
        m_dialog->view()->jsCallHideDialog("y^3", pngData(Qt::blue), "png");
        QVERIFY(responder.waitDone());
        QVERIFY(responder.errors().isEmpty());
        // The list is fetched again and the old pointer left alone, since replacing the picture
        // may have destroyed that object. A count of 1 shows a replacement, not a second picture.
        const QList<JXImage*> images = pictures(m_root);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first()->formula(), QString("y^3"));
        QVERIFY(CefFormulaView::editedFormulaKey().isEmpty());
        QVERIFY(CefBridge::formulaToEdit().isEmpty());
    }

    // A formula for a note goes into the note, not onto the topic.
    void noteOwnerGetsThePicture()
    {
        NoteDialog note(QString(), m_frame, m_window);
        m_dialog->setOwner(&note);
        const int before = steps();
        m_dialog->exportMathFormula("x^2", pngData(Qt::red), "png");
        QVERIFY(pictures(m_root).isEmpty());
        QCOMPARE(steps(), before);
        QVERIFY(note.textEdit()->toHtml().contains("<img"));
        // The dialog lives on in the window, while the note is a local object. The owner is
        // cleared before the note goes out of scope, so the dialog keeps no pointer to a destroyed
        // note.
        m_dialog->setOwner(nullptr);
    }

    // The note editor's formula button shows the editor for that note: what
    // it inserts goes into the note.
    void noteFormulaButtonServesTheNote()
    {
        NoteDialog note(QString(), m_frame, m_window);
        QToolButton* button = note.toolButton(QStringLiteral("formulaButton"));
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->ownerNote(), &note);
        m_dialog->exportMathFormula("x^2", pngData(Qt::red), "png");
        QVERIFY(pictures(m_root).isEmpty());
        QVERIFY(note.textEdit()->toHtml().contains("<img"));
        m_dialog->setOwner(nullptr);
        m_dialog->hide();
    }

    // On a page that echoes what it gets: the formula arrives unchanged with the
    // kind and the topic's text colour; an empty formula is not moved to its end.
    void formulaReachesThePage_data()
    {
        // "moves" is the expected number of moveEnd() calls on the page: 1 for a formula with
        // text, 0 for an empty one. "remembered" decides the kind only in the two empty rows.
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("moves");
        QTest::newRow("latex") << "\\frac{a}{b} `q` ${x} $y$" << "latex" << 0 << 1;
        QTest::newRow("mathml") << "<math><mi>\\</mi><mo>`</mo></math>" << "jxmath" << 1 << 1;
        QTest::newRow("empty, MathML remembered") << "" << "jxmath" << 0 << 0;
        QTest::newRow("empty, LaTeX remembered") << "" << "latex" << 1 << 0;
    }
    void formulaReachesThePage()
    {
        QFETCH(QString, formula);
        QFETCH(QString, kind);
        QFETCH(int, remembered);
        QFETCH(int, moves);
        CefFormulaView::setRememberedKind(remembered);
        // The helper can mark the test as skipped but cannot leave this function, so the return
        // has to be here.
        if (!webEngineOrSkip())
            return;
        // The echo page lies in a trusted page folder of a data folder of its own.
        QTemporaryDir data;
        const QByteArray dataBefore = qgetenv("RAMIFLOW_DATA_DIR");
        // Set before appConfigDir() is called below, so that the page folder is created inside the
        // temporary folder.
        qputenv("RAMIFLOW_DATA_DIR", data.path().toUtf8());
        // Runs on every way out, including the early return of a failed check, so later tests get
        // their own data folder back. A variable that was set but empty ends up unset, as
        // qgetenv() gives an empty array for both cases.
        const auto restoreData = qScopeGuard([&dataBefore] {
            if (dataBefore.isEmpty())
                qunsetenv("RAMIFLOW_DATA_DIR");
            else
                qputenv("RAMIFLOW_DATA_DIR", dataBefore);
        });
        const QString folder = JXFilePathManager::appConfigDir() + QStringLiteral("ExpMediate/formula-echo");
        QVERIFY(QDir().mkpath(folder));
        QFile page(folder + "/echo.html");
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The page records instead of drawing: "got" keeps the last arguments and "moves" counts
        // the calls to moveEnd(). openNewMml() is an empty function, so a call to it causes no
        // script error.
        page.write("<!DOCTYPE html><html><body><script>var got = null, moves = 0;"
                   "var math = { $openMmlWithColor: function (f, k, c) { got = [f, k, c]; } };"
                   "var JXMathUI = { view: { fontSize: 0, moveEnd: function () { ++moves; },"
                   " openNewMml: function () {} } };</script></body></html>");
        // Closing writes the buffered text to disk before the browser reads the file.
        page.close();
        CefFormulaView* view = m_dialog->view();
        m_dialog->show();
        // The client may appear only some time after the dialog is shown. The spy below needs it,
        // and the spy in turn has to exist before loadUrl(), or a quick load could finish
        // unnoticed.
        QTRY_VERIFY_WITH_TIMEOUT(view->client(), 10000);
        QSignalSpy loaded(view->client(), &CefViewHandler::cefLoadFinished);
        view->loadUrl(QUrl::fromLocalFile(folder + "/echo.html").toString());
        QVERIFY(loaded.wait(30000));
        view->loadFormula(formula, "png");
        QVariant echoed;
        // The result arrives later through the callback, so the test polls until the variant
        // becomes valid. One JSON string carries both the arguments and the counter.
        view->runJavaScript("JSON.stringify([got, moves])", [&echoed](const QVariant& v) { echoed = v; });
        QTRY_VERIFY_WITH_TIMEOUT(echoed.isValid(), 10000);
        const QJsonArray result = QJsonDocument::fromJson(echoed.toString().toUtf8()).array();
        const QJsonArray got = result.at(0).toArray();
        QCOMPARE(got.at(0).toString(), formula);
        QCOMPARE(got.at(1).toString(), kind);
        const QString colour = got.at(2).toString();
        QVERIFY2(QRegularExpression("^#[0-9a-f]{6}$").match(colour).hasMatch(), qPrintable(colour));
        // QColor::name() gives lowercase #rrggbb, the same form the pattern above demands, so the
        // two strings can be compared directly.
        QCOMPARE(colour, ThemeStyle::topicStyle(m_root).textColor.name());
        QCOMPARE(result.at(1).toInt(), moves);
        QCOMPARE(CefFormulaView::editedFormulaKey(), formula + "png");
        m_dialog->hide();
    }

    // The editor's own page, opened for a topic in each skin: the formula's
    // colour reads on the preview's ground.
    void previewReadsInTheSkin_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("text");
        // Two skins times two text colours make four rows. They include the hard pairs, dark text
        // in the dark skin and light text in the light one, where a ground that merely follows the
        // skin could hide the formula.
        for (bool dark : {false, true})
            for (const QColor& c : {QColor(0x33, 0x33, 0x33), QColor(0xf0, 0xf0, 0xf0)})
                QTest::addRow("%s skin, text %s", dark ? "dark" : "light", qPrintable(c.name())) << dark << c;
    }
    void previewReadsInTheSkin()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, text);
        if (!webEngineOrSkip())
            return;
        // The skin flag is static; the guard puts the former value back when the function ends,
        // also after a failed check, so the other tests keep their skin.
        ScopedRestore<bool> skin(Qtitan::OfficeStyle::s_isOffice2013Dark, dark);
        JXTextFormat format;
        format.textColor = JXColor(text);
        format.charFormat.setForeground(QBrush(text));
        // The colour is set in both the format and its character format, and the TextColor flag
        // limits the change to that property. The check that follows makes sure the topic really
        // took it before the page is looked at.
        m_frame->mdiView()->setTextFormat(format, JXTextFormat::TextColor, false, false);
        QCOMPARE(ThemeStyle::topicStyle(m_root).textColor.name(), text.name());
        CefFormulaView* view = m_dialog->view();
        m_dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(view->client(), 10000);
        QSignalSpy loaded(view->client(), &CefViewHandler::cefLoadFinished);
        // The page is loaded only now, with skin and text colour already in place, and the spy is
        // ready to catch the end of the load.
        view->reloadUrl(QString());
        QVERIFY(loaded.wait(30000));
        QVariant seen;
        // Computed styles are read, so the values are the ones the browser really applies. Without
        // a preview element the script returns an empty string, which parses to an empty array and
        // fails the size check below.
        view->runJavaScript(
            "(function () { var p = document.getElementById('preview'); if (!p) return '';"
            " var s = getComputedStyle(p), b = getComputedStyle(document.body);"
            " return JSON.stringify([s.color, s.backgroundColor, b.backgroundColor]); })()",
            [&seen](const QVariant& v) { seen = v; });
        QTRY_VERIFY_WITH_TIMEOUT(seen.isValid(), 10000);
        const QJsonArray got = QJsonDocument::fromJson(seen.toString().toUtf8()).array();
        QCOMPARE(got.size(), 3);
        // Reads a computed CSS colour by keeping only digits, commas and dots: "rgb(51, 51, 51)"
        // becomes 51,51,51. With four parts the last is the alpha, so "rgba(0, 0, 0, 0)" gives an
        // invalid colour, meaning that nothing is painted there.
        const auto colour = [](const QString& css) {
            const QStringList parts = QString(css).remove(QRegularExpression("[^0-9,.]")).split(',');
            return parts.size() >= 3 && (parts.size() < 4 || parts.at(3).toDouble() > 0)
                       ? QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt())
                       : QColor();
        };
        const QColor ink = colour(got.at(0).toString());
        QColor ground = colour(got.at(1).toString());
        // A transparent preview shows the body behind it, so the body's colour is then the ground
        // that counts.
        if (!ground.isValid())
            ground = colour(got.at(2).toString());
        QCOMPARE(ink.name(), text.name());
        QVERIFY(ground.isValid());
        const double ratio = ColorUtil::contrastRatio(ink, ground);
        // Contrast runs from 1 for equal colours to 21 for black on white. At least 3 is required,
        // and the message names both colours and the ratio when a row falls short.
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), ground.name()).arg(ratio)));
        m_dialog->hide();
    }

    void badImageDataInsertsNothing()
    {
        const int before = steps();
        // "AAAA" is valid base64 for three zero bytes, so decoding succeeds but yields no image.
        // The next call passes an address that is no data URL at all. Neither may add a picture or
        // an undo step.
        m_dialog->exportMathFormula("x", "data:image/png;base64,AAAA", "png");
        m_dialog->exportMathFormula("x", "file:///etc/passwd", "png");
        QCOMPARE(steps(), before);
        QVERIFY(pictures(m_root).isEmpty());
    }
};

// Supplies main() with an application object that can show widgets, which the window and dialogs
// need. The .moc file is included below because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same unit.
QTEST_MAIN(TestCloudFormula)
#include "test_cloud_formula.moc"
