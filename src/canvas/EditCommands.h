#pragma once
// The canvas's editing commands: clipboard, delete, paste, multiple topics,
// undo and redo, and the commands that add topics, with the Home page's
// Clipboard, Topic and Insert groups that run them.
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>

#include "AppFrame.h"

class QAction;
class QMenu;
class QKeySequence;
class QShortcut;
class GalleryMenu;
class WidgetGalleryUndo;
class JXPage;
class JXView;
class MdiView;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
class RibbonGroup;
}

class EditCommands : public FrameCommands
{
    Q_OBJECT
public:
    // Adds its commands to the window's command table.
    // Fills the Home page's Clipboard and Topic groups, and the topic kinds
    // and Picture of its Insert group, when the window makes them.
    explicit EditCommands(AppFrame& frame);
    // Clipboard, topic and insert entries follow the selection and the clipboard.
    void updateActionStates(const ActionStateChange& change) override;
    // The Topic and Insert groups' entries whose state follows the selection
    // (topicItem, before and parent are the Topic button's menu entries).
    struct TopicActions
    {
        QPointer<QAction> topic, topicItem, before, parent, subtopic, floating, multiple, callout, boundary, summary,
            picture;
    };
    const TopicActions& topicActions() const { return m_topicActions; }

    // Topics a page may hold before adding one warns (once, when the page
    // passes it).
    static constexpr int kNodeLimit = 30000;

    QAction* pasteAction() const { return m_actionPaste; }
    QAction* pasteSpecialAction() const { return m_actionPasteSpecial; }
    QAction* cutAction() const { return m_actionCut; }
    QAction* copyAction() const { return m_actionCopy; }
    // A Clipboard group command of the window: its keys (the custom-key table
    // may replace them) and its menu text; without keys it is only recorded.
    static QAction* makeClipboardAction(QWidget* window, const QString& text, const QString& icon,
                                        bool withKeys, const QString& toolTip, const QString& command);
    QAction* createRelationshipAction(QObject* owner, bool withShortcut);
    QAction* createCalloutAction(QObject* owner, bool withShortcut);
    QAction* createBoundaryAction(QObject* owner, bool withShortcut);
    QAction* createSummaryAction(QObject* owner, bool withShortcut);
    QList<QShortcut*> topicShortcuts() const { return m_topicShortcuts; }
    // The buttons of the Topic group the beginner guide points at ("Topic",
    // "Subtopic", "Multiple Topics"); null when missing.
    QWidget* guideAnchor(AppFrame::GuideTarget target) const { return m_guideAnchors.value(target); }
    // The quick-access undo pop-up: its gallery lists the steps, most recent
    // first (a click on entry i undoes i + 1 steps).
    void refreshUndoHistory(Qtitan::RibbonGalleryGroup* group, Qtitan::RibbonGallery* gallery, GalleryMenu* menu);
    // That pop-up, made on first use, refreshed each time it opens.
    GalleryMenu* undoHistoryMenu();

public slots:
    void copySlot();
    void copyInsertSlot();
    void cutSlot();
    void delCurrentShape();
    void delTopicAndSubShape();
    void editingStaticInfo();
    void deleteStaticInfo();
    void pasteSlot();
    void pasteSpecial();
    void addMultipleTopic();

    void undoSlot();
    void redoSlot();
    void undoItemPressed(Qtitan::RibbonGalleryItem* item);

    void addTopic();
    void addTopicBefore();
    void addSubTopic();
    void addSubTopic2();
    void addParentTopic();
    void addFloating();
    void addCallout();
    void addRelationship();
    void addRelationshipStraight();
    void addBoundary();
    void addSummary();

public:
    // More (add) or less of its parent's sector for the selected topic in the
    // ring layouts, one undo step; false when nothing changed (EditSectorWeights.cpp).
    bool changeSectorWeight(bool add);
    // Delete of the selected topics (a slide of one is asked about first), and the
    // model's questions before it deletes or replaces the main idea (EditDeleteQuestions.cpp).
    void deleteSelectedTopics();
    bool confirmDeleteObjects(QVector<class JXItem*> items, bool skipSlideQuestion);
    bool replaceMainIdea(class JXMMShape* topic, bool ask);

private:
    void fillClipboardGroup(Qtitan::RibbonGroup* group);
    void fillTopicGroup(Qtitan::RibbonGroup* group);
    void fillInsertGroup(Qtitan::RibbonGroup* insert);
    void fillInsertPicture(Qtitan::RibbonGroup* insert);
    // The siblings' share at the last reduction of a topic.
    QMap<class JXMMShape*, double> m_sectorMemory;
    // The slide question was answered before the model asks again.
    bool m_slidesConfirmed = false;
    MdiView* view() const { return frame().mdiView(); }
    void runClipboardCommand(int command);
    bool isBackstageShown() const;
    bool insertGuard() const;
    void checkNodeLimit();
    // The undo history pop-up and the first-edit record follow the document's steps.
    void followUndoSteps(JXView* view);

    // Ribbon commands kept off while no document shows.
    class NoDocumentActions* noDocumentActions();
    class NoDocumentActions* m_noDocument = nullptr;
    QAction* m_actionPaste = nullptr;
    QAction* m_actionPasteSpecial = nullptr;
    QAction* m_actionCut = nullptr;
    QAction* m_actionCopy = nullptr;
    TopicActions m_topicActions;
    // The system clipboard's say on pasting into the canvas, asked once per change.
    bool m_pasteKnown = false;
    bool m_canPaste = false;
    QList<QShortcut*> m_topicShortcuts;
    QMap<AppFrame::GuideTarget, QPointer<QWidget>> m_guideAnchors;
    QPointer<GalleryMenu> m_undoMenu;
    Qtitan::RibbonGalleryGroup* m_undoGalleryGroup = nullptr;
    WidgetGalleryUndo* m_undoGallery = nullptr;
    // Pages above the node limit that were warned about.
    QList<QPointer<JXPage>> m_pagesOverLimit;
};
