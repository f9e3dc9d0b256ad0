/*
 * Edits the hyperlinks of one topic in a modal dialog. loadHyperlinks fills the working list
 * m_sheet from the topic, the controls change that list through currentLink(), and the topic's own
 * sheet is written only by applyToTopic after OK. Choosing a link runs hyperListChanged, then
 * refreshControls, then showLinkFields, which shows the rows that fit the link's kind. Row i of
 * m_linkList must stay link i of m_sheet, with m_currentIndex naming the chosen one. Most
 * programmatic changes to the controls are wrapped in a QSignalBlocker, because the same signals
 * carry the user's edits back into the link.
 */
#include "HyperLinkPage.h"
#include "ListButtons.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ActionManager.h"
#include "CustomMsgBox.h"
#include "DialogButtonBox.h"
#include "HyperlinkAction.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXShape.h"
#include "JXText.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "TopicFileChooser.h"
#include "UnitUtil.h"
#include "JXViewEvent.h"
#include "OwningTopic.h"
#include "TopicScale.h"
#include "TopicText.h"

namespace {

// Page numbers below this in a sub-address are raised by it before the lookup, so a page reference
// of 2 is looked up as 300000002.
constexpr qint64 kFirstPageId = 300000000;

// Tells by the file ending whether a file link can also name a topic inside the file;
// showLinkFields enables the shape box on this answer.
bool linksToMap(const QString& address)
{
    return address.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive) || address.endsWith(QLatin1String(".tspx"))
        || address.endsWith(QLatin1String(".tpx"));
}

// The common minimum width lines up the fields of the separate rows, which share no grid.
QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(px(88));
    return label;
}

} // namespace

// The sizes are unscaled; the constructor passes them through px(). A language not listed here
// gets 580 x 436.
QSize HyperLinkPage::dialogSizeFor(const QString& language)
{
    if (language == QLatin1String("fr") || language == QLatin1String("it") || language == QLatin1String("de"))
        return QSize(605, 436);
    if (language == QLatin1String("pt"))
        return QSize(665, 446);
    return QSize(580, 436);
}

// The controls exist only when a view was found. fillKindList, loadHyperlinks, refreshControls and
// showEvent therefore test a control pointer before they do anything with the controls.
HyperLinkPage::HyperLinkPage(QWidget* parent) : CustomDialog(parent)
{
    setModal(true);
    setWindowTitle(tr("Hyperlink"));
    setObjectName(QStringLiteral("HyperLinkPage"));
    setFont(JXVersion::menuFont());
    // over the main window, or over the canvas while it is a window of its own
    m_frame = parent ? AppFrame::of(parent) : nullptr;
    m_view = m_frame ? m_frame->mdiView() : nullptr;
    if (m_view)
        buildControls();
    const QSize size = dialogSizeFor(JXVersion::langBrev());
    setDialogSize(px(size.width()), px(size.height()));
    fillKindList();
    connect(this, &HyperLinkPage::cloudFileOK, this, &HyperLinkPage::takeCloudFile);
}

// Takes the result of the cloud chooser. cloudFilePath and cloudLinkCode must be filled before
// cloudFileOK is emitted, and the result is dropped unless the current link is of type 5.
void HyperLinkPage::takeCloudFile()
{
    JXHyperlink* link = currentLink();
    if (!link || link->type != 5 || cloudFilePath.isEmpty())
        return;
    link->address = cleanText(cloudFilePath);
    link->cloudRef = cloudLinkCode;
    m_lastCloudAddress = link->address;
    if (m_addressEdit) {
        // Without the blocker setText would run addressChanged and treat the path as typed text.
        const QSignalBlocker block(m_addressEdit);
        m_addressEdit->setText(link->address);
    }
}

// Builds the controls first and connects them last, so the initial settings made here reach no
// slot while other controls are still missing.
void HyperLinkPage::buildControls()
{
    m_kindList = new QTableWidget(this);
    m_kindList->setObjectName(QStringLiteral("kindList"));
    m_kindList->setFocusPolicy(Qt::NoFocus);
    m_kindList->setFrameShape(QFrame::NoFrame);
    m_kindList->setFixedSize(px(196), px(241));
    m_kindList->setColumnCount(1);
    m_kindList->horizontalHeader()->hide();
    m_kindList->verticalHeader()->hide();
    m_kindList->horizontalHeader()->setStretchLastSection(true);
    m_kindList->verticalHeader()->setDefaultSectionSize(px(48));
    m_kindList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_kindList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_kindList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_kindList->setShowGrid(false);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(6);
    left->addWidget(m_kindList);
    left->addStretch();

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setMinimumSize(1, px(350));

    // Each row is a widget and not a bare layout, so that showLinkFields can show or hide the
    // whole row with one call.
    auto makeRow = [this](QWidget*& row) {
        row = new QWidget(this);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        row->setMaximumHeight(px(23));
        return l;
    };
    QHBoxLayout* address = makeRow(m_addressRow);
    m_addressLabel = rowLabel(tr("Address:"), m_addressRow);
    m_addressEdit = new QLineEdit(m_addressRow);
    m_addressEdit->setObjectName(QStringLiteral("addressEdit"));
    m_addressEdit->setMinimumSize(px(80), px(23));
    m_browse = new QPushButton(tr("Browse"), m_addressRow);
    m_browse->setMinimumWidth(px(60));
    address->addWidget(m_addressLabel);
    address->addWidget(m_addressEdit, 1);
    address->addWidget(m_browse);
    m_addressRow->setFixedHeight(px(23));
    m_addressRow->hide();

    QHBoxLayout* page = makeRow(m_pageRow);
    m_pageBox = new QComboBox(m_pageRow);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setMinimumSize(px(150), px(23));
    page->addWidget(rowLabel(tr("Page:"), m_pageRow));
    page->addWidget(m_pageBox, 1);

    QHBoxLayout* shape = makeRow(m_shapeRow);
    m_shapeLabel = rowLabel(tr("Shape:"), m_shapeRow);
    m_shapeBox = new QComboBox(m_shapeRow);
    m_shapeBox->setObjectName(QStringLiteral("shapeBox"));
    m_shapeBox->setMinimumSize(px(150), px(23));
    m_shapeBox->setMaxVisibleItems(12);
    // Typed text confirmed with Enter is inserted as a new last item; shapeChanged recognises it
    // by its index, m_typedItemIndex, and takes it out again.
    m_shapeBox->setEditable(true);
    m_shapeBox->setInsertPolicy(QComboBox::InsertAtBottom);
    m_shapeBox->lineEdit()->setPlaceholderText(tr("Enter keywords to search"));
    // The completer has a model of its own, which fillShapeList refills for each page.
    // MatchContains finds a word in the middle of an entry, which matters because entries start
    // with the topic's id.
    auto* completer = new QCompleter(new QStringListModel(this), this);
    completer->setFilterMode(Qt::MatchContains);
    completer->setMaxVisibleItems(10);
    // Follows the case setting held in the find flags; without a configuration the search ignores
    // case.
    const bool caseSensitive = JXDocument::s_config && (JXDocument::s_config->findFlags & 2);
    completer->setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // Must come after setEditable(true), since a combo box takes a completer only when it has a
    // line edit.
    m_shapeBox->setCompleter(completer);
    shape->addWidget(m_shapeLabel);
    shape->addWidget(m_shapeBox, 1);

    QHBoxLayout* save = makeRow(m_savePathRow);
    m_relative = new QRadioButton(tr("Relative Path"), m_savePathRow);
    m_absolute = new QRadioButton(tr("Absolute Path"), m_savePathRow);
    save->addWidget(rowLabel(tr("Save Path:"), m_savePathRow));
    save->addWidget(m_relative);
    save->addWidget(m_absolute);
    save->addStretch();
    m_savePathRow->hide();

    auto* description = new QHBoxLayout;
    description->setSpacing(2);
    m_descriptionLabel = rowLabel(tr("Description:"), this);
    m_descriptionEdit = new QLineEdit(this);
    m_descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    m_descriptionEdit->setMinimumSize(px(150), px(23));
    description->addWidget(m_descriptionLabel);
    description->addWidget(m_descriptionEdit, 1);

    m_linkList = new QTableWidget(this);
    m_linkList->setObjectName(QStringLiteral("linkList"));
    m_linkList->setColumnCount(1);
    m_linkList->setMinimumSize(px(264), px(122));
    m_linkList->setMaximumHeight(px(122));
    m_linkList->verticalHeader()->setDefaultSectionSize(px(24));
    m_linkList->horizontalHeader()->setStretchLastSection(true);
    m_linkList->horizontalHeader()->hide();
    m_linkList->verticalHeader()->hide();
    m_linkList->setFocusPolicy(Qt::NoFocus);
    m_linkList->setShowGrid(false);
    m_linkList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_linkList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_linkList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_linkList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_linkList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const ListButtons row = makeListButtons(this);
    QHBoxLayout* buttons = row.row;
    m_new = row.add;
    m_delete = row.remove;
    m_up = row.up;
    m_down = row.down;
    // Clicking these buttons leaves the keyboard focus in the field being edited.
    for (QPushButton* b : {m_new, m_delete, m_up, m_down})
        b->setFocusPolicy(Qt::NoFocus);

    auto* box = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = box->button(QDialogButtonBox::Ok);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(14);
    right->addWidget(m_addressRow);
    right->addWidget(m_pageRow);
    right->addWidget(m_shapeRow);
    right->addWidget(m_savePathRow);
    right->addLayout(description);
    right->addWidget(m_linkList);
    right->addLayout(buttons);
    right->addStretch();
    right->addWidget(box);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(6);
    columns->addLayout(left);
    columns->addWidget(separator);
    columns->addLayout(right, 1);
    setContentLayout(columns);

    connect(m_addressEdit, &QLineEdit::textChanged, this, &HyperLinkPage::addressChanged);
    connect(m_browse, &QPushButton::clicked, this, &HyperLinkPage::browsePath);
    // activated is emitted for the user's choices only, so code that sets the index must call
    // shapeChanged itself if the link is to follow. The page box below uses currentIndexChanged,
    // which code triggers too, hence the blockers around m_pageBox.
    connect(m_shapeBox, QOverload<int>::of(&QComboBox::activated), this, &HyperLinkPage::shapeChanged);
    connect(m_pageBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HyperLinkPage::pageChanged);
    connect(m_relative, &QRadioButton::clicked, this, &HyperLinkPage::savePathChanged);
    connect(m_absolute, &QRadioButton::clicked, this, &HyperLinkPage::savePathChanged);
    connect(m_descriptionEdit, &QLineEdit::textChanged, this, &HyperLinkPage::descriptionChanged);
    connect(m_linkList, &QTableWidget::currentItemChanged, this, &HyperLinkPage::hyperListChanged);
    connect(m_up, &QPushButton::clicked, this, &HyperLinkPage::moveUpHyperlink);
    connect(m_down, &QPushButton::clicked, this, &HyperLinkPage::moveDownHyperlink);
    connect(m_new, &QPushButton::clicked, this, &HyperLinkPage::newHyperLink);
    connect(m_delete, &QPushButton::clicked, this, &HyperLinkPage::deleteHyperLink);
    connect(m_kindList, &QTableWidget::currentItemChanged, this, &HyperLinkPage::currentTypeHyperLink);
    // A click on the row that is already current still sets a link without a kind.
    connect(m_kindList, &QTableWidget::cellClicked, this, [this](int row, int) {
        // When the click also changed the row, currentItemChanged has already set the type, and
        // this test keeps typeChanged from running a second time.
        if (JXHyperlink* link = currentLink(); link && row >= 0 && link->type != row + 1)
            typeChanged(row);
    });
    // OK goes to this class's own checks first; the dialog closes only when they reach accept().
    connect(box, &QDialogButtonBox::accepted, this, &HyperLinkPage::accepted);
    connect(box, &QDialogButtonBox::rejected, this, &HyperLinkPage::reject);
}

// The order of the rows is a contract: a link's type is its row plus one, so "Internet address" in
// row 2 is type 3. Types above 4 have no row.
void HyperLinkPage::fillKindList()
{
    if (!m_kindList)
        return;
    // Selecting the first row below would otherwise run currentTypeHyperLink and change the kind
    // of the current link.
    const QSignalBlocker block(m_kindList);
    const QStringList kinds{tr("Current Document"), tr("File or application"), tr("Internet address"), tr("Folder")};
    m_kindList->setRowCount(kinds.size());
    for (int i = 0; i < kinds.size(); ++i) {
        auto* item = new QTableWidgetItem(kinds[i]);
        item->setFont(JXVersion::menuFont());
        m_kindList->setItem(i, 0, item);
    }
    m_kindList->setCurrentCell(0, 0);
}

JXDocument* HyperLinkPage::document() const
{
    return m_view ? m_view->document() : nullptr;
}

// Looks the topic up by page and id on each call instead of keeping a pointer to it. The result is
// null when no topic is loaded, so callers have to test it.
JXMMShape* HyperLinkPage::target() const
{
    return m_targetPage ? m_targetPage->getMMShapeByID(m_targetId) : nullptr;
}

// m_currentIndex is -1 when no row is chosen, so callers test the result for null before using it.
JXHyperlink* HyperLinkPage::currentLink() const
{
    return m_sheet.getAt(m_currentIndex);
}

// Starts the dialog on the topic that owns the object. Returns false, with the dialog disabled,
// when there is no such topic, and false at once when the controls were not built. A topic without
// links gets a first one in the working list.
bool HyperLinkPage::loadHyperlinks(JXOpeObject* object)
{
    if (!m_linkList)
        return false;
    // One load allows one undo step; applyToTopic sets the flag when it has recorded it.
    m_undoRecorded = false;
    m_rebuilding = true;
    {
        // Emptying the list would emit currentItemChanged and refresh the fields from the previous
        // topic's links.
        const QSignalBlocker block(m_linkList);
        m_linkList->setRowCount(0);
    }
    JXMMShape* topic = owningTopic(object);
    if (!topic) {
        setEnabled(false);
        // With the target cleared, target() gives null and nothing can be written to the topic
        // loaded before.
        m_targetPage = nullptr;
        m_targetId = 0;
        m_rebuilding = false;
        refreshControls();
        return false;
    }
    setEnabled(true);
    m_targetPage = topic->page();
    m_targetId = topic->id();
    // From here on edits go to m_sheet, and isSheetChanged can compare it with the topic's own
    // sheet at OK.
    m_sheet.assign(*topic->hyperlinkSheet());
    refillLinkList();
    m_rebuilding = false;
    m_currentIndex = 0;

    JXDocument* doc = document();
    // A relative path is measured from the document's own folder, which an unsaved document does
    // not have.
    const bool saved = doc && !doc->localPath().isEmpty();
    m_relative->setEnabled(saved);
    if (m_sheet.count() > 0) {
        // The first link decides which path button is set. This has to happen before
        // refreshControls, because showLinkFields reads the buttons and rewrites the link's
        // relativePath to match.
        if (m_sheet.getAt(0)->isRelativePath())
            m_relative->setChecked(true);
        else
            m_absolute->setChecked(true);
        refreshControls();
    } else {
        newHyperLink();
    }
    updateArrows();
    m_ok->setFocus();
    return true;
}

// Rebuilds the rows from m_sheet in the same order. Signals are blocked so that choosing the row
// again does not run hyperListChanged, which would drop the remembered addresses.
void HyperLinkPage::refillLinkList()
{
    const QSignalBlocker block(m_linkList);
    m_linkList->setRowCount(0);
    for (int i = 0; i < m_sheet.count(); ++i) {
        m_linkList->insertRow(i);
        m_linkList->setItem(i, 0, new QTableWidgetItem(m_sheet.getAt(i)->description));
    }
    // Keeps the index inside the list: with three links an index of 5 selects row 2 and -1 selects
    // row 0. The count test keeps qBound from getting an upper limit of -1.
    if (m_sheet.count() > 0)
        m_linkList->setCurrentCell(qBound(0, m_currentIndex, m_sheet.count() - 1), 0);
}

// With three rows, row 0 allows only down, row 1 both and row 2 only up. With a single row, or
// none chosen, both are off.
void HyperLinkPage::updateArrows()
{
    const int rows = m_linkList->rowCount();
    const int row = m_linkList->currentRow();
    m_up->setEnabled(rows > 1 && row > 0);
    m_down->setEnabled(rows > 1 && row >= 0 && row < rows - 1);
}

// Brings the fields in line with the row chosen in m_linkList. The page list is rebuilt first,
// because showLinkFields then picks the link's page in it.
void HyperLinkPage::refreshControls()
{
    if (!m_pageBox)
        return;
    JXDocument* doc = document();
    {
        const QSignalBlocker block(m_pageBox);
        m_pageBox->clear();
        for (int i = 0; doc && i < doc->pageCount(); ++i)
            m_pageBox->addItem(doc->pageByIndex(i)->nameToFile());
        // Starts from the page shown in the view; for a link to a topic, showLinkFields moves on
        // to the page the link names.
        m_pageBox->setCurrentIndex(doc && m_view ? doc->indexOf(m_view->page()) : -1);
    }
    if (!doc || doc->pageCount() == 0)
        return;
    // While this is set applyToTopic returns without writing.
    m_rebuilding = true;
    // The list widget decides which link is current, so callers may change its row with signals
    // blocked and then call this method.
    m_currentIndex = m_linkList->currentRow();
    JXHyperlink* link = currentLink();
    // Nothing chosen: the link fields are emptied and switched off, so no input can arrive without
    // a link to hold it.
    if (!link) {
        m_delete->setEnabled(false);
        {
            const QSignalBlocker block(m_addressEdit);
            m_addressEdit->clear();
        }
        m_addressEdit->setEnabled(false);
        m_browse->setEnabled(false);
        {
            const QSignalBlocker block(m_shapeBox);
            m_shapeBox->clear();
        }
        m_shapeBox->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(m_shapeLabel), static_cast<QWidget*>(m_addressLabel),
                           static_cast<QWidget*>(m_descriptionLabel), static_cast<QWidget*>(m_descriptionEdit)})
            w->setEnabled(false);
        {
            const QSignalBlocker block(m_descriptionEdit);
            m_descriptionEdit->clear();
        }
        {
            const QSignalBlocker block(m_kindList);
            m_kindList->setCurrentCell(-1, -1);
        }
        m_kindList->setEnabled(false);
        m_addressRow->show();
        m_shapeRow->show();
        m_pageRow->hide();
        m_savePathRow->hide();
    } else {
        for (QWidget* w : {static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_kindList),
                           static_cast<QWidget*>(m_descriptionEdit), static_cast<QWidget*>(m_shapeLabel),
                           static_cast<QWidget*>(m_addressLabel), static_cast<QWidget*>(m_descriptionLabel)})
            w->setEnabled(true);
        {
            const QSignalBlocker block(m_descriptionEdit);
            // descriptionChanged writes the accepted text to both the link and this cell, so the
            // cell can serve as the source here.
            m_descriptionEdit->setText(m_linkList->item(m_currentIndex, 0)->text());
        }
        {
            const QSignalBlocker block(m_kindList);
            // Only types 1 to 4 have a row; type 3, for example, selects row 2.
            if (link->type >= 1 && link->type <= m_kindList->rowCount()) {
                m_kindList->setCurrentCell(link->type - 1, 0);
            } else {
                // A kind the list does not show: no row looks chosen.
                m_kindList->setCurrentIndex(QModelIndex());
                m_kindList->clearSelection();
            }
        }
        showLinkFields(true);
    }
    m_rebuilding = false;
}

// Shows the rows for the link's kind and fills them. It also writes to the link: relativePath
// follows the path buttons, and a page given by name may be turned into an id. showInternetAddress
// matters for type 3 only; addressChanged passes false because the field already holds the typed
// text.
void HyperLinkPage::showLinkFields(bool showInternetAddress)
{
    JXHyperlink* link = currentLink();
    if (!link || !target())
        return;
    auto setAddress = [this](const QString& text) {
        const QSignalBlocker block(m_addressEdit);
        m_addressEdit->setText(text);
    };
    auto clearShapes = [this]() {
        const QSignalBlocker block(m_shapeBox);
        m_shapeBox->clear();
        m_shapeBox->setEditText(QString());
    };
    switch (link->type) {
    // A link inside the document: subAddress holds the page and the topic, and address is not
    // used.
    case 1: {
        m_pageRow->show();
        m_shapeRow->show();
        m_addressRow->hide();
        m_savePathRow->hide();
        setAddress(QString());
        m_addressEdit->setEnabled(false);
        m_browse->setEnabled(false);
        m_shapeBox->setEnabled(true);
        m_shapeLabel->setEnabled(true);
        m_addressLabel->setEnabled(false);
        m_descriptionLabel->setEnabled(true);
        m_lastSubAddress = link->subAddress;
        // Page and topic of the link.
        JXPage* page = pageAt(-1);
        JXDocument* doc = page ? page->document() : nullptr;
        QString topicRef = link->linkedShapeName(doc);
        const QStringList parts = link->subAddress.split(QLatin1Char('?'));
        if (parts.size() >= 2) {
            // Splits at the last question mark, since a page name may contain one: "300000002?17"
            // gives page 300000002 and topic 17, while "Why?2?17" gives page "Why?2" and topic 17.
            const int at = link->subAddress.lastIndexOf(QLatin1Char('?'));
            topicRef = link->subAddress.mid(at + 1);
            const QString pageRef = link->subAddress.left(at);
            // A page name that is no number converts to 0 and is tried as id 300000000 first; the
            // search by name follows if no page has that id.
            qint64 id = pageRef.toLongLong();
            if (id < kFirstPageId)
                id += kFirstPageId;
            page = nullptr;
            if (doc) {
                // Ids are unsigned 32-bit, so a larger number is not looked up; the cast would cut
                // it down to the id of some other page.
                page = id <= 0xFFFFFFFFLL ? doc->pageByID(uint(id)) : nullptr;
                if (!page) {
                    page = doc->pageByName(pageRef);
                    if (page)
                        link->subAddress = QString::number(page->id()) + QLatin1Char('?') + topicRef;
                    else if (pageRef == QLatin1String("Page"))
                        page = pageAt(-1);
                }
            }
            // Without the blocker the new index would run pageChanged, which refills the topics
            // and clears the text.
            const QSignalBlocker block(m_pageBox);
            m_pageBox->setCurrentIndex(m_pageBox->findText(page ? page->name() : pageRef));
        }
        if (page) {
            fillShapeList(page);
            const QSignalBlocker block(m_shapeBox);
            // m_shapeIds runs parallel to the box's entries. A topic that is not on the page gives
            // -1, which leaves the box without a choice.
            m_shapeBox->setCurrentIndex(m_shapeIds.indexOf(topicRef.toUInt()));
        }
        m_shapeBox->setFocus();
        break;
    }
    case 2:
    case 4: {
        m_addressRow->show();
        m_savePathRow->show();
        m_pageRow->hide();
        m_shapeRow->show();
        m_addressEdit->setEnabled(true);
        m_browse->setEnabled(true);
        setAddress(link->address);
        clearShapes();
        // Only a file link to a map can have a topic as its target; for other files and for
        // folders the shape box stays off.
        const bool map = link->type == 2 && linksToMap(link->address);
        m_shapeBox->setEnabled(map);
        m_shapeLabel->setEnabled(map);
        m_addressLabel->setEnabled(true);
        m_descriptionLabel->setEnabled(true);
        if (link->type == 2)
            m_lastFileAddress = link->address;
        else
            m_lastFolderAddress = link->address;
        m_addressEdit->setFocus();
        break;
    }
    case 3:
        m_addressRow->show();
        m_shapeRow->show();
        m_pageRow->hide();
        m_savePathRow->hide();
        m_addressEdit->setEnabled(true);
        if (showInternetAddress)
            setAddress(link->address);
        m_browse->setEnabled(false);
        clearShapes();
        m_shapeBox->setEnabled(false);
        m_shapeLabel->setEnabled(false);
        m_addressLabel->setEnabled(true);
        m_lastInternetAddress = link->address;
        m_addressEdit->setFocus();
        break;
    case 5:
        m_addressRow->show();
        m_pageRow->hide();
        m_savePathRow->hide();
        m_addressEdit->setEnabled(true);
        setAddress(link->address);
        m_browse->setEnabled(true);
        clearShapes();
        m_shapeBox->setEnabled(false);
        m_shapeLabel->setEnabled(false);
        m_lastCloudAddress = link->address;
        m_addressEdit->setFocus();
        break;
    default:
        break;
    }

    // Shows the address in the form chosen by the path buttons. As addressChanged comes through
    // here at each keystroke, the cursor is saved before setText moves it to the end, and limited
    // to the new length in case the text became shorter.
    if (m_addressEdit->isEnabled()) {
        const QSignalBlocker block(m_addressEdit);
        const int cursor = m_addressEdit->cursorPosition();
        JXDocument* doc = document();
        if (m_relative->isChecked() && doc) {
            if (!doc->localPath().isEmpty()) {
                link->updateReleatPath(doc);
                // A relativePath of just "../" stands for no usable relative path, so the plain
                // address is shown.
                m_addressEdit->setText(link->relativePath == QLatin1String("../") ? link->address : link->relativePath);
            } else {
                link->relativePath = QStringLiteral("../");
                m_addressEdit->setText(link->address);
            }
        } else if (m_absolute->isChecked()) {
            link->relativePath.clear();
            m_addressEdit->setText(link->address);
        }
        m_addressEdit->setCursorPosition(qMin(cursor, m_addressEdit->text().size()));
    }
    // Only file and folder links keep a relative path. This comes last because the block above may
    // just have set one for another kind.
    if (link->type != 2 && link->type != 4)
        link->relativePath.clear();
}

// Changes the kind of the current link and brings back the address last used with that kind.
// Trying Folder and returning to Internet address therefore does not lose the typed address, as
// long as the same link stays chosen.
void HyperLinkPage::typeChanged(int row)
{
    JXHyperlink* link = currentLink();
    if (!link || row < 0)
        return;
    link->type = row + 1;
    switch (row) {
    case 0:
        link->address.clear();
        link->subAddress = m_lastSubAddress;
        break;
    case 1:
        if (!linksToMap(link->address))
            link->subAddress.clear();
        link->address = m_lastFileAddress;
        break;
    case 2:
        link->subAddress.clear();
        link->address = m_lastInternetAddress;
        break;
    case 3:
        link->subAddress.clear();
        link->address = m_lastFolderAddress;
        break;
    default:
        break;
    }
    showLinkFields(true);
}

// The current item is null when the list loses its selection; the link then keeps its kind.
void HyperLinkPage::currentTypeHyperLink(QTableWidgetItem* current, QTableWidgetItem*)
{
    if (current && current->row() >= 0)
        typeChanged(current->row());
}

// Runs for each change of the text in the field. showLinkFields may rewrite the field with signals
// blocked, so this method is not entered again from there.
void HyperLinkPage::addressChanged(const QString& text)
{
    JXHyperlink* link = currentLink();
    if (!link)
        return;
    link->address = cleanText(text.trimmed());
    showLinkFields(false);
    switch (link->type) {
    case 2: m_lastFileAddress = link->address; break;
    case 3: m_lastInternetAddress = link->address; break;
    case 4: m_lastFolderAddress = link->address; break;
    case 5: m_lastCloudAddress = link->address; break;
    default: break;
    }
}

// Opens a file chooser for type 2 and a folder chooser for type 4; other kinds open nothing here.
// Cancelling gives an empty path and leaves the link as it was.
void HyperLinkPage::browsePath()
{
    JXHyperlink* link = currentLink();
    if (!link)
        return;
    JXConfig* config = JXDocument::s_config;
    QString start = config ? config->recentFileFolder() : QString();
    if (link->type == 2) {
        if (start.isEmpty())
            start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // When the field already names an existing file, the chooser starts in that file's folder
        // and not in the recent one.
        const QFileInfo typed(m_addressEdit->text());
        if (typed.isFile())
            start = typed.absolutePath();
        const QString file = topicfiles::openFile(this, tr("Hyperlink File"), start, tr("All Files") + QStringLiteral("(*.*)"));
        if (file.isEmpty())
            return;
        if (config)
            config->recentFileManager().setRecentFileFolder(file);
        m_lastFileAddress = file;
        // The link is set directly as well as through the field, because textChanged is not
        // emitted when the field already shows the same text.
        link->address = file;
        link->subAddress.clear();
        m_addressEdit->setText(file);
    } else if (link->type == 4) {
        const QString folder = topicfiles::folder(this, tr("Open Directory"), start);
        if (folder.isEmpty())
            return;
        if (config)
            config->recentFileManager().setRecentFileFolder(folder);
        link->address = folder;
        m_lastFolderAddress = folder;
        m_addressEdit->setText(folder);
    }
}

// An index of -1 means the page chosen in the page box. With a single page the index is ignored,
// and an index past the end falls back to the document's current page. The result can still be
// null without a document.
JXPage* HyperLinkPage::pageAt(int index) const
{
    JXDocument* doc = document();
    if (!doc)
        return nullptr;
    if (doc->pageCount() <= 1)
        return doc->page();
    if (index < 0)
        index = m_pageBox->currentIndex();
    if (index < 0)
        return doc->page();
    return index < doc->pageCount() ? doc->pageByIndex(index) : doc->page();
}

// Only offers the topics of the new page. The link keeps its old target until shapeChanged writes
// a topic, because a page alone makes no sub-address.
void HyperLinkPage::pageChanged(int index)
{
    fillShapeList(pageAt(index));
    m_shapeBox->setEditText(QString());
}

// Fills three lists in step: entry i of the box, m_shapeIds[i] and m_shapeTexts[i] describe the
// same topic. An object skipped here has to be skipped in all three, or a choice would link to the
// wrong topic.
void HyperLinkPage::fillShapeList(JXPage* page)
{
    QStringList entries;
    {
        const QSignalBlocker block(m_shapeBox);
        m_shapeBox->clear();
        m_shapeIds.clear();
        m_shapeTexts.clear();
        for (int i = 0; page && i < page->childCount(); ++i) {
            JXObject* child = page->childAt(i);
            JXItem* item = child ? child->objToItem() : nullptr;
            if (!item)
                continue;
            // Boundaries and summaries (both boundary objects) and connectors are no link targets.
            if (child->objToBoundary())
                continue;
            if (JXShape* shape = child->objToShape(); shape && (shape->isConnector() || shape->isBoundary()))
                continue;
            m_shapeIds.append(item->id());
            const QString text = item->plainText();
            m_shapeTexts.append(text);
            // Topic 17 with the text "Budget" becomes "17 (Budget)", and "17" when it has no text.
            // shapeChanged reads the id back from this form.
            entries << (text.isEmpty() ? QString::number(item->id())
                                       : QString::number(item->id()) + QStringLiteral(" (") + text + QLatin1Char(')'));
        }
        m_shapeBox->addItems(entries);
        // Adding items to an empty combo box selects the first one; without this the first topic
        // would look chosen.
        m_shapeBox->setCurrentIndex(-1);
    }
    // The next item inserted at the bottom gets this index: five topics take 0 to 4, so typed text
    // arrives as 5.
    m_typedItemIndex = entries.size();
    if (auto* model = qobject_cast<QStringListModel*>(m_shapeBox->completer()->model()))
        model->setStringList(entries);
}

// Writes the chosen topic into the link. The index may be a listed topic or the item that Enter
// has just added for typed text, which must first be matched to a topic.
void HyperLinkPage::shapeChanged(int index)
{
    if (index == m_typedItemIndex && index != -1) {
        // A typed entry is no entry of its own: it picks the topic it names,
        // else it stays as text.
        const QString typed = m_shapeBox->itemText(index);
        {
            const QSignalBlocker block(m_shapeBox);
            // Removing the item keeps the box parallel to m_shapeIds and makes the next typed text
            // land on the same index again. The text is put back into the field so the user can go
            // on editing it.
            m_shapeBox->removeItem(index);
            m_shapeBox->setCurrentIndex(-1);
            m_shapeBox->setEditText(typed);
        }
        const int named = typedTopicEntry(typed);
        if (named < 0)
            return;
        {
            const QSignalBlocker block(m_shapeBox);
            m_shapeBox->setCurrentIndex(named);
        }
        index = named;
    }
    JXHyperlink* link = currentLink();
    JXPage* page = pageAt(-1);
    if (!link || !page || index < 0)
        return;
    QString entry = m_shapeBox->itemText(index);
    // Cuts at the first bracket, as the id in front of it has none: "17 (Budget (old))" gives
    // "17".
    const int paren = entry.indexOf(QLatin1Char('('));
    if (paren >= 0)
        entry = entry.left(paren).trimmed();
    // Topic 17 on page 300000002 is stored as "300000002?17", the form showLinkFields takes apart.
    link->subAddress = QString::number(page->id()) + QLatin1Char('?') + entry;
    m_lastSubAddress = link->subAddress;
}

// Finds the entry that typed text means, or -1. The tries go from strict to loose: the whole
// entry, the whole topic text, the id, then a part of a text. A topic whose text is "17" therefore
// wins over the topic with id 17.
int HyperLinkPage::typedTopicEntry(const QString& typed) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return -1;
    // The limit leaves out an item added by typing, which would otherwise match itself.
    for (int i = 0; i < m_typedItemIndex && i < m_shapeBox->count(); ++i)
        if (m_shapeBox->itemText(i) == text)
            return i;
    for (int i = 0; i < m_shapeTexts.size(); ++i)
        if (m_shapeTexts.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    bool number = false;
    const uint id = text.toUInt(&number);
    if (number && m_shapeIds.contains(id))
        return m_shapeIds.indexOf(id);
    int found = -1;
    for (int i = 0; i < m_shapeTexts.size(); ++i) {
        // A partial match counts only when it is the only one: with "Budget A" and "Budget B",
        // typing "budget" gives -1 while "get b" gives the second.
        if (!m_shapeTexts.at(i).contains(text, Qt::CaseInsensitive))
            continue;
        if (found >= 0)
            return -1;   // more than one topic fits
        found = i;
    }
    return found;
}

// Catches text that was typed but not confirmed with Enter. Text that matches no topic leaves the
// link's stored target unchanged.
void HyperLinkPage::takeTypedTopic()
{
    JXHyperlink* link = currentLink();
    if (!link || link->type != 1 || !m_shapeBox->isEnabled() || m_shapeBox->currentIndex() >= 0)
        return;
    const int named = typedTopicEntry(m_shapeBox->currentText());
    if (named < 0)
        return;
    {
        const QSignalBlocker block(m_shapeBox);
        m_shapeBox->setCurrentIndex(named);
    }
    // setCurrentIndex does not emit activated, so the link is updated by this direct call.
    shapeChanged(named);
}

// Applies a click on Relative Path or Absolute Path to the current link; with an empty address
// there is nothing to convert.
void HyperLinkPage::savePathChanged()
{
    JXHyperlink* link = currentLink();
    if (!link || link->address.isEmpty())
        return;
    if (m_absolute->isChecked()) {
        // The address is worked out before showLinkFields runs, which clears relativePath when the
        // absolute form is chosen.
        link->address = link->addressReal(document(), true);
        const QSignalBlocker block(m_addressEdit);
        m_addressEdit->setText(link->address);
    }
    showLinkFields(true);
}

// Keeps descriptions different from each other: a text that some link already has is not stored.
// With "Hyperlink1" and "Hyperlink2", changing the second to "Hyperlink1" by deleting the 2 and
// typing a 1 leaves it stored as "Hyperlink".
void HyperLinkPage::descriptionChanged(const QString& text)
{
    JXHyperlink* link = currentLink();
    if (!link)
        return;
    const QString clean = cleanText(text);
    for (int i = 0; i < m_sheet.count(); ++i)
        if (m_sheet.getAt(i)->description == clean)
            return;
    link->description = clean;
    if (QTableWidgetItem* item = m_linkList->item(m_currentIndex, 0))
        item->setText(clean);
}

// The remembered addresses belong to one link, so they are dropped before refreshControls lets
// showLinkFields remember those of the new link. An empty current item means that no link is
// chosen.
void HyperLinkPage::hyperListChanged(QTableWidgetItem* current, QTableWidgetItem*)
{
    m_lastSubAddress.clear();
    m_lastFileAddress.clear();
    m_lastInternetAddress.clear();
    m_lastFolderAddress.clear();
    m_lastCloudAddress.clear();
    {
        const QSignalBlocker block(m_shapeBox);
        m_shapeBox->clear();
    }
    m_currentIndex = current ? current->row() : -1;
    refreshControls();
    updateArrows();
}

// Swaps the link with the one above and moves m_currentIndex along, so the same link stays chosen
// after the rebuild. In row 0 nothing is swapped.
void HyperLinkPage::moveUpHyperlink()
{
    const int row = m_currentIndex;
    if (row > 0 && row < m_sheet.count()) {
        m_sheet.exchange(row, row - 1);
        m_currentIndex = row - 1;
    }
    m_rebuilding = true;
    refillLinkList();
    m_rebuilding = false;
    updateArrows();
}

void HyperLinkPage::moveDownHyperlink()
{
    const int row = m_currentIndex;
    // The last link has nothing below it: with three links only rows 0 and 1 can move down.
    if (row >= 0 && row < m_sheet.count() - 1) {
        m_sheet.exchange(row, row + 1);
        m_currentIndex = row + 1;
    }
    m_rebuilding = true;
    refillLinkList();
    m_rebuilding = false;
    updateArrows();
}

// Adds a link to the working list and chooses it. Type and description are set before
// refreshControls, which fills the fields from them.
void HyperLinkPage::newHyperLink()
{
    JXHyperlink* link = m_sheet.autoAddHyperlink();
    if (!link)
        return;
    // The new link is already counted, so 1 means it is the first.
    if (m_sheet.count() == 1) {
        // The kind chosen at the last OK; Current Document when none was.
        const int remembered = JXDocument::s_config ? JXDocument::s_config->hyperlinkKindRow : -1;
        // The remembered value is a row, the type is one more: row 2 gives type 3. A value outside
        // the list, such as -1, gives type 1.
        link->type = remembered >= 0 && remembered < m_kindList->rowCount() ? remembered + 1 : 1;
    } else if (m_kindList->currentRow() >= 0) {
        // Further links start with the kind now highlighted, which is that of the link chosen
        // before.
        link->type = m_kindList->currentRow() + 1;
    }
    link->description = tr("Hyperlink") + QString::number(link->id);
    const int row = m_linkList->rowCount();
    {
        // hyperListChanged is kept from running here, so m_currentIndex is set by hand below.
        const QSignalBlocker block(m_linkList);
        m_linkList->insertRow(row);
        m_linkList->setItem(row, 0, new QTableWidgetItem(link->description));
        m_linkList->setCurrentCell(row, 0);
    }
    m_currentIndex = row;
    JXDocument* doc = document();
    if (!doc || doc->localPath().isEmpty())
        m_absolute->setChecked(true);
    else
        m_relative->setChecked(true);
    refreshControls();
    updateArrows();
}

// Deletes the chosen link, or the last one when no row is chosen. The row is removed only after
// m_sheet has dropped its link, so the two stay in step.
void HyperLinkPage::deleteHyperLink()
{
    const int row = m_linkList->currentRow();
    if (row >= 0 && row < m_linkList->rowCount()) {
        if (m_sheet.deleteHyperlink(row)) {
            const QSignalBlocker block(m_linkList);
            m_linkList->removeRow(row);
            // The following link moves into the gap and is chosen: deleting row 1 of three selects
            // the new row 1, deleting row 2 selects row 1. After the only link is deleted the row
            // is -1, and refreshControls switches the fields off.
            m_linkList->setCurrentCell(qMin(row, m_linkList->rowCount() - 1), 0);
        }
    } else if (m_linkList->rowCount() > 0) {
        const int last = m_linkList->rowCount() - 1;
        if (m_sheet.deleteHyperlink(last)) {
            const QSignalBlocker block(m_linkList);
            m_linkList->removeRow(last);
            m_linkList->setCurrentCell(m_linkList->rowCount() - 1, 0);
        }
    }
    refreshControls();
    updateArrows();
}

// Reports the first link without a target and returns true, which keeps the dialog open. Types 1
// and 6 need a sub-address, the other types an address.
bool HyperLinkPage::findInvalidLink()
{
    for (int i = 0; i < m_sheet.count(); ++i) {
        const JXHyperlink* link = m_sheet.getAt(i);
        QString message;
        if (link->type == 1 || link->type == 6) {
            if (link->subAddress.isEmpty() || link->subAddress.contains(QLatin1String("?None")))
                message = tr("The %1 Shape is empty").arg(link->description);
        } else if (link->address.isEmpty()) {
            message = tr("The %1 address is empty").arg(link->description);
        }
        if (!message.isEmpty()) {
            CustomMsgBox::showInformationButtons(this, tr("Hyperlink"), message, tr("OK"));
            // Signals are left on here so that hyperListChanged loads the incomplete link into the
            // fields.
            m_linkList->setCurrentCell(i, 0);
            return true;
        }
    }
    return false;
}

// Compares by position, so links that only changed places count as a change. A missing topic also
// counts as changed; applyToTopic then finds no target and returns.
bool HyperLinkPage::isSheetChanged() const
{
    JXMMShape* topic = target();
    if (!topic)
        return true;
    JXHyperlinkSheet* old = topic->hyperlinkSheet();
    if (old->count() != m_sheet.count())
        return true;
    for (int i = 0; i < m_sheet.count(); ++i) {
        const JXHyperlink* a = old->getAt(i);
        const JXHyperlink* b = m_sheet.getAt(i);
        if (a->type != b->type || a->isDefault != b->isDefault || a->description != b->description
            || a->address != b->address || a->subAddress != b->subAddress || a->relativePath != b->relativePath
            || a->cloudRef != b->cloudRef)
            return true;
    }
    return false;
}

// Typed text is taken before the check, or a link whose topic was typed but not confirmed would be
// refused as empty. The sheet is written only when it differs, so OK without a change leaves no
// undo step.
void HyperLinkPage::accepted()
{
    // A topic typed into the chooser and not confirmed with Enter still counts.
    takeTypedTopic();
    if (findInvalidLink())
        return;
    if (isSheetChanged())
        applyToTopic();
    if (JXDocument::s_config)
        JXDocument::s_config->hyperlinkKindRow = m_kindList->currentRow();
    accept();
}

// Writes the working list into the topic as one undo step, then updates the layout and the view.
void HyperLinkPage::applyToTopic()
{
    JXMMShape* topic = target();
    JXDocument* doc = document();
    JXPage* page = doc ? doc->page() : nullptr;
    if (!topic || m_rebuilding || !doc || !page)
        return;
    const int oldCount = topic->hyperlinkSheet()->count();
    const int newCount = m_sheet.count();
    // The layout is redone only when the topic goes from no links to some or back: 0 to 2 needs
    // it, 2 to 3 does not.
    const bool relayout = (oldCount == 0) != (newCount == 0);
    bool pushed = false;
    // The action has to be created, with its layout backup, while the topic still holds its old
    // links; after the assign below there would be no old state left to return to.
    if (!m_undoRecorded) {
        auto* action = new HyperlinkAction(topic, tr("Edit Hyperlink"));
        if (relayout) {
            action->backupRelayoutData(0);
            if (topic->layoutCode() != 30 && topic->layoutCode() != 32)
                action->addChangedItem(topic, 8192);
        }
        if (JXDocument* owner = topic->page() ? topic->page()->document() : nullptr)
            owner->actionManager()->addUndoAction(action, true);
        else
            delete action;
        m_undoRecorded = true;
        pushed = true;
    }
    topic->hyperlinkSheet()->assign(m_sheet);
    // m_view cannot be null here, because doc was obtained through it.
    m_view->endEditing();
    if (relayout) {
        // The topic is measured first, as the map is arranged around its new size, and the page is
        // extended last to hold the result.
        topic->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(topic->page());
        topic->page()->extendPage();
    }
    m_view->updateFloatings();
    m_view->repaintChanged();
    if (pushed)
        m_view->onViewEvent(JXViewEvent::FormatChanged, 2100000000, 2100000000);
}

void HyperLinkPage::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    // The field does not exist when the dialog was created without a view.
    if (m_addressEdit)
        m_addressEdit->setFocus();
}
