/*
 * Shows the custom themes as a list of pictures and edits the theme library held by ThemeManager
 * directly, while copies taken at the start allow a way back. The create, delete and modify
 * handlers change the library, refill the table through loadThemeList() and set m_modified; rename
 * updates its row in place. Closing goes through acceptApply(), which stores the result and cleans
 * up pictures, pages and the cloud copy, or through reject(), which may call rollback(). Row
 * pictures arrive later from a reading thread, and m_rowIds ties each table row to its theme id.
 */
#include "ManageThemesDialog.h"
#include "DocumentCommands.h"

#include "CustomMsgBox.h"
#include "CustomThemeDialog.h"
#include "DialogButtonBox.h"
#include "InputDialog.h"
#include "JXDocument.h"
#include "JXConfig.h"
#include "JXFilePathManager.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "PanelLook.h"
#include "ThemeCommands.h"
#include "MdiView.h"
#include "OwnThreadDrawing.h"
#include "SharedNetwork.h"
#include "TableWidget.h"
#include "ThemePackage.h"
#include "ThemeManager.h"
#include "ThemeUi.h"
#include "UnitUtil.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QFileInfo>
#include <QSaveFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

using ThemeUi::sc;

namespace {

// Every open document page that uses the theme.
bool themeInUse(uint id)
{
    // A null entry in the document list is passed over by the inner loop's condition. The first
    // page found ends the search.
    for (JXDocument* doc : JXView::s_documents)
        for (int i = 0; doc && i < doc->pageCount(); ++i)
            if (JXPage* page = doc->pageByIndex(i); page && page->themeId() == id)
                return true;
    return false;
}
// Row pictures read before, by file: kept while the file stays the same.
struct CachedIcon
{
    // Time and size must both match the file's present values before the picture is used again, so
    // a thumbnail rewritten by the editor is read anew.
    QDateTime modified;
    qint64 size = 0;
    QPixmap picture;
};
QHash<QString, CachedIcon>& iconCache()
{
    // Lives until the program ends and is shared by all dialogs, so a list opened again finds the
    // pictures an earlier one has read.
    static QHash<QString, CachedIcon> cache;
    return cache;
}

} // namespace

ManageThemesDialog::~ManageThemesDialog()
{
    // The waiting pictures are dropped and a reading still under way is waited for, so that no
    // thread outlives the dialog that started it.
    m_iconQueue.clear();
    if (m_iconReading)
        m_iconReading->wait();
}

ManageThemesDialog::ManageThemesDialog(QWidget* parent) : CustomDialog(parent)
{
    // Without a frame the constructor stops here and leaves m_table and the buttons null. That is
    // why currentSelectChanged() tests these pointers and reject() tests m_frame.
    m_frame = AppFrame::ofWindow(parent);
    if (!m_frame)
        return;
    ThemeManager& m = ThemeManager::instance();
    // The starting state for rollback(). It has to be taken before any button can act, because the
    // handlers edit the manager's lists themselves and not a working copy.
    m_effects.assign(m.effectThemes);
    m_shapes.assign(m.shapeThemes);
    m_texts.assign(m.customTexts);
    m_themes.assign(m.customThemes);

    resizeDialog(sc(460), sc(500));
    setDialogMinimumSize(sc(360), sc(300));
    setWindowTitle(tr("Custom Theme Dialog"));
    setFont(JXVersion::menuFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_table = new TableWidget(this);
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setColumnCount(1);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setIconSize(QSize(133, 60));
    m_table->verticalHeader()->setDefaultSectionSize(66);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFont(JXVersion::menuFont());
    connect(m_table, &QTableWidget::currentItemChanged, this, &ManageThemesDialog::currentSelectChanged);

    // The buttons belong to the dialog as their parent. They take no keyboard focus, and neither
    // does the table.
    auto button = [&](const QString& text, void (ManageThemesDialog::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(80, 23);
        b->setFont(JXVersion::menuFont());
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_create = button(tr("Create"), &ManageThemesDialog::createTheme);
    m_delete = button(tr("Delete"), &ManageThemesDialog::deleteTheme);
    m_modify = button(tr("Modify"), &ManageThemesDialog::modifyTheme);
    m_rename = button(tr("Rename"), &ManageThemesDialog::renameTheme);
    // Downloads, merges and uploads the themes: for a signed-in user of a
    // configured cloud service only.
    m_sync = button(tr("Synchronize"), &ManageThemesDialog::syncThemes);
    // Asked once, while the dialog is built: a later change of the sign-in state does not reach
    // the button from here.
    m_sync->setEnabled(m_frame->commands<ThemeCommands>()->canSyncCustomThemes());
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_create);
    column->addWidget(m_delete);
    column->addSpacing(20);
    column->addWidget(m_modify);
    column->addWidget(m_rename);
    column->addStretch(1);
    column->addWidget(m_sync);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_table);
    row->addLayout(column);

    auto* box = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &ManageThemesDialog::acceptApply);
    connect(box, &QDialogButtonBox::rejected, this, &ManageThemesDialog::reject);
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(5, 42, 5, 5);
    outer->setSpacing(14);
    outer->addLayout(row);
    outer->addWidget(box);
    outer->addSpacing(3);
    setContentLayout(outer);

    loadThemeList();
    // The active page's custom theme is the current row.
    if (JXView* view = m_frame->mdiView(); view && view->page())
        if (const int row = m_rowIds.indexOf(view->page()->themeId()); row >= 0 && view->page()->themeId() > 10000)
            m_table->setCurrentCell(row, 0);
    // Called by hand because the signal does not come when no row was made current; Delete, Modify
    // and Rename would then stay enabled with nothing to act on.
    currentSelectChanged(m_table->currentItem(), nullptr);
}

// For id 10003 and big set, the result is theme_10003.jpg in IconBig if that file exists,
// otherwise theme_10003.png in the same folder. The second path is returned without a test, so a
// caller has to check that the file is there.
QString ManageThemesDialog::thumbnailPath(uint id, bool big)
{
    const QString base = JXFilePathManager::configDir(QStringLiteral("Theme")) + (big ? "/IconBig/theme_" : "/Icon/theme_")
                         + QString::number(id);
    return QFileInfo::exists(base + ".jpg") ? base + ".jpg" : base + ".png";
}

// Rebuilds the table and m_rowIds together, so that index n of one is row n of the other. Pictures
// known from the cache are set at once, the rest are queued for readNextIcon(). No row is current
// afterwards; callers that want one set it themselves.
void ManageThemesDialog::loadThemeList()
{
    // Holds back currentItemChanged until the method returns. Callers therefore refresh the
    // buttons themselves, by currentSelectChanged() or by setting a current cell.
    const QSignalBlocker block(m_table);
    m_table->clearContents();
    m_rowIds.clear();
    m_iconQueue.clear();
    // A reading already running cannot be taken back like the queue. The new stamp lets its result
    // be recognised as belonging to the old list.
    ++m_listStamp;
    Themes& custom = ThemeManager::instance().customThemes;
    m_table->setRowCount(0);
    for (int i = 0; i < custom.count(); ++i) {
        Theme* t = custom.themeAt(i);
        // Ids up to 10000 are not listed, the same limit that the rest of the dialog applies to
        // themes and their parts.
        if (!t || t->id <= 10000)
            continue;
        // A theme without a thumbnail gets no row.
        const QFileInfo file(thumbnailPath(t->id, !UnitUtil::isSmallImg()));
        if (!file.isFile())
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* item = new QTableWidgetItem(t->name());
        // Time and size are noted now, before the picture is read, and go into the cache with it.
        // If the file changes in between, the next refill sees a difference and reads it again.
        const IconFile icon{t->id, file.absoluteFilePath(), file.lastModified(), file.size()};
        const auto cached = iconCache().constFind(icon.path);
        if (cached != iconCache().constEnd() && cached->modified == icon.modified && cached->size == icon.size)
            item->setIcon(QIcon(cached->picture));
        else
            m_iconQueue.append(icon);
        m_table->setItem(row, 0, item);
        // Appended only for themes that got a row. With themes 10001, 10002 and 10003, where 10002
        // has no thumbnail, m_rowIds is {10001, 10003} and row 1 means 10003.
        m_rowIds.append(t->id);
    }
    readNextIcon();
}

// Reads one picture at a time: a call during a reading returns at once, and the finished reading
// calls here again until the queue is empty.
void ManageThemesDialog::readNextIcon()
{
    if (m_iconReading || m_iconQueue.isEmpty())
        return;
    const IconFile icon = m_iconQueue.takeFirst();
    const double scale = UnitUtil::dpiScale();
    const quint64 stamp = m_listStamp;
    m_iconReading = drawInOwnThreadLater(
        this,
        [path = icon.path, scale] {
            // Runs in the other thread, so it works on a QImage and its own copies of path and
            // scale; the QPixmap is made later, in the callback that touches the table.
            QImage picture(path);
            // At a scale of 1.5 the picture is fitted into 225 x 120 with its proportions kept. Up
            // to 1.1 it stays at the size it has in the file.
            if (!picture.isNull() && scale > 1.1)
                picture = picture.scaled(QSize(int(150 * scale), int(80 * scale)), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
            return picture;
        },
        [this, icon, stamp](const QImage& picture) {
            // Has to be cleared before readNextIcon() below, which would otherwise take this
            // reading as still running and leave the queue standing.
            m_iconReading = nullptr;
            if (!picture.isNull()) {
                const QPixmap pm = QPixmap::fromImage(picture);
                // Cached even when the list has been refilled meanwhile, as the picture still fits
                // the file it was read from. Only the table update depends on the stamp.
                iconCache().insert(icon.path, CachedIcon{icon.modified, icon.size, pm});
                const int row = m_rowIds.indexOf(icon.id);
                if (stamp == m_listStamp && row >= 0)
                    if (QTableWidgetItem* item = m_table->item(row, 0)) {
                        item->setIcon(QIcon(pm));
                        emit iconShown(icon.id);
                    }
            }
            // Reached for an unreadable picture too, so one bad file does not hold up the others.
            readNextIcon();
        });
}

uint ManageThemesDialog::themeIdAt(int row) const
{
    // currentRow() is -1 when nothing is selected, which gives 0 here; deleteTheme() stops on that
    // value.
    return row >= 0 && row < m_rowIds.size() ? m_rowIds[row] : 0;
}

// Reads the state from the table and ignores both arguments, so it can also be called directly
// after a refill. The pointer tests cover calls made before the buttons exist.
void ManageThemesDialog::currentSelectChanged(QTableWidgetItem*, QTableWidgetItem*)
{
    const bool current = m_table && m_table->currentRow() >= 0 && m_table->rowCount() > 0;
    for (QPushButton* b : {m_rename, m_delete, m_modify})
        if (b)
            b->setEnabled(current);
}

void ManageThemesDialog::createTheme()
{
    CustomThemeDialog editor(frameWidget(m_frame), true, nullptr);
    if (editor.loadFailed())
        return;
    editor.setSaveDisabled(false);
    if (editor.exec() != QDialog::Accepted)
        return;
    loadThemeList();
    // The refill left no current row; the last one is selected.
    m_table->setCurrentCell(m_table->rowCount() - 1, 0);
    currentSelectChanged(m_table->currentItem(), nullptr);
    // Remembered so that rollback() can remove the pictures saved for the new theme.
    if (editor.savedThemeId() > 10000)
        m_created.append(editor.savedThemeId());
    m_modified = true;
}

// Takes the theme out of the library at once, but leaves its picture files and the pages that use
// it alone until acceptApply().
void ManageThemesDialog::deleteTheme()
{
    const int row = m_table->currentRow();
    const uint id = themeIdAt(row);
    if (!id)
        return;
    if (themeInUse(id)) {
        const int answer = CustomMsgBox::showWarning(
            this, tr("Delete Theme"),
            tr("This theme is currently being used, and if deleted, these files will be set to the default theme."),
            QMessageBox::Ok, QMessageBox::Cancel, 0);
        if (!ThemeUi::answered(answer, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Cancel))
            return;
    }
    ThemeManager& m = ThemeManager::instance();
    Theme* t = m.customThemes.themeByID(id);
    if (!t)
        return;
    // Copied before the removal, since t must not be used after removeById().
    const uint effect = t->effectId, shape = t->shapeId, text = t->textId;
    // Must come before the counts below, which are meant for the remaining themes. If themes 10003
    // and 10005 share effect 10002, removing 10003 leaves a count of 1 and the effect stays;
    // removing 10005 as well gives 0 and the effect goes.
    m.customThemes.removeById(id);
    // Parts no other theme uses go with it.
    if (effect > 10000 && m.customThemes.effectUsedCount(effect) == 0)
        for (int i = 0; i < m.effectThemes.count(); ++i)
            if (m.effectThemes.at(i)->id == effect)
                m.effectThemes.remove(i--);
    // After a removal the next entry moves into the freed index, so i steps back. Removing index 2
    // sets i to 1, and the loop's increment looks at index 2 again.
    if (shape > 10000 && m.customThemes.shapeUsedCount(shape) == 0)
        for (int i = 0; i < m.shapeThemes.count(); ++i)
            if (m.shapeThemes.at(i)->id == shape)
                m.shapeThemes.remove(i--);
    if (text > 10000 && m.customThemes.textUsedCount(text) == 0)
        for (int i = 0; i < m.customTexts.count(); ++i)
            if (m.customTexts.textThemeAt(i)->id == text)
                m.customTexts.remove(i--);
    // The pictures go on OK only: Cancel brings the theme back with them.
    m_deleted.append(int(id));
    m_modified = true;
    // The refill clears the selection. The row number from before is used again, limited to the
    // new last row: deleting row 4 of five selects row 3.
    loadThemeList();
    if (m_table->rowCount() > 0)
        m_table->setCurrentCell(qMin(row, m_table->rowCount() - 1), 0);
    // Needed for a list that has become empty: no cell is selected then, no signal comes, and the
    // three buttons have to be disabled.
    currentSelectChanged(m_table->currentItem(), nullptr);
}

void ManageThemesDialog::modifyTheme()
{
    const int row = m_table->currentRow();
    Theme* t = ThemeManager::instance().customThemes.themeByID(themeIdAt(row));
    if (!t)
        return;
    // The editor rewrites the pictures: Cancel of the list puts them back.
    for (const char* folder : {"/IconBig/theme_", "/Icon/theme_"}) {
        const QString path = JXFilePathManager::configDir(QStringLiteral("Theme")) + folder + QString::number(t->id)
                             + ".jpg";
        // The first copy is the one to keep. A second edit of the same theme would otherwise
        // replace it with the picture the first edit made.
        if (m_pictureBackups.contains(path))
            continue;
        // A file that cannot be opened is entered as a null array, which rollback() takes as the
        // sign to remove the picture.
        QFile file(path);
        m_pictureBackups.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    CustomThemeDialog editor(frameWidget(m_frame), true, t);
    // Set before the editor runs, so closing the list asks about changes even if the editor was
    // cancelled.
    m_modified = true;
    if (editor.loadFailed())
        return;
    editor.setSaveDisabled(true);
    if (editor.exec() != QDialog::Accepted)
        return;
    m_modifiedIds.append(editor.savedThemeId());
    loadThemeList();
    m_table->setCurrentCell(row, 0);
}

void ManageThemesDialog::renameTheme()
{
    const int row = m_table->currentRow();
    Theme* t = ThemeManager::instance().customThemes.themeByID(themeIdAt(row));
    if (!t)
        return;
    bool ok = false;
    // Surrounding spaces are cut first, so a name of blanks counts as empty. An empty or unchanged
    // name leaves m_modified as it was.
    const QString name = InputDialog::getText(this, tr("Rename Theme"), tr("Custom theme name:"), t->name(), &ok).trimmed();
    if (!ok || name.isEmpty() || name == t->name())
        return;
    // Changes the theme in memory; it reaches the disk with the next saveCustom(). The row text is
    // set directly, which spares a refill and keeps the selection.
    t->setName(name);
    if (QTableWidgetItem* item = m_table->item(row, 0))
        item->setText(name);
    m_modified = true;
}

void ManageThemesDialog::syncThemes()
{
    // The list's own changes are saved first: the sync uploads the files.
    ThemeManager::instance().saveCustom(true);
    // The download and merge are over when this returns, because getCustomThemes() waits in event
    // loops of its own. The lists copied below already hold the merged themes.
    m_frame->commands<ThemeCommands>()->mergToCloudCustomThemes();
    // What the sync brought in is the new starting point of Cancel.
    ThemeManager& m = ThemeManager::instance();
    m_effects.assign(m.effectThemes);
    m_shapes.assign(m.shapeThemes);
    m_texts.assign(m.customTexts);
    m_themes.assign(m.customThemes);
    loadThemeList();
    currentSelectChanged(m_table->currentItem(), nullptr);
}

void ManageThemesDialog::acceptApply()
{
    // Deleted themes leave no pictures behind, whichever format they were saved in.
    for (int id : m_deleted)
        for (const char* folder : {"/IconBig/theme_", "/Icon/theme_"})
            for (const char* ext : {".jpg", ".png"})
                QFile::remove(JXFilePathManager::configDir(QStringLiteral("Theme")) + folder + QString::number(id) + ext);
    // Follows the removal of the pictures and comes before the cloud steps, so the stored themes
    // are up to date when an upload starts.
    ThemeManager::instance().saveCustom(true);
    revertPagesOfDeletedThemes();
    // The last custom theme is gone: so is the cloud copy.
    if (!m_deleted.isEmpty() && ThemeManager::instance().customThemes.count() == 0)
        deleteCloudThemes();
    if (m_modified && m_frame && JXConfig::instance().autoSyncCustomThemes)
        m_frame->commands<ThemeCommands>()->uploadLocalNewZip(false);
    QDialog::accept();
}

void ManageThemesDialog::revertPagesOfDeletedThemes()
{
    if (m_deleted.isEmpty())
        return;
    ThemeManager& m = ThemeManager::instance();
    // Theme 41 is preferred; the preset default stands in when the manager does not find it. With
    // neither, the pages are left as they are.
    Theme* fallback = m.themeByID(41);
    if (!fallback)
        fallback = m.presetThemes.defaultTheme();
    if (!fallback)
        return;
    // Pages of a deleted theme take the default one, as the question said; their
    // documents have changed and are saved so.
    for (JXDocument* doc : JXView::s_documents) {
        // Kept per document, so that one without a page of a deleted theme is neither marked as
        // modified nor given a new tab state.
        bool changed = false;
        for (int i = 0; doc && i < doc->pageCount(); ++i) {
            JXPage* page = doc->pageByIndex(i);
            if (!page || !m_deleted.contains(int(page->themeId())))
                continue;
            page->applyTheme(fallback, false);
            // Laid out after the theme is applied, so that the layout works on the shapes as they
            // look now.
            JXLayoutMindmap::reLayoutMindMap(page);
            changed = true;
        }
        if (!changed)
            continue;
        doc->setModified(true);
        if (m_frame)
            m_frame->commands<DocumentCommands>()->updateDocumentTab(doc);
    }
    if (m_frame && m_frame->mdiView())
        m_frame->mdiView()->repaintView();
    // The page panel's theme pictures show the page's theme now.
    if (m_frame)
        m_frame->updateActionStates(0x80);
}

void ManageThemesDialog::deleteCloudThemes()
{
    if (!m_frame || !m_frame->commands<ThemeCommands>()->canSyncCustomThemes())
        return;
    QNetworkRequest request = ThemeSync::serviceRequest();
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    QNetworkReply* reply = sharedNetworkAccessManager()->deleteResource(request);
    // The answer is not reported; the request's own time limit ends the wait.
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished sends no further signal, and the loop would wait in vain.
    // User input is held back during the wait, so the dialog cannot be operated or closed in the
    // middle of it.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    reply->deleteLater();
}

void ManageThemesDialog::rollback()
{
    ThemeManager& m = ThemeManager::instance();
    // The part lists and the theme list go back together, since a theme names its effect, shape
    // and text by id.
    m.effectThemes.assign(m_effects);
    m.shapeThemes.assign(m_shapes);
    m.customTexts.assign(m_texts);
    m.customThemes.assign(m_themes);
    // Themes created here are gone: their files too.
    for (int id : m_created)
        for (const char* folder : {"/IconBig/theme_", "/Icon/theme_"})
            QFile::remove(JXFilePathManager::configDir(QStringLiteral("Theme")) + folder + QString::number(id) + ".jpg");
    for (auto it = m_pictureBackups.cbegin(); it != m_pictureBackups.cend(); ++it) {
        if (it.value().isNull()) {
            QFile::remove(it.key());
            continue;
        }
        // QSaveFile writes beside the target and replaces it on commit(). If opening or writing
        // fails, the picture now on disk stays whole.
        QSaveFile file(it.key());
        if (file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size())
            file.commit();
    }
    // Stored as well, so that the files on disk agree with the lists just put back.
    m.saveCustom(true);
}

void ManageThemesDialog::reject()
{
    if (m_frame && m_modified) {
        // Yes saves through acceptApply() and closes the dialog as accepted. Otherwise the changes
        // are rolled back and it closes as rejected. Without changes there is no question.
        const int answer = CustomMsgBox::showQuestion(this, tr("Custom Theme"), tr("Do you want to save the changes?"),
                                                      QMessageBox::Yes, QMessageBox::No);
        if (ThemeUi::answered(answer, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::No)) {
            acceptApply();
            return;
        }
        rollback();
    }
    QDialog::reject();
}
