#pragma once
// The view interface of the engine: view state, the command surface on the
// active page and the 36 call-backs a canvas overrides (slot order fixed).

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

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
class QMimeData;
class QPainter;
class QTimer;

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
    JXOpeObject* m_formatPainterSource = nullptr;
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
};
