#pragma once
// The outline page's web view (view type 17): serialises the active page's
// topic tree to JSON for the local outline page and relays the page's
// requests to the outline widget and the main window.
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QVector>

#include <functional>

#include "CefBrowserBase.h"

class CustomRClickMenu;
class JXItem;
class JXMark;
class JXMMShape;
class QAction;
class QPageLayout;
class QTimer;
class JXPage;
class AppFrame;
class OutlineJsonWriter;

class CefOutlineView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefOutlineView(QWidget* parent, QWidget* mainWindow, int viewType, const QString& url);

    // The window of the last outline view made, and its frame while it lives.
    static QPointer<QWidget> s_mainWindow;
    static AppFrame* frame();

    // Picture id -> data URL, kept in "picMap.tmp" between refreshes.
    using PictureCache = QMap<int, QByteArray>;
    static PictureCache parsePictureCache(const QByteArray& text);
    static QByteArray serializePictureCache(const PictureCache& cache);
    static QString pictureCachePath();
    static void removePictureCacheFile();

    // The page's tree as compact JSON: a one-element array holding the root
    // topic, or empty when the page has no main or drilled topic. rows >= 0:
    // only the first rows topics in the outline's order.
    QByteArray treeJsonText(JXPage* page, PictureCache& cache, int rows = -1);
    QJsonArray treeJson(JXPage* page, PictureCache& cache);
    // The JSON array of the topics and their branches.
    QByteArray subTopicsToJson(const QVector<JXMMShape*>& topics, PictureCache& cache);
    // The main topic (else the drilled one) and, when asked, its children
    // in the outline: sub-topics, then the visible floating topics.
    static JXMMShape* treeRoot(JXPage* page, QVector<JXMMShape*>* children);

    // The script that hands the JSON to the page; the JSON is placed in a
    // template literal whose value is exactly the JSON text.
    // A topic's text with each inline text colour that would not read on
    // a white page replaced by one that does.
    static QString readableOnWhite(const QString& html);
    static QString treeScript(const QString& json, bool firstLoad, const QString& callType);
    static QString treeScript(const QByteArray& json, bool firstLoad, const QString& callType);
    static QString templateLiteral(const QString& text);
    static QByteArray templateLiteral(const QByteArray& text);
    static QString outputFileScript(const QString& kind, const QString& fileSaveName);
    // The pages the outline is printed on for its PDF export.
    static QPageLayout pdfPageLayout();

    // HTML pictures referenced by file are sent inline; each img tag keeps its
    // own source in data-src, so the returning text gets it back per tag.
    QString embedPictures(const QString& html);
    static QString restorePictureSources(const QString& text);
    QString emptyTopicHtml(JXMMShape* topic) const;
    static QString clipartSvgBase64(JXItem* clipart);
    static QString clipartSvg(JXItem* clipart);
    QString pageLinkTitle(const QString& target) const;

    // The topic whose branch holds every change of moving topics to targetId
    // (mode "child", "before" or "after") in the tree the page holds: the
    // lowest topic holding their parents and the new one; 0 when that is the
    // root or a topic is not in that tree.
    uint moveBranch(const QVector<int>& topics, uint targetId, const QString& mode) const;
    // The tree to the page after a change that lies in the branch of
    // branchId: only that branch is written again, the rest taken from the
    // tree the page holds; the whole tree when that cannot be (0, no tree).
    void refreshBranch(uint branchId, const QString& callType);
    // Remembers that the undo step made since the step before (its serial)
    // changed only the branch of branchId: its undo and redo refresh that branch.
    void rememberBranchStep(uint branchId, quint64 before);

    bool isFirstLoad() const { return m_firstLoad; }
    // The last script sent with the tree (empty before the first); a large
    // one is not kept once the page has it: then only its size and topics.
    QString lastTreeScript() const { return m_lastTreeScript; }
    int lastTreeScriptSize() const { return m_lastTreeScriptSize; }
    int lastTreeTopics() const { return m_lastTreeTopics; }
    // Topics written for the last tree made: all, or a branch's.
    int lastTopicsWritten() const { return m_topicsWritten; }
    // Pictures this view has turned into data URLs (cached ones not counted).
    int picturesMade() const { return m_picturesMade; }
    void runScript(const QString& script);
    void setWebTheme(int themeCode);
    // The page's skin last asked for: "dark" or "default" (empty before the first).
    QString webTheme() const { return m_webTheme; }

    // ---- edits (CefOutlineEdits.cpp) ----
    // Topic insertion inside an open undo record: a sibling of the selection or a subtopic.
    void insertSiblingForPage(bool before);
    void insertSubTopicForPage();
    static void expandBeforeInsert(JXMMShape* topic);
    // The page's body content merged into the topic's stored HTML (the body rule).
    void applyBodyRule(JXMMShape* topic, QString content, bool cleanXml);
    // html with only its body content replaced; null when html has no body element.
    static QString replaceBodyContent(const QString& html, const QString& content);
    void replaceFoundText(uint topicId, const QString& findText, const QString& replaceText, unsigned flags, bool all,
                          int index);
    // What a drop of the given entries offers: the menu's texts (with their
    // operations) and the mode chosen without asking (-1: ask).
    struct DropPlan
    {
        QStringList entries;
        QStringList menu;
        QStringList operations;
        int directMode = -1;
        int ctrlMode = 0;
    };
    static DropPlan planDrop(const QString& urlList);
    void handleDrop(double x, double y);
    void handleDroppedEntries(double x, double y);
    CustomRClickMenu* dropMenu() const { return dragMenu; }
    QString dragUrls() const { return dragUrlList; }

signals:
    void updateShapeComment();
    void copySlot();
    void pasteSlot();
    void zoomChange(QString text);
    void setTabValue(QString text);
    void changeMapModeSignal();
    void insertPictureSignal();
    void insertCommentSignal();
    void insertHyperLinkSignal();
    void insertAttachmentSignal();
    void setFunctionButtonValueSignal();
    void cefShortcutsSave();
    void cefShortcutsSaveAs();
    void cutSignalInOutline();
    void startNoteEdit();
    void updateStatusBarCountStrSignal();

protected:
    void hideEvent(QHideEvent* event) override;

public slots:
    void cefOutlineSlot();
    void cefOutlineSlot(QString callType);
    void cefLoadStarted();
    void cefSetNotFirstOutline();
    // The page has drawn a tree of the first rows: the whole tree follows.
    void cefRowsShown();
    // The page asks for its PDF export: printed, the file goes back to the page.
    void cefPrintPdf();
    void cefZoomChange(QString json);
    void cefSetTabValue(QString json);
    void cefChangeMapMode();
    void cefInsertPicture();
    void cefInsertComment();
    void cefInsertHyperLink();
    void cefInsertAttachment();
    void cefShapeEditNote();
    // The page's selection, a bracketed id list such as [4,9,12], made the canvas's.
    void cefSetActiveTopic(QString ids);
    void cefUndo();
    void cefRedo();

    // ---- edits (CefOutlineEdits.cpp) ----
    void cefInsertTopic(QString json);
    void cefMoveShape(QString json);
    void cefMoveInEdit(QString json);
    void cefDeleteShape(QString ids);
    void cefDeleteSelectedShape();
    void cefCutSlotInOutline(QString id);
    void cefCopySlotInOutline(QString id);
    void cefPasteSlotInOutline(QString id);
    void cefTogglerTopic(QString json);
    void cefDrillTopic(QString json);
    void cefStopTogglerByFind(QString id);
    void cefExpandLevelChanged(QString level);
    void cefChangeText(QString json);
    void cefMultiSetStyle(QString json);
    void cefReplaceTextByFind(QString json);
    void cefChangeNote(QString body);
    void cefDeleteNote();
    void cefInsertNote();
    void cefOpenHyperlink(QString id);
    void cefEditHyperlink(QString id);
    void cefDeleteHyperlink(QString id);
    void cefOpenAttach(QString index);
    void cefEditAttach(QString index);
    void cefDeleteAttach(QString index);
    void cefEditComment(QString any);
    void cefRemoveComment(QString index);
    void cefChangeMarkItem(QString json);
    void cefRemoveTag(QString json);
    void cefEditTag(QString json);
    void cefDeletePic(QString id);
    void cefChangePicSize(QString json);
    void cefMovePicture(QString json);
    void cefHighPicture(QString json);
    void cefPrevPictureOrEdit(QString id);
    void cefDragDataInOutline(QString json, QString urls);
    void cefOutDragEvent(QString json);
    void dragMenuTriggeredInOutline(QAction* act);

private:
    void connectMainWindow();
    void writeTopic(OutlineJsonWriter& json, JXMMShape* topic, bool root, const QVector<JXMMShape*>& subs,
                    PictureCache& cache);
    void writeSubTopics(OutlineJsonWriter& json, const QVector<JXMMShape*>& topics, PictureCache& cache);
    QByteArray markIconUrl(JXMark* mark);
    QByteArray clipartSvgCached(JXItem* clipart);
    QByteArray pictureUrl(class JXImage* image, bool root, PictureCache& cache);
    // What a picture's data URL is made from; a change drops the cached one.
    struct PictureSource
    {
        QByteArray bytes;
        QString path;
        QSizeF size;
        bool operator==(const PictureSource& o) const;
    };
    static PictureSource pictureSource(class JXImage* image);

    // Hands the tree to the page (the first refresh's call or a later one):
    // only what changed when the page holds the last whole tree sent.
    void sendTree(QByteArray json, bool firstLoad, const QString& callType);
    // The changes from the tree the page holds to json (its spans in
    // m_spans): topics' own members and sub-topic lists; empty when the whole
    // tree is the better thing to send.
    QByteArray treeChanges(const QByteArray& json) const;
    // Where they can be, in m_spans and in the spans sent (the rest is the same).
    struct SpanRange
    {
        int from = 0;
        int to = -1;
        int wasFrom = 0;
        int wasTo = -1;
    };
    SpanRange m_changedSpans;
    void forgetSentTree();
    // The tree JSON of the page with the picture cache file read and kept.
    QByteArray pageTreeJson(JXPage* page, int rows);
    static PictureCache readPictureCache();
    static void writePictureCache(const PictureCache& cache);
    // The place of a topic in the tree the page holds, -1 when it is not there.
    int sentSpanOf(uint id) const;
    // The span holding span k in the tree the page holds, -1 for the root.
    int sentParentOf(int k) const;
    // The tree with the branch of branchId written again, to the page; false
    // when only the whole tree can be sent.
    bool sendBranch(JXPage* page, uint branchId, const QString& callType);
    // The branch whose changes the last undo (or redo) took back (made again), 0 when unknown.
    uint historyBranch(JXPage* page, bool undo) const;
    // The whole tree after its first rows, and the map's selection.
    void sendWholeTree();
    // The canvas view's selection to the page; the script shows the topics among the items.
    void sendSelection();
    static QString selectionScript(const QVector<JXItem*>& items);

    bool m_firstLoad = true;
    // A tree of the first rows was sent: the whole one follows with this call type.
    bool m_wholeTreePending = false;
    QString m_wholeTreeCallType;
    // Sends the whole tree when the page does not tell it has drawn the first rows.
    QTimer* m_wholeTreeTimer = nullptr;
    // Topics still to write in a tree of the first rows only; -1: all.
    int m_rowBudget = -1;
    // The last drag that entered the page: its JSON and its files as URLs.
    QString dragMimeJson;
    QString dragUrlList;
    CustomRClickMenu* dragMenu = nullptr;
    QString m_lastTreeScript;
    int m_lastTreeScriptSize = 0;
    int m_lastTreeTopics = 0;
    // Topics in the last tree JSON made, and those written for it.
    int m_jsonTopics = 0;
    int m_topicsWritten = 0;
    // Where each topic of the last tree JSON made lies in it: its object,
    // the "subs" member in it (its comma included) and its place in the tree.
    struct TopicSpan
    {
        uint id = 0;
        uint parentId = 0;
        int index = 0;
        int childCount = 0;
        int start = 0;
        int subsKey = 0;
        int subsEnd = 0;
        int end = 0;
    };
    QVector<TopicSpan> m_spans;
    int m_spanParent = -1;
    // m_spans are of a whole tree.
    bool m_spansWhole = false;
    // The whole tree the page holds and the changes sent since (the page counts them too).
    bool m_pageHasTree = false;
    QByteArray m_sentJson;
    QVector<TopicSpan> m_sentSpans;
    int m_sentChanges = 0;
    // The branch the next refresh writes again (0: the whole tree).
    uint m_refreshBranch = 0;
    // Undo steps (by serial) whose changes lie in one branch of a page's tree.
    struct BranchStep
    {
        JXPage* page = nullptr;
        uint rootId = 0;
        uint branchId = 0;
    };
    QHash<quint64, BranchStep> m_branchSteps;
    // The buffer the next tree JSON is written into, and the last whole tree's size.
    QByteArray m_spareJson;
    int m_lastJsonSize = 0;
    // Source -> data URL of pictures inlined from topic HTML.
    QHash<QString, QString> m_pictureSourceMap;
    // Picture id -> what the cached data URL was made from.
    QHash<int, PictureSource> m_pictureSignatures;
    // Pictures in the last tree JSON made.
    QSet<int> m_treePictures;
    int m_picturesMade = 0;
    QString m_webTheme;
    // Mark icon (pixmap cache key) -> data URL.
    QHash<qint64, QByteArray> m_markIcons;
    // Group and name of a mark without a picture of its own -> data URL of its drawn stand-in.
    QHash<QString, QByteArray> m_drawnMarkIcons;
    struct ClipartSvg
    {
        QByteArray bytes;
        QSizeF size;
        QByteArray svg;
    };
    QHash<uint, ClipartSvg> m_cliparts;
};
