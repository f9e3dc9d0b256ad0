// Themes: the preset set, custom theme files (unknown parts kept, damaged
// files skipped), the colour panel and the page look a theme gives.
#include <QtTest>

#include "JXDocumentIO.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"
#include "model_view_fixture.h"

#include <QTemporaryDir>

// The tests of loading and saving use ThemeManager objects of their own on temporary folders and
// so leave no trace. The tests of a page's look go through the shared ThemeManager::instance(),
// and whatever they add to it has to be taken out again.
class TestModelTheme : public QObject
{
    Q_OBJECT
private slots:
    void presetsResolve();
    void customThemesRoundTripKeepUnknown();
    void damagedCustomFileSkipped();
    void colourPanelIndex_data();
    void colourPanelIndex();
    void themeChangesLookPerLevel();
    void topicTextReadsOnItsFill_data();
    void topicTextReadsOnItsFill();
    void customThemeTravelsWithTheMap();
};

void TestModelTheme::presetsResolve()
{
    ThemeManager m;
    QTemporaryDir none;
    // With an empty first path and an empty folder there is no theme file to read, and the presets
    // must be there all the same.
    m.loadFrom(QString(), none.path());
    QVERIFY(m.presetThemes.count() >= 10);
    for (int i = 0; i < m.presetThemes.count(); ++i) {
        Theme* t = m.presetThemes.themeAt(i);
        // Preset ids lie from 40 to 9999 and added themes get ids above 10000, so the two ranges
        // never meet.
        QVERIFY(t->id >= 40 && t->id < 10000);
        // A theme holds only the ids of its colour, text, shape and effect parts, so each id has
        // to lead to an existing entry.
        QVERIFY(m.colorThemeByNumber(int(t->colorId)));
        QVERIFY(m.textThemeByID(t->textId));
        QVERIFY(m.shapeThemeByID(t->shapeId));
        QVERIFY(m.effectThemeByID(t->effectId));
    }
    QVERIFY(m.themeByID(41));
    QCOMPARE(m.indexOf(m.themeByID(41)), m.presetThemes.indexOfId(41));
}

void TestModelTheme::customThemesRoundTripKeepUnknown()
{
    QTemporaryDir dir;
    ThemeManager m;
    m.loadFrom(QString(), dir.path());
    // Works on a copy, so that renaming it leaves preset 43 as it was.
    Theme t = *m.themeByID(43);
    t.setName(QStringLiteral("Mine"));
    // The copy still carries id 43; addCustomTheme() has to give the new theme an id of its own.
    Theme* added = m.addCustomTheme(t);
    QVERIFY(added && added->id > 10000);
    QVERIFY(m.saveCustom());
    // someone else's attribute and element in the file survive a load and save
    const QString path = dir.filePath("PresetThemes.xml");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    xml.replace(QStringLiteral("name=\"Mine\""), QStringLiteral("name=\"Mine\" future=\"7\""));
    xml.replace(QStringLiteral("</theme>"), QStringLiteral("<extra a=\"1\"/></theme>"));
    // A theme written without child elements closes itself with "/>", so the replacement above
    // finds no end tag. Here the last theme's tag is opened up instead, to hold the extra element.
    if (!xml.contains(QStringLiteral("<extra")))
        xml.replace(QStringLiteral("/>\n</themes>"), QStringLiteral("><extra a=\"1\"/></theme>\n</themes>"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
    f.close();
    // A second manager, so that everything checked below has come from the file and not from the
    // first one's memory.
    ThemeManager again;
    again.loadFrom(QString(), dir.path());
    Theme* mine = again.themeByID(added->id);
    QVERIFY(mine);
    QCOMPARE(mine->name(), QStringLiteral("Mine"));
    QCOMPARE(mine->colorId, t.colorId);
    QVERIFY(again.saveCustom());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    QVERIFY(written.contains(QStringLiteral("future=\"7\"")));
    QVERIFY(written.contains(QStringLiteral("<extra a=\"1\"/>")));
}

void TestModelTheme::damagedCustomFileSkipped()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("PresetThemes.xml"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Breaks off in the middle of an attribute, so the file is not well-formed XML. No half-read
    // theme may remain, and the presets must load regardless.
    f.write("<themes><theme id=\"10001\" name=");
    f.close();
    ThemeManager m;
    m.loadFrom(QString(), dir.path());
    QCOMPARE(m.customThemes.count(), 0);
    QVERIFY(m.presetThemes.count() >= 10);
}

void TestModelTheme::colourPanelIndex_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("first theme colour") << 0 << 0;
    QTest::newRow("last theme colour") << 9 << 0;
    // Column 9 in row 6 gives the index 6 * 12 + 9 = 81.
    QTest::newRow("darkest shade of the last") << 9 << 6;
}

void TestModelTheme::colourPanelIndex()
{
    QFETCH(int, col);
    QFETCH(int, row);
    ThemeManager m;
    QTemporaryDir none;
    m.loadFrom(QString(), none.path());
    ThemeColor* c = m.colorThemeByNumber(1);
    QVERIFY(c);
    // Goes from position to colour and back to the index. A row counts for 12 in the index,
    // although the columns tested run only from 0 to 9.
    QCOMPARE(c->panelColorIndex(c->getColorByPos(col, row)), row * 12 + col);
    const QVector<QColor> std = ThemeColor::standardColors();
    // The standard colours begin at 84 = 7 * 12, right after the rows 0 to 6 of theme colours.
    QCOMPARE(c->panelColorIndex(std.first()), 84);
}

void TestModelTheme::themeChangesLookPerLevel()
{
    MapFixture f;
    const auto mains = f.build(2, 1);
    const TopicStyle main = ThemeStyle::topicStyle(f.root);
    const TopicStyle sub = ThemeStyle::topicStyle(mains[0]->subShapeAt(0));
    QVERIFY(main.font.pointSizeF() > sub.font.pointSizeF());
    f.view.changeTheme(47, false, true); // dark theme
    QVERIFY(ThemeStyle::pageBackground(f.page).lightnessF() < 0.3);
    // rainbow: main topics get different branch colours
    f.view.changeRainbowMode(1, false, false);
    QVERIFY(ThemeStyle::topicStyle(mains[0]).branchColor != ThemeStyle::topicStyle(mains[1]).branchColor);
}

void TestModelTheme::topicTextReadsOnItsFill_data()
{
    QTest::addColumn<uint>("theme");
    // The rows are taken from the loaded presets, so a preset added later is tested without a
    // change here.
    Themes& presets = ThemeManager::instance().presetThemes;
    for (int i = 0; i < presets.count(); ++i)
        QTest::newRow(qPrintable(presets.themeAt(i)->name())) << presets.themeAt(i)->id;
}

// Every preset theme's main idea, main topics and subtopics: text and fill
// (or the page behind an unfilled topic) far apart in lightness.
void TestModelTheme::topicTextReadsOnItsFill()
{
    QFETCH(uint, theme);
    MapFixture f;
    const auto mains = f.build(2, 1);
    f.view.changeTheme(theme, false, true);
    for (JXMMShape* t : {f.root, mains[0], mains[1], mains[0]->subShapeAt(0)}) {
        const TopicStyle st = ThemeStyle::topicStyle(t);
        QColor behind = ThemeStyle::pageBackground(f.page);
        if (!st.fill.isNone())
            behind = st.fill.getSolidColor().qColor();
        // A linear gradient has no single colour, so its last stop stands for it and replaces the
        // colour taken just before.
        if (st.fill.type() == JXPaint::Linear && st.fill.stopCount() > 0)
            behind = st.fill.getColorAt(st.fill.stopCount() - 1).qColor();
        // Lightness runs from 0 to 1, so text at 0.1 needs a background above 0.4. The absolute
        // difference accepts light text on dark as well as dark on light.
        QVERIFY2(qAbs(st.textColor.lightnessF() - behind.lightnessF()) > 0.3,
                 qPrintable(t->text()->plainText() + ": " + st.textColor.name() + " on " + behind.name()));
    }
}

// A map in a custom theme opened where the theme is not installed (another
// machine, a fresh configuration) looks as it did: the theme comes with it.
void TestModelTheme::customThemeTravelsWithTheMap()
{
    // This is the manager shared by the whole process, so what is added here outlives the test
    // unless it is removed.
    ThemeManager& m = ThemeManager::instance();
    const QColor green(30, 150, 60);
    const Theme* base = m.themeByID(41);
    QVERIFY(base && m.effectThemeByID(base->effectId));
    ThemeEffect effect = *m.effectThemeByID(base->effectId);
    uint effectId = 10000;
    // Finds an id not in use: one above the highest present, and at least 10001. With 10003 as the
    // highest, the new effect gets 10004.
    for (int i = 0; i < m.effectThemes.count(); ++i)
        effectId = std::max(effectId, m.effectThemes.at(i)->id);
    effect.id = effectId + 1;
    effect.levels[ThemeLevel::MainTopic].fillColor = green;
    m.effectThemes.append(effect);
    Theme look = *base;
    look.setName(QStringLiteral("Green main topics"));
    look.effectId = effect.id;
    const uint themeId = m.addCustomTheme(look)->id;
    // what this machine installed goes again, whatever the test leaves
    auto forget = [&m, themeId, &effect] {
        m.customThemes.removeById(themeId);
        // Runs from the end so that removing an entry does not shift those still to be visited.
        for (int i = m.effectThemes.count() - 1; i >= 0; --i)
            if (m.effectThemes.at(i)->id == effect.id)
                m.effectThemes.remove(i);
        // Saves the shortened lists, so that the theme is gone from the custom files too and not
        // just from memory.
        m.saveCustom();
    };

    QByteArray bytes;
    QColor fill;
    {
        // The fixture lives only in this block, so the map is gone before the theme is removed.
        // After that, the saved bytes are all that still carries the look.
        MapFixture f;
        const QVector<JXMMShape*> mains = f.build(2, 0);
        f.view.changeTheme(themeId, false, true);
        QCOMPARE(f.page->themeId(), themeId);
        fill = ThemeStyle::topicStyle(mains[0]).fill.getSolidColor().qColor();
        f.view.changeTheme(41, true, true);   // the preset it was made from, as a preview
        QVERIFY(ThemeStyle::topicStyle(mains[0]).fill.getSolidColor().qColor() != fill);
        f.view.endPreview(true);
        // Ending the preview has to bring the custom theme back, because the map is saved in this
        // state next.
        QCOMPARE(ThemeStyle::topicStyle(mains[0]).fill.getSolidColor().qColor(), fill);
        QString error;
        QVERIFY2(JXDocumentIO::saveBytes(f.doc, bytes, false, &error), qPrintable(error));
    }
    forget();
    // From here on the manager stands for a machine that never had the theme.
    QVERIFY(!m.themeByID(themeId));

    std::unique_ptr<JXDocument> back(new JXDocument(true));
    QString error;
    QCOMPARE(JXDocumentIO::loadBytes(back.get(), bytes, QString(), &error), 0);
    JXPage* page = back->pageByIndex(0);
    QVERIFY(page);
    QCOMPARE(page->themeId(), themeId);
    const Theme* brought = m.themeByID(themeId);
    const bool known = brought && brought->name() == QStringLiteral("Green main topics");
    // kept with the custom themes: reading the lists again finds it
    ThemeManager reread;
    // Reads the custom folder afresh, so this holds only if opening the map also wrote the theme
    // to disk.
    reread.loadFrom(QString(), m.customFolder());
    const bool kept = reread.themeByID(themeId) != nullptr;
    JXMMShape* root = page->centerTopic(true);
    // The tests are chained so that a missing root or a root without subtopics gives false instead
    // of a crash.
    const bool looks = root && root->subShapeNum() > 0
                       && ThemeStyle::topicStyle(root->subShapeAt(0)).fill.getSolidColor().qColor() == fill;
    // Cleans up before the checks: a failing QVERIFY returns at once and would otherwise leave the
    // theme among the custom ones. That is why the results were put into known, kept and looks
    // first.
    forget();
    QVERIFY(known);
    QVERIFY(kept);
    QVERIFY(looks);
}

QTEST_MAIN(TestModelTheme)
#include "test_model_theme.moc"
