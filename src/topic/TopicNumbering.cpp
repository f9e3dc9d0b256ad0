// Topic numbering: the Numbering split button of the Insert group, its menu of
// styles and depths, and the commands behind them.
#include "TopicCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QStackedWidget>

#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "JXItem.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MenuStyleButton.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "QtitanRibbon.h"
#include "FormatPanelForTopic.h"

using namespace Qtitan;

namespace {

// Style texts in menu order (style 1 first); not translated.
QStringList numberingStyleTexts()
{
    // The position gives the style: entry i stands for style i + 1. The last entry must stay last,
    // because createNumberingAction() drops it outside the home market. Another entry would also
    // change the counts 7 and 8 used in numberingMenuShow() and numberingMenuClicked().
    return {QStringLiteral("1, 2, 3"),       QStringLiteral("I, II, III"),
            QStringLiteral("i, ii, iii"),    QStringLiteral("A, B, C"),
            QStringLiteral("a, b, c"),       QStringLiteral("(1), (2), (3)"),
            QString::fromUtf8("\u2460, \u2461, \u2462"), QString::fromUtf8("\u4e00\u3001\u4e8c\u3001\u4e09\u3001")};
}

bool homeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

// The format panel's numbering button sets the source; every command resets it.
QByteArray takeNumberingSource()
{
    // Reading also resets the source, so a second call for the same click would answer "Home". A
    // caller that reports more than once has to keep the result.
    const bool panel = lastStyleButtonItemSource == StyleButton::pressCode(QStringLiteral("Page Format Numbering"));
    lastStyleButtonItemSource = -1;
    return panel ? QByteArrayLiteral("NavigationBar") : QByteArrayLiteral("Home");
}

// Numbering shown for a topic: its own, else the map's (kept on the central topic).
void numberingOf(const JXMMShape* topic, const JXPage* page, int* style, int* depth)
{
    // Style 0 means the topic has none of its own; style and depth are then both read from the
    // central topic, never mixed. A null topic gives style 0 and depth 1 without looking at the
    // page.
    const JXMMShape* from = topic;
    if (from && from->numberingStyle() == 0 && page)
        if (const JXMMShape* root = page->centerTopic(true))
            from = root;
    *style = from ? from->numberingStyle() : 0;
    *depth = from ? from->numberingDepth() : 1;
}

} // namespace

// Finds the topic that the button and the menu's marks go by: the one refMMShape() gives for a
// multiple selection, the holder of a picture, or the selected topic. The central topic stands in
// when none of these yields one, so null is left for a missing page or central topic.
JXMMShape* TopicCommands::numberingSelectionTopic() const
{
    JXView* view = frame().actionStateView();
    JXPage* page = view ? view->m_page : nullptr;
    if (!page)
        return nullptr;
    JXMMShape* topic = nullptr;
    if (JXOpeObject* sel = view->m_selection) {
        if (JXMultiSel* multi = sel->objToMultiSel()) {
            topic = multi->refMMShape();
        } else {
            // A picture without a holder is asked for a topic itself; if it has none, the central
            // topic is used below.
            JXObject* object = sel;
            // A picture stands for the topic that holds it.
            if (sel->type() == JXKind::Picture)
                if (JXItem* picture = sel->objToItem())
                    if (JXItem* holder = picture->itemParent())
                        object = holder;
            topic = object->objToMMShape();
        }
    }
    return topic ? topic : page->centerTopic(false);
}

// The menu's commands start from the view's active topic, not from the selection that
// numberingSelectionTopic() reads. The central topic again stands in when there is none.
JXMMShape* TopicCommands::numberingActiveTopic() const
{
    JXView* view = frame().actionStateView();
    JXPage* page = view ? view->m_page : nullptr;
    if (!page)
        return nullptr;
    JXMMShape* topic = view->activeMMShape();
    return topic ? topic : page->centerTopic(false);
}

// Builds the menu on the first call and shares it with later ones, while each call makes a new
// action and m_numberingAction keeps the latest. The handlers work by position, so the order must
// hold: styles, separator, four levels, then the entry for all levels.
QAction* TopicCommands::createNumberingAction(QWidget* owner, RibbonGroup* group)
{
    Q_UNUSED(owner)
    if (!m_numberingMenu) {
        m_numberingMenu = new CustomRClickMenu(window());
        m_numberingMenu->setObjectName(QStringLiteral("numberingMenu"));
        m_numberingMenu->setDataAsShortcut(true);
        m_numberingMenu->setMinimumWidth(int(200 * UnitUtil::dpiScale96()));
        connect(m_numberingMenu, &QMenu::triggered, this, &TopicCommands::numberingMenuClicked);
        connect(m_numberingMenu, &QMenu::aboutToShow, this, &TopicCommands::numberingMenuShow);

        // Two exclusive groups allow one style and one depth to be checked together; in a single
        // group, checking one would clear the other.
        auto* styles = new QActionGroup(m_numberingMenu);
        styles->setExclusive(true);
        auto* depths = new QActionGroup(m_numberingMenu);
        depths->setExclusive(true);
        QStringList texts = numberingStyleTexts();
        if (!homeMarket())
            texts.removeLast();
        for (const QString& text : qAsConst(texts)) {
            auto* a = new QAction(text, window());
            a->setCheckable(true);
            m_numberingMenu->addAction(a);
            styles->addAction(a);
        }
        m_numberingMenu->addSeparator();
        const QStringList levels{tr("Number Level 1"), tr("Number Level 2"), tr("Number Level 3"),
                                 tr("Number Level 4"), tr("Number All")};
        for (const QString& text : levels) {
            auto* a = new QAction(text, window());
            a->setCheckable(true);
            m_numberingMenu->addAction(a);
            depths->addAction(a);
        }
        // The separator sits at texts.size(), so + 1 is the first level. With 7 styles these are
        // entries 0 to 6, the separator is 7 and "Number Level 1" is 8.
        m_numberingMenu->actions().at(texts.size() + 1)->setChecked(true);
    }

    const QString folder = UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/")
                                                  : QStringLiteral(":/home/image/home/");
    auto* action = new QAction(QIcon(folder + QStringLiteral("3_number.png")), tr("Numbering"), window());
    action->setObjectName(QStringLiteral("Numbering"));
    action->setToolTip(tr("Insert numbering to all shapes in the mind map except for the Main Idea shape."));
    connect(action, &QAction::triggered, this, &TopicCommands::defaultNumbering);
    bindCommandKey(action, QStringLiteral("AddNumber"));
    m_numberingAction = action;
    // The button's main part triggers defaultNumbering() and its arrow opens the menu. Without a
    // group the action is returned with no menu attached.
    if (group)
        group->addAction(action, Qt::ToolButtonTextUnderIcon, m_numberingMenu, QToolButton::MenuButtonPopup,
                         QStringLiteral(":/home/image32/home/3_number.png"));
    return action;
}

// Switches numbering on or off for the map. The source is taken before the early returns, so it is
// reset even when there is no page to work on.
void TopicCommands::defaultNumbering()
{
    DataFormat::data_event2(takeNumberingSource().constData(), "Numbering");
    DataFormat::data_event2("Map_Style", "SL154_Numbering", "Numbering_Top");
    JXView* view = frame().actionStateView();
    if (!view || !view->m_page)
        return;
    JXMMShape* topic = numberingSelectionTopic();
    if (!topic)
        return;
    if (MdiTitle* tabs = frame().tabStrip())
        tabs->setSlideTitleShow(false);
    int style = 0, depth = 1;
    numberingOf(topic, view->m_page, &style, &depth);
    // Style 3 at depth 2 asks for style 0 at depth 2. Style 0 asks for style 1, not for a style
    // used earlier.
    view->setMapNumbering(style == 0 ? 1 : 0, depth, tr("Numbering"));
}

// Brings the marks in line with the numbering in force each time the menu opens, since another
// topic or map may be selected by then.
void TopicCommands::numberingMenuShow()
{
    JXView* view = frame().actionStateView();
    if (!view || !view->m_page || !m_numberingMenu)
        return;
    DataFormat::data_event2("Map_Style", "SL154_Numbering", "Numbering_Top");
    JXMMShape* topic = numberingSelectionTopic();
    if (!topic)
        return;
    const QList<QAction*> entries = m_numberingMenu->actions();
    // The groups are exclusive: lift them while every mark is cleared.
    for (QAction* a : entries) {
        a->setEnabled(true);
        QActionGroup* g = a->actionGroup();
        if (g)
            g->setExclusive(false);
        a->setChecked(false);
        if (g)
            g->setExclusive(true);
    }
    int style = 0, depth = 1;
    numberingOf(topic, view->m_page, &style, &depth);
    // Depth 1 is the entry after the separator: 1 + 7 = 8 with 7 styles, 1 + 7 + 1 = 9 with 8. The
    // depth 200 set for all levels gives 207 or 208, which is past 200 and so checks the last
    // entry.
    const int depthPos = depth + 7 + (homeMarket() ? 1 : 0);
    if (depthPos > 200)
        entries.last()->setChecked(true);
    else if (depthPos > 0 && depthPos < entries.size() && !entries.at(depthPos)->isSeparator())
        entries.at(depthPos)->setChecked(true);
    // Styles count from 1 and entries from 0, so style 0 gives -1 and marks nothing. Style 8 in a
    // menu of 7 styles lands on the separator, which is skipped too.
    const int stylePos = style - 1;
    if (stylePos >= 0 && stylePos < entries.size() && !entries.at(stylePos)->isSeparator())
        entries.at(stylePos)->setChecked(true);
}

// Turns the clicked entry's position into a style or a depth and applies it with the other value
// as it stands, so picking a style keeps the depth and picking a depth keeps the style.
void TopicCommands::numberingMenuClicked(QAction* action)
{
    JXView* view = frame().actionStateView();
    if (!view || !view->m_page || !action || !m_numberingMenu || m_numberingMenu->actions().isEmpty())
        return;
    JXMMShape* topic = numberingActiveTopic();
    if (!topic)
        return;
    if (MdiTitle* tabs = frame().tabStrip())
        tabs->setSlideTitleShow(false);

    // The number of styles is also the separator's index. With 7 styles the levels are 8 to 11 and
    // last is 12; with 8 they are 9 to 12 and last is 13.
    const int styles = homeMarket() ? 8 : 7;
    const int last = styles + 5;
    int style = 0, depth = 1;
    numberingOf(topic, view->m_page, &style, &depth);
    // A depth picked while there is no numbering would be applied to style 0, which means none, so
    // style 1 goes with it.
    if (style == 0)
        style = 1;
    const int i = m_numberingMenu->actions().indexOf(action);
    const QByteArray source = takeNumberingSource();
    const QString undoName = tr("Numbering");
    if (i >= 0 && i < styles) {
        view->setMapNumbering(i + 1, depth, undoName);
        DataFormat::data_event2(source.constData(), "Numbering", ("Number Style " + action->text().toUtf8()).constData());
    } else if (i > styles && i < last) {
        // With 7 styles, entry 10 is level 10 - 7 = 3.
        view->setMapNumbering(style, i - styles, undoName);
        DataFormat::data_event2(source.constData(), "Numbering", ("Level " + QByteArray::number(i - styles)).constData());
    } else if (i == last) {
        // 200 is the depth that numberingMenuShow() maps back to this entry.
        view->setMapNumbering(style, 200, undoName);
        DataFormat::data_event2(source.constData(), "Numbering", "All Level");
    }

    // The format panel's numbering button shows the style's text.
    int now = 0, nowDepth = 1;
    // Read again because the command may have changed the style. The full list of texts serves
    // here, so a map with style 8 shows its text even where the menu lacks that entry.
    numberingOf(topic, view->m_page, &now, &nowDepth);
    const QStringList texts = numberingStyleTexts();
    if (now - 1 >= 0 && now - 1 < texts.size())
        if (FormatPanelForTopic* panel = frame().get<FormatPanelForTopic>())
            panel->showNumberingText(texts.at(now - 1));
}
