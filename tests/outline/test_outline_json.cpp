// The outline's tree JSON, its picture cache, scripts and conversions.
#include <QBuffer>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "CefOutlineView.h"
#include "ColorUtil.h"
#include "JXComment.h"
#include "JXHyperlink.h"
#include "JXMark.h"
#include "JXPaint.h"
#include "JXToggleDrill.h"
#include "JXImage.h"
#include "OfficeStyle.h"
#include "ScopedRestore.h"
#include "outline_fixture.h"

// Most tests here put something on the fixture's map, build a view that is not shown, and read the
// tree it makes, either as a QJsonArray from treeJson() or as the final text from treeJsonText().
// Both take a picture cache from the caller. The rest check static helpers that turn trees,
// pictures and texts into the form the page needs and back.
class TestOutlineJson : public QObject
{
    Q_OBJECT
private:
    // Starts with an empty cache on each call, so no picture can come from an earlier tree. Unless
    // the tree has exactly one root the result is an empty object, which tests use as the sign for
    // "no tree".
    static QJsonObject rootOf(CefOutlineView& v, JXPage* page)
    {
        CefOutlineView::PictureCache cache;
        const QJsonArray tree = v.treeJson(page, cache);
        return tree.size() == 1 ? tree.first().toObject() : QJsonObject();
    }
    // Ids of the direct children only, in the order they are sent. They are doubles because JSON
    // numbers are; without a "subs" member the list is empty.
    static QList<double> subIds(const QJsonObject& o)
    {
        QList<double> ids;
        for (const QJsonValue& s : o.value("subs").toArray())
            ids << s.toObject().value("id").toDouble();
        return ids;
    }

private slots:
    // The smallest map: one root whose "subs" is there but empty.
    void mainTopicAloneIsOneRootWithoutSubs()
    {
        OutlineFixture f;
        CefOutlineView v(nullptr, &f.window, 17, QString());
        CefOutlineView::PictureCache cache;
        const QJsonArray tree = v.treeJson(f.page(), cache);
        QCOMPARE(tree.size(), 1);
        const QJsonObject root = tree.first().toObject();
        QCOMPARE(root.value("id").toDouble(), double(f.root()->id()));
        // toArray() on a missing member is empty as well, so the type is checked first.
        QVERIFY(root.value("subs").isArray());
        QVERIFY(root.value("subs").toArray().isEmpty());
        // The default of true makes a missing member fail: the root has to say that it is not
        // drilled.
        QCOMPARE(root.value("isDrill").toBool(true), false);
        QVERIFY(root.contains("textColor"));
    }

    // Floating topics have no parent in the map, so the outline lists them after the main topic's
    // own children. Hidden ones are left out.
    void floatingTopicsFollowTheMainTopicsChildren()
    {
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        JXMMShape* shown = f.view.insertFloatingAlone();
        JXMMShape* hidden = f.view.insertFloatingAlone();
        QVERIFY(shown && hidden);
        hidden->addOpeFlag(JXOpeObject::Hidden);
        CefOutlineView v(nullptr, &f.window, 17, QString());
        const QJsonObject root = rootOf(v, f.page());
        QCOMPARE(subIds(root), (QList<double>{double(sub->id()), double(shown->id())}));
        // The member belongs to the root; a child must not carry it at all.
        QVERIFY(!root.value("subs").toArray().first().toObject().contains("isDrill"));
    }

    // The first rows of a tree are its topics in the outline's order (depth
    // first), cut after the given count; the whole tree without a count.
    void firstRowsAreTheOutlinesOrder_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("texts");
        QTest::newRow("root only") << 1 << "root";
        QTest::newRow("into the first branch") << 3 << "root a a1";
        QTest::newRow("next branch") << 5 << "root a a1 a2 b";
        QTest::newRow("all") << -1 << "root a a1 a2 b b1";
        QTest::newRow("more than there are") << 50 << "root a a1 a2 b b1";
    }
    // Reads the shortened tree back, walks it from top to bottom and compares the texts with the
    // expected row.
    void firstRowsAreTheOutlinesOrder()
    {
        QFETCH(int, rows);
        QFETCH(QString, texts);
        OutlineFixture f;
        JXMMShape* a = f.addSub(f.root(), "a");
        f.addSub(a, "a1");
        f.addSub(a, "a2");
        f.addSub(f.addSub(f.root(), "b"), "b1");
        // The tree identifies topics by id, so the ids are mapped to short names here. An id that
        // is not in the map would show up as "?".
        QHash<double, QString> names{{double(f.root()->id()), "root"}};
        for (JXMMShape* t : f.root()->allBranchShapes(false))
            names.insert(double(t->id()), t->text()->plainText());
        CefOutlineView v(nullptr, &f.window, 17, QString());
        CefOutlineView::PictureCache cache;
        const QJsonArray tree = QJsonDocument::fromJson(v.treeJsonText(f.page(), cache, rows)).array();
        QStringList got;
        // A std::function, since the lambda calls itself. Writing down the topic before its
        // children gives the order in which the outline shows its rows.
        std::function<void(const QJsonArray&)> walk = [&](const QJsonArray& list) {
            for (const QJsonValue& t : list) {
                got << names.value(t.toObject().value("id").toDouble(), "?");
                walk(t.toObject().value("subs").toArray());
            }
        };
        walk(tree);
        QCOMPARE(got.join(' '), texts);
        // The budget is not kept: the next tree is whole again.
        QCOMPARE(v.treeJsonText(f.page(), cache), v.treeJsonText(f.page(), cache, -1));
    }

    // With the main topic hidden there is no root to send, until a floating topic is marked as
    // drilled and takes that place together with its children.
    void drilledTopicIsTheRootWithoutAMainTopic()
    {
        OutlineFixture f;
        JXMMShape* floating = f.view.insertFloatingAlone();
        f.addSub(floating, "Inside");
        f.root()->addOpeFlag(JXOpeObject::Hidden);
        CefOutlineView v(nullptr, &f.window, 17, QString());
        QVERIFY(rootOf(v, f.page()).isEmpty()); // neither main nor drilled: nothing
        // Sets the flag alone, without the hiding that JXToggleDrill::drill() does, so the choice
        // of the root depends on the flag here.
        floating->setDrilled(true);
        const QJsonObject root = rootOf(v, f.page());
        QCOMPARE(root.value("id").toDouble(), double(floating->id()));
        QCOMPARE(root.value("isDrill").toBool(), true);
        QCOMPARE(root.value("subs").toArray().size(), 1);
    }

    // Drilled into a branch on the map, every top-level topic is hidden: the
    // branch is the outline's root until the drill-down is left.
    void drilledBranchIsTheRoot()
    {
        OutlineFixture f;
        JXMMShape* a = f.addSub(f.root(), "A");
        JXMMShape* a1 = f.addSub(a, "A1");
        JXMMShape* b = f.addSub(f.root(), "B");
        JXMMShape* floating = f.view.insertFloatingAlone();
        CefOutlineView v(nullptr, &f.window, 17, QString());
        JXToggleDrill::drill(a, true);
        // The state that makes this case special: looking for a root among the visible top-level
        // topics would find none.
        QVERIFY(f.page()->topMMShapesVisible().isEmpty());
        QJsonObject root = rootOf(v, f.page());
        QCOMPARE(root.value("id").toDouble(), double(a->id()));
        QCOMPARE(root.value("isDrill").toBool(), true);
        QCOMPARE(subIds(root), (QList<double>{double(a1->id())}));
        f.addSub(a1, "A11");
        JXToggleDrill::drill(a1, true);
        QCOMPARE(rootOf(v, f.page()).value("id").toDouble(), double(a1->id()));
        // Only one topic is drilled at a time; going deeper clears the flag of the one before.
        QVERIFY(!a->isDrilled());
        // Leaving A1 leads back to the whole map and not to A, where the second drill began.
        JXToggleDrill::stopDrillIn(a1);
        QVERIFY(!a1->isDrilled());
        root = rootOf(v, f.page());
        QCOMPARE(root.value("id").toDouble(), double(f.root()->id()));
        QCOMPARE(root.value("isDrill").toBool(true), false);
        // The full order is back: both branches, then the floating topic.
        QCOMPARE(subIds(root), (QList<double>{double(a->id()), double(b->id()), double(floating->id())}));
    }

    // The map's numbering labels go with their topics; without numbering there is no key.
    void numberingLabelsAreSent()
    {
        OutlineFixture f;
        JXMMShape* a = f.addSub(f.root(), "A");
        f.addSub(f.root(), "B");
        f.addSub(a, "A1");
        CefOutlineView v(nullptr, &f.window, 17, QString());
        QJsonObject root = rootOf(v, f.page());
        // No numbering means no member, not an empty one.
        QVERIFY(!root.contains("numbering"));
        QVERIFY(!root.value("subs").toArray().first().toObject().contains("numbering"));
        // Set on the main topic but shown on its children; the main topic itself gets no label, as
        // the check after it shows.
        f.root()->setNumbering(2, 1);
        root = rootOf(v, f.page());
        QVERIFY(!root.contains("numbering"));
        const QJsonArray subs = root.value("subs").toArray();
        QCOMPARE(subs.at(0).toObject().value("numbering").toString(), QStringLiteral("I."));
        QCOMPARE(subs.at(1).toObject().value("numbering").toString(), QStringLiteral("II."));
        // Depth 1: the second level has none.
        QVERIFY(!subs.at(0).toObject().value("subs").toArray().first().toObject().contains("numbering"));
    }

    // Text, note and comments travel as Base64, which has neither backquotes nor "${", so they
    // cannot disturb the script's template string. How much of the HTML is sent differs between
    // text and note.
    void textsAndCommentsAreEncoded()
    {
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        sub->text()->setHtmlText("<html><head><style>p{}</style></head><body style=\"x\"><p>A ✓ `${b}`</p></body></html>");
        sub->setNoteHtml("<html><body><p>n</p>\n</body></html>");
        auto* comment = new JXCommentInfo;
        comment->author = "Ann";
        comment->text = "Looks good ✓";
        sub->commentSheet()->append(comment);
        CefOutlineView v(nullptr, &f.window, 17, QString());
        const QJsonObject o = rootOf(v, f.page()).value("subs").toArray().first().toObject();
        // A topic's text is reduced to the content of the body: the head with its style is gone
        // and so is the body tag.
        QCOMPARE(fromB64(o.value("text")), QStringLiteral("<p>A ✓ `${b}`</p>"));
        // A note keeps its body tag and the line break inside it.
        QCOMPARE(fromB64(o.value("note")), QStringLiteral("<body><p>n</p>\n</body>"));
        const QJsonObject c = o.value("comment").toArray().first().toObject();
        QCOMPARE(fromB64(c.value("commentName")), QStringLiteral("Ann"));
        // The message is encoded twice, so the first decoding gives Base64 again; the author's
        // name is encoded once.
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(fromB64(c.value("commentMsg")).toLatin1())),
                 QStringLiteral("Looks good ✓"));
    }

    // A topic's own text colour is sent as it reads on white, whatever the
    // skin: the light rows and every export are white, and the page fits
    // colours to its dark rows itself. Only a colour that does not read on
    // white (below 3:1) is replaced; backgrounds stay.
    void textColoursReadOnWhite_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("kept");
        QTest::newRow("dark text, dark skin") << true << "#333333" << true;
        QTest::newRow("dark text, light skin") << false << "#333333" << true;
        // This red has a contrast of about 3.1:1 on white, just over the limit of 3:1, so it is
        // kept whatever the skin.
        QTest::newRow("red key, light skin") << false << "#ef6653" << true;
        QTest::newRow("red key, dark skin") << true << "#ef6653" << true;
        QTest::newRow("white text, light skin") << false << "#ffffff" << false;
        QTest::newRow("pale grey text, dark skin") << true << "#ebebeb" << false;
        // The three-digit form must be recognised as a colour too. On white it comes to about
        // 1.2:1.
        QTest::newRow("short form, light skin") << false << "#eee" << false;
    }
    void textColoursReadOnWhite()
    {
        QFETCH(bool, dark);
        QFETCH(QString, colour);
        QFETCH(bool, kept);
        OutlineFixture f;
        // after the fixture's window has applied its own skin
        ScopedRestore<bool> skin(Qtitan::OfficeStyle::s_isOffice2013Dark, dark);
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        // One colour in three places: as a background, as a style and as the attribute of a font
        // tag. The first must stay and the other two are fitted.
        sub->text()->setHtmlText(QStringLiteral("<html><body><p><span style=\"background-color:%1; color:%1;\">Tip</span>"
                                                "<font color=\"%1\">!</font></p></body></html>")
                                     .arg(colour));
        CefOutlineView v(nullptr, &f.window, 17, QString());
        const QString text = fromB64(rootOf(v, f.page()).value("subs").toArray().first().toObject().value("text"));
        QVERIFY2(text.contains(QStringLiteral("background-color:") + colour), qPrintable(text));
        // Finds both "color:" in a style and "color=" in a tag. The lookbehind skips
        // "background-color", where a hyphen stands before the word.
        static const QRegularExpression inline_(QStringLiteral("(?<![-\\w])color\\s*[:=]\\s*\"?(#[0-9a-fA-F]+)"));
        int seen = 0;
        for (QRegularExpressionMatchIterator it = inline_.globalMatch(text); it.hasNext(); ++seen) {
            const QColor shown(it.next().captured(1));
            if (kept)
                QCOMPARE(shown, QColor(colour));
            else
                QVERIFY2(ColorUtil::contrastRatio(shown, QColor(Qt::white)) >= 4.5, qPrintable(text));
        }
        // Both text colours must have been found; with no match at all the loop would have checked
        // nothing.
        QCOMPARE(seen, 2);
    }

    // Plain members are written as JSON strings that parse back to themselves.
    void plainMembersKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("template") << QStringLiteral("a`b\\c${d}$e");
        // The blank before "end" closes the escape \x1f. Without it the e would be read as another
        // hex digit.
        QTest::newRow("quotes and controls") << QStringLiteral("\"q\"\n\r\t\b\f\x01\x1f end");
        QTest::newRow("non-ASCII") << QStringLiteral("✓ é \u2028 \U0001F600");
    }
    // The value goes in twice, as extra information of a link and as the group name of a mark, and
    // must come back unchanged from the parsed text.
    void plainMembersKeepEveryCharacter()
    {
        QFETCH(QString, value);
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        auto* link = new JXHyperlink;
        link->id = 3;
        link->type = 3;
        link->extraInfo = value;
        sub->hyperlinkSheet()->append(link);
        JXMark* tag = sub->addMark(value, "tag");
        QVERIFY(tag);
        CefOutlineView v(nullptr, &f.window, 17, QString());
        CefOutlineView::PictureCache cache;
        const QByteArray text = v.treeJsonText(f.page(), cache);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject o = doc.array().first().toObject().value("subs").toArray().first().toObject();
        QCOMPARE(o.value("hyperLink").toArray().first().toObject().value("hyperLinkExInfo").toString(), value);
        // Text marks and icon marks are sent under different members, so the mark itself says
        // where to look.
        const QJsonArray marks = o.value(tag->isTextMark() ? "tags" : "marks").toArray();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().toObject().value("groupName").toString(), value);
        // Line breaks inside values are written as escapes, so a real one could only come from
        // indenting.
        QVERIFY(!text.contains('\n') && !text.contains("{ ") && !text.contains(", \"")); // compact
    }

    // Every icon mark the canvas shows reaches the page as a picture, also
    // one whose group has no picture for it.
    void iconMarksAlwaysHaveAPicture_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::newRow("priority") << "priority" << "2";
        QTest::newRow("group without pictures") << "Team" << "tag";
    }
    void iconMarksAlwaysHaveAPicture()
    {
        QFETCH(QString, group);
        QFETCH(QString, name);
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        JXMark* mark = sub->addMark(group, name);
        // A text mark would be sent under "tags" and have no place in this test.
        QVERIFY(mark && !mark->isTextMark());
        CefOutlineView v(nullptr, &f.window, 17, QString());
        const QJsonArray marks =
            rootOf(v, f.page()).value("subs").toArray().first().toObject().value("marks").toArray();
        QCOMPARE(marks.size(), 1);
        const QString url = marks.first().toObject().value("url").toString();
        const QString prefix = "data:image/png;base64,";
        QVERIFY2(url.startsWith(prefix), qPrintable(url));
        const QImage icon = QImage::fromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "PNG");
        QVERIFY(!icon.isNull());
        // An image can be valid and still blank. Counting the pixels that are not fully
        // transparent, and asking for more than a quarter of them, makes sure something is drawn.
        int drawn = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                drawn += qAlpha(icon.pixel(x, y)) > 0;
        QVERIFY(drawn > icon.width() * icon.height() / 4);
    }

    // A picture changed while the outline shows is sent again, not the cached one.
    void changedPictureIsNotTakenFromTheCache()
    {
        OutlineFixture f;
        JXMMShape* sub = f.addSub(f.root(), "Sub");
        auto* picture = new JXImage;
        QPixmap red(20, 10);
        red.fill(Qt::red);
        picture->setBitmap(red, "png");
        picture->setSize(QSizeF(20, 10));
        sub->appendChild(picture, true);
        CefOutlineView v(nullptr, &f.window, 17, QString());
        CefOutlineView::PictureCache cache;
        // Every call builds the tree anew with the same cache, as repeated refreshes do.
        auto url = [&] {
            const QJsonObject o = v.treeJson(f.page(), cache).first().toObject();
            return o.value("subs").toArray().first().toObject().value("pictures").toArray().first().toObject()
                .value("url").toString();
        };
        const QString first = url();
        // The prefix alone has 22 characters, so a size over 30 means that picture data follows
        // it.
        QVERIFY(first.startsWith("data:image/png;base64,") && first.size() > 30);
        QCOMPARE(url(), first);
        QPixmap blue(20, 10);
        blue.fill(Qt::blue);
        // The same picture object gets other bytes. A cache that looked only at the id would go on
        // sending the red one.
        picture->setBitmap(blue, "png");
        QVERIFY(url() != first);
    }

    // A formula is a picture without a file: the main topic's is sent from its own bytes.
    void formulaPictureOnTheMainTopicIsSent()
    {
        OutlineFixture f;
        const QImage formula = f.addFormulaToRoot(Qt::black);
        QVERIFY(!formula.isNull());
        CefOutlineView v(nullptr, &f.window, 17, QString());
        CefOutlineView::PictureCache cache;
        const QJsonObject root = v.treeJson(f.page(), cache).first().toObject();
        const QJsonArray pictures = root.value("pictures").toArray();
        QCOMPARE(pictures.size(), 1);
        const QByteArray url = pictures.first().toObject().value("url").toString().toLatin1();
        QVERIFY(url.startsWith("data:image/png;base64,"));
        // 22 is the length of "data:image/png;base64,", which the check above has confirmed.
        const QImage sent = QImage::fromData(QByteArray::fromBase64(url.mid(22)), "PNG");
        QCOMPARE(sent.size(), formula.size());
        // Drawn for the topic's fill, shown on it.
        QVERIFY(pictures.first().toObject().value("isFormula").toBool());
        const JXPaint fill = f.root()->getFillFormat();
        // Without a fill there would be no colour to compare with below.
        QVERIFY(fill.type() != JXPaint::None);
        QCOMPARE(pictures.first().toObject().value("backColor").toString(), fill.getSolidColor().qColor().name());
    }

    // One line per picture: the id, a blank and the data.
    void pictureCacheFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("entries"); // id=value;...
        QTest::newRow("two lines") << QByteArray("1 data:a\n22 data:b\n") << "1=data:a;22=data:b";
        // Lines with three parts, with only an id or with nothing are skipped. The last line
        // counts although no line break ends it.
        QTest::newRow("malformed skipped") << QByteArray("1 a b\n2\n\n3 data:c") << "3=data:c";
        QTest::newRow("repeated id keeps first") << QByteArray("5 first\n5 second\n") << "5=first";
        // An id that is not a number is read as 0 and the line is kept under it, not skipped.
        QTest::newRow("id not a number") << QByteArray("x data:z\n") << "0=data:z";
    }
    // Parses the text and then writes the cache out and parses it again, which must give the same
    // cache.
    void pictureCacheFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, entries);
        const CefOutlineView::PictureCache cache = CefOutlineView::parsePictureCache(text);
        QStringList got;
        // Entries are listed in the cache's own order, so the row with two of them expects 1
        // before 22.
        for (auto it = cache.cbegin(); it != cache.cend(); ++it)
            got << QString::number(it.key()) + "=" + QString::fromLatin1(it.value());
        QCOMPARE(got.join(';'), entries);
        QCOMPARE(CefOutlineView::parsePictureCache(CefOutlineView::serializePictureCache(cache)), cache);
    }

    // The JSON is put between backquotes in the script, so a backslash, a backquote and "${" each
    // need a backslash in front. The first load calls another function and carries no refresh
    // name.
    void scripts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("firstLoad");
        QTest::addColumn<QString>("script");
        QTest::newRow("first") << "[1]" << true << "window.initDataManager(`[1]`)";
        QTest::newRow("update") << "[1]" << false << "DataManager.updateDataByPC(`[1]`, `cefChangeText`)";
        // Traced through: the backquote gets one backslash, the two backslashes become four, and
        // "${" gets one more, which makes five in a row before the dollar. The "$" before c opens
        // nothing and stays as it is.
        QTest::newRow("backquote, backslash, ${") << "[\"`a\\\\${b}$c\"]" << true
                                                  << "window.initDataManager(`[\"\\`a\\\\\\\\\\${b}$c\"]`)";
        // A NUL does not end the text; "${" at the very end is escaped too.
        static const char in[] = "[\"\0`\u00e9$\",\"${\"]";
        static const char out[] = "window.initDataManager(`[\"\0\\`\u00e9$\",\"\\${\"]`)";
        // The length is given as sizeof minus the closing NUL. Without a length fromUtf8() would
        // stop at the NUL inside the text.
        QTest::newRow("NUL, ${ at the end, non-ASCII")
            << QString::fromUtf8(in, sizeof(in) - 1) << true << QString::fromUtf8(out, sizeof(out) - 1);
    }
    void scripts()
    {
        QFETCH(QString, json);
        QFETCH(bool, firstLoad);
        QFETCH(QString, script);
        QCOMPARE(CefOutlineView::treeScript(json, firstLoad, "cefChangeText"), script);
    }

    // The tree script sent to the page is kept while small; a large one is
    // let go once sent, its size and topic count are kept.
    void sentTreeScriptIsKeptWhileSmall_data()
    {
        QTest::addColumn<int>("textLength");
        QTest::addColumn<bool>("kept");
        QTest::newRow("small") << 10 << true;
        QTest::newRow("over a megabyte") << 40000 << false;
    }
    void sentTreeScriptIsKeptWhileSmall()
    {
        QFETCH(int, textLength);
        QFETCH(bool, kept);
        OutlineFixture f;
        for (int i = 0; i < 40; ++i)
            f.addSub(f.root(), QString(textLength, QChar('a' + i % 26)));
        CefOutlineView v(nullptr, &f.window, 17, QString());
        CefOutlineView::PictureCache cache;
        // Builds the expected script separately. It is the first-load form because this view was
        // never told that its first load is over, which is also why the name "marker" does not
        // appear in it.
        const QString script = CefOutlineView::treeScript(v.treeJsonText(f.page(), cache), true, QString());
        // Makes sure that each row really lies on its side of the limit.
        QCOMPARE(script.size() > (1 << 20), !kept);
        v.cefOutlineSlot(QStringLiteral("marker"));
        QCOMPARE(v.lastTreeScriptSize(), script.size());
        // The 40 branches and the main topic. Size and count remain available for both rows, also
        // when the script itself is gone.
        QCOMPARE(v.lastTreeTopics(), 41);
        QCOMPARE(v.lastTreeScript(), kept ? script : QString());
    }

    // The file name goes into the script as Base64 of its UTF-8 bytes, so quotes or other
    // characters in it cannot end the string. "Plan ✓" has 8 bytes and gives 12 characters; an
    // empty name stays empty.
    void exportScript_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("script");
        QTest::newRow("pdf") << "pdf" << "Plan ✓" << "window.DataManager.outputFile('pdf', 'UGxhbiDinJM=', 0)";
        QTest::newRow("no document") << "html" << "" << "window.DataManager.outputFile('html', '', 0)";
    }
    void exportScript()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, script);
        QCOMPARE(CefOutlineView::outputFileScript(kind, name), script);
    }

    // Each tag's own src is inlined and kept in data-src; an edit returns it per tag.
    void picturesInTextsAreInlinedPerTag()
    {
        OutlineFixture f;
        QTemporaryDir dir;
        const QString path = dir.path() + "/p.png";
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(path));
        const QString url = QUrl::fromLocalFile(path).toString();
        CefOutlineView v(nullptr, &f.window, 17, QString());
        // The same picture appears twice, in differently written tags, next to one that does not
        // exist. Passing both values to one arg() call fills the markers in a single pass, so a
        // percent sign in the path is not taken for a marker.
        const QString html = QString("<p>100 <img width=\"100\" src=\"%1\"/> and <img src=\"%1\"> "
                                     "<img src=\"%2/missing.png\"></p>").arg(url, dir.path());
        const QString sent = v.embedPictures(html);
        QCOMPARE(sent.count("data:image/png;base64,"), 2);
        // The original address is kept beside the data, which is what the way back relies on.
        QCOMPARE(sent.count(QString("data-src=\"%1\"").arg(url)), 2);
        QVERIFY(sent.contains("<p>100 <img"));        // other text untouched
        QVERIFY(sent.contains("width=\"100\""));
        QVERIFY(sent.contains("/missing.png\">"));    // unloadable: left as it was
        QCOMPARE(CefOutlineView::restorePictureSources(sent), html);
        // Picture data outside an img tag is ordinary text and is left alone.
        QCOMPARE(CefOutlineView::restorePictureSources("no tags data:image/png;base64,AAA"),
                 QString("no tags data:image/png;base64,AAA"));
    }

    // A target is an id and a title joined by a question mark. If the id belongs to a page, its
    // name goes in front; otherwise the last part alone is the title, as in "a?b?c", which gives
    // "c".
    void pageLinkTitle_data()
    {
        QTest::addColumn<QString>("target"); // %1 = the page's id
        QTest::addColumn<QString>("title");
        QTest::newRow("page found") << "%1?Topic A" << "Plan : Topic A";
        QTest::newRow("no such page") << "99999?Topic A" << "Topic A";
        QTest::newRow("three parts") << "a?b?c" << "c";
        QTest::newRow("no question mark") << "plain" << "plain";
    }
    void pageLinkTitle()
    {
        QFETCH(QString, target);
        QFETCH(QString, title);
        OutlineFixture f;
        f.page()->setName("Plan");
        CefOutlineView v(nullptr, &f.window, 17, QString());
        // arg() is used only where the row has a place for the page's id, as it would print a
        // warning for the others.
        QCOMPARE(v.pageLinkTitle(target.contains("%1") ? target.arg(f.page()->id()) : target), title);
    }

    // The SVG is written with whole numbers: 100.5 becomes 101 and 40.4 becomes 40, and the
    // rectangle has to match the outer size.
    void clipArtSvgHasRoundedSize()
    {
        JXImage clipart(JXKind::Clipart);
        QPixmap pix(8, 8);
        pix.fill(Qt::yellow);
        clipart.setBitmap(pix, "png");
        clipart.setSize(QSizeF(100.5, 40.4));
        QDomDocument doc;
        // setContent() fails on text that is not well-formed XML, so this checks the decoding and
        // the markup together.
        QVERIFY(doc.setContent(QByteArray::fromBase64(CefOutlineView::clipartSvgBase64(&clipart).toLatin1())));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QString("svg"));
        QCOMPARE(root.attribute("width"), QString("101"));
        QCOMPARE(root.attribute("height"), QString("40"));
        const QDomElement rect = root.firstChildElement("rect");
        QCOMPARE(rect.attribute("width"), QString("101"));
        QCOMPARE(rect.attribute("height"), QString("40"));
        QVERIFY(root.firstChildElement("image").attribute("xlink:href").startsWith("data:image/png;base64,"));
        // Without a picture the answer is an empty string.
        QCOMPARE(CefOutlineView::clipartSvgBase64(nullptr), QString());
    }
};

// The application object made here has to exist before the tests create any QPixmap.
QTEST_MAIN(TestOutlineJson)
#include "test_outline_json.moc"
