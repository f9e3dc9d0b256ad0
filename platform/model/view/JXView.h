#pragma once
// The view interface of the engine: view state, the command surface on the
// active page and the 36 call-backs a canvas overrides (slot order fixed).

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "JXObjectRef.h"
#include "TextFindResult.h"
#include "JXUndoKind.h"
#include "JXViewEvent.h"

class JXDocument;
class JXPage;
class JXOpeObject;
class JXText;
class JXMark;
class JXTool;
class JXFloat;
class JXItem;
class JXMMShape;
class JXImage;
class JXTable;
class JXMultiSel;
class JXShapeFormat;
class JXLineFormat;
class JXShadow;
class JXTextFormat;
class JXColor;
class JXSelectTool;
class MdDataSheet;
class QMimeData;
class QPainter;
class QTimer;
struct TextFindResult;

class JXView
{
public:
    static constexpr int NOPOS = 2100000000;

    JXView();
    virtual ~JXView();

    // ---- call-backs, slot order 0..35 -------------------------------------
    virtual QString currentUserName();                                   // 0
    virtual void showHintToolTip(QPointF globalPos, QString text);       // 1
    virtual void showTopicTextWidthDialog();                             // 2
    virtual void armTextEditing();                                       // 3
    virtual bool saveCloudCopy(JXDocument* doc, QString localFile);      // 4
    virtual void repaintChanged();                                       // 5
    virtual void repaintView();                                          // 6
    virtual bool onViewEvent(int code, int first, int second);           // 7
    virtual void setToolCursor(int id);                                  // 8
    virtual bool isViewFullScreen();                                     // 9
    virtual void notifySlideTitle(bool shown);                           // 10
    virtual void armAutoSave(JXDocument* doc);                           // 11
    virtual void stopAutoSave(JXDocument* doc, bool remove);             // 12
    virtual QRectF editorPageRect();                                     // 13
    virtual QRect visibleSceneRect();                                    // 14
    virtual QRect visiblePageRect(bool fromPageOrigin);                  // 15
    virtual QSizeF sceneSize();                                          // 16
    virtual QPointF centerPtInPage();                                    // 17 (engine's own)
    virtual QRectF pageRectToViewport(QRectF pageRect);                  // 18
    virtual QRectF viewportRectToPage(QRect viewRect);                   // 19
    virtual void scrollToMainTopic(JXPage* page);                        // 20
    virtual QPointF ratioToPagePoint(double rx, double ry);              // 21
    virtual QPointF viewportCornerPoints(QPointF& bottomRight);          // 22
    virtual bool warnNewerVersion();                                     // 23
    virtual bool askDocumentPassword(QString filePath, QString* password); // 24
    virtual void prevPictureOrEditFormula(JXImage* image);               // 25
    virtual bool checkMemory(int limitKB);                               // 26
    virtual void setClipboardData(QMimeData* data);                      // 27
    virtual QMimeData* clipboardData();                                  // 28
    virtual bool confirmDeleteObjects(QVector<JXItem*> items, bool skipSlideQuestion); // 29
    virtual bool replaceMainIdea(JXMMShape* topic, bool ask);            // 30
    virtual bool isOutlineMode();                                        // 31
    virtual void endEditing();                                           // 32
    virtual QPixmap checkInsertPicture(QPixmap pixmap);                  // 33
    virtual void uploadCoopImage(QByteArray data, QString name);         // 34
    virtual void createCoopFile(QString name, QByteArray data);          // 35


    // ---- documents and pages -------------------------------------------------
    JXDocument* newDocument(bool fromFile, int tabIndex);
    void setActDocument(JXDocument* doc, bool notify);
    void setActDocument(int index);
    void removeDocument(JXDocument* doc);
    int isDocumentOpened(QString path) const;
    int indexOfDoc(JXDocument* doc) const;
    JXDocument* docByIndex(int i) const;
    void addMainIdea();
    void setActivePage(JXPage* page, bool refresh, bool notify);
    void setActiveTool(int type);
    void zoom(double factor, bool fromFit);
    QSize sceneIdealSize();
    void draw(QPainter* painter, int flags, QRectF pageRect);
    QPointF pageToScene(QPointF p) const;
    QRectF pageToScene(QRectF r) const;
    QPointF sceneToPage(QPointF p) const;
    QRectF sceneToPage(QRectF r) const;
    void clearCache();
    void clearTempData();
    void clearDirty();
    void updateFloatings();
    void updateFloatingsAsNeed();
    void viewUpdate(QRectF pageRect);
    void viewUpdateTool(QRectF pageRect);
    void viewUpdateClient(bool full);
    void updateOperatingCpts(bool);
    // Page scrolling: store the centre and ask the view to show it (event 14).
    void scrollToPt(QPointF pagePt, bool notify);
    QPointF scrollPreviewRate() const;

    // ---- editing and selection -------------------------------------------------
    void engineEndEditing();        // the engine part of endEditing (call-back 32 runs it)
    bool startTextEdit(JXText* text, QPointF clickPt);
    // Fills the shared editor with the text at the page zoom, caret at the end.
    void fillEditor(JXText* text);
    // Scales the edited text in the editor after a zoom change.
    void rescaleEditor(double ratio);
    bool isEditting() const;
    JXMMShape* activeMMShape() const;
    QVector<JXMMShape*> allMMShapesActive() const;
    void selectObject(JXOpeObject* obj, bool notify);
    void selectItems(const QVector<JXItem*>& items, bool notify);   // one, several or none
    QVector<JXItem*> selectedItems() const;
    // Lets go of every page object the view and its tools point at (selection,
    // hovered, clicked and pressed objects, drop target) without reading them:
    // an undo step is about to replace or delete them.
    void forgetObjects();
    void selectAll();
    void selectAllShapes(int code);
    JXOpeObject* selectNextForDelete(QVector<JXItem*> items);
    void expandLevelChanged(int index);
    void clearRelationship();

    // ---- topic commands ----------------------------------------------------------
    JXMMShape* insertSubTopic();
    JXMMShape* insertTopic(int before);
    JXMMShape* insertParentTopic();
    JXMMShape* insertFloatingAlone();
    JXMMShape* insertFloatingAt(QPointF pagePt);
    JXMMShape* insertCallout();
    bool insertRelationship(bool start, JXMMShape* target = nullptr);
    bool insertBoundary(bool summary);
    bool moveShapeBySyllabus(QVector<int> ids, int targetId, QString mode);
    // Move (re-parent) topics: under parent at index (null parent = free at pos).
    // mapSide (1 right, -1 left) fixes the side of topics moved under the main idea.
    bool moveTopics(const QVector<JXMMShape*>& topics, JXMMShape* parent, int index, QPointF freePos,
                    int undoKind = JXUndoKind::MoveShape, int mapSide = 0);
    bool replaceShapeText(JXMMShape* topic, QString oldText, QString newText, bool notify);
    void toggleCollapse(JXMMShape* topic);
    // >>> layout: side of the selected main topics around the main idea of a
    // map (0 automatic, 1 right, -1 left), one undo step; false when nothing changed
    bool setTopicMapSide(int side);
    // Picture from a file on the selected topic (replacing its picture), or a
    // free picture in the middle of the view; one undo step. False when the
    // file is no picture or the view refused it (call-back 33).
    bool insertPicture(QString path);
    // Formula picture from a data address ("data:image/png;base64,..."): a new
    // picture on the selected topic (replacing its picture) or free in the
    // view; with isNew false it replaces the selected formula picture. The
    // picture keeps formula and suffix for editing; one undo step.
    bool insertMathFormula(const QString& formula, const QString& imgData, const QString& suffix, bool isNew);
    // The picture of a data address of a PNG or JPEG; null for anything else.
    static QPixmap pixmapFromDataUrl(const QString& imgData, QString* suffix = nullptr);
    // Table picture: isNew puts it on the selected topic (replacing its picture)
    // or free in the view; otherwise it replaces picture and table of the
    // selected table picture. Keeps a copy of table; one undo step.
    bool insertTablePicture(QPixmap pix, QString format, JXTable* table, bool isNew, bool);
    // <<< layout

    // ---- marks (JXViewMarks.cpp) -------------------------------------------------
    // Puts the mark on every selected topic ("Insert Mark"); replaceInGroup (or an
    // exclusive group) replaces the topic's other marks of that group. False when
    // nothing changed (no undo step then).
    bool insertMark(const QString& group, const QString& mark, bool replaceInGroup);
    // Removes the clicked mark (m_markUnderMouse) of the selected topic; all = its whole group.
    bool removeShapeMark(bool all);
    // Takes the mark off the selected topics when every one of them carries
    // it ("Insert Mark"); false (nothing changed) otherwise.
    bool removeSameMark(const QString& group, const QString& mark);
    // Takes the mark off the selected topics that carry it ("Delete Mark").
    bool removeMark(const QString& group, const QString& mark);

    // ---- clipboard and delete ------------------------------------------------------
    void copyShape();
    void copyInsertSubTopic();
    bool cutShape();
    void pasteShape();
    void pasteSpecial(QString key);
    void deleteShape();
    void deleteTopicOnly();
    void deleteShapes(JXItem* selection);
    // Topics from outline rows under the selected topic, one undo step
    // ("Insert Topic"); rows without text are skipped (their children go to
    // the nearest kept ancestor), rows whose parent is missing attach to the
    // selection. Returns the number of topics made.
    int insertMultiTopic(MdDataSheet& sheet);
    // Topics from outline rows under the page's main idea (underMainIdea) or
    // the selected topic, one undo step; firstRowIsMainIdea puts a first
    // level-0 row on the main idea. asFloating is kept for the callers' form:
    // rows always become subtopics. Returns the number of topics added.
    // pause, when given, is called often between pieces of a large build with
    // the work done of the total (it may return to the event loop): until the
    // last piece the new topics are neither laid out nor shown, and the undo
    // step stays open.
    using BuildPause = std::function<void(int done, int total)>;
    int insertMarkdownData(MdDataSheet& sheet, bool firstRowIsMainIdea, bool underMainIdea, bool asFloating,
                           const BuildPause& pause = {});
    // Makes the texts the rows' topics will show (code blocks and tables as
    // plain text; known holds some of them made ahead), for
    // insertMarkdownData. Touches no widget, so it may run off the window's thread.
    static void prepareMarkdownTexts(MdDataSheet& sheet, const QHash<QString, QString>& known = {});
    // The texts topics show for rows of these texts that are code blocks or tables, by row text.
    static QHash<QString, QString> markdownBlockTexts(const QStringList& texts);

    // ---- formats (pv = preview) --------------------------------------------------------
    void setFillColor(JXColor color, bool pv);
    void setLineFmtColor(JXColor color, bool pv);
    void setBranchFillColor(JXColor color, bool pv);
    void setBranchLineColor(JXColor color, bool pv);
    void setLineFmtWeight(double px, bool pv);
    void setBranchLineWidth(double px, bool pv);
    void setLineFmtDash(int dash, bool pv);
    void setBranchLineDash(int dash, bool pv);
    void setLineFmtArrow(int code, bool pv);
    void setBranchLineArrow(int code, bool pv);
    void setBranchThickness(int index, bool pv);
    void setLineFormat(const JXLineFormat& line, unsigned mask, bool pv);
    void setFillNoneOrSolid(bool none, bool pv);
    void setLineFmtNone(bool pv);
    // Lines turned off get the theme's line colour back; others stay.
    void setLineFmtOn(bool pv);
    void replaceShape(unsigned style, bool pv);
    void setShadowMode(int preset, bool pv);
    void setTextFormat(const JXTextFormat& fmt, unsigned mask, bool pv, bool sameType);
    void setFormat(JXShapeFormat& fmt, unsigned mask, bool released);
    void setShadow(JXShadow& shadow, unsigned mask, bool, bool released);
    void hoverLeave(unsigned kind, bool);
    void hoverLeavePage();
    QColor refectMoreColor(unsigned kind);
    void changeClloutLinkMode(bool lineMode);
    void setPathTextStyle(int style);
    // Picture size of the selected picture, or of every picture of the page;
    // one undo step each, nothing when the size is not positive.
    void setMapImageSize(double width, double height);
    void setMapAllImagesSize(double width, double height);
    // Position of the selected pictures around their topics' text (0 top,
    // 1 left, 2 bottom, 3 right, 4 behind the text).
    void setMapImagePosition(int position, bool pv, const QString& undoName);
    // The active topic's picture behind its text, one undo step named undoName:
    // path loads a picture first (replacing the topic's own); an empty path
    // uses the picture the topic has. False when nothing changed.
    bool setImageBackMode(const QString& path, JXImage* image, const QString& undoName);
    void setMapConnectorStyle(int style, bool pv, QString undoName);
    void setMapLayout(unsigned code, QString undoName);
    void setMapNumbering(int style, int depth, QString undoName);
    void setMapSpacing(int v, bool horizontal, QString undoName);
    void setUpLayoutAny(bool on, bool, bool, bool);
    bool isPreviewing() const;

    // ---- themes and page -------------------------------------------------------------------
    void changeTheme(unsigned id, bool pv, bool cover);
    void changeThemeColor(unsigned id, bool pv, bool cover);
    void changeThemeText(unsigned id, bool pv, bool cover);
    void changeRainbowMode(int mode, bool pv, bool cover);
    void changeLineEffect(int effect, bool pv);
    void setPageFillColor(JXColor color, bool pv);
    void setPageTextureFill(QString path, int n, bool pv);
    void setPagePictureFill(QString path, bool fit);
    void removePageBkgnd();
    void removeWatermark();
    void setWatermark(QString text, bool diagonal, bool pv);

    // ---- find and replace ------------------------------------------------------------------
    int findTextStr(QString text, unsigned flags, bool mapChanged, TextFindResult target);
    int replaceTextStr(QString find, QString replace, unsigned flags, bool all);
    void gotoFindShape(uint pageId, uint topicId, unsigned flags, bool);
    int findIndex = 0;
    QString lastFindText;
    unsigned lastFindFlags = 0;
    QVector<JXPage*> findPages;
    QVector<TextFindResult> findResults;

    // ---- notifications used by commands and tools -----------------------------------------
    // Close an undo step opened with ActionManager::preUndoAction, relayout, and raise
    // the events of a change: content event, 32, 0 when the selection changed, 13, repaint.
    bool finishCommand(int contentEvent, bool selectionChanged, bool relayout = true, int extraEvent = 0);
    void notifyRepaint(bool full);
    JXSelectTool* selectTool() const;

    // ---- event raising -----------------------------------------------------
    // Raise an event through onViewEvent unless the active document suppresses
    // events; inside a batch, events are queued and raised once at the end
    // (de-duplicated by code).
    bool raiseEvent(int code, int first = NOPOS, int second = NOPOS);
    void beginEventBatch();
    void endEventBatch();
    bool isInEventBatch() const { return m_batchDepth > 0; }

    // ---- statics -------------------------------------------------------------
    static QList<JXDocument*> s_documents;
    static bool s_isFirstShowTest;
    static bool s_isFirstUse;
    static bool s_isFullTravel;
    static JXPage* s_copiedPage;
    static bool colorAboutEqualTo(QColor a, QColor b);
    // Measures and lays out every page of the open documents again: the fonts
    // the configuration gives topics (the default font) changed.
    static void remeasureOpenDocuments();

    // ---- state (read and written by the program) -----------------------------
    JXDocument* m_document = nullptr;      // active document
    JXPage* m_page = nullptr;              // active page
    JXOpeObject* m_selection = nullptr;    // null, one object or a JXMultiSel
    JXText* m_editText = nullptr;          // text being edited
    JXMark* m_markUnderMouse = nullptr;
    JXTool* m_tool = nullptr;              // current tool
    bool m_updatesSuspended = false;
    bool m_fullRepaintPending = false;
    QRectF m_coveredPageRect;              // page area the view covers
    QRectF m_extraDirtyRect;
    bool m_operationInProgress = false;
    JXObjectRef m_formatPainterSource;     // read by the format-painter tool
    int m_cursorId = 1;
    QPointF m_lastMousePagePt;
    void* m_contextMenuSuppress = nullptr;
    JXFloat* m_float = nullptr;            // floating layer
    int m_floatButtonCode = 0;             // set on a float-button release
    JXOpeObject* m_floatPressedObject = nullptr;
    JXMMShape* m_dropTarget = nullptr;
    JXItem* m_dropAttachParent = nullptr;
    JXOpeObject* m_dragPreview = nullptr;  // JXItem or JXMultiSel
    QPixmap m_pagePicture;                 // cached page picture
    QMap<JXDocument*, QTimer*> autoSaveTimers;
    QTimer* pendingAutoSaveTimer = nullptr;
    int m_editZoom = 10;                   // kept edit zoom x this / 10
    bool m_straightRelationship = false;
    JXOpeObject* m_clickedObject = nullptr; // clicked-info record
    int m_clickedCode = 0;                  // 800-805
    bool m_inputMethod = false;
    bool m_travelling = false;

    JXDocument* document() const { return m_document; }
    JXPage* page() const { return m_page; }
    JXOpeObject* selection() const { return m_selection; }
    JXTool* tool() const { return m_tool; }

    // True while the active document's edit-event suppression flag is set.
    bool eventsSuppressed() const;

private:
    int m_batchDepth = 0;
    QVector<QPair<int, QPair<int, int>>> m_queuedEvents;
    QMimeData* m_ownClipboard = nullptr;   // clipboard of a view without a canvas
    JXSelectTool* m_ownTool = nullptr;
    JXMultiSel* m_ownMultiSel = nullptr;
    int m_lastPageCount = -1;             // page count at the last code-10 notice
    bool removeMarkFrom(const QVector<JXMMShape*>& topics, const QString& group, const QString& mark, int undoKind);

public:
    bool m_inOwnPush = false;             // finishCommand is pushing its step
    bool m_relayingOut = false;

private:

public:
    // Active preview: what to restore when it ends (one at a time).
    struct PreviewState;
    PreviewState* m_preview = nullptr;
    void endPreview(bool restore);
    void beginPreview(int kind);
};
