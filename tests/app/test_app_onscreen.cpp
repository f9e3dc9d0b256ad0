// Where pop-ups of the main window open: on the screen, beside what opened
// them, over nothing they must leave free. Each is opened the way a user
// opens it, from the shown window at the size it gives itself on a
// 1920x1080 screen (an X server of its own).
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "AppFrame.h"
#include "DocumentCommands.h"
#include "FindCommands.h"
#include "FindReplaceWidget.h"
#include "FormatCommands.h"
#include "ShortcutBar.h"
#include "SpellCheckWidget.h"
#include "SpellCommands.h"
#include "TipWidget.h"

#include <QPushButton>
#include "GalleryMenu.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "MenuStyleButton.h"
#include "NewMapStyle.h"
#include "app_test_config.h"

namespace {

QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a shown menu covers: its painted part (without the shadow margin) and
// each of its shown buttons, in screen coordinates.
struct MenuSeen
{
    bool shown = false;
    QRect window;
    QRect painted;
    QList<QPair<QString, QRect>> buttons;
};

// Records the menu once it shows, then closes it from its own event loop.
class MenuWatch : public QObject
{
public:
    explicit MenuWatch(QMenu* menu)
        : m_menu(menu)
    {
        menu->installEventFilter(this);
    }
    ~MenuWatch() override { m_menu->removeEventFilter(this); }
    MenuSeen seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // read once the menu has placed itself, from its own event loop
        if (watched == m_menu && event->type() == QEvent::Show && !m_posted) {
            m_posted = true;
            QPointer<QMenu> menu = m_menu;
            QMetaObject::invokeMethod(
                this, [this, menu] {
                    if (!menu)
                        return;
                    record();
                    menu->hide();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void record()
    {
        seen.shown = true;
        auto* gallery = qobject_cast<GalleryMenu*>(m_menu.data());
        QWidget* body = gallery && gallery->backgroundWidget() ? gallery->backgroundWidget() : m_menu.data();
        seen.window = m_menu->geometry();
        seen.painted = globalRect(body);
        for (QAbstractButton* b : m_menu->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(m_menu))
                seen.buttons.append({b->text(), globalRect(b)});
    }
    QPointer<QMenu> m_menu;
    bool m_posted = false;
};

// The window shown with the first map and the mini toolbar turned on: the
// bar, null when the window did not show.
ShortcutBar* showMapWithBar(MainWindow& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return nullptr;
    AppFrame& frame = *AppFrame::of(&w);
    frame.commands<DocumentCommands>()->newDrawing();
    frame.commands<FormatCommands>()->showShortBar(true);
    return frame.commands<FormatCommands>()->miniToolbar();
}

} // namespace

class TestAppOnScreen : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // The Style panel's section menus, their buttons at the panel's top and
    // at its bottom: each opens whole on the screen, its "More Options..."
    // too, below or above its button and never over it.
    void styleMenus_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("atBottom");
        const char* names[] = {"branch weight", "border weight", "branch dashes", "branch arrow", "border dashes"};
        for (bool bottom : {true, false})
            for (int i = 0; i < 5; ++i)
                QTest::addRow("%s, %s", names[i], bottom ? "panel's bottom" : "panel's top") << i << bottom;
    }
    void styleMenus()
    {
        QFETCH(int, button);
        QFETCH(bool, atBottom);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        AppFrame::of(&w)->commands<DocumentCommands>()->newDrawing();
        w.showSidePanelPage(1, false);
        NewMapStyle* style = w.mapStyle();
        QVERIFY(style);
        QTRY_VERIFY(style->isVisible());
        MdiView& view = *AppFrame::of(&w)->mdiView();
        view.selectObject(view.page()->centerTopic(true), false);
        MenuStyleButton* buttons[] = {style->branchWeightButton, style->borderWeightButton, style->branchDashButton,
                                      style->arrowButton, style->borderDashButton};
        MenuStyleButton* b = buttons[button];
        QTRY_VERIFY(b->isVisible() && b->isEnabled());
        QVERIFY(b->menu());

        // The panel scrolled so that the button is at its bottom (or top) edge.
        QScrollArea* area = nullptr;
        for (QWidget* p = b->parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QScrollArea*>(p);
        QVERIFY(area);
        QScrollBar* bar = area->verticalScrollBar();
        const int buttonY = b->mapTo(area->widget(), QPoint(0, 0)).y();
        const int viewport = area->viewport()->height();
        bar->setValue(atBottom ? buttonY + b->height() - viewport : buttonY);
        QCoreApplication::processEvents();
        const QRect opener = globalRect(b);
        QVERIFY2(globalRect(area->viewport()).contains(opener), qPrintable(text(opener)));
        const QRect screen = b->screen()->availableGeometry();
        QVERIFY2(screen.contains(opener), qPrintable(text(opener) + QStringLiteral(" on ") + text(screen)));

        MenuWatch watch(b->menu());
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY(watch.seen.shown);
        QTRY_VERIFY(!b->menu()->isVisible());
        const MenuSeen& seen = watch.seen;
        QVERIFY2(screen.contains(seen.painted),
                 qPrintable(text(seen.painted) + QStringLiteral(" outside ") + text(screen)));
        // below its button where the screen has room, else above it where it has
        const int height = seen.window.height();
        const bool roomBelow = opener.bottom() + height <= screen.bottom();
        const bool roomAbove = opener.top() - height >= screen.top();
        if (roomBelow || roomAbove)
            QVERIFY2(!seen.painted.intersects(opener),
                     qPrintable(text(seen.painted) + QStringLiteral(" over its button ") + text(opener)));
        if (roomBelow)
            QVERIFY2(seen.painted.top() > opener.bottom(), qPrintable(text(seen.painted)));
        for (const auto& shown : seen.buttons)
            QVERIFY2(screen.contains(shown.second) && seen.painted.contains(shown.second),
                     qPrintable(shown.first + QStringLiteral(" at ") + text(shown.second)));
        // the menus with a footer show it
        const bool footer = button == 1 || button == 4;
        const bool more = std::any_of(seen.buttons.begin(), seen.buttons.end(), [](const QPair<QString, QRect>& p) {
            return p.first == QLatin1String("More Options...");
        });
        QCOMPARE(more, footer);
    }

    // The mini toolbar keeps off a panel floating over the map: with the panel
    // where the bar would go, the next placement puts the bar elsewhere (or
    // hides it where there is no room).
    void miniToolbarKeepsOffPanels_data()
    {
        QTest::addColumn<bool>("spelling");
        QTest::newRow("find and replace") << false;
        QTest::newRow("spelling check") << true;
    }
    void miniToolbarKeepsOffPanels()
    {
        QFETCH(bool, spelling);
        MainWindow w;
        ShortcutBar* bar = showMapWithBar(w);
        QVERIFY(bar);
        AppFrame& frame = *AppFrame::of(&w);
        MdiView& view = *frame.mdiView();
        JXMMShape* root = view.page()->centerTopic(true);
        // placed the way it is placed again below, once the panel is up
        auto place = [&] {
            view.selectObject(nullptr, true);
            view.selectObject(root, true);
            bar->updatePosition(root);
            QCoreApplication::processEvents();
        };
        view.selectObject(root, true);
        QTRY_VERIFY(bar->isVisible());

        QWidget* panel = nullptr;
        if (spelling) {
            frame.commands<SpellCommands>()->startSpellCheck();
            panel = frame.commands<SpellCommands>()->existingSpellPanel();
        } else {
            frame.commands<FindCommands>()->showFindReplaceWidget();
            panel = frame.commands<FindCommands>()->findReplaceWidget();
        }
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        panel->hide();
        place();
        QTRY_VERIFY(bar->isVisible());
        const QRect before = bar->geometry();
        // the panel back, dragged onto the bar's place
        panel->show();
        const QPoint onBar = panel->parentWidget()->mapFromGlobal(bar->parentWidget()->mapToGlobal(before.topLeft()));
        panel->move(onBar);
        const QRect panelRect(bar->parentWidget()->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->size());
        QVERIFY2(panelRect.intersects(before), qPrintable(text(panelRect) + QStringLiteral(" / ") + text(before)));

        place();
        QTRY_VERIFY2(!bar->isVisible() || !bar->geometry().intersects(panelRect),
                     qPrintable(text(bar->geometry()) + QStringLiteral(" over the panel ") + text(panelRect)));
        panel->hide();
    }

    // The mini toolbar in the shown window on the first map (its main idea
    // and the subtopics it comes with), each topic selected in turn at full and
    // at half size: the bar the program placed lies inside the map's view,
    // covers no topic and stays by the selected one.
    void miniToolbarCoversNoTopic_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("full size") << 1.0;
        QTest::newRow("half size") << 0.5;
        QTest::newRow("a quarter") << 0.25;
    }
    void miniToolbarCoversNoTopic()
    {
        QFETCH(double, zoom);
        MainWindow w;
        ShortcutBar* bar = showMapWithBar(w);
        QVERIFY(bar);
        AppFrame& frame = *AppFrame::of(&w);
        MdiView& view = *frame.mdiView();
        if (zoom != 1.0)
            view.zoom(zoom, false);
        QWidget* viewport = view.viewport();
        const QVector<JXMMShape*> topics = view.page()->getMMShapeAll(true);
        QVERIFY(topics.size() > 1);
        for (JXMMShape* selected : topics) {
            view.selectObject(selected, true);
            QTRY_VERIFY(bar->isVisible());
            const QRect item = view.pageRectToViewport(selected->getOperateOutline(false)).toAlignedRect();
            // what is wrong with the bar where it is now, empty when nothing
            auto trouble = [&]() -> QString {
                const QRect placed(viewport->mapFrom(bar->parentWidget(), bar->pos()), bar->size());
                if (!bar->isVisible())
                    return QStringLiteral("hidden");
                if (!viewport->rect().contains(placed))
                    return text(placed) + QStringLiteral(" outside the view ") + text(viewport->rect());
                for (JXMMShape* t : topics) {
                    const QRect r = view.pageRectToViewport(t->getOperateOutline(false)).toAlignedRect();
                    if (placed.intersects(r))
                        return text(placed) + QStringLiteral(" over a topic at ") + text(r);
                }
                const int reach = 3 * placed.height();
                if (!item.adjusted(-reach, -reach, reach, reach).intersects(placed))
                    return text(placed) + QStringLiteral(" far from ") + text(item);
                return QString();
            };
            QTRY_VERIFY2(trouble().isEmpty(), qPrintable(trouble()));
        }
    }

    // The status bar's word count balloon, opened by its button in the shown
    // window: whole on the screen and inside the window, by its button.
    void wordCountBalloon()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        AppFrame::of(&w)->commands<DocumentCommands>()->newDrawing();
        QPushButton* count = w.countButton();
        QVERIFY(count);
        QTRY_VERIFY(count->isVisible());
        QTest::mouseClick(count, Qt::LeftButton);
        TipWidget* balloon = w.wordCountBalloon();
        QVERIFY(balloon);
        QTRY_VERIFY(balloon->isVisible());
        const QRect shown = globalRect(balloon);
        const QRect screen = w.screen()->availableGeometry();
        QVERIFY2(screen.contains(shown), qPrintable(text(shown) + QStringLiteral(" outside ") + text(screen)));
        const QRect window = w.frameGeometry();
        QVERIFY2(window.contains(shown), qPrintable(text(shown) + QStringLiteral(" outside the window ") + text(window)));
        const QRect button = globalRect(count);
        QVERIFY2(shown.adjusted(-40, -40, 40, 40).intersects(button),
                 qPrintable(text(shown) + QStringLiteral(" far from its button ") + text(button)));
        balloon->hide();
    }
};

QTEST_MAIN(TestAppOnScreen)
#include "test_app_onscreen.moc"
