// How the ribbon looks in the shown window at its own size, in both skins,
// read from grabs of its real buttons. Runs on an X server of its own: the
// corner buttons open their menus from where the pointer really is.
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QWindow>

#include <algorithm>

#include "AppFrame.h"
#include "CustomRClickMenu.h"
#include "DocumentCommands.h"
#include "ImageInk.h"
#include "MainWindow.h"
#include "ModalResponder.h"
#include "OnMenuShow.h"
#include "OfficeStyle.h"
#include "QtitanRibbon.h"
#include "ShortcutsDialog.h"
#include "TestPictures.h"
#include "app_test_config.h"
#include "app_helpers.h"

using namespace Qtitan;

namespace {

int channelGap(const QColor& a, const QColor& b)
{
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// The icon of a large ribbon button, as the ribbon shows it.
QImage iconOf(RibbonBar* bar, RibbonButton* button)
{
    const int side = qMin(button->width(), button->height() / 2);
    const QRect icon((button->width() - side) / 2, 0, side, side);
    return bar->grab(icon.translated(button->mapTo(bar, QPoint(0, 0)))).toImage();
}

// The pointer put on a point of the screen over a window, the move told
// through the window system as a user's.
QPoint pointTo(QWidget* window, const QPoint& global)
{
    // The server's own pointer events come first: asking it where the pointer
    // is answers after the move's events, which run now, so none of them
    // reaches a menu opened later (a late move off it closes it).
    QCursor::setPos(global);
    QTest::qWaitFor([&global] { return QCursor::pos() == global; });
    QCoreApplication::processEvents();
    QWindow* handle = window->window()->windowHandle();
    const QPoint local = handle->mapFromGlobal(global);
    QTest::mouseMove(handle, local);
    return local;
}

// A click where the pointer is put.
void clickAt(QWidget* widget, const QPoint& at)
{
    const QPoint local = pointTo(widget, widget->mapToGlobal(at));
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, local);
}

} // namespace

class TestAppRibbonLook : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    void initTestCase()
    {
        // the program's own style
        QApplication::setStyle(new RibbonStyle);
    }
    void init() { m_config = openFreshConfig(); }
    void cleanup()
    {
        if (auto* style = qobject_cast<OfficeStyle*>(QApplication::style()))
            style->setTheme(OfficeStyle::Office2013White);
        QCursor::setPos(0, 0);
        closeFreshConfig(m_config);
    }

    // The large buttons of the ribbon's first page that a map enables, in the
    // window without a map and then with one: disabled, the icon reads faint
    // (at most half the contrast it has enabled), in both skins.
    void disabledIconsReadFaint_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void disabledIconsReadFaint()
    {
        QFETCH(bool, dark);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        switchSkin(w, dark);
        RibbonBar* bar = w.ribbonBar();
        bar->setCurrentPage(0);
        QCoreApplication::processEvents();
        QMap<RibbonButton*, QImage> disabled;
        for (RibbonButton* b : bar->findChildren<RibbonButton*>())
            if (b->isVisible() && !b->isEnabled() && b->isLarge() && !b->currentIcon().isNull())
                disabled.insert(b, iconOf(bar, b));
        QVERIFY(!disabled.isEmpty());
        AppFrame::of(&w)->commands<DocumentCommands>()->newDrawing();
        QTRY_VERIFY(std::any_of(disabled.keyBegin(), disabled.keyEnd(), [](RibbonButton* b) { return b->isEnabled(); }));
        QCoreApplication::processEvents();
        int compared = 0;
        for (auto it = disabled.cbegin(); it != disabled.cend(); ++it) {
            RibbonButton* b = it.key();
            if (!b->isEnabled() || !b->isVisible())
                continue;
            ++compared;
            const double off = inkContrast(it.value(), dominant(it.value()));
            const QImage shown = iconOf(bar, b);
            const double on = inkContrast(shown, dominant(shown));
            QVERIFY2(on >= 3.0 && off <= on / 2 && off > 1.2,
                     qPrintable(QStringLiteral("%1: enabled %2, disabled %3").arg(b->text()).arg(on).arg(off)));
        }
        QVERIFY(compared > 0);
    }

    // The Help button at the ribbon's top right, hovered, clicked and an entry
    // of its menu chosen, hovered again (after a skin switch too): in each
    // moment it shows the ribbon's ground or a faint highlight, never a box.
    void helpButtonAfterItsMenu_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("switchAfter");
        for (bool dark : {false, true})
            for (bool switchAfter : {false, true})
                QTest::addRow("%s%s", dark ? "dark" : "light", switchAfter ? ", skin switched after" : "")
                    << dark << switchAfter;
    }
    void helpButtonAfterItsMenu()
    {
        QFETCH(bool, dark);
        QFETCH(bool, switchAfter);
        MainWindow w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        switchSkin(w, dark);
        RibbonButton* help = w.ribbonBar()->actHelpBtn();
        QVERIFY(help && help->isVisible());
        QMenu* menu = help->menu();
        QVERIFY(menu);
        QAction* shortcuts = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Shortcuts"))
                shortcuts = a;
        QVERIFY(shortcuts && shortcuts->isEnabled());
        const QPoint onButton = help->mapToGlobal(help->rect().center());
        const QPoint away = w.mapToGlobal(QPoint(w.width() / 4, w.height() / 2));   // the map

        // The button as the ribbon shows it, and the ribbon's ground beside it.
        RibbonBar* bar = w.ribbonBar();
        const QRect at(help->mapTo(bar, QPoint(0, 0)), help->size());
        auto seen = [&] { return bar->grab(at).toImage(); };
        const QColor ground = dominant(bar->grab(at.translated(-3 * at.width(), 0)).toImage());
        QList<QPair<QString, QImage>> looks;

        // The pointer on the button shows its menu; off it, both go.
        auto hover = [&](const char* what) {
            pointTo(&w, onButton);
            if (QTest::qWaitFor([menu] { return menu->isVisible(); }))
                looks.append({QLatin1String(what), seen()});
        };
        auto leave = [&](const char* what) {
            menu->hide();
            pointTo(&w, away);
            QCoreApplication::processEvents();
            looks.append({QLatin1String(what), seen()});
        };
        hover("hovered");
        leave("left");

        // Clicked, its menu open, then "Shortcuts" chosen in it and its dialog
        // cancelled, the pointer going where a user's goes.
        ModalResponder responder;
        responder.answer([&](QWidget* modal) {
            QVERIFY(qobject_cast<ShortcutsDialog*>(modal));
            looks.append({QStringLiteral("the entry's dialog up"), seen()});
            QAbstractButton* cancel = ModalResponder::findButton(modal, QDialogButtonBox::Cancel);
            QVERIFY(cancel);
            clickAt(cancel, cancel->rect().center());
        });
        OnMenuShow chosen(menu, [&] {
            looks.append({QStringLiteral("its menu open"), seen()});
            clickAt(menu, menu->actionGeometry(shortcuts).center());
        });
        // A slow run may show the hover's menu while the pointer gets there
        // (a move runs the events due): the click opens the menu in its own
        // loop, and the entry is chosen there.
        const QPoint local = pointTo(&w, onButton);
        menu->hide();
        chosen.arm();
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, local);
        QVERIFY(chosen.ran);
        QVERIFY(responder.waitDone());
        if (switchAfter) {
            switchSkin(w, !dark);
            switchSkin(w, dark);
        }
        leave("at rest after");
        hover("hovered after");
        leave("left after");
        QCOMPARE(looks.size(), 7);

        // Each look is the ribbon's ground, or the faint highlight on it.
        for (const auto& look : looks) {
            const QColor shown = dominant(look.second);
            const int gap = channelGap(shown, ground);
            if (gap > 24)
                look.second.save(testPicturePath(QStringLiteral("help-%1.png").arg(look.first)));
            QVERIFY2(gap <= 24, qPrintable(QStringLiteral("%1: %2 on the ribbon's %3")
                                               .arg(look.first, shown.name(), ground.name())));
        }
    }
};

QTEST_MAIN(TestAppRibbonLook)
#include "test_app_ribbonlook.moc"
