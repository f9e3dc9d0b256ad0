#pragma once
// Clip-art library page of the right side panel: a menu of the shipped
// libraries (with a preview grid while an entry is hovered), a search box,
// and one tool-box section per open library. The open libraries belong to
// the active document; a click on an item inserts it into the selected topic.
#include <QFrame>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPair>
#include <QPointer>

#include "RibbonGallery.h"

class CustomComboBox;
class CustomRClickMenu;
class JXDocument;
class JXLibrary;
class JXPage;
class JXToolBox;
class LibListWidget;
class AppFrame;
class QAction;
class QLabel;
class QToolButton;
class StyleButton;

class LibrariesPage : public QFrame
{
    Q_OBJECT
public:
    LibrariesPage(AppFrame* frame, QWidget* parent);
    ~LibrariesPage() override;

    void createGallery();
    void updateState(JXPage* page);
    Q_INVOKABLE void closeDocLibraries(JXDocument* doc);
    void libAddCurrentShape();

    // The name a search-results section carries for `text`.
    static QString searchResultsName(const QString& text);
    static QString searchLibraryPath() { return QStringLiteral("Search Library Path"); }
    // "<program folder>/library/library.xml".
    static QString libraryListFile();
    // The preview-picture file of a library path from the list file.
    static QString imageFileOf(const QString& libPath);
    // The search index: the program's, else the one in the configuration folder.
    static QString searchIndexFile();

    JXToolBox* toolBox() const { return m_toolBox; }
    CustomRClickMenu* libraryMenu() const { return m_libMenu; }
    CustomComboBox* searchBox() const { return m_searchBox; }
    QLabel* hintLabel() const { return m_hintLabel; }
    Qtitan::RibbonGallery* previewGallery() const { return m_gallery.data(); }
    Qtitan::RibbonGalleryGroup* previewGroup() const { return m_galleryGroup; }
    QList<LibListWidget*> openLists() const { return m_libLists; }
    bool isCached(const QString& path) const { return m_libCache.contains(path); }
    JXLibrary* cachedLibrary(const QString& path) const { return m_libCache.value(path); }
    int recordedSection(JXDocument* doc) const { return m_docCurrent.value(doc, -1); }
    int pendingCloses() const { return m_pendingCloses.size(); }

    bool dialogMode = false;
    bool facadeInsert = false;

public slots:
    // calls of the main window's side panel
    void initPage() { createGallery(); }
    void setDocument(bool rebuild);
    void loadLibraries(bool closeAll);
    void libOpenPredefinedLib(QString libPath);
    void libCloseAll(bool docSwitch = true);
    void libCloseLib(LibListWidget* lib, bool justHide = true);
    void libClickedCloseBtn(QWidget* widget);
    void closeLibWidget();
    void currentLibChanged(int curIdx);
    void libSearch();
    void libDbClickAddShape(QModelIndex qIndex);
    void libMenuAboutToShow();
    void checkedLibAction(QAction* act);
    void hoveredLibAction(QAction* action);
    void leaveLibSubMenu();
    void createSearchXml();
    void createLibNameXml();

signals:
    void doubleClickedFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initLibraryMenu();
    void createLayout();
    void updateGallery(const QString& libPath);
    LibListWidget* addSection(JXLibrary* lib, const QString& title);
    void queueClose(LibListWidget* list, bool justHide);
    JXDocument* activeDocument() const;
    JXPage* activePage() const;
    // The stored path of a document names a file inside the program's library folder.
    static bool storedPathExists(const QString& path);

    JXToolBox* m_toolBox = nullptr;
    AppFrame* m_frame = nullptr;
    StyleButton* m_libButton = nullptr;
    CustomComboBox* m_searchBox = nullptr;
    QToolButton* m_searchButton = nullptr;
    QLabel* m_hintLabel = nullptr;
    QList<LibListWidget*> m_libLists;
    QMap<QString, JXLibrary*> m_libCache;
    QMap<JXDocument*, int> m_docCurrent;
    // close requests waiting for their timer, oldest first
    QList<QPair<QPointer<LibListWidget>, bool>> m_pendingCloses;
    CustomRClickMenu* m_libMenu = nullptr;
    Qtitan::RibbonGalleryGroup* m_galleryGroup = nullptr;
    QPointer<Qtitan::RibbonGallery> m_gallery;   // a child of the main window
    QAction* m_hoveredAction = nullptr;
};
