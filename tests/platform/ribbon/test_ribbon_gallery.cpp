// Gallery items, groups and the gallery widget: indexes, clicks, hover and
// leave signals, the checked item, shared groups and the group's lifetime.
#include "QtitanRibbon.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace Qtitan;

// Qt Test runs each private slot as a case of its own, and a slot with a matching _data function
// once per row. Cases that need input or a visible widget build a Fixture, fill its group from a
// pattern and turn a position into a mouse point with centre(). The others work on a bare group or
// on galleries of their own, so no state passes from one case to the next. Caption rows take up
// positions too: in "isii" the second item is at 2.
class RibbonGalleryTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Declared before the gallery because members are destroyed in reverse order: the gallery
        // goes first, while the group it points to still exists.
        RibbonGalleryGroup group;
        RibbonGallery gallery;
        Fixture()
        {
            group.setSize(QSize(40, 30));
            gallery.setGalleryGroup(&group);
            // Without a scroll bar the full width of 160 is left for items, enough for four of 40
            // in a row however many are added.
            gallery.setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            gallery.resize(160, 200);
            gallery.show();
        }
        // The point is in the gallery's own coordinates, as QTest's mouse functions expect. An
        // entry with a null rectangle gives the point (0, 0).
        QPoint centre(int index) { return gallery.getDrawItemRect(index).center(); }
    };

    // Builds a group from a pattern: 'i' item, 's' caption row.
    static void fill(RibbonGalleryGroup& group, const QString& pattern)
    {
        // Each character adds exactly one entry, so k is both the position in the group and the
        // number in the text: "isi" gives Item 0, Caption 1, Item 2. A character other than 's'
        // counts as an item.
        for (int k = 0; k < pattern.size(); ++k) {
            if (pattern.at(k) == QLatin1Char('s'))
                group.addSeparator(QStringLiteral("Caption %1").arg(k));
            else
                group.addItem(QStringLiteral("Item %1").arg(k));
        }
    }

private slots:
    void indexCountsCaptions_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("index");
        QTest::newRow("first item") << "iii" << 0 << 0;
        QTest::newRow("after caption") << "isi" << 2 << 2;
        // The caption takes index 0, so the entry at position 3 is the third item but still has
        // index 3.
        QTest::newRow("table label first") << "siiii" << 3 << 3;
        QTest::newRow("two captions") << "sisii" << 4 << 4;
    }

    void indexCountsCaptions()
    {
        QFETCH(QString, pattern);
        QFETCH(int, position);
        QFETCH(int, index);
        RibbonGalleryGroup group;
        fill(group, pattern);
        QCOMPARE(group.item(position)->getIndex(), index);
    }

    // An index passed to addItemFromMap() wins over the place in the group. After the caption, a
    // stands at position 1 but reports 0, and b stands at position 2 but reports 7.
    void indexFromMapIsKept()
    {
        RibbonGalleryGroup group;
        group.addSeparator(QStringLiteral("Run"));
        RibbonGalleryItem* a = group.addItemFromMap(QString(), 0, QPixmap(8, 8), QSize(40, 40), QColor(), 1, 0, QString());
        RibbonGalleryItem* b = group.addItemFromMap(QStringLiteral("A4"), 7, QPixmap(8, 8), QSize(40, 40), QColor(), 5, 32,
                                                    QStringLiteral("21 x 29.7 cm"));
        QCOMPARE(a->getIndex(), 0);
        QCOMPARE(b->getIndex(), 7);
        QCOMPARE(b->assistText(), QStringLiteral("21 x 29.7 cm"));
        QCOMPARE(b->itemStyle(), 5);
        QCOMPARE(b->value(), 32);
    }

    // A value comes back under the role it was set with, text under 256 and an unsigned number
    // under 257, and the caption given to addItem() is still there afterwards.
    void dataRolesAndBindName()
    {
        RibbonGalleryGroup group;
        RibbonGalleryItem* it = group.addItem(QStringLiteral("Elbow"));
        it->setData(256, QStringLiteral("Elbow"));
        it->setData(257, 12u);
        it->setBindName(QStringLiteral("priority-1"));
        QCOMPARE(it->data(256).toString(), QStringLiteral("Elbow"));
        QCOMPARE(it->data(257).toUInt(), 12u);
        QCOMPARE(it->bindName(), QStringLiteral("priority-1"));
        QCOMPARE(it->caption(), QStringLiteral("Elbow"));
    }

    void unchangedDataDoesNotNotify()
    {
        // An item that sets its own caption while drawing must not cause endless repaints.
        RibbonGalleryGroup group;
        RibbonGalleryItem* it = group.addItem(QStringLiteral("Insert Table"));
        // The spy is attached after addItem(), so a signal sent for adding the item is not
        // counted.
        QSignalSpy changed(&group, &RibbonGalleryGroup::changed);
        it->setCaption(QStringLiteral("Insert Table"));
        QCOMPARE(changed.count(), 0);
        it->setCaption(QStringLiteral("3 x 3 Table"));
        QCOMPARE(changed.count(), 1);
    }

    void clickReportsItem_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("reported");
        QTest::newRow("item") << "iiii" << 2 << true;
        QTest::newRow("caption row") << "isii" << 1 << false;
        QTest::newRow("item after caption") << "isii" << 3 << true;
    }

    void clickReportsItem()
    {
        QFETCH(QString, pattern);
        QFETCH(int, position);
        QFETCH(bool, reported);
        Fixture f;
        fill(f.group, pattern);
        QSignalSpy clicked(&f.gallery, &RibbonGallery::itemClicked);
        QSignalSpy closed(&f.gallery, &RibbonGallery::itemGalleryClick);
        const QPoint p = f.centre(position);
        // A null rectangle would give the centre (0, 0), and the click would then land on whatever
        // lies in the corner. This stops the case before such a click can pass or fail for the
        // wrong reason.
        QVERIFY(!p.isNull());
        QTest::mouseClick(&f.gallery, Qt::LeftButton, {}, p);
        // A caption row has a rectangle and can be hit, yet it must send neither signal. A real
        // item sends both, once each.
        QCOMPARE(clicked.count(), reported ? 1 : 0);
        QCOMPARE(closed.count(), reported ? 1 : 0);
        // The signal carries a pointer to the group's own item, so identity is compared and not
        // just the caption.
        if (reported)
            QCOMPARE(clicked.first().first().value<RibbonGalleryItem*>(), f.group.item(position));
    }

    // A click needs press and release on the same item. Here the button goes down on item 0 and up
    // on item 1, and neither may be reported.
    void pressAndReleaseOnDifferentItemsIsNoClick()
    {
        Fixture f;
        fill(f.group, QStringLiteral("iiii"));
        QSignalSpy clicked(&f.gallery, &RibbonGallery::itemClicked);
        QTest::mousePress(&f.gallery, Qt::LeftButton, {}, f.centre(0));
        QTest::mouseRelease(&f.gallery, Qt::LeftButton, {}, f.centre(1));
        QCOMPARE(clicked.count(), 0);
    }

    void hoverAndLeave()
    {
        Fixture f;
        fill(f.group, QStringLiteral("isii"));
        QSignalSpy hover(&f.gallery, &RibbonGallery::itemMoveHover);
        QSignalSpy leave(&f.gallery, &RibbonGallery::leaveGallery);
        QTest::mouseMove(&f.gallery, f.centre(2));
        QTRY_COMPARE(hover.count(), 1);
        QCOMPARE(hover.first().first().value<RibbonGalleryItem*>(), f.group.item(2));
        QCOMPARE(f.gallery.getSelectedItem(), 2);
        QVERIFY(f.gallery.isItemSelected());
        // Moving within the same item reports nothing new; a caption row is no item.
        QTest::mouseMove(&f.gallery, f.centre(2) + QPoint(1, 0));
        QTest::mouseMove(&f.gallery, f.centre(1));
        QCOMPARE(hover.count(), 1);
        // Moving from item 2 to the caption at 1 clears the selection without a hover signal, so a
        // listener hears nothing when the pointer reaches a caption.
        QCOMPARE(f.gallery.getSelectedItem(), -1);
        // The event is sent by hand because the test pointer does not really leave the widget.
        // sendEvent() returns after delivery, so the results can be read at once.
        QEvent leaveEvent(QEvent::Leave);
        QApplication::sendEvent(&f.gallery, &leaveEvent);
        QCOMPARE(leave.count(), 1);
        QCOMPARE(f.gallery.getSelectedItem(), -1);
    }

    void checkedIndex_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("expected");
        QTest::newRow("item") << 2 << 2;
        QTest::newRow("none") << -1 << -1;
        // In "isii" position 1 is a caption and 9 is past the end. Both must read back as -1, just
        // like an explicit -1.
        QTest::newRow("caption row") << 1 << -1;
        QTest::newRow("out of range") << 9 << -1;
    }

    void checkedIndex()
    {
        QFETCH(int, set);
        QFETCH(int, expected);
        Fixture f;
        fill(f.group, QStringLiteral("isii"));
        f.gallery.setCheckedIndex(set);
        QCOMPARE(f.gallery.checkedIndex(), expected);
        // With -1 expected, this also requires group.item(-1) to return the same pointer as a
        // gallery with nothing checked.
        QCOMPARE(f.gallery.getCheckedItem(), f.group.item(expected));
    }

    void checkedItemAndRefill()
    {
        Fixture f;
        fill(f.group, QStringLiteral("iii"));
        f.gallery.setCheckedItem(f.group.item(1));
        QCOMPARE(f.gallery.checkedIndex(), 1);
        f.group.clear();
        // The gallery must give up its checked item as soon as the group is cleared, or it would
        // go on naming index 1 in an empty group.
        QCOMPARE(f.gallery.checkedIndex(), -1);
        fill(f.group, QStringLiteral("iii"));
        f.gallery.setCheckedIndex(0);
        QCOMPARE(f.gallery.getCheckedItem(), f.group.item(0));
    }

    void sharedGroupRelaysOutEveryGallery()
    {
        RibbonGalleryGroup group;
        group.setSize(QSize(20, 20));
        RibbonGallery a, b;
        a.setGalleryGroup(&group);
        b.setGalleryGroup(&group);
        a.resize(100, 100);
        b.resize(40, 200);
        fill(group, QStringLiteral("iiii"));
        // Same group, different widths: 100 holds five columns of 20, so item 3 starts at 3 * 20 =
        // 60 in the first row. 40 holds two, so item 3 is in column 1 of row 1, at (20, 20).
        // Neither gallery is shown, so the rectangles must be right without a show event.
        QCOMPARE(a.getDrawItemRect(3), QRect(60, 0, 20, 20));
        QCOMPARE(b.getDrawItemRect(3), QRect(20, 20, 20, 20));
        group.clear();
        QVERIFY(a.getDrawItemRect(3).isNull());
        fill(group, QStringLiteral("ii"));
        QCOMPARE(b.getDrawItemRect(1), QRect(20, 0, 20, 20));
    }

    // A group may belong to its gallery and die with it, or go first.
    void groupLifetimes()
    {
        auto* owner = new RibbonGallery;
        // The gallery is the parent, so the group is deleted along with its children. QPointer
        // turns null when that happens, which is what the check after the delete reads.
        QPointer<RibbonGalleryGroup> owned = new RibbonGalleryGroup(owner);
        owned->addItem(QStringLiteral("Item"));
        owner->setGalleryGroup(owned);
        delete owner;
        QVERIFY(owned.isNull());

        RibbonGallery gallery;
        auto* group = new RibbonGalleryGroup;
        group->setSize(QSize(20, 20));
        gallery.setGalleryGroup(group);
        gallery.resize(100, 100);
        fill(*group, QStringLiteral("ii"));
        QVERIFY(!gallery.getDrawItemRect(1).isNull());
        // Now the gallery outlives its group. It has to drop its pointer by itself and answer with
        // a null rectangle instead of using the deleted group.
        delete group;
        QVERIFY(!gallery.galleryGroup());
        QVERIFY(gallery.getDrawItemRect(1).isNull());
    }

    void itemsRectGivesColumns()
    {
        // The insert-table grid reads its column count from the items rectangle.
        Fixture f;
        // 191 / 19 is 10 with one pixel left over, so ten columns fit.
        f.group.setSize(QSize(19, 19));
        f.gallery.resize(191, 181);
        f.group.addSeparator(QStringLiteral("Insert Table"));
        for (int i = 0; i < 80; ++i)
            f.group.addItem(QString());
        QCOMPARE(f.gallery.getItemsRect().width() / f.group.getSize().width(), 10);
        // The caption is index 0, so items 1 to 10 fill the first row and item 11 starts the
        // second, exactly one item height of 19 below item 1.
        QCOMPARE(f.gallery.getDrawItemRect(11).topLeft(), f.gallery.getDrawItemRect(1).topLeft() + QPoint(0, 19));
    }

    void scrollsWhenContentIsTaller()
    {
        Fixture f;
        f.gallery.setScrollBarPolicy(Qt::ScrollBarAsNeeded);
        f.gallery.resize(160, 60);
        for (int i = 0; i < 40; ++i)
            f.group.addItem(QString::number(i));
        // Forty items of 40 x 30 need at least ten rows, 300 pixels against a height of 60, so the
        // bar appears and takes its width from the items. Less than 160 leaves at most three
        // columns.
        QVERIFY(f.gallery.getItemsRect().width() < 160);
        // Item rectangles move with the scroll position, so this one is kept from before scrolling
        // to compare with.
        const QRect before = f.gallery.getDrawItemRect(20);
        f.gallery.ensureVisible(20);
        QVERIFY(f.gallery.scrollPosition() > 0);
        QVERIFY(f.gallery.getDrawItemRect(20).top() < before.top());
        QVERIFY(f.gallery.rect().contains(f.gallery.getDrawItemRect(20)));
    }

    void keyboardMovesAndChooses()
    {
        Fixture f;
        fill(f.group, QStringLiteral("iisi"));
        QSignalSpy clicked(&f.gallery, &RibbonGallery::itemClicked);
        f.gallery.setSelectedItem(1);
        QTest::keyClick(&f.gallery, Qt::Key_Right);
        // Right steps from item 1 over the caption at 2 and lands on item 3. Return then chooses
        // the selected item through the same signal as a mouse click.
        QCOMPARE(f.gallery.getSelectedItem(), 3);
        QTest::keyClick(&f.gallery, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().value<RibbonGalleryItem*>()->getIndex(), 3);
    }

    // A thin picture given the whole item's size (as the Print page's lists give it) keeps
    // its shape, so the caption beside it is drawn inside the item.
    void pictureBesideCaptionLeavesTheTextRoom_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("thin picture, item size") << 3 << QSize(2, 32) << QSize(250, 40);
        QTest::newRow("icon, item size, second text") << 5 << QSize(32, 32) << QSize(230, 32);
        QTest::newRow("icon, its own size") << 3 << QSize(41, 41) << QSize(41, 41);
    }
    void pictureBesideCaptionLeavesTheTextRoom()
    {
        QFETCH(int, style);
        QFETCH(QSize, picture);
        QFETCH(QSize, size);
        QPixmap pix(picture);
        // A transparent picture leaves no ink, so dark pixels found later can come only from the
        // item's other drawing, such as its text.
        pix.fill(Qt::transparent);
        RibbonGalleryGroup group;
        RibbonGalleryItem* item = group.addItemFromMap(QStringLiteral("WWWW"), 0, pix, size, QColor(), style, 32,
                                                       style == 5 ? QStringLiteral("MMMM") : QString());
        QImage img(230, 45, QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read. The item is drawn with no
            // gallery, so draw() has to accept a null one.
            QPainter p(&img);
            item->draw(&p, nullptr, img.rect(), true, false, false, false);
        }
        int inked = 0;
        // Counting starts at x = 46, to the right of the widest test picture, 41 pixels. A picture
        // stretched to the item size of 250 would push the caption past the image's width of 230
        // and leave nothing to count.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 46; x < img.width(); ++x)
                inked += qGray(img.pixel(x, y)) < 160;
        QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    }

    void disabledItemIsNotClickable()
    {
        Fixture f;
        fill(f.group, QStringLiteral("ii"));
        // The item is disabled but stays in the group, and its neighbour stays enabled, so the
        // outcome depends on the item under the pointer.
        f.group.item(1)->setEnabled(false);
        QSignalSpy clicked(&f.gallery, &RibbonGallery::itemClicked);
        QTest::mouseClick(&f.gallery, Qt::LeftButton, {}, f.centre(1));
        QCOMPARE(clicked.count(), 0);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after it, so the include
// below must keep matching this file's name.
QTEST_MAIN(RibbonGalleryTest)
#include "test_ribbon_gallery.moc"
