// What the canvas repaints after a step: a move of the selection repaints the
// old and new frames only, and the window then shows what a full repaint shows.
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "ActionManager.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXSelectTool.h"
#include "JXTable.h"
#include "JXTool.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "LayoutTree.h"
#include "TestConfigDir.h"
#include "canvas_fixture.h"

class TestCanvasRepaint : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;
    CanvasFixture* m_f = nullptr;
    JXMMShape* m_root = nullptr;
    QVector<JXMMShape*> m_mains;

    MdiView& view() { return m_f->view; }
    // The canvas as the window shows it now.
    QImage shown()
    {
        QWidget* vp = view().viewport();
        const QPoint at = vp->mapTo(vp->window(), QPoint(0, 0));
        const QPixmap all = vp->screen()->grabWindow(vp->window()->winId());
        return all.copy(QRect(at * all.devicePixelRatio(), vp->size() * all.devicePixelRatio())).toImage();
    }
    // The canvas after a repaint of the whole view.
    QImage repainted()
    {
        view().viewport()->repaint();
        return shown();
    }

private slots:
    void init()
    {
        m_f = new CanvasFixture;
        m_f->window.resize(1200, 800);
        m_f->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_f->window));
        m_root = m_f->page()->centerTopic(true);
        m_mains.clear();
        for (int i = 0; i < 4; ++i) {
            JXMMShape* t = m_root->addSubTopic(nullptr, false, false);
            t->text()->setPlainText(QStringLiteral("Main %1").arg(i));
            m_mains.append(t);
            for (int j = 0; j < 3; ++j)
                t->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Topic %1.%2").arg(i).arg(j));
        }
        JXLayoutMindmap::reLayoutMindMap(m_f->page());
        view().fitSceneToIdealSize();
        view().scrollToMainTopic(m_f->page());
        view().setFocus();
    }
    void cleanup()
    {
        delete m_f;
        m_f = nullptr;
    }

    void selectionStepPaintsTheFramesOnly_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        // start: a main topic by index, -1 the main idea
        QTest::newRow("down") << 1 << int(Qt::Key_Down);
        QTest::newRow("up") << 2 << int(Qt::Key_Up);
        QTest::newRow("to a subtopic") << 0 << int(Qt::Key_Right);
        QTest::newRow("to the main idea") << 0 << int(Qt::Key_Left);
        QTest::newRow("first sibling") << 2 << int(Qt::Key_Home);
        QTest::newRow("last sibling") << 0 << int(Qt::Key_End);
    }
    void selectionStepPaintsTheFramesOnly()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        JXMMShape* from = start < 0 ? m_root : m_mains.at(start);
        view().selectObject(from, true);
        QCoreApplication::processEvents();
        repainted();
        const QPoint scroll(view().horizontalScrollBar()->value(), view().verticalScrollBar()->value());

        QRegion painted;
        PaintRecorder recorder(&painted);
        view().viewport()->installEventFilter(&recorder);
        QTest::keyClick(&view(), Qt::Key(key));
        QVERIFY(view().activeMMShape() && view().activeMMShape() != from);
        QTRY_VERIFY(!painted.isEmpty());
        QCoreApplication::processEvents();
        view().viewport()->removeEventFilter(&recorder);
        const QImage after = shown();

        // Only the frames of the two topics, unless the view had to move.
        if (scroll == QPoint(view().horizontalScrollBar()->value(), view().verticalScrollBar()->value())) {
            const QRect box = painted.boundingRect();
            const QRect vp = view().viewport()->rect();
            QVERIFY2(box.width() * box.height() < vp.width() * vp.height() / 2,
                     qPrintable(QStringLiteral("painted %1x%2 of %3x%4").arg(box.width()).arg(box.height()).arg(vp.width()).arg(vp.height())));
        }
        QCOMPARE(after, repainted());
    }

    void clickPaintsTheFramesOnly_data()
    {
        QTest::addColumn<int>("start");  // a main topic by index, -1 the main idea
        QTest::addColumn<int>("target"); // a main topic by index, -1 the main idea, -2 the page beside the map
        QTest::addColumn<int>("sub");    // a subtopic of the target by index, -1 the target itself
        QTest::addColumn<bool>("ctrl");
        QTest::newRow("another main topic") << 0 << 2 << -1 << false;
        QTest::newRow("a subtopic") << 1 << 1 << 0 << false;
        QTest::newRow("the main idea") << 2 << -1 << -1 << false;
        QTest::newRow("the page beside the map") << 1 << -2 << -1 << false;
        QTest::newRow("Ctrl adds a topic") << 0 << 1 << 0 << true;
    }
    // A click that selects repaints the old and new frames, and the window
    // then shows what a repaint of the whole view shows.
    void clickPaintsTheFramesOnly()
    {
        QFETCH(int, start);
        QFETCH(int, target);
        QFETCH(int, sub);
        QFETCH(bool, ctrl);
        JXMMShape* from = start < 0 ? m_root : m_mains.at(start);
        view().selectObject(from, true);
        QCoreApplication::processEvents();
        repainted();
        JXMMShape* to = target == -2 ? nullptr : target < 0 ? m_root : m_mains.at(target);
        const QRect vp = view().viewport()->rect();
        QPoint at(-1, -1);
        if (to && sub >= 0) {
            JXMMShape* main = to;
            to = main->subShapeAt(sub);
            QVERIFY(to);
        }
        if (to) {
            view().scrollPageRectIntoView(to->rect());
            QCoreApplication::processEvents();
            repainted();
            at = view().pageToViewport(to->rect().center());
        } else {
            // a point of the page well away from every topic
            QVector<QRectF> taken{m_root->rect()};
            for (JXMMShape* t : m_root->allBranchShapes(false, true))
                taken.append(t->rect().adjusted(-40, -40, 40, 40));
            for (int y = 20; y < vp.height() && at.x() < 0; y += 20)
                for (int x = 20; x < vp.width() && at.x() < 0; x += 20) {
                    const QPointF pagePt = view().viewportRectToPage(QRect(x, y, 1, 1)).center();
                    if (std::none_of(taken.cbegin(), taken.cend(), [&](const QRectF& r) { return r.contains(pagePt); }))
                        at = QPoint(x, y);
                }
        }
        QVERIFY(view().viewport()->rect().contains(at));

        QRegion painted;
        PaintRecorder recorder(&painted);
        view().viewport()->installEventFilter(&recorder);
        QTest::mouseClick(view().viewport(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, at);
        if (!to)
            QVERIFY(view().selectedItems().isEmpty());
        else if (ctrl)
            QVERIFY(view().selectedItems().contains(to) && view().selectedItems().contains(from));
        else
            QCOMPARE(view().activeMMShape(), to);
        QVERIFY(!view().isEditting());
        QTRY_VERIFY(!painted.isEmpty());
        QCoreApplication::processEvents();
        view().viewport()->removeEventFilter(&recorder);
        const QImage after = shown();

        const QRect box = painted.boundingRect();
        QVERIFY2(box.width() * box.height() < vp.width() * vp.height() / 2,
                 qPrintable(QStringLiteral("painted %1x%2 of %3x%4").arg(box.width()).arg(box.height()).arg(vp.width()).arg(vp.height())));
        QCOMPARE(after, repainted());
    }

    // The pointer moving from topic to topic repaints their hover frames
    // only, and the window then shows what a repaint of the whole view shows.
    void hoverPaintsTheFramesOnly()
    {
        JXMMShape* main = m_mains.at(1);
        view().selectObject(main->subShapeAt(0), true);
        view().scrollPageRectIntoView(main->m_branchRect);
        QCoreApplication::processEvents();
        QWidget* vp = view().viewport();
        QTest::mouseMove(vp, view().pageToViewport(main->subShapeAt(0)->rect().center()));
        QCoreApplication::processEvents();
        repainted();
        for (JXMMShape* over : {main->subShapeAt(1), main->subShapeAt(2), main->subShapeAt(1)}) {
            QRegion painted;
            PaintRecorder recorder(&painted);
            vp->installEventFilter(&recorder);
            QTest::mouseMove(vp, view().pageToViewport(over->rect().center()));
            QCOMPARE(view().tool()->hoveredObject(), static_cast<JXOpeObject*>(over));
            QTRY_VERIFY(!painted.isEmpty());
            QCoreApplication::processEvents();
            vp->removeEventFilter(&recorder);
            const QImage after = shown();
            const QRect box = painted.boundingRect();
            QVERIFY2(box.width() * box.height() < vp->width() * vp->height() / 2,
                     qPrintable(QStringLiteral("painted %1x%2 of %3x%4").arg(box.width()).arg(box.height()).arg(vp->width()).arg(vp->height())));
            QCOMPARE(after, repainted());
        }
    }

    // The pointer leaving the canvas (onto the ribbon, as when a panel opens
    // under it) repaints the hover frame it leaves only, and the window then
    // shows what a repaint of the whole view shows.
    void leavingPaintsTheHoverOnly_data()
    {
        QTest::addColumn<int>("sub"); // the subtopic hovered, -1 the page beside the map
        QTest::newRow("from a topic") << 1;
        QTest::newRow("from the page") << -1;
    }
    void leavingPaintsTheHoverOnly()
    {
        QFETCH(int, sub);
        JXMMShape* main = m_mains.at(1);
        view().selectObject(main->subShapeAt(0), true);
        view().scrollPageRectIntoView(main->m_branchRect);
        QCoreApplication::processEvents();
        QWidget* vp = view().viewport();
        JXMMShape* over = sub < 0 ? nullptr : main->subShapeAt(sub);
        QPoint at = over ? view().pageToViewport(over->rect().center()) : QPoint(-1, -1);
        for (int y = 10; y < vp->height() && at.x() < 0; y += 10)
            for (int x = 10; x < vp->width() && at.x() < 0; x += 10) {
                QTest::mouseMove(vp, QPoint(x, y));
                if (!view().tool()->hoveredObject())
                    at = QPoint(x, y);
            }
        QTest::mouseMove(vp, at + QPoint(1, 0));
        QTest::mouseMove(vp, at);
        QCOMPARE(view().tool()->hoveredObject(), static_cast<JXOpeObject*>(over));
        QCoreApplication::processEvents();
        const QImage hovering = repainted();

        QRegion painted;
        PaintRecorder recorder(&painted);
        vp->installEventFilter(&recorder);
        QWidget* ribbon = m_f->window.menuWidget();
        QVERIFY(ribbon && ribbon->isVisible());
        QTest::mouseMove(ribbon, ribbon->rect().center());
        QVERIFY(!view().tool()->hoveredObject());
        if (over)
            QTRY_VERIFY(!painted.isEmpty());
        QCoreApplication::processEvents();
        vp->removeEventFilter(&recorder);
        const QImage after = shown();
        const QRect box = painted.boundingRect();
        QVERIFY2(box.width() * box.height() < vp->width() * vp->height() / 4,
                 qPrintable(QStringLiteral("painted %1x%2 of %3x%4").arg(box.width()).arg(box.height()).arg(vp->width()).arg(vp->height())));
        QCOMPARE(after, repainted());
        // The hover frame was there to go.
        QCOMPARE(after == hovering, !over);
    }

    void typingPaintsWhatChanged_data()
    {
        QTest::addColumn<int>("main");    // index of a main topic, -1 the main idea
        QTest::addColumn<int>("sub");     // its subtopic, -1 the main topic itself
        QTest::addColumn<bool>("narrow"); // the text's surroundings only
        QTest::newRow("a subtopic") << 0 << 1 << true;
        QTest::newRow("a subtopic on the other side") << 1 << 2 << true;
        QTest::newRow("a main topic, its subtopics move") << 2 << -1 << false;
        QTest::newRow("the main idea, all move") << -1 << -1 << false;
    }
    // Each typed character repaints what it changed: what the window shows
    // then is what a repaint of the whole view shows.
    void typingPaintsWhatChanged()
    {
        QFETCH(int, main);
        QFETCH(int, sub);
        QFETCH(bool, narrow);
        JXMMShape* t = main < 0 ? m_root : sub < 0 ? m_mains.at(main) : m_mains.at(main)->subShapeAt(sub);
        QVERIFY(t);
        // wider topics on both sides: the page keeps its size while the text grows
        for (int i = 0; i < 2; ++i) {
            JXMMShape* wide = m_mains.at(i)->subShapeAt(0);
            wide->text()->setPlainText(QStringLiteral("A topic of a far longer text than the one typed"));
            wide->markLayoutDirty();
        }
        JXLayoutMindmap::reLayoutMindMap(m_f->page());
        view().fitSceneToIdealSize();
        QApplication::setCursorFlashTime(0); // a caret that does not blink between two grabs
        view().selectObject(t, true);
        view().scrollPageRectIntoView(t->m_branchRect); // what moves is in view
        QCoreApplication::processEvents();
        QTest::keyClick(&view(), Qt::Key_F2);
        QTRY_VERIFY(view().isEditting() && JXText::s_richEdit && JXText::s_richEdit->isVisible());
        QCoreApplication::processEvents();
        repainted();
        const double width = t->rect().width();
        // the first character replaces the selected text
        QTest::keyClicks(JXText::s_richEdit, QStringLiteral("A"));
        QCoreApplication::processEvents();
        repainted();
        QRegion painted;
        int largest = 0; // of one step's repaint, in pixels
        // typed characters, then a few taken back ('<': Backspace)
        for (const QChar c : QStringLiteral(" much longer text<<<<<")) {
            QRegion step;
            PaintRecorder recorder(&step);
            view().viewport()->installEventFilter(&recorder);
            if (c == QLatin1Char('<'))
                QTest::keyClick(JXText::s_richEdit, Qt::Key_Backspace);
            else
                QTest::keyClicks(JXText::s_richEdit, QString(c));
            QCoreApplication::processEvents();
            view().viewport()->removeEventFilter(&recorder);
            painted += step;
            largest = std::max(largest, step.boundingRect().width() * step.boundingRect().height());
            const QImage after = shown();
            QCOMPARE(after, repainted());
        }
        QVERIFY(t->rect().width() > width);
        QVERIFY(!painted.isEmpty());
        if (narrow) {
            const QRect vp = view().viewport()->rect();
            QVERIFY2(largest < vp.width() * vp.height() / 3,
                     qPrintable(QStringLiteral("painted %1 of %2x%3").arg(largest).arg(vp.width()).arg(vp.height())));
        }
    }

    void mapStepPaintsWhatChanged_data()
    {
        QTest::addColumn<int>("main");  // index of a main topic, -1 the main idea
        QTest::addColumn<int>("sub");   // its subtopic, -1 the main topic itself
        QTest::addColumn<QString>("keys"); // T Tab, E Enter, S Shift+Enter, D Delete, U undo, R redo
        QTest::addColumn<bool>("narrow");  // no step repaints the whole view
        QTest::addColumn<int>("leaves");   // more subtopics of the first main topic: a page taller than the view
        QTest::addColumn<bool>("hanging"); // those as a tree hanging from the page's top, else in the map around the main idea
        QTest::newRow("Tab on a subtopic") << 0 << 1 << "TUR" << false << 0 << false;
        QTest::newRow("Tab on a main topic") << 2 << -1 << "TUR" << false << 0 << false;
        QTest::newRow("Tab on the main idea") << -1 << -1 << "TUR" << false << 0 << false;
        QTest::newRow("Enter after a subtopic") << 1 << 0 << "EUR" << false << 0 << false;
        QTest::newRow("Enter before a subtopic") << 3 << 1 << "SUR" << false << 0 << false;
        QTest::newRow("Enter after a main topic") << 0 << -1 << "EUR" << false << 0 << false;
        QTest::newRow("Delete the first subtopic") << 0 << 0 << "DUR" << true << 0 << false;
        QTest::newRow("Delete the last subtopic") << 1 << 2 << "DUR" << true << 0 << false;
        QTest::newRow("Delete a main topic and its branch") << 2 << -1 << "DUR" << false << 0 << false;
        QTest::newRow("Delete twice, undo twice") << 3 << 1 << "DDUURR" << false << 0 << false;
        // the page grows or shrinks while what the view shows stays where it is
        QTest::newRow("Delete on a tall page") << 0 << 30 << "DUR" << true << 60 << true;
        QTest::newRow("Delete twice on a tall page") << 0 << 40 << "DDUURR" << true << 60 << true;
        QTest::newRow("Delete below a long branch") << 1 << 1 << "DUR" << true << 60 << true;
        QTest::newRow("Enter on a tall page") << 0 << 30 << "EUR" << false << 60 << true;
        // the page grows or shrinks at its top too: what did not move stays in place
        QTest::newRow("Enter on a tall map") << 0 << 30 << "EUR" << false << 60 << false;
        QTest::newRow("Delete on a tall map") << 0 << 30 << "DUR" << false << 60 << false;
    }
    // Adding, deleting, undo and redo repaint what changed: after each step
    // the window shows what a repaint of the whole view shows.
    void mapStepPaintsWhatChanged()
    {
        QFETCH(int, main);
        QFETCH(int, sub);
        QFETCH(QString, keys);
        QFETCH(bool, narrow);
        QFETCH(int, leaves);
        QFETCH(bool, hanging);
        for (int k = 0; k < leaves; ++k)
            m_mains.at(0)->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Leaf %1").arg(k));
        if (leaves > 0) {
            // a tree that hangs down from the main idea at the page's top: a
            // topic taken out or put back moves only what lies below it
            if (hanging)
                m_root->setLayoutCode(rflayout::RightTreeMap);
            JXLayoutMindmap::reLayoutMindMap(m_f->page());
            view().fitSceneToIdealSize();
            QVERIFY(view().pageRectToViewport(m_f->page()->pageRect()).height() > 2 * view().viewport()->height());
        }
        JXMMShape* t = main < 0 ? m_root : sub < 0 ? m_mains.at(main) : m_mains.at(main)->subShapeAt(sub);
        QVERIFY(t);
        QApplication::setCursorFlashTime(0);
        view().selectObject(t, true);
        if (leaves > 0) // its neighbours in view too: no step scrolls
            view().scrollPageRectIntoView(t->rect().adjusted(0, -100, 0, 100));
        QCoreApplication::processEvents();
        repainted();
        int largest = 0; // of one step's repaint, in pixels
        bool resized = false;
        for (const QChar k : keys) {
            // a new topic's editor or an armed one ends first, as a user's Escape
            if (view().isEditting())
                QTest::keyClick(JXText::s_richEdit ? static_cast<QWidget*>(JXText::s_richEdit) : &view(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            repainted();
            const int topics = m_f->page()->getMMShapeAll(false).size();
            const QRectF pageBefore = m_f->page()->pageRect();
            const QRectF rootBefore = m_root->rect();
            const QPoint rootShownBefore = view().pageToViewport(rootBefore.topLeft());
            QWidget* target = view().isEditting() && JXText::s_richEdit ? static_cast<QWidget*>(JXText::s_richEdit) : &view();
            QRegion painted;
            PaintRecorder recorder(&painted);
            view().viewport()->installEventFilter(&recorder);
            switch (k.toLatin1()) {
            case 'T': QTest::keyClick(target, Qt::Key_Tab); break;
            case 'E': QTest::keyClick(target, Qt::Key_Return); break;
            case 'S': QTest::keyClick(target, Qt::Key_Return, Qt::ShiftModifier); break;
            case 'D': QTest::keyClick(target, Qt::Key_Delete); break;
            case 'U': QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier); break;
            case 'R': QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
            }
            QCoreApplication::processEvents();
            view().viewport()->removeEventFilter(&recorder);
            const QRect box = painted.boundingRect();
            largest = std::max(largest, box.width() * box.height());
            const QImage after = shown();
            const QString step = QStringLiteral("after %1 of %2").arg(k).arg(keys);
            // each step adds or takes away topics
            QVERIFY2(m_f->page()->getMMShapeAll(false).size() != topics, qPrintable(step));
            QVERIFY2(after == repainted(), qPrintable(step));
            resized |= m_f->page()->pageRect().size() != pageBefore.size();
            // on a tall page no step scrolls: the main idea, where it did not
            // move, stays where it is shown (within the part of a pixel that
            // the page's edge moved by)
            if (leaves > 0 && m_root->rect() == rootBefore)
                QVERIFY2((view().pageToViewport(m_root->rect().topLeft()) - rootShownBefore).manhattanLength() <= 1,
                         qPrintable(step));
        }
        if (leaves > 0)
            QVERIFY2(resized, "the page kept its size");
        const QRect vp = view().viewport()->rect();
        if (narrow)
            QVERIFY2(largest < vp.width() * vp.height() * 3 / 4,
                     qPrintable(QStringLiteral("painted %1 of %2x%3").arg(largest).arg(vp.width()).arg(vp.height())));
    }

    // A table of rows x columns shown as a picture of one colour.
    static JXTable tableOf(int rows, int columns)
    {
        JXTable t;
        for (int r = 0; r < rows; ++r) {
            JXTableRow row;
            for (int c = 0; c < columns; ++c)
                row.cells.append(JXTableCell());
            t.rows.append(row);
        }
        t.rowCount = rows;
        t.columnCount = columns;
        t.width = 60.0 * columns;
        t.height = 24.0 * rows;
        return t;
    }
    QVector<QRectF> placeOfTopics() const
    {
        QVector<QRectF> out;
        for (JXMMShape* t : m_f->page()->getMMShapeAll(false))
            out << t->rect();
        return out;
    }
    static QPixmap pictureOf(const JXTable& t, const QColor& colour)
    {
        QPixmap pix(int(t.width), int(t.height));
        pix.fill(colour);
        return pix;
    }

    void undoAndRedoShowAtOnce_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("format painter") << "painter";
        QTest::newRow("table edit") << "table";
        // page-wide looks: every topic, line and the background change
        QTest::newRow("background colour") << "background";
        QTest::newRow("rainbow") << "rainbow";
        QTest::newRow("hand-drawn") << "hand-drawn";
        QTest::newRow("theme colour") << "theme colour";
        QTest::newRow("connector style") << "connector style";
    }
    // Each undo and redo shows on the canvas at once: what the window shows
    // then is what a repaint of the whole view shows.
    void undoAndRedoShowAtOnce()
    {
        QFETCH(QString, edit);
        JXMMShape* target = m_mains.at(1);
        QApplication::setCursorFlashTime(0);
        QVector<QRectF> before = placeOfTopics();   // before the step undone
        if (edit == "painter") {
            JXMMShape* source = m_mains.at(0);
            JXShapeFormat format = source->shapeFormat();
            format.fill = JXPaint(JXColor(QColor(200, 30, 40)));
            source->setShapeFormat(format);
            source->setCustomFormatBits(source->customFormatBits() | JXShape::CustomFill);
            source->setBranchColor(JXColor(QColor(10, 120, 200)));
            view().selectObject(source, true);
            view().setActiveTool(JXTool::eFormatPainter);
            QCOMPARE(view().selectTool()->mode(), int(JXTool::ModeFormatPainter));
            view().selectTool()->mousePress(target->rect().center(), 0);
            view().selectTool()->mouseRelease(target->rect().center(), 0);
        } else if (edit == "background") {
            view().setPageFillColor(JXColor(QColor(30, 160, 90)), false);
        } else if (edit == "rainbow") {
            view().changeRainbowMode(m_f->page()->rainbowMode() == 1 ? 2 : 1, false, false);
        } else if (edit == "hand-drawn") {
            view().changeLineEffect(m_f->page()->effectIndex() ? 0 : 1, false);
        } else if (edit == "theme colour") {
            view().changeThemeColor(m_f->page()->colorThemeNo() == 2 ? 3 : 2, false, false);
        } else if (edit == "connector style") {
            view().setMapConnectorStyle(m_root->connectorStyle() == 1 ? 2 : 1, false, QString());
        } else {
            view().selectObject(target, true);
            const JXTable small = tableOf(2, 2);
            QVERIFY(view().insertTablePicture(pictureOf(small, Qt::yellow), QStringLiteral("PNG"),
                                              const_cast<JXTable*>(&small), true, true));
            QCoreApplication::processEvents();
            JXImage* picture = nullptr;
            for (JXObject* c : target->children())
                if (JXItem* i = c->objToItem(); i && i->objToImage())
                    picture = i->objToImage();
            QVERIFY(picture && picture->isTable());
            view().selectObject(picture, true);
            before = placeOfTopics();
            // a cell's text changed: the same size, another picture
            const JXTable edited = tableOf(2, 2);
            QVERIFY(view().insertTablePicture(pictureOf(edited, Qt::darkGreen), QStringLiteral("PNG"),
                                              const_cast<JXTable*>(&edited), false, true));
        }
        QCoreApplication::processEvents();
        repainted();
        const QVector<QRectF> edited = placeOfTopics();
        const int steps = m_f->doc->actionManager()->undoCount();
        QVERIFY(steps > 0);
        for (const bool undo : {true, false, true}) {
            if (undo)
                QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier);
            else
                QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCoreApplication::processEvents();
            QCOMPARE(m_f->doc->actionManager()->undoCount(), undo ? steps - 1 : steps);
            QCOMPARE(placeOfTopics(), undo ? before : edited);   // the map laid out again
            const QImage after = shown();
            QVERIFY2(after == repainted(), undo ? "after undo" : "after redo");
        }
    }

    // Deleting a selection of many topics, and its undo, leave no frame behind.
    void largeSelectionStepLeavesNothingStale()
    {
        QVector<JXItem*> chosen;
        for (int k = 0; k < 70; ++k) {
            JXMMShape* leaf = m_mains.at(0)->addSubTopic(nullptr, false, false);
            leaf->text()->setPlainText(QStringLiteral("Leaf %1").arg(k));
            chosen.append(leaf);
        }
        JXLayoutMindmap::reLayoutMindMap(m_f->page());
        view().fitSceneToIdealSize();
        QApplication::setCursorFlashTime(0);
        view().selectItems(chosen, true);
        view().scrollPageRectIntoView(chosen.at(35)->rect());
        QCoreApplication::processEvents();
        repainted();
        const int topics = m_f->page()->getMMShapeAll(false).size();
        for (const bool undo : {false, true}) {
            if (undo)
                QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier);
            else
                QTest::keyClick(&view(), Qt::Key_Delete);
            QCoreApplication::processEvents();
            QCOMPARE(m_f->page()->getMMShapeAll(false).size(), undo ? topics : topics - chosen.size());
            const QImage after = shown();
            QVERIFY2(after == repainted(), undo ? "after undo" : "after Delete");
        }
    }

    // A step that changes the map is repainted whole, as before.
    void stepThatChangesTheMapRepaintsTheView()
    {
        view().selectObject(m_mains.at(1), true);
        QCoreApplication::processEvents();
        repainted();
        QRegion painted;
        PaintRecorder recorder(&painted);
        view().viewport()->installEventFilter(&recorder);
        QTest::keyClick(&view(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier); // moves the topic up
        QTRY_VERIFY(!painted.isEmpty());
        QCoreApplication::processEvents();
        view().viewport()->removeEventFilter(&recorder);
        const QImage after = shown();
        QCOMPARE(after, repainted());
    }

    // Showing one level of a tall map shrinks the page: the whole view is
    // drawn again and the selected main idea stays in it.
    void showingOneLevelLeavesNothingStale()
    {
        for (JXMMShape* m : qAsConst(m_mains))
            for (JXMMShape* t : m->allBranchShapes(false))
                for (int k = 0; k < 12; ++k)
                    t->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Leaf %1").arg(k));
        JXLayoutMindmap::reLayoutMindMap(m_f->page());
        view().fitSceneToIdealSize();
        view().selectObject(m_root, true);
        view().scrollPageRectIntoView(m_root->rect());
        QCoreApplication::processEvents();
        repainted();
        const double tall = m_f->page()->pageRect().height();
        QRegion painted;
        PaintRecorder recorder(&painted);
        view().viewport()->installEventFilter(&recorder);
        QTest::keyClick(&view(), Qt::Key_1, Qt::AltModifier);
        QTRY_VERIFY(!painted.isEmpty());
        QCoreApplication::processEvents();
        view().viewport()->removeEventFilter(&recorder);
        QVERIFY(m_f->page()->pageRect().height() < tall / 2);
        QVERIFY(m_mains.first()->isCollapsed());
        const QImage after = shown();
        QCOMPARE(after, repainted());
        const QRectF shownRoot = view().pageRectToViewport(m_root->rect());
        QVERIFY(QRectF(view().viewport()->rect()).contains(shownRoot));
    }
};

QTEST_MAIN(TestCanvasRepaint)
#include "test_canvas_repaint.moc"
