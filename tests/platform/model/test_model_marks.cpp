/*
 * Exercises the mark sheet, its groups and their marks against real files in a throwaway config
 * folder. init() points the environment at a new temporary directory and resets the path manager
 * before a test builds a sheet; writeSheet() then puts raw XML where load() looks for it. The
 * tests run from loading, repairing and saving a sheet, through edits of a single group or sheet,
 * to a working copy whose edits modifyGroup() carries back into the user's sheet. The helpers
 * share one piece of state, the temporary directory, so they work only between init() and
 * cleanup().
 */
#include <QtTest>

#include "JXFilePathManager.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"

class TestModelMarks : public QObject
{
    Q_OBJECT

private:
    // Owned by this class: init() allocates it and cleanup() deletes it around each test function
    // and each data row, so no test sees files of another. Null in between.
    QTemporaryDir* m_dir = nullptr;

    QString sheetPath() const { return JXFilePathManager::configPath("marksheet.xml"); }

    // A failing QVERIFY normally returns from this helper only: the calling test is marked as
    // failed but goes on.
    void writeSheet(const QByteArray& bytes)
    {
        QFile f(sheetPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Leaving the function closes f and flushes it, so a load() after the call reads the whole
        // text.
        f.write(bytes);
    }

    // Saves a picture of one colour straight in the temporary folder, outside the config folder,
    // so that a test can tell whether it was copied into the user's mark folder. The suffix of
    // name selects the file format.
    QString makePicture(const QString& name, QColor colour = Qt::red)
    {
        QImage img(40, 40, QImage::Format_ARGB32);
        img.fill(colour);
        const QString path = m_dir->filePath(name);
        img.save(path);
        return path;
    }

    // Keeps the order of the group, so comparing two lists checks the order of the marks as well
    // as their names.
    static QStringList markNames(const JXMarkGroup* g)
    {
        QStringList out;
        for (const JXMarkData* m : g->marks())
            out << m->name;
        return out;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        // The variable belongs to the process and outlives a test, so it is set again each time;
        // its old value names a folder that cleanup() has removed.
        qputenv("RAMIFLOW_CONFIG_DIR", m_dir->filePath("config").toUtf8());
        JXFilePathManager::reset();
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void builtInGroups()
    {
        JXMarkSheet sheet;
        // The new config folder has no marksheet.xml. That is no error: load() returns true and
        // supplies the built-in groups.
        QVERIFY(sheet.load());
        QVERIFY(JXMarkSheet::s_isLoaded);
        QCOMPARE(sheet.groupAt(0)->name, QStringLiteral("priority"));
        QCOMPARE(sheet.groupAt(1)->name, QStringLiteral("progress"));
        for (const char* n : {"flag", "star", "people", "arrow", "symbol", "resource", "smiley"})
            QVERIFY2(sheet.groupByName(n), n);
        const JXMarkGroup* priority = sheet.groupAt(0);
        QCOMPARE(priority->count(), 9);
        QVERIFY(priority->m_isMutex);
        QVERIFY(priority->isFixGroup());
        const JXMarkGroup* progress = sheet.groupAt(1);
        QCOMPARE(progress->count(), 9);
        QVERIFY(progress->m_isMutex);
        // The three checked marks fit steps of one eighth: index 4 gives 4/8 = 0.5 and index 8
        // gives 8/8 = 1.0. QCOMPARE allows doubles a relative tolerance, which is nothing at 0.0,
        // so the first value must be exact.
        QCOMPARE(progress->markAt(0)->percent, 0.0);
        QCOMPARE(progress->markAt(4)->percent, 0.5);
        QCOMPARE(progress->markAt(8)->percent, 1.0);
        QCOMPARE(sheet.groupByName("symbol")->displayName(), QStringLiteral("Symbols"));
        const JXMarkGroup* resource = sheet.groupByName("resource");
        // Being fixed does not depend on having icons: resource holds text marks and is fixed,
        // while flag is built in and is not.
        QVERIFY(resource->m_isText && resource->m_isResource && resource->isFixGroup());
        QVERIFY(!sheet.groupByName("flag")->isFixGroup());
        QCOMPARE(sheet.markByName("priority", "3")->groupName(), QStringLiteral("priority"));
        // Compares pointers: the mark must lead back to the very group object in the sheet, not to
        // an equal one.
        QCOMPARE(sheet.markByName("priority", "3")->group(), priority);
        QVERIFY(!sheet.markByName("priority", "10"));

        // every built-in icon is a resource that renders
        for (const JXMarkGroup* g : sheet.markGroups()) {
            for (const JXMarkData* m : g->marks()) {
                const QPixmap pix = m->pixmap();
                QVERIFY2(!pix.isNull(), qPrintable(m->path));
                QCOMPARE(pix.size(), QSize(64, 64));
                const QImage img = pix.toImage();
                // Samples every fourth pixel both ways, 16 * 16 = 256 points, and wants more than
                // 40 of them mostly opaque. An icon that loads but draws nothing has the right
                // size and would pass without this.
                int opaque = 0;
                for (int y = 0; y < 64; y += 4)
                    for (int x = 0; x < 64; x += 4)
                        opaque += img.pixelColor(x, y).alpha() > 128;
                QVERIFY2(opaque > 40, qPrintable(m->path));
            }
        }
    }

    void roundTripKeepsUnknownParts()
    {
        // Mixes known settings with attributes and elements the sheet has no field for, and leaves
        // out progress and resource, so that one file tests both keeping and repairing.
        writeSheet("<?xml version=\"1.0\"?><marksheet version=\"1\">"
                   "<group name=\"priority\" display=\"Prio\" text=\"0\" exclusive=\"1\" future=\"x\">"
                   "<mark name=\"1\" display=\"P1\" icon=\":/marks/priority/1.svg\" glow=\"2\"><extra/></mark></group>"
                   "<group name=\"mine\" display=\"Mine\" text=\"0\" exclusive=\"0\" shown=\"0\">"
                   "<mark name=\"a\" display=\"A\" icon=\"Marks/a.png\"/><note>keep</note></group>"
                   "<group name=\"tags\" display=\"Tags\" text=\"1\" leading=\"1\"><mark name=\"t1\" display=\"T 1\"/></group>"
                   "<settingsOfTomorrow level=\"3\"/>"
                   "</marksheet>");
        JXMarkSheet sheet;
        QVERIFY(sheet.load());
        QCOMPARE(sheet.groupAt(0)->displayName(), QStringLiteral("Prio"));
        // The group in the file replaces the built-in one and is not merged with it: one mark, not
        // nine.
        QCOMPARE(sheet.groupAt(0)->count(), 1);
        const JXMarkGroup* mine = sheet.groupByName("mine");
        QVERIFY(mine && !mine->m_isShown && !mine->m_isText);
        // A relative icon path is resolved against the config folder. The picture does not exist,
        // so only the path can be checked.
        QCOMPARE(mine->markAt(0)->filePath(), JXFilePathManager::configPath("Marks/a.png"));
        const JXMarkGroup* tags = sheet.groupByName("tags");
        QVERIFY(tags->m_isText && tags->m_isLeading);
        // fixed groups that the file lacked are back
        QVERIFY(sheet.groupByName("progress"));
        // The missing group returns to its own position, ahead of mine and tags from the file, and
        // is not appended.
        QCOMPARE(sheet.groupAt(1)->name, QStringLiteral("progress"));
        QVERIFY(sheet.groupByName("resource"));

        QVERIFY(sheet.save());
        QFile f(sheetPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Looked up in the raw text because the comparisons with the reloaded sheet below cover
        // only what the sheet has members for.
        for (const char* kept : {"future=\"x\"", "glow=\"2\"", "<extra/>", "<note>keep</note>", "settingsOfTomorrow"})
            QVERIFY2(text.contains(kept), kept);

        JXMarkSheet again;
        QVERIFY(again.load());
        // Has to come before the loop: equal lists mean that groupAt(i) names the same group in
        // both sheets and exists in both, and a mismatch ends the test here.
        QCOMPARE(again.groupNames(), sheet.groupNames());
        for (int i = 0; i < sheet.count(); ++i) {
            const JXMarkGroup* a = sheet.groupAt(i);
            const JXMarkGroup* b = again.groupAt(i);
            QCOMPARE(b->displayName(), a->displayName());
            QCOMPARE(b->m_isText, a->m_isText);
            QCOMPARE(b->m_isMutex, a->m_isMutex);
            QCOMPARE(b->m_isShown, a->m_isShown);
            QCOMPARE(b->m_isLeading, a->m_isLeading);
            // Equal name lists also mean equal counts, so markAt(k) below is not null for b.
            QCOMPARE(markNames(b), markNames(a));
            for (int k = 0; k < a->count(); ++k) {
                QCOMPARE(b->markAt(k)->displayName(), a->markAt(k)->displayName());
                QCOMPARE(b->markAt(k)->path(), a->markAt(k)->path());
                QCOMPARE(b->markAt(k)->percent, a->markAt(k)->percent);
            }
        }
    }

    void damagedSheet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("\x01\x02\x03");
        QTest::newRow("truncated") << QByteArray("<marksheet><group name=\"a\"");
        // Well-formed XML, but with another root element; that alone makes the sheet count as
        // damaged.
        QTest::newRow("foreign") << QByteArray("<settings/>");
    }

    void damagedSheet()
    {
        QFETCH(QByteArray, bytes);
        writeSheet(bytes);
        JXMarkSheet sheet;
        // The false reports the damaged file, not an empty sheet: the built-in groups are loaded
        // all the same.
        QVERIFY(!sheet.load());
        QVERIFY(sheet.groupByName("flag"));
        QCOMPARE(sheet.groupAt(0)->count(), 9);
        // The damaged file must be kept byte for byte beside the sheet, so that saving the sheet
        // later does not cost the user the old content.
        QFile bad(sheetPath() + ".bad");
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QCOMPARE(bad.readAll(), bytes);
    }

    void duplicateAndNamelessGroupsAreSkipped()
    {
        writeSheet("<marksheet><group name=\"x\" display=\"1\"/><group name=\"x\" display=\"2\"/><group display=\"3\"/>"
                   "<group name=\"y\"><mark name=\"m\"/><mark name=\"m\"/><mark/></group></marksheet>");
        JXMarkSheet sheet;
        QVERIFY(sheet.load());
        // Of two groups with the same name the first wins. Marks follow the same rule: y lists m
        // twice and one mark without a name, which leaves 1.
        QCOMPARE(sheet.groupByName("x")->displayName(), QStringLiteral("1"));
        QCOMPARE(sheet.groupByName("y")->count(), 1);
        // Other built-in groups such as flag are not added to a file that lacks them, or the count
        // would be higher.
        QCOMPARE(sheet.count(), 5); // x, y and the three fixed groups
    }

    void groupOperations()
    {
        // The argument says whether the marks are text; false makes a group of icons. The group
        // works here without a sheet.
        JXMarkGroup g(false);
        g.name = "g";
        QVERIFY(g.createMarkData("a"));
        QVERIFY(!g.createMarkData("a"));
        // a is taken, so a number is added. Blanks at the ends are cut off, and the b that remains
        // is free and comes back as it is.
        QCOMPARE(g.getValidName("a"), QStringLiteral("a1"));
        QCOMPARE(g.getValidName(" b "), QStringLiteral("b"));
        JXMarkData* b = g.createMarkData("b");
        b->displayName = "Bee";
        JXMarkData* c = g.createMarkData("c");
        c->displayName.clear();
        // getValidName() only proposes a name. a1 was offered before but no mark was created with
        // it, so it is offered again.
        QCOMPARE(g.getValidName("a"), QStringLiteral("a1"));
        // Goes by the display name: the mark called b is the one removed.
        g.deleteDatabyDisName("Bee");
        QCOMPARE(markNames(&g), QStringList({"a", "c"}));
        g.deleteDatabyDisName("c"); // empty display name: matched by name
        QCOMPARE(markNames(&g), QStringList({"a"}));
        g.deleteDatabyDisName("nothing");
        QCOMPARE(g.count(), 1);
        // An index outside 0 to count() - 1 gives null at either end, so callers have to test the
        // result.
        QVERIFY(!g.markAt(5));
        QVERIFY(!g.markAt(-1));

        JXMarkData* a = g.markAt(0);
        // The ids act as a set: 7 added twice counts once, and a single removal leaves just 9.
        a->addShapeId(7);
        a->addShapeId(7);
        a->addShapeId(9);
        QCOMPARE(a->shapeCount(), 2);
        a->removeShapeId(7);
        QCOMPARE(a->shapeIds, QList<uint>({9}));
        g.removeMarkData(a);
        QCOMPARE(g.count(), 0);
    }

    void sheetOperations()
    {
        JXMarkSheet sheet;
        sheet.createBuiltInGroups();
        // Gives the first free number but reserves nothing. Group 1 becomes taken when g is added
        // with it, and the next call gives Group 2.
        QCOMPARE(sheet.validGroupDisplayName(), QStringLiteral("Group 1"));
        auto* g = new JXMarkGroup(false);
        g->displayName = sheet.validGroupDisplayName();
        sheet.addMarkGroup(g);
        // g was added with a display name only; addMarkGroup() has to supply the name that
        // groupByName() searches for.
        QVERIFY(!g->name.isEmpty());
        QVERIFY(sheet.isExistGroupDisplyName("Group 1"));
        QCOMPARE(sheet.validGroupDisplayName(), QStringLiteral("Group 2"));
        auto* t = new JXMarkGroup(true);
        t->name = "flag"; // taken: made unique
        sheet.addMarkGroup(t);
        QVERIFY(t->name != QLatin1String("flag"));

        // icon groups first, otherwise in order
        sheet.order();
        // An icon group was added while the text group resource was already there, the case
        // order() has to sort out. After the first text group no icon group may follow.
        bool seenText = false;
        for (const JXMarkGroup* x : sheet.markGroups()) {
            if (x->m_isText)
                seenText = true;
            else
                QVERIFY(!seenText);
        }
        QCOMPARE(sheet.groupAt(0)->name, QStringLiteral("priority"));

        // red starts as the first flag and gray is the last, so moving red up again or gray down
        // returns false, as does a group that does not exist.
        QVERIFY(sheet.markMoveDown("flag", "red"));
        QCOMPARE(sheet.groupByName("flag")->markAt(1)->name, QStringLiteral("red"));
        QVERIFY(sheet.markMoveUp("flag", "red"));
        QVERIFY(!sheet.markMoveUp("flag", "red"));
        QVERIFY(!sheet.markMoveDown("flag", "gray"));
        QVERIFY(!sheet.markMoveDown("nogroup", "red"));

        sheet.removeMarkGroup(g);
        QVERIFY(!sheet.isExistGroupDisplyName("Group 1"));
    }

    // Follows a whole session of the mark manager: copy the user's sheet into a working sheet,
    // edit that, then let modifyGroup() apply the result.
    void managerResultIsTakenOver()
    {
        JXMarkSheet user;
        QVERIFY(user.load());
        auto* mine = new JXMarkGroup(false);
        mine->name = "mine";
        mine->displayName = "Mine";
        mine->createMarkData("keep")->path = makePicture("keep.png");
        mine->createMarkData("drop");
        mine->createMarkData("rename");
        user.addMarkGroup(mine);
        auto* gone = new JXMarkGroup(false);
        gone->name = "gone";
        user.addMarkGroup(gone);

        JXMarkSheet working;
        // With false the working sheet gets the icon groups, as the loop below checks;
        // documentGroupsAreTakenOver() passes true to work on text groups.
        working.assignCustomGroup(user, nullptr, false);
        for (const JXMarkGroup* w : working.markGroups())
            QVERIFY(!w->m_isText);
        // Taken before any edit. With it modifyGroup() can tell gone, which the working sheet had
        // and lost, from the text groups it did not hold to begin with and which must stay.
        const QStringList atStart = working.groupNames();

        JXMarkGroup* w = working.groupByName("mine");
        QVERIFY(w && w != mine);
        w->displayName = "Mine renamed";
        w->m_isMutex = true;
        w->deleteDatabyDisName("drop");
        // Written straight to the member, so the check for taken names in createMarkData() does
        // not run. The mark keeps its place in the order.
        w->markByName("rename")->name = "renamed";
        JXMarkData* added = w->createMarkData(w->getValidName("new"));
        added->path = makePicture("new.png", Qt::blue);
        working.removeMarkGroup(working.groupByName("gone"));
        auto* fresh = new JXMarkGroup(false);
        fresh->displayName = working.validGroupDisplayName();
        fresh->createMarkData("f")->path = makePicture("f.png", Qt::green);
        working.addMarkGroup(fresh);

        // the user's sheet is untouched until the result is taken over
        QCOMPARE(markNames(user.groupByName("mine")), QStringList({"keep", "drop", "rename"}));

        user.modifyGroup(working, atStart);
        QVERIFY(!user.groupByName("gone"));
        const JXMarkGroup* u = user.groupByName("mine");
        QCOMPARE(u->displayName(), QStringLiteral("Mine renamed"));
        QVERIFY(u->m_isMutex);
        QCOMPARE(markNames(u), QStringList({"keep", "renamed", "new"}));
        // pictures now live in the user mark folder
        for (const JXMarkData* m : {u->markByName("keep"), u->markByName("new")}) {
            // The pictures started under full paths in m_dir. A path relative to the config folder
            // that leads to an existing file shows that the picture was copied, not just renamed
            // in the sheet.
            QVERIFY2(m->path.startsWith("Marks/"), qPrintable(m->path));
            QVERIFY(QFile::exists(m->filePath()));
            QVERIFY(!m->pixmap().isNull());
        }
        // fresh was given no name of its own by the test, so its copy is looked up by display
        // name.
        JXMarkGroup* copied = nullptr;
        for (JXMarkGroup* g : user.markGroups())
            if (g->displayName == fresh->displayName)
                copied = g;
        QVERIFY(copied);
        QVERIFY(copied->markByName("f")->path.startsWith("Marks/"));

        // fixed groups survive a manager that dropped them
        JXMarkSheet w2;
        w2.assignCustomGroup(user, nullptr, false);
        const QStringList start2 = w2.groupNames();
        // The same situation as gone above: in the list at the start, absent at the end. Being a
        // fixed group, priority must stay all the same.
        w2.removeMarkGroup(w2.groupByName("priority"));
        user.modifyGroup(w2, start2);
        QVERIFY(user.groupByName("priority"));

        // saved and read back
        QVERIFY(user.save());
        JXMarkSheet again;
        QVERIFY(again.load());
        QCOMPARE(markNames(again.groupByName("mine")), QStringList({"keep", "renamed", "new"}));

        // unused pictures are cleaned from the user folder
        const QString stray = JXFilePathManager::configDir("Marks") + "stray.png";
        QFile::copy(m_dir->filePath("keep.png"), stray);
        // No mark of the reloaded sheet names stray.png, so it goes, while the picture of keep is
        // in use and stays.
        again.clearUserFolder();
        QVERIFY(!QFile::exists(stray));
        QVERIFY(QFile::exists(again.groupByName("mine")->markByName("keep")->filePath()));
    }

    void documentGroupsAreTakenOver()
    {
        JXMarkSheet user;
        QVERIFY(user.load());
        JXMarkSheet working;
        working.assignCustomGroup(user, nullptr, true);
        const QStringList atStart = working.groupNames();

        // groups that came with a document
        auto* docTags = new JXMarkGroup(true);
        // Chosen to clash with the built-in icon group people of the user's sheet.
        docTags->name = "people";
        docTags->m_isDocument = true;
        docTags->createMarkData("Ann");
        working.addMarkGroup(docTags);
        auto* docRes = new JXMarkGroup(true);
        docRes->name = "resource-doc";
        docRes->m_isDocument = true;
        docRes->m_isResource = docRes->m_isMerge = true;
        docRes->createMarkData("Bob");
        working.addMarkGroup(docRes);

        // The copy takes the place of the document's group in the working sheet. docTags serves
        // only for a pointer comparison after this.
        JXMarkGroup* copy = working.copyDocumentGroup(docTags);
        QVERIFY(copy && !copy->m_isDocument);
        QCOMPARE(copy->name, QStringLiteral("people"));
        QVERIFY(!working.markGroups().contains(docTags));
        // The marks go into the resource group the sheet already has, and that group is returned;
        // the document's group leaves the sheet.
        JXMarkGroup* res = working.mergeResource(docRes);
        QCOMPARE(res->name, QStringLiteral("resource"));
        QVERIFY(res->markByName("Bob"));
        QVERIFY(!working.markGroups().contains(docRes));

        user.modifyGroup(working, atStart);
        QVERIFY(user.groupByName("resource")->markByName("Bob"));
        // groupByName() must still give the icon group for this name, so the text group is found
        // by its mark.
        const JXMarkGroup* people = nullptr;
        for (const JXMarkGroup* g : user.markGroups())
            if (g->m_isText && g->markByName("Ann"))
                people = g;
        QVERIFY(people);
        QVERIFY(!people->m_isDocument);
        // the icon group "people" is untouched
        QVERIFY(!user.groupByName("people")->m_isText);
        // Seven is the built-in number of marks; eight would mean that Ann was put among the
        // icons.
        QCOMPARE(user.groupByName("people")->count(), 7);
    }

    void tagsRenderTheirText()
    {
        JXMarkGroup g(true);
        g.name = "tags";
        JXMarkData* t = g.createMarkData("Review");
        const QPixmap p = t->pixmap();
        QVERIFY(!p.isNull());
        QVERIFY(p.width() > 24);
        // Only the display name changes between the two calls, so a pixmap kept from the first
        // call would fail the comparison.
        t->displayName = "A much longer review tag";
        QVERIFY(t->pixmap().width() > p.width());
    }

    void brokenPictureGivesNullPixmap()
    {
        JXMarkGroup g(false);
        JXMarkData* m = g.createMarkData("x");
        QFile f(m_dir->filePath("junk.png"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        // Closed first, as the bytes could otherwise still be in the buffer of f when pixmap()
        // opens the file.
        f.close();
        m->path = f.fileName();
        QVERIFY(m->pixmap().isNull());
        m->path = m_dir->filePath("missing.svg");
        QVERIFY(m->pixmap().isNull());
    }
};

// QPixmap needs a GUI application object, which this macro creates.
QTEST_MAIN(TestModelMarks)
#include "test_model_marks.moc"
