// Main window: window shortcuts of commands without an action of their own,
// generic shortcuts of user-keyed commands, and the small slots behind them.
#include "MainWindow.h"

#include "DKFontSettingPage.h"
#include "DocumentCommands.h"

#include "GCustomShortcut.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "PanelCall.h"
#include "RibbonStatusBar.h"

#include <QAction>
#include <QShortcut>

bool MainWindow::windowCarriesKey(const QKeySequence& key) const
{
    // Two window shortcuts on one key run neither: the key stays with its first owner.
    for (QShortcut* s : findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == key && s->context() != Qt::WidgetShortcut && s->parentWidget()
            && s->parentWidget()->window() == this)
            return true;
    for (QAction* a : findChildren<QAction*>()) {
        if (!a->isEnabled() || a->shortcutContext() == Qt::WidgetShortcut || !a->shortcuts().contains(key))
            continue;
        for (QWidget* w : a->associatedWidgets())
            if (w->window() == this)
                return true;
    }
    return false;
}

void MainWindow::createDocumentShortcuts()
{
    struct Key
    {
        QKeySequence key;
        const char* id;
        int index;
        std::function<void()> run;
    };
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), "SwitchDoc", 0, [this] { commands<DocumentCommands>()->switchDocument(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), "CopyToSubTopic", 0, [this] { copyInsertSlot(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F4), "CloseDoc", 0, [this] { commands<DocumentCommands>()->closeCurrentDoc(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_W), "CloseDoc", 1, [this] { commands<DocumentCommands>()->closeCurrentDoc(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4), "CloseDocAll", 0, [this] { commands<DocumentCommands>()->closeAllDoc(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "SaveAll", 0, [this] { commands<DocumentCommands>()->saveAllDoc(); }},
        {QKeySequence(Qt::Key_F12), "SaveAs", 0,
         [this] {
             if (m_tabStrip)
                 m_tabStrip->saveAs();
         }},
        {QKeySequence(Qt::CTRL | Qt::Key_0), "MapZoomNormal", 0, [this] { zoomToHundred(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), "MapZoomPlus", 0, [this] { zoomPlus(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), "MapZoomPlus", 0, [this] { zoomPlus(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), "MapZoomSubtract", 0, [this] { zoomMinus(); }},
        {QKeySequence(QKeySequence::Bold), "FontBold", 0, [this] { shortCutTextBold(); }},
        {QKeySequence(QKeySequence::Italic), "FontItalic", 0, [this] { shortCutTextItalic(); }},
        {QKeySequence(QKeySequence::Underline), "FontUnderline", 0, [this] { shortCutTextUnderline(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period), "FontSizePlus", 0, [this] { shortCutPlusFontSize(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma), "FontSizeSubtract", 0,
         [this] { shortCutReduceFontSize(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), "FontColor", 0, [this] { recentFontColorClicked(); }},
    };
    GCustomShortcut* table = GCustomShortcut::instance();
    for (const Key& k : keys) {
        const QString id = QString::fromLatin1(k.id);
        QString custom;
        const QKeySequence bound = table->customKey(id, k.index, &custom)
            ? QKeySequence::fromString(custom, QKeySequence::PortableText)
            : k.key;
        if (!bound.isEmpty() && windowCarriesKey(bound))
            continue;
        auto* sc = new QShortcut(k.key, this);
        sc->setContext(Qt::WindowShortcut);
        sc->setObjectName(id + QStringLiteral("-Key"));
        const std::function<void()> run = k.run;
        connect(sc, &QShortcut::activated, this, [run] { run(); });
        table->registerShortcut(sc, id, k.index);
    }
    // Ctrl+Q quits as on every desktop; closing asks to save first.
    const QKeySequence quitKey(Qt::CTRL | Qt::Key_Q);
    if (!windowCarriesKey(quitKey)) {
        auto* quit = new QShortcut(quitKey, this);
        quit->setContext(Qt::WindowShortcut);
        quit->setObjectName(QStringLiteral("Quit-Key"));
        connect(quit, &QShortcut::activated, this, &MainWindow::closeTheParogram);
    }
}

void MainWindow::createCommandShortcuts()
{
    static const QStringList drawingTools = {"LaserPointer", "ColorPencil", "FullDrawRect", "FullDrawEllipes",
                                             "FullDrawArrow", "FullEraser",  "EraseAllTraces"};
    GCustomShortcut* table = GCustomShortcut::instance();
    const ShortcutTable current = table->currentTable();
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const QString& id = it.key();
        const ShortcutEntry& e = it.value();
        if (!e.canSet || !e.enabled || e.tmpAction || e.keys.isEmpty() || e.keys.first().isEmpty())
            continue;
        if (drawingTools.contains(id) || (id == QLatin1String("SelectSameType") && !GCustomShortcut::isHomeMarket()))
            continue;
        if (table->isRegistered(id) || id == QLatin1String("ActivationWindow") || e.conflict || e.hotConflict
            || !takesShortcutCommand(id))
            continue;
        const QKeySequence key = QKeySequence::fromString(e.keys.first(), QKeySequence::PortableText);
        if (windowCarriesKey(key))
            continue;
        auto* sc = new QShortcut(key, this);
        sc->setContext(Qt::WindowShortcut);
        sc->setObjectName(id + QStringLiteral("-Key"));
        connect(sc, &QShortcut::activated, this, &MainWindow::shortcutActivated);
        table->registerShortcut(sc, id, 0);
        table->setResetMarker(QString());
    }
}

int MainWindow::zoomStep(int v, bool plus)
{
    if (plus) {
        if (v + 10 > 400)
            return -1;
        return v < 100 && v + 10 > 100 ? 100 : v + 10;
    }
    if (v - 10 < 10)
        return -1;
    return v > 100 && v - 10 < 100 ? 100 : v - 10;
}

void MainWindow::zoomPlus()
{
    if (zoomOutline(QStringLiteral("+")))
        return;
    const int next = m_zoomSlider ? zoomStep(m_zoomSlider->value(), true) : -1;
    if (next > 0)
        zoomSliderPane(next);
}

void MainWindow::zoomMinus()
{
    if (zoomOutline(QStringLiteral("-")))
        return;
    const int next = m_zoomSlider ? zoomStep(m_zoomSlider->value(), false) : -1;
    if (next > 0)
        zoomSliderPane(next);
}

void MainWindow::zoomToHundred()
{
    if (zoomOutline(QStringLiteral("0")))
        return;
    zoomSliderPane(100);
}

// The font keys act through the font section.
void MainWindow::shortCutTextBold()
{
    if (DKFontSettingPage* page = ensureFontSettingPage())
        page->shortCutTextBold();
}

void MainWindow::shortCutTextItalic()
{
    if (DKFontSettingPage* page = ensureFontSettingPage())
        page->shortCutTextItalic();
}

void MainWindow::shortCutTextUnderline()
{
    if (DKFontSettingPage* page = ensureFontSettingPage())
        page->shortCutTextUnderline();
}

void MainWindow::shortCutPlusFontSize()
{
    if (DKFontSettingPage* page = ensureFontSettingPage())
        page->plusFontSize();
}

void MainWindow::shortCutReduceFontSize()
{
    if (DKFontSettingPage* page = ensureFontSettingPage())
        page->reduceFontSize();
}

void MainWindow::mapPageStyle()
{
    showSidePanelPage(1);
}

void MainWindow::selectSameTypeAll()
{
    if (!m_mdiView || !m_mdiView->document())
        return;
    m_mdiView->selectAllShapes(100);
    m_mdiView->viewport()->update();
}
