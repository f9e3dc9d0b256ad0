// Home page: the Topic group, the topic part of the Insert group and the
// canvas keys that add topics.
#include "EditCommands.h"
#include "QtitanRibbon.h"

#include <QAction>
#include <QShortcut>

#include "CommandEntries.h"
#include "CustomRClickMenu.h"
#include "GCustomShortcut.h"
#include "GalleryMenu.h"
#include "HomeIcons.h"
#include "MdiView.h"
#include "NoDocumentActions.h"
#include "TextLabel.h"
#include "UnitUtil.h"
#include "SkinIcon.h"
#include "ResourceIcon.h"

using namespace Qtitan;

namespace {

// Records the action under its command; the custom-key table may replace its keys.
void applyCommandKeys(QAction* action, const QString& id)
{
    GCustomShortcut::instance()->applyActionShortcut(action, id);
}

// With the shortcut: the command's keys from the key table, its registration
// and menu text; without it (context menus) only the registered command's text.
void setCommandKeys(QAction* action, const QString& id, bool withShortcut)
{
    GCustomShortcut* table = GCustomShortcut::instance();
    if (!withShortcut) {
        table->registerAction(action, id);
        action->setData(QStringLiteral("\t") + table->shortcutText(id));
        return;
    }
    action->setShortcuts(table->commandKeys(id));
    action->setData(QStringLiteral("\t") + table->shortcutText(id));
    applyCommandKeys(action, id);
    // The window carries the key too, so it works whichever ribbon page shows
    // (a button on a hidden page, or one folded away, carries no key).
    if (action->shortcutContext() != Qt::WidgetShortcut)
        if (auto* window = qobject_cast<QWidget*>(action->parent()))
            window->addAction(action);
}

QAction* makeAction(QObject* owner, const QString& icon, const QString& text, const QString& tip)
{
    auto* a = icon.isEmpty() ? new QAction(text, owner) : new QAction(resourceIcon(homeIcon(icon)), text, owner);
    a->setToolTip(tip);
    return a;
}

// A menu whose entries show their keys.
CustomRClickMenu* shortcutMenu(QWidget* window)
{
    auto* m = new CustomRClickMenu(window);
    m->setDataAsShortcut(true);
    return m;
}

void markSkinIcon(QAction* action, const QString& icon)
{
    SkinIcon::setReloadedInMenus(action, largeHomeIcon(icon));
}

} // namespace

QAction* EditCommands::createRelationshipAction(QObject* owner, bool withShortcut)
{
    QAction* a = makeAction(owner, QStringLiteral("1_relationship.png"), tr("Relationship"),
                            tr("Insert a relationship line between two topics."));
    markSkinIcon(a, QStringLiteral("1_relationship.png"));
    setCommandKeys(a, QStringLiteral("AddRelationship"), withShortcut);
    connect(a, &QAction::triggered, this, &EditCommands::addRelationship);
    return a;
}

QAction* EditCommands::createCalloutAction(QObject* owner, bool withShortcut)
{
    QAction* a = makeAction(owner, QStringLiteral("1_callout.png"), tr("Callout"),
                            tr("Insert a callout to the selected topic."));
    SkinIcon::set(a, largeHomeIcon(QStringLiteral("1_callout.png")));
    setCommandKeys(a, QStringLiteral("AddCallout"), withShortcut);
    connect(a, &QAction::triggered, this, &EditCommands::addCallout);
    return a;
}

QAction* EditCommands::createBoundaryAction(QObject* owner, bool withShortcut)
{
    QAction* a = makeAction(owner, QStringLiteral("1_boundary.png"), tr("Boundary"),
                            tr("Add boundary around a topic and all of its subtopics or add boundary around topics "
                               "of same level and all of their subtopics.<br />Press Delete key to remove it."));
    SkinIcon::set(a, largeHomeIcon(QStringLiteral("1_boundary.png")));
    setCommandKeys(a, QStringLiteral("AddBoundary"), withShortcut);
    connect(a, &QAction::triggered, this, &EditCommands::addBoundary);
    return a;
}

QAction* EditCommands::createSummaryAction(QObject* owner, bool withShortcut)
{
    QAction* a = makeAction(owner, QStringLiteral("1_summary.png"), tr("Summary"),
                            tr("Add a summary to the selected topics."));
    SkinIcon::set(a, largeHomeIcon(QStringLiteral("1_summary.png")));
    setCommandKeys(a, QStringLiteral("AddSummary"), withShortcut);
    connect(a, &QAction::triggered, this, &EditCommands::addSummary);
    return a;
}

void EditCommands::fillTopicGroup(RibbonGroup* group)
{
    QWidget* window = this->window();
    const auto menuOf = [window] { return shortcutMenu(window); };

    // Topic menu items.
    QAction* topicItem = makeAction(window, QStringLiteral("1_topic.png"), tr("Topic"),
                                    tr("Insert a topic at the same level with the selected topic."));
    markSkinIcon(topicItem, QStringLiteral("1_topic.png"));
    topicItem->setShortcutContext(Qt::WidgetShortcut);
    setCommandKeys(topicItem, QStringLiteral("AddTopic"), true);
    connect(topicItem, &QAction::triggered, this, &EditCommands::addTopic);

    QAction* beforeItem = makeAction(window, QStringLiteral("1_beforetopic.png"), tr("Topic Before"),
                                     tr("Insert a topic at the same level with the selected topic before."));
    markSkinIcon(beforeItem, QStringLiteral("1_beforetopic.png"));
    beforeItem->setShortcutContext(Qt::WidgetShortcut);
    setCommandKeys(beforeItem, QStringLiteral("AddTopicBefore"), true);
    connect(beforeItem, &QAction::triggered, this, &EditCommands::addTopicBefore);

    QAction* parentItem = makeAction(window, QString(), tr("Parent Topic"), tr("Insert a parent topic of the selected topic."));
    parentItem->setObjectName(QStringLiteral("Parent Topic"));
    parentItem->setShortcutContext(Qt::WidgetShortcut);
    setCommandKeys(parentItem, QStringLiteral("AddParentTopic"), true);
    connect(parentItem, &QAction::triggered, this, &EditCommands::addParentTopic);
    m_topicActions.topicItem = topicItem;
    m_topicActions.before = beforeItem;
    m_topicActions.parent = parentItem;

    // Keys on the canvas's key label: they fire only while the canvas holds the keyboard.
    MdiView* view = frame().mdiView();
    if (view && view->inputAnchor() && m_topicShortcuts.isEmpty()) {
        QWidget* anchor = view->inputAnchor();
        const auto bind = [this, anchor](const QKeySequence& key, void (EditCommands::*slot)()) {
            auto* sc = new QShortcut(key, anchor);
            sc->setContext(Qt::WidgetShortcut);
            connect(sc, &QShortcut::activated, this, slot);
            m_topicShortcuts << sc;
        };
        bind(QKeySequence(Qt::Key_Return), &EditCommands::addTopic);
        bind(QKeySequence(Qt::Key_Enter), &EditCommands::addTopic);
        bind(QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), &EditCommands::addTopic);
        bind(QKeySequence(Qt::SHIFT | Qt::Key_Return), &EditCommands::addTopicBefore);
        bind(QKeySequence(Qt::SHIFT | Qt::Key_Enter), &EditCommands::addTopicBefore);
        bind(QKeySequence(Qt::SHIFT | Qt::KeypadModifier | Qt::Key_Enter), &EditCommands::addTopicBefore);
        bind(QKeySequence(Qt::Key_Insert), &EditCommands::addSubTopic2);
        bind(QKeySequence(Qt::CTRL | Qt::Key_Return), &EditCommands::addSubTopic2);
        bind(QKeySequence(Qt::CTRL | Qt::Key_Enter), &EditCommands::addSubTopic2);
        bind(QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Enter), &EditCommands::addSubTopic2);
        bind(QKeySequence(Qt::SHIFT | Qt::Key_Insert), &EditCommands::addParentTopic);
        // The user may give Add Parent Topic another key.
        GCustomShortcut::instance()->registerShortcut(m_topicShortcuts.last(), QStringLiteral("AddParentTopic"));
    }

    // Topic group.
    group->setIcon(resourceIcon(homeIcon(QStringLiteral("1_topic.png"))));
    group->setTitle(tr("Topic"));
    {
        group->setObjectName(QStringLiteral("groupTopic"));
        CustomRClickMenu* topicMenu = menuOf();
        topicMenu->setObjectName(QStringLiteral("topicMenu"));
        topicMenu->addAction(topicItem);
        topicMenu->addAction(beforeItem);
        topicMenu->addAction(parentItem);

        QAction* topic = makeAction(window, QStringLiteral("1_topic.png"), tr("Topic"),
                                    tr("<b>Enter</b>: Insert a topic after a selected topic.<br /><b>Shift+Enter</b>: "
                                       "Insert a topic before a selected topic.<br /><b>Shift+Insert</b>: Insert a "
                                       "parent topic for a selected topic."));
        markSkinIcon(topic, QStringLiteral("1_topic.png"));
        connect(topic, &QAction::triggered, this, &EditCommands::addTopic);
        m_topicActions.topic = topic;
        m_guideAnchors.insert(AppFrame::GuideTarget::Topic,
                              group->addAction(topic, Qt::ToolButtonTextUnderIcon, topicMenu,
                                               QToolButton::MenuButtonPopup, largeHomeIcon(QStringLiteral("1_topic.png"))));

        QAction* sub = makeAction(window, QStringLiteral("1_subtopic.png"), tr("Subtopic"),
                                  tr("<b>(Tab, Ins, Ctrl+Enter)</b> <br />Insert a child topic of the selected topic."));
        markSkinIcon(sub, QStringLiteral("1_subtopic.png"));
        applyCommandKeys(sub, QStringLiteral("AddSubTopic"));
        connect(sub, &QAction::triggered, this, &EditCommands::addSubTopic);
        m_topicActions.subtopic = sub;
        m_guideAnchors.insert(AppFrame::GuideTarget::Subtopic,
                              group->addAction(sub, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                                               largeHomeIcon(QStringLiteral("1_subtopic.png"))));

        QAction* floating = makeAction(
            window, QStringLiteral("1_insertshape.png"), tr("Floating Topic"),
            tr("1.Put the mouse pointer on any location you want to add floating topic.<br /><br />2.Double click to "
               "add floating topic directly."));
        SkinIcon::set(floating, largeHomeIcon(QStringLiteral("1_insertshape.png")));
        setCommandKeys(floating, QStringLiteral("AddFloating"), true);
        connect(floating, &QAction::triggered, this, &EditCommands::addFloating);
        m_topicActions.floating = floating;
        group->addAction(floating, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                         largeHomeIcon(QStringLiteral("1_insertshape.png")));

        // The multiple-topics dialog.
        QAction* multiple = makeAction(window, QStringLiteral("1_multiple.png"), tr("Multiple Topics"),
                                       tr("Insert multiple topics together all at once."));
        SkinIcon::set(multiple, largeHomeIcon(QStringLiteral("1_multiple.png")));
        setCommandKeys(multiple, QStringLiteral("AddMutipleTopic"), true);
        connect(multiple, &QAction::triggered, this, &EditCommands::addMultipleTopic);
        m_topicActions.multiple = multiple;
        m_guideAnchors.insert(AppFrame::GuideTarget::MultipleTopics,
                              group->addAction(multiple, Qt::ToolButtonTextUnderIcon, nullptr,
                                               QToolButton::MenuButtonPopup, largeHomeIcon(QStringLiteral("1_multiple.png"))));
    }

}

void EditCommands::fillInsertGroup(RibbonGroup* insert)
{
    // Insert group: the topic kinds first.
    QWidget* window = this->window();
    const auto menuOf = [window] { return shortcutMenu(window); };
    insert->setIcon(resourceIcon(homeIcon(QStringLiteral("1_relationship.png"))));
    insert->setTitle(tr("Insert"));
    SkinIcon::set(insert, QStringLiteral(":/home/image32/home/1_relationship.png"));

    QAction* relationship = createRelationshipAction(window, true);
    CustomRClickMenu* relationMenu = menuOf();
    relationMenu->setObjectName(QStringLiteral("relationshipMenu"));
    relationMenu->addAction(relationship);
    QAction* straight = new QAction(tr("Relationship (straight line)"), window);
    straight->setObjectName(QStringLiteral("Relationship (straight line)"));
    setCommandKeys(straight, QStringLiteral("AddRelatStraight"), true);
    connect(straight, &QAction::triggered, this, &EditCommands::addRelationshipStraight);
    relationMenu->addAction(straight);
    insert->addAction(relationship, Qt::ToolButtonTextUnderIcon, relationMenu, QToolButton::MenuButtonPopup,
                      largeHomeIcon(QStringLiteral("1_relationship.png")));
    m_topicActions.callout = createCalloutAction(window, true);
    m_topicActions.boundary = createBoundaryAction(window, true);
    m_topicActions.summary = createSummaryAction(window, true);
    for (QAction* a : {m_topicActions.callout.data(), m_topicActions.boundary.data(), m_topicActions.summary.data()}) {
        insert->addAction(a, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                          SkinIcon::path(a));
        noDocumentActions()->add(a);
    }

    insert->addSeparator();
}

void EditCommands::fillInsertPicture(RibbonGroup* insert)
{
    // After Note and Mark; Formula, Numbering and More follow.
    QWidget* window = this->window();
    QAction* picture = makeAction(window, QStringLiteral("1_picture.png"), tr("Picture"),
                                  tr("Insert a picture to the selected topic."));
    markSkinIcon(picture, QStringLiteral("1_picture.png"));
    setCommandKeys(picture, QStringLiteral("AddPicture"), true);
    // The picture is the topic commands': without them the button is left out.
    CommandEntries* entries = frame().get<CommandEntries>();
    const bool hasPicture = entries && entries->bind(picture, QStringLiteral("AddPicture"));
    if (hasPicture)
        m_topicActions.picture = picture;
    CustomRClickMenu* pictureMenu = shortcutMenu(window);
    pictureMenu->setObjectName(QStringLiteral("pictureMenu"));
    pictureMenu->addAction(picture);
    if (hasPicture)
        insert->addAction(picture, Qt::ToolButtonTextUnderIcon, pictureMenu, QToolButton::MenuButtonPopup,
                          largeHomeIcon(QStringLiteral("1_picture.png")));
}
