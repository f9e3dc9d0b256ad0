/*
 * Runs the clip-art panel: a menu of library files, a search box and a tool box with one list per
 * open library. Loaded libraries live in m_libCache, keyed by stored path, and the lists only
 * point at them; search results stay outside the cache and are deleted along with their list. The
 * document holds the paths it has open, from which loadLibraries rebuilds the sections, and
 * m_docCurrent remembers the current section per document. Closing goes through a queue and a
 * timer. createGallery must run first, since opening, loading and searching return at once without
 * a tool box.
 */
#include "LibrariesPage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXItem.h"
#include "JXLibrary.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXViewClipart.h"
#include "JXToolBox.h"
#include "LibListWidget.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "RibbonGallery.h"
#include "RuningLog.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "TopicScale.h"
#include "SkinIcon.h"

using Qtitan::RibbonGallery;
using Qtitan::RibbonGalleryGroup;

namespace {

// The delay lets the click or menu signal that asked for the close finish before the list and its
// section are taken apart.
constexpr int kCloseDelayMs = 100;
constexpr int kMaxOpenLibraries = 10;
// Makes eight full rows of six in the preview.
constexpr int kMaxPreviewPictures = 48;

QString smallOrLarge(const QString& name)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/") : QStringLiteral(":/dock/image/dock/"))
        + name;
}

} // namespace

// Builds no child widgets; that is left to createGallery, and updateState does nothing until then.
LibrariesPage::LibrariesPage(AppFrame* frame, QWidget* parent)
    : QFrame(parent, Qt::WindowFlags()), m_frame(frame)
{
    setObjectName(QStringLiteral("LibrariesPage"));
    if (frame) {
        setFont(JXVersion::menuFont());
        setFrameStyle(0);
    }
}

LibrariesPage::~LibrariesPage()
{
    delete m_gallery.data();   // lives on the main window
    m_pendingCloses.clear();
    // lists go with the tool box; their search libraries and the cache here
    for (LibListWidget* list : qAsConst(m_libLists))
        if (JXLibrary* lib = list->library(); lib && lib->isSearched())
            delete lib;
    // libSearch never puts its results in the cache, so nothing deleted by the loop above is
    // deleted again here.
    qDeleteAll(m_libCache);
}

QString LibrariesPage::libraryListFile()
{
    return JXLibrary::programLibraryFolder() + QStringLiteral("/library.xml");
}

// Swaps the extension of a library for that of its picture file: "/Maps/Flags.jxt" becomes the
// program folder plus "/Maps/Flags.jxl". The path must start with a slash, as none is added.
QString LibrariesPage::imageFileOf(const QString& libPath)
{
    QString p = JXLibrary::programLibraryFolder() + libPath;
    p.replace(QStringLiteral(".jxt"), QStringLiteral(".jxl"));
    p.replace(QStringLiteral(".mdt"), QStringLiteral(".mdl"));
    return p;
}

// An index in the program's library folder wins over one in the configuration folder. An empty
// result means there is neither, and libSearch then stops.
QString LibrariesPage::searchIndexFile()
{
    const QString name = QStringLiteral("index_") + JXVersion::langBrev() + QStringLiteral(".xml");
    const QString own = JXLibrary::programLibraryFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(own))
        return own;
    const QString fallback = JXFilePathManager::configPath(QString()) + QLatin1Char('/') + name;
    return QFileInfo::exists(fallback) ? fallback : QString();
}

// The name is also an identity: libSearch compares it with the name of the shown results to see
// whether the same text was searched before.
QString LibrariesPage::searchResultsName(const QString& text)
{
    return tr("Search Results for ") + QStringLiteral(" \"") + text + QLatin1Char('"');
}

// Null without a frame, a view or a document, so callers have to test the result before they use
// it.
JXDocument* LibrariesPage::activeDocument() const
{
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    return view ? view->m_document : nullptr;
}

JXPage* LibrariesPage::activePage() const
{
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    return view ? view->m_page : nullptr;
}

// ---- building ----------------------------------------------------------------------

void LibrariesPage::createGallery()
{
    // The tool box doubles as the mark that everything is built, so a second call changes nothing.
    if (m_toolBox)
        return;
    // The menu has to exist before the layout, because createLayout hands it to the library
    // button.
    initLibraryMenu();
    createLayout();
    m_galleryGroup = RibbonGalleryGroup::createGalleryGroup(this);
    m_galleryGroup->setSize(QSize(56, 56));
    m_gallery = new RibbonGallery(this);
    // As a child of the main window the preview can lie outside the panel's own area;
    // hoveredLibAction therefore places it in window coordinates.
    if (m_frame)
        m_gallery->setParent(m_frame->frameWindow());
    m_gallery->setObjectName(QStringLiteral("libraryPreview"));
    m_gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_gallery->setGalleryGroup(m_galleryGroup);
    m_gallery->hide();
}

void LibrariesPage::initLibraryMenu()
{
    m_libMenu = new CustomRClickMenu(this, 0, 0);
    m_libMenu->setObjectName(QStringLiteral("libraryMenu"));
    m_libMenu->setIconColumn(true);
    m_libMenu->setMinimumWidth(105);
    connect(m_libMenu, &QMenu::triggered, this, &LibrariesPage::checkedLibAction, Qt::UniqueConnection);
    m_libMenu->clear();

    bool ok = false;
    const QDomDocument doc = JXFilePathManager::loadXmlFile(libraryListFile(), &ok);
    // Without the list file the menu stays empty and the slots for showing and hovering are not
    // connected.
    if (!ok)
        return;
    const QDomElement root = doc.firstChildElement(QStringLiteral("Library"));
    // The file has two levels, groups and entries, but the menu is flat: a group's name matters
    // only when it marks a separator.
    for (QDomElement group = root.firstChildElement(); !group.isNull(); group = group.nextSiblingElement()) {
        const QString groupName = group.attribute(QStringLiteral("Name"));
        if (groupName == QLatin1String("SEPARATOR")) {
            m_libMenu->addSeparator();
            continue;
        }
        if (!group.hasChildNodes())
            continue;
        for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString text = LocalizeUtil::getLocalGallaryName(e.attribute(QStringLiteral("Name")));
            // The test runs on the localized text, so a translation must leave this word
            // unchanged.
            if (text == QLatin1String("SEPARATOR")) {
                m_libMenu->addSeparator();
                continue;
            }
            QAction* act = m_libMenu->addAction(text);
            // The tick carries the meaning of a click: checkedLibAction opens a library whose
            // entry has just become checked and closes one that has become unchecked.
            act->setCheckable(true);
            act->setData(e.attribute(QStringLiteral("Path")));
        }
        // every slot below tolerates a repeated delivery
        connect(m_libMenu, &QMenu::aboutToShow, this, &LibrariesPage::libMenuAboutToShow, Qt::UniqueConnection);
        // These connections are made once per group, and UniqueConnection keeps each of them
        // single.
        connect(m_libMenu, &QMenu::hovered, this, &LibrariesPage::hoveredLibAction, Qt::UniqueConnection);
        connect(m_libMenu, &CustomRClickMenu::leavePupop, this, &LibrariesPage::leaveLibSubMenu, Qt::UniqueConnection);
        connect(m_libMenu, &QMenu::aboutToHide, this, &LibrariesPage::leaveLibSubMenu, Qt::UniqueConnection);
    }
}

void LibrariesPage::createLayout()
{
    m_libButton = new StyleButton(this);
    m_libButton->setButtonType(2);
    m_libButton->setPixmap(QPixmap(smallOrLarge(QStringLiteral("1_lib.png"))), true);
    m_libButton->setAutoRaise(true);
    m_libButton->setFixedSize(px(32), px(23));
    m_libButton->setMenu(m_libMenu);
    m_libButton->setPopupMode(QToolButton::InstantPopup);
    SkinIcon::set(m_libButton, QStringLiteral(":/dock/image32/dock/1_lib.png"));
    m_libButton->setToolTip(tr("Open a clip-art library"));

    m_searchBox = new CustomComboBox(this);
    m_searchBox->setObjectName(QStringLiteral("librarySearch"));
    m_searchBox->setMinimumSize(px(40), px(23));
    m_searchBox->setMaximumHeight(px(23));
    m_searchBox->setEditable(true);
    // libSearch adds the history entries itself, after trimming the text and looking for it in the
    // list.
    m_searchBox->setInsertPolicy(QComboBox::NoInsert);
    // The filter watches both the combo box and its line edit, since Enter may arrive at either.
    m_searchBox->installEventFilter(this);
    if (m_searchBox->lineEdit())
        m_searchBox->lineEdit()->installEventFilter(this);

    m_searchButton = new QToolButton(this);
    m_searchButton->setFixedSize(px(23), px(23));
    m_searchButton->setAutoRaise(true);
    m_searchButton->setIcon(QIcon(smallOrLarge(QStringLiteral("1_search.png"))));
    m_searchButton->setToolTip(tr("Search cliparts"));
    SkinIcon::set(m_searchButton, QStringLiteral(":/dock/image32/dock/1_search.png"));
    connect(m_searchButton, &QToolButton::clicked, this, &LibrariesPage::libSearch);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    top->addWidget(m_libButton);
    top->addWidget(m_searchBox);
    top->addWidget(m_searchButton);
    top->addSpacing(2);

    m_toolBox = new JXToolBox(this);
    m_toolBox->setObjectName(QStringLiteral("libraryToolBox"));
    m_toolBox->setAutoFillBackground(true);
    m_toolBox->setBackgroundRole(QPalette::Window);
    m_toolBox->setFrameShape(QFrame::NoFrame);
    m_toolBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_toolBox->layout()->setSpacing(2);
    connect(m_toolBox, &JXToolBox::closeItem, this, &LibrariesPage::libClickedCloseBtn);
    connect(m_toolBox, &JXToolBox::currentChanged, this, &LibrariesPage::currentLibChanged);
    m_toolBox->hide();

    m_hintLabel = new QLabel(tr("Please click on the icon in the upper left corner to open the symbol library."), this);
    m_hintLabel->setObjectName(QStringLiteral("libraryHint"));
    m_hintLabel->setFont(JXVersion::menuFont());
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setFixedWidth(px(220));
    m_hintLabel->setWordWrap(true);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(0, 10, 0, 10);
    outer->addLayout(top);
    // Tool box and hint have equal stretch, but updateState shows only one of them at a time.
    outer->addWidget(m_toolBox, 1);
    outer->addStretch();
    outer->addWidget(m_hintLabel, 1, Qt::AlignCenter);
    outer->addStretch();
}

void LibrariesPage::updateState(JXPage* page)
{
    if (!m_toolBox)
        return;
    // Without a page the whole panel is disabled, including the menu button and the search box.
    setEnabled(page != nullptr);
    const bool any = m_toolBox->count() > 0;
    m_toolBox->setVisible(any);
    m_hintLabel->setVisible(!any);
}

// Appends a section without making it current; callers select it afterwards. The list gets its
// frame here because it ignores presses without one.
LibListWidget* LibrariesPage::addSection(JXLibrary* lib, const QString& title)
{
    auto* list = new LibListWidget(this, dialogMode);
    list->setFrame(m_frame);
    list->setSpacing(0);
    // In the chooser a click only picks the item; a double-click inserts it.
    connect(list, dialogMode ? &QAbstractItemView::doubleClicked : &QAbstractItemView::clicked, this,
            &LibrariesPage::libDbClickAddShape);
    list->setLibrary(lib);
    // Both orders must stay the same: loadLibraries and libSearch use m_libLists.size() - 1 as the
    // index of the last section in the tool box.
    m_libLists.append(list);
    m_toolBox->insertItem(-1, list, QIcon(smallOrLarge(QStringLiteral("1_libicon.png"))), title);
    return list;
}

// ---- opening and closing ---------------------------------------------------------------

void LibrariesPage::libOpenPredefinedLib(QString libPath)
{
    // Opens a library chosen in the menu, or brings its section to the front if the document
    // already has it open. The document, the cache and the tool box are updated only once the
    // library is known to be available.
    if (!m_frame || !m_toolBox)
        return;
    JXDocument* doc = activeDocument();
    if (!doc) {
        updateState(activePage());
        return;
    }
    // the list file names a library by its path in the library folder; the
    // document and the cache use the stored form
    QString stored;
    if (!JXLibrary::resolve(libPath, &stored).isEmpty())
        libPath = stored;
    if (doc->isOpened(libPath)) {
        for (LibListWidget* list : qAsConst(m_libLists))
            if (list->library() && list->library()->libPath() == libPath)
                m_toolBox->setCurrentWidget(list);
        return;
    }
    JXLibrary* lib = nullptr;
    if (!m_libCache.contains(libPath)) {
        lib = new JXLibrary;
        if (!lib->loadFromFile(libPath, QString())) {
            delete lib;
            CustomMsgBox::showInformationButtons(this, tr("Ramiflow"), tr("The library does not exist."), tr("OK"),
                                                 QString(), QString());
            return;
        }
        // Stored under the path the library reports after loading, which is also the one given to
        // the document.
        m_libCache.insert(lib->libPath(), lib);
    } else {
        lib = m_libCache.value(libPath);
        if (!lib)
            return;
    }
    doc->addLibrary(lib->libPath());
    doc->setModified(true, false);
    // loadLibraries offers this library to the next new map.
    if (JXDocument::s_config)
        JXDocument::s_config->lastClipArtLibrary = lib->libPath();

    const int n = m_libLists.size();
    // Keeps whatever the tool box emits during the insertion from reaching currentLibChanged; the
    // index is set once the section is in place.
    m_toolBox->blockSignals(true);
    addSection(lib, LocalizeUtil::getLocalGallaryName(lib->libName()));
    m_toolBox->blockSignals(false);
    m_toolBox->setCurrentIndex(m_toolBox->count() - 1);
    m_docCurrent[doc] = m_toolBox->count() - 1;
    // With ten libraries open, n is 10 and the new section gets index 10. Now eleven are open, so
    // section 0 is queued for closing. Once it is gone the new section sits at index 9, which is n
    // - 1, the value recorded here ahead of time.
    if (m_libLists.size() > kMaxOpenLibraries) {
        libCloseLib(qobject_cast<LibListWidget*>(m_toolBox->widget(0)), false);
        m_docCurrent[doc] = n - 1;
    }
    updateState(doc->page());
}

// The list is held by a QPointer, as it may be deleted before the timer fires. Each request starts
// its own timer, and closeLibWidget takes one request per call.
void LibrariesPage::queueClose(LibListWidget* list, bool justHide)
{
    // every request is carried out, in order
    m_pendingCloses.append(qMakePair(QPointer<LibListWidget>(list), justHide));
    QTimer::singleShot(kCloseDelayMs, this, &LibrariesPage::closeLibWidget);
}

void LibrariesPage::libCloseLib(LibListWidget* lib, bool justHide)
{
    if (m_frame && lib && m_frame->mdiView() && activeDocument())
        queueClose(lib, justHide);
}

// The close button drops the library from the cache too, whereas unticking the menu entry keeps it
// loaded.
void LibrariesPage::libClickedCloseBtn(QWidget* widget)
{
    auto* list = qobject_cast<LibListWidget*>(widget);
    if (list && m_frame && m_frame->mdiView() && activeDocument())
        queueClose(list, false);
}

void LibrariesPage::closeLibWidget()
{
    if (m_pendingCloses.isEmpty())
        return;
    const QPair<QPointer<LibListWidget>, bool> request = m_pendingCloses.takeFirst();
    LibListWidget* list = request.first.data();
    const bool justHide = request.second;
    JXDocument* doc = activeDocument();
    // The request is used up even when it can't be served: the list may have been closed by an
    // earlier request or by libCloseAll.
    if (!doc || !list || !m_libLists.contains(list))
        return;
    m_toolBox->blockSignals(true);
    // Path and search flag are read now, because both the list and the library may be gone by the
    // time they are needed below.
    JXLibrary* lib = list->library();
    const QString path = lib ? lib->libPath() : QString();
    const bool searched = lib && lib->isSearched();
    doc->closedLibrary(path);
    m_libLists.removeAll(list);
    const int i = m_toolBox->indexOf(list);
    // The section must let go of the list before the list is deleted.
    m_toolBox->removeItem(i);
    delete list;
    if (searched)
        delete lib;
    m_toolBox->blockSignals(false);
    // The section before the closed one becomes current: closing 3 selects 2. Closing 0 skips
    // this, which preserves the index that libOpenPredefinedLib recorded when it pushed out the
    // oldest section.
    if (i - 1 >= 0) {
        m_toolBox->setCurrentIndex(i - 1);
        m_docCurrent[doc] = i - 1;
    }
    // Deleted only now, when the list that pointed at it is gone. With justHide the library stays
    // in memory, so ticking its entry again needs no loading.
    if (!justHide && !searched && m_libCache.contains(path)) {
        delete m_libCache.take(path);
    }
    updateState(activePage());
}

void LibrariesPage::currentLibChanged(int curIdx)
{
    // An index of -1 is not recorded, so the last real choice stays remembered.
    if (curIdx >= 0)
        m_docCurrent[activeDocument()] = curIdx;
}

// Removes the sections but leaves the documents' lists of open paths alone, so that loadLibraries
// can build the sections again from them.
void LibrariesPage::libCloseAll(bool)
{
    if (!m_toolBox)
        return;
    // Otherwise the removals could overwrite the remembered section of the active document before
    // loadLibraries reads it.
    m_toolBox->blockSignals(true);
    while (!m_libLists.isEmpty()) {
        LibListWidget* list = m_libLists.takeFirst();
        m_toolBox->removeItem(m_toolBox->indexOf(list));
        // Fetched before the list is deleted. A cached library survives this loop; a search
        // library has no other owner and goes here.
        JXLibrary* lib = list->library();
        delete list;
        if (lib && lib->isSearched())
            delete lib;
    }
    m_toolBox->blockSignals(false);
    // The cache is thinned out only when no document is active. A library stays if some document
    // still lists its path.
    if (m_frame && m_frame->mdiView() && !activeDocument()) {
        // The loop walks a copy of the keys, because take() changes the cache on the way.
        const QStringList keys = m_libCache.keys();
        for (int k = keys.size() - 1; k >= 0; --k) {
            bool used = false;
            for (JXDocument* d : qAsConst(JXView::s_documents))
                used = used || (d && d->libraries().contains(keys[k]));
            if (!used)
                delete m_libCache.take(keys[k]);
        }
    }
}

bool LibrariesPage::storedPathExists(const QString& path)
{
    // stored paths come with documents from anywhere: only files inside the
    // library folders count
    return !JXLibrary::resolve(path).isEmpty();
}

// Brings the sections in line with the active document's paths. With closeAll the old sections go
// first; without it, those already shown are kept and only missing ones are added. Paths that
// can't be resolved or loaded are passed over without a message.
void LibrariesPage::loadLibraries(bool closeAll)
{
    if (!m_toolBox || !m_frame)
        return;
    if (closeAll)
        libCloseAll(true);
    JXDocument* doc = activeDocument();
    if (!doc) {
        updateState(activePage());
        return;
    }
    // A new map, shown here for the first time, starts with the library last opened.
    if (!m_docCurrent.contains(doc)) {
        // Marks the document as seen, so the last library is offered only once; -1 says that no
        // section has been recorded yet.
        m_docCurrent.insert(doc, -1);
        const QString last = JXDocument::s_config ? JXDocument::s_config->lastClipArtLibrary : QString();
        // Applies only to a map with no file and no libraries of its own. Unlike opening from the
        // menu, this does not call setModified.
        if (doc->filePath().isEmpty() && doc->libraries().isEmpty() && !last.isEmpty() && storedPathExists(last))
            doc->addLibrary(last);
    }
    m_toolBox->blockSignals(true);
    for (const QString& p : doc->libraries()) {
        if (!storedPathExists(p))
            continue;
        // A library that already has a section is selected, not added twice.
        bool shown = false;
        for (LibListWidget* list : qAsConst(m_libLists)) {
            if (list->library() && list->library()->libPath() == p) {
                m_toolBox->setCurrentWidget(list);
                shown = true;
                break;
            }
        }
        if (shown)
            continue;
        JXLibrary* lib = nullptr;
        if (m_libCache.contains(p)) {
            lib = m_libCache.value(p);
            if (!lib)
                continue;
        } else {
            lib = new JXLibrary;
            if (!lib->loadFromFile(p, QString())) {
                delete lib;
                continue;
            }
            // The loaded library may report another path than the one asked for. If that path is
            // cached already, the new copy is dropped in favour of the known one, so that each
            // path has a single library object.
            if (m_libCache.contains(lib->libPath())) {
                JXLibrary* known = m_libCache.value(lib->libPath());
                delete lib;
                lib = known;
                if (!lib)
                    continue;
            } else {
                m_libCache.insert(lib->libPath(), lib);
            }
        }
        addSection(lib, LocalizeUtil::getLocalGallaryName(lib->libName()));
    }
    m_toolBox->blockSignals(false);
    const int recorded = m_docCurrent.value(doc, -1);
    // With nothing recorded and three lists this selects index 2, the last; with no lists it
    // passes -1.
    m_toolBox->setCurrentIndex(recorded >= 0 ? recorded : m_libLists.size() - 1);
    updateState(activePage());
}

void LibrariesPage::setDocument(bool rebuild)
{
    if (rebuild)
        loadLibraries(true);
    else
        updateState(activePage());
}

// Frees the libraries a document had open and forgets its remembered section. It needs the
// document's paths, so it must run while the document still exists.
void LibrariesPage::closeDocLibraries(JXDocument* doc)
{
    if (!m_toolBox || !doc)
        return;
    const QStringList paths = doc->libraries();
    const QStringList keys = m_libCache.keys();
    for (int k = keys.size() - 1; k >= 0; --k) {
        if (!paths.contains(keys[k]))
            continue;
        JXLibrary* lib = m_libCache.take(keys[k]);
        for (LibListWidget* list : qAsConst(m_libLists)) {
            if (list->library() == lib) {
                // Detached before the delete below, or the list would go on reading a freed
                // library at the next press.
                list->setLibrary(nullptr);
                break;
            }
        }
        delete lib;
    }
    // The map is keyed by pointer: an entry left behind could be taken for a new document created
    // at the same address.
    m_docCurrent.remove(doc);
}

// ---- menu ---------------------------------------------------------------------------------

void LibrariesPage::libMenuAboutToShow()
{
    auto* menu = qobject_cast<CustomRClickMenu*>(sender());
    if (!menu)
        return;
    // Ticks are matched by localized name, the same text initLibraryMenu gave the entries.
    QStringList openNames;
    for (LibListWidget* list : qAsConst(m_libLists))
        if (list->library())
            openNames << LocalizeUtil::getLocalGallaryName(list->library()->libName());
    for (QAction* act : menu->actions()) {
        // Cleared first, because the last click toggled the tick whether or not the library was
        // then opened or closed.
        act->setChecked(false);
        if (!act->text().isEmpty() && openNames.contains(act->text()))
            act->setChecked(true);
    }
}

void LibrariesPage::checkedLibAction(QAction* act)
{
    auto* menu = qobject_cast<CustomRClickMenu*>(sender());
    if (!menu || !act || act->menu() || !menu->actions().contains(act))
        return;
    const QString path = act->data().toString();
    // Qt toggles a checkable action before it emits triggered, so this is already the new state.
    if (act->isChecked()) {
        libOpenPredefinedLib(path);
        return;
    }
    for (LibListWidget* list : qAsConst(m_libLists)) {
        JXLibrary* lib = list->library();
        QString stored;
        // the menu's path and the stored form name the same file
        if (lib && (lib->libPath() == path || (JXLibrary::resolve(path, &stored), stored == lib->libPath()))) {
            // Passes justHide, so the library stays in the cache for the next opening.
            if (m_frame && m_frame->mdiView() && activeDocument())
                queueClose(list, true);
            break;
        }
    }
}

void LibrariesPage::hoveredLibAction(QAction* action)
{
    if (!m_gallery || !action)
        return;
    // An entry with a submenu has no pictures to show.
    if (action->menu()) {
        m_hoveredAction = nullptr;
        m_gallery->hide();
        return;
    }
    // Moving within the same entry would otherwise read the picture file again each time.
    if (action == m_hoveredAction)
        return;
    auto* menu = qobject_cast<CustomRClickMenu*>(sender());
    if (!menu)
        return;
    if (menu->actions().contains(action))
        m_hoveredAction = action;
    if (action->isSeparator())
        return;

    auto* window = m_gallery->parentWidget();
    const double s = UnitUtil::dpiScale96();
    QPoint p = menu->pos();
    // Places the preview to the left of the menu, turning screen into window coordinates when the
    // window is not maximized. At a scale of 1, a menu at x = 500 and a window at x = 100 give 500
    // - 327 - 105 = 68.
    p.rx() -= 327;
    p.ry() += 6;
    if (window && !window->isMaximized()) {
        p.rx() -= int(window->x() + 5 * s);
        p.ry() -= int(window->y() + 3 * s);
    }
    if (window) {
        // Moves the preview up by what sticks out below the window: a height of 400 at y = 500 in
        // a window 800 high gives 100, so y becomes 400.
        const int excess = m_gallery->height() + p.y() - window->height();
        if (excess > 2)
            p.ry() -= excess;
    }
    // updateGallery only appends, so the previous library's pictures have to go first.
    m_galleryGroup->clear();
    updateGallery(action->data().toString());
    m_gallery->move(p);
    m_gallery->raise();
    m_gallery->show();
}

void LibrariesPage::leaveLibSubMenu()
{
    // Forgotten so that hovering the same entry again brings the preview back.
    m_hoveredAction = nullptr;
    if (m_gallery)
        m_gallery->hide();
}

void LibrariesPage::updateGallery(const QString& libPath)
{
    // The file is a QDataStream holding a count, a title and then the pictures. The title is read
    // only to move past it.
    const QString path = imageFileOf(libPath);
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
        RuningLog::errorLog(QStringLiteral("Failed to open library image file: ") + path);
        return;
    }
    QDataStream in(&f);
    qint32 n = 0;
    QString title;
    in >> n >> title;
    const double ratio = UnitUtil::s_pixelRatio;
    const int side = UnitUtil::isSmallImg() && ratio <= 1 ? 46 : 92;
    int shown = 0;
    // The stream status ends the loop when the file holds fewer pictures than its count claims.
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        QPixmap pix;
        in >> pix;
        // Null pictures take no cell and do not count towards the limit.
        if (pix.isNull())
            continue;
        if (shown == kMaxPreviewPictures)
            break;
        pix = pix.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (ratio > 1)
            pix.setDevicePixelRatio(ratio);
        m_galleryGroup->addItemFromMap(QString(), i, pix, QSize(46, 46), QColor(), 1, 0, QString());
        ++shown;
    }
    // Rounds up to whole rows of six: 13 pictures give (13 + 5) / 6 = 3 rows, which is 168 pixels
    // at a scale of 1.
    const int rows = (shown + 5) / 6;
    m_gallery->resize(338, int(rows * 56 * UnitUtil::dpiScale96()));
}

// ---- search -------------------------------------------------------------------------------

void LibrariesPage::libSearch()
{
    if (!m_frame || !m_toolBox)
        return;
    QWidget* window = m_frame->frameWindow();
    // Every return below has to set the arrow cursor again, or the window stays busy.
    window->setCursor(Qt::BusyCursor);
    m_searchBox->setFocus();
    QStringList history;
    for (int i = 0; i < m_searchBox->count(); ++i)
        history << m_searchBox->itemText(i);
    QString text = m_searchBox->currentText();
    const bool known = history.contains(text);
    text = text.trimmed();
    if (text.isEmpty()) {
        window->setCursor(Qt::ArrowCursor);
        return;
    }
    if (!known) {
        m_searchBox->addItem(text);
        m_searchBox->setCurrentIndex(m_searchBox->count() - 1);
    }
    LibListWidget* results = nullptr;
    for (LibListWidget* list : qAsConst(m_libLists)) {
        // Results carry a fixed path in place of a file path, which is how the one results section
        // is found again.
        if (list->library() && list->library()->libPath() == searchLibraryPath()) {
            results = list;
            break;
        }
    }
    if (results)
        m_toolBox->setCurrentWidget(results);
    const QString name = searchResultsName(text);
    // The same text was searched last time, and its section has just been brought to the front.
    if (results && results->library()->libName() == name) {
        window->setCursor(Qt::ArrowCursor);
        return;
    }
    const QString index = searchIndexFile();
    if (index.isEmpty()) {
        window->setCursor(Qt::ArrowCursor);
        return;
    }
    JXLibSearch search;
    search.load(index);
    auto* found = new JXLibrary;
    search.find(text, found);
    found->setLibName(name);
    found->setLibPath(searchLibraryPath());
    // This flag makes the closing code and the destructor delete the library with its list. The
    // document is not told of the results, so a full rebuild drops them.
    found->setSearched(true);
    // The old results are replaced, not added to: the list goes first, then the library it pointed
    // at.
    if (results) {
        JXLibrary* old = results->library();
        m_libLists.removeAll(results);
        m_toolBox->removeItem(m_toolBox->indexOf(results));
        delete results;
        delete old;
    }
    LibListWidget* list = addSection(found, name);
    m_toolBox->setCurrentIndex(m_libLists.size() - 1);
    // The empty section stays open after the message.
    if (list->count() == 0)
        CustomMsgBox::showInformation(this, tr("Search cliparts"), tr("No Result Found"), QMessageBox::Ok);
    updateState(activePage());
    window->setCursor(Qt::ArrowCursor);
}

bool LibrariesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return) {
            if (m_searchBox && (watched == m_searchBox || watched == m_searchBox->lineEdit()))
                libSearch();
            // Enter is consumed here, so it goes no further, for instance to the default button of
            // a dialog.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ---- inserting ---------------------------------------------------------------------------

void LibrariesPage::libDbClickAddShape(QModelIndex qIndex)
{
    DataFormat::data_event2("NavigationBar", "Clipart", "Double Clicked");
    // Takes the list from the current section, not from the sender, so libAddCurrentShape can call
    // this method directly.
    auto* list = m_toolBox ? qobject_cast<LibListWidget*>(m_toolBox->currentWidget()) : nullptr;
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    JXOpeObject* sel = view ? view->m_selection : nullptr;
    JXPage* page = view ? view->m_page : nullptr;
    JXLibrary* lib = list ? list->library() : nullptr;
    const JXLibElem* elem = lib ? lib->getAt(qIndex.row()) : nullptr;
    if (!list || !view || !sel || !page || !lib || !elem)
        return;

    JXMultiSel* multi = sel->objToMultiSel();
    JXItem* one = multi ? nullptr : sel->objToItem();
    // Inserting needs a fitting target: a selected MM shape, a grouped object whose parent is one,
    // a clipart, or a multiple selection containing either kind.
    const bool fits = sel->objToMMShape()
        || (sel->isGrouped() && sel->parentObj() && sel->parentObj()->objToMMShape())
        || (one && one->isClipart())
        || (multi && (multi->hasMMShape() || multi->hasClipart()));
    if (!fits)
        return;

    JXItem* item = JXItem::fromString(page, elem->xmlText, 0x40000);
    if (!item)
        return;
    DataFormat::data_event2("Clipart", "SL124_Insert_Clipart", lib->libName().toUtf8().constData());
    page->addShape(item, true);
    item->updateRate(item->size().width(), item->size().height());
    const QSizeF size = item->size();
    // Tested before the division below, which needs a side greater than zero.
    if (size.isEmpty()) {
        // nothing to show: no orphan stays on the page
        page->remove(item, true);
        return;
    }
    // Scales the longer side to 48 and keeps the proportions: 200 by 100 gives a factor of 0.24
    // and a size of 48 by 24.
    const double factor = 48 / qMax(size.width(), size.height());
    item->scaleToSize(size.width() * factor, size.height() * factor, false);
    JXViewClipart::insertClipart(view, item, facadeInsert);
    m_frame->setViewFocus();
    emit doubleClickedFinished();
}

void LibrariesPage::libAddCurrentShape()
{
    if (!m_toolBox)
        return;
    // Follows the same path as a click, with the list's current item, and so has the same
    // conditions on the selection.
    if (auto* list = qobject_cast<LibListWidget*>(m_toolBox->currentWidget()))
        libDbClickAddShape(list->currentIndex());
}

// ---- maintenance -----------------------------------------------------------------------

void LibrariesPage::createSearchXml()
{
    // Uses no widget of the page, so it works before createGallery; the search object lives only
    // for this call.
    JXLibSearch search;
    LocalizeUtil::generateLibSearchIndex(&search);
}

void LibrariesPage::createLibNameXml()
{
    LocalizeUtil::generateLibNameTable();
}
