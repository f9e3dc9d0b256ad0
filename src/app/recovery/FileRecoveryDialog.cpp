/*
 * Shows the auto-save backups as rows of a list and lets the user reopen or delete them. The
 * constructor reads the backup folder through backupFiles() and gives each file a RecoveryItem, a
 * widget that holds the path and reports mouse presses and releases. m_currentItem is the file
 * that Delete works on, while Open goes by the list's selection. updateButtons() has to run after
 * the rows change, since it enables and disables the buttons. A parent that is not a MainWindow
 * leaves the dialog unbuilt, with m_list null, which exec(), itemAt() and updateButtons() check
 * for.
 */
#include "FileRecoveryDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "CustomMsgBox.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "JXViewEvent.h"
#include "MainWindow.h"
#include "NoFocusDelegate.h"
#include "OfficeStyle.h"
#include "PixLabel.h"
#include "UnitUtil.h"
#include "SkinStyleSheets.h"
#include "style/ThemeStyle.h"
#include "SkinIcon.h"

// Builds one row, with the icon at the left and the two-line text beside it. The text is worked
// out here once, so a backup rewritten later keeps the time shown first.
RecoveryItem::RecoveryItem(const QString& filePath, QWidget* parent) : QWidget(parent), m_filePath(filePath)
{
    const double r = UnitUtil::dpiScale96();
    m_icon = new PixLabel(this);
    m_icon->setMinimumSize(int(32 * r), int(50 * r));
    m_icon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QString picture = UnitUtil::isSmallImg() ? QStringLiteral(":/backstage/image32/backstage/1_recentfile.png")
                                                   : QStringLiteral(":/backstage/image/backstage/1_recentfile.png");
    QPixmap pix(picture);
    // A picture missing from the resources gives a null pixmap; the style's file icon then takes
    // its place.
    if (pix.isNull())
        pix = style()->standardIcon(QStyle::SP_FileIcon).pixmap(64, 64);
    m_icon->setScaledPixmap(pix, int(32 * r), int(32 * r));
    SkinIcon::set(m_icon, QStringLiteral(":/backstage/image32/backstage/1_recentfile.png"));

    m_text = new QLabel(this);
    m_text->setMinimumSize(int(120 * r), int(54 * r));
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignTop);
    m_text->setScaledContents(true);
    m_text->setTextFormat(Qt::AutoText);
    m_text->setFont(JXVersion::menuFont());
    // Plain text: a file name must not be read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setText(text());
    setToolTip(text());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(3 * r), int(3 * r), int(3 * r), int(3 * r));
    layout->setSpacing(int(2 * r));
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
}

QString RecoveryItem::documentName(const QString& backupPath)
{
    // completeBaseName() drops just the last suffix and the cut is made at the last tilde, so dots
    // and tildes of the document's own name survive: "a~b.v2~4df1.rmfx" becomes "a~b.v2~4df1" and
    // then "a~b.v2". A tilde in first place (mark 0) is not cut, as the name would come out empty.
    QString name = QFileInfo(backupPath).completeBaseName();
    const int mark = name.lastIndexOf(QLatin1Char('~'));
    if (mark > 0)
        name.truncate(mark);
    return name;
}

QString RecoveryItem::text() const
{
    const QFileInfo info(m_filePath);
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a file name containing "%2" would be taken for the second place.
    return QStringLiteral("%1\n%2").arg(documentName(m_filePath),
                                        info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

void RecoveryItem::mousePressEvent(QMouseEvent* event)
{
    update();
    emit itemPressed(this);
    // The base handler ignores the press, so it travels on to the list underneath, which makes
    // this row the current one. Accepting it here would leave the list unaware of the click.
    QWidget::mousePressEvent(event);
}

void RecoveryItem::mouseReleaseEvent(QMouseEvent* event)
{
    update();
    // The signal carries no row: the dialog reads the list's current row, which the press before
    // it has already moved.
    emit itemReleased();
    QWidget::mouseReleaseEvent(event);
}

void RecoveryItem::enterEvent(QEvent* event)
{
    update();
    QWidget::enterEvent(event);
}

void RecoveryItem::leaveEvent(QEvent* event)
{
    update();
    QWidget::leaveEvent(event);
}

QString FileRecoveryDialog::backupFolder()
{
    return JXFilePathManager::configDir(QStringLiteral("autosave"));
}

QStringList FileRecoveryDialog::backupFiles()
{
    QStringList files;
    const QDir dir(backupFolder());
    // A missing folder counts as having no backups.
    if (!dir.exists())
        return files;
    // QDir::Time sorts the newest file first and the rows keep this order, so the row preselected
    // by the constructor is the latest backup.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Time))
        files << info.absoluteFilePath();
    return files;
}

FileRecoveryDialog::FileRecoveryDialog(QWidget* parent, bool crashed) : CustomDialog(parent)
{
    m_mainWindow = qobject_cast<MainWindow*>(parent);
    // The dialog stays empty here, with the list and the buttons null, and exec() refuses to run
    // it.
    if (!m_mainWindow)
        return;
    m_crashed = crashed;
    const double s = UnitUtil::dpiScale();
    const double s96 = UnitUtil::dpiScale96();
    setFont(JXVersion::menuFont());
    setWindowTitle(tr("File recovery"));
    connect(this, &CustomDialog::closeClicked, this, &FileRecoveryDialog::reject);

    auto* label = new QLabel(this);
    label->setIndent(6);
    label->setWordWrap(true);
    label->setText(crashed ? tr("Ramiflow terminated abnormally. The following files have been recovered.")
                           : tr("<p>Ramiflow has automatically recovered the following files. Save the ones you "
                                "wish to keep.</p>                                  <p>Available files:</p>"));

    m_list = new QListWidget(this);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setItemDelegate(new NoFocusDelegate(m_list));
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalScrollBar()->setStyleSheet(verticalScrollBarSheet());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAutoFillBackground(true);
    m_list->setFont(JXVersion::menuFont());

    for (const QString& path : backupFiles()) {
        auto* row = new QListWidgetItem(m_list);
        // An item widget does not give its row a height, so the hint must. The value is rounded,
        // not truncated: a scale of 1.25 makes 67.5, which becomes 68.
        row->setSizeHint(QSize(180, int(std::lround(54 * s96))));
        auto* item = new RecoveryItem(path, m_list);
        connect(item, &RecoveryItem::itemReleased, this, &FileRecoveryDialog::itemReleasedRecovery);
        m_list->setItemWidget(row, item);
        // Lets queued events run between rows when there are many files. User input stays queued,
        // so no click reaches the half-built dialog.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        // setCurrentRow() does not emit itemReleased, so the current item is set by hand; Delete
        // then works without a click first.
        m_currentItem = itemAt(0);
    } else if (crashed) {
        // The rejection is deferred to the event loop, because the constructor is still building
        // the dialog. The flag lets exec() return before it starts a modal loop for an empty list.
        m_closedAtOnce = true;
        QTimer::singleShot(0, this, &QDialog::reject);
    }

    auto makeButton = [this, s](const QString& text, int height, int variant) {
        auto* b = new QPushButton(text, this);
        b->setFont(JXVersion::menuFont());
        b->setMinimumWidth(int(80 * s));
        b->setFixedHeight(int(height * s));
        b->setStyleSheet(pushButtonStyleSheet(variant));
        return b;
    };
    m_selectAllBtn = makeButton(tr("Select all"), 25, 1);
    m_selectNoneBtn = makeButton(tr("Select none"), 25, 1);
    m_selectAllBtn->hide();
    m_selectNoneBtn->hide();
    m_deleteBtn = makeButton(tr("Delete"), 25, 0);
    m_deleteAllBtn = makeButton(tr("Delete All"), 23, 0);
    m_openBtn = makeButton(tr("Open"), 25, 1);
    connect(m_selectAllBtn, &QPushButton::clicked, this, &FileRecoveryDialog::selectedAllBtnClick);
    connect(m_selectNoneBtn, &QPushButton::clicked, this, &FileRecoveryDialog::selectNoneBtnClick);
    connect(m_deleteBtn, &QPushButton::clicked, this, &FileRecoveryDialog::deleteRecovery);
    connect(m_deleteAllBtn, &QPushButton::clicked, this, &FileRecoveryDialog::deleteAllRecovery);
    connect(m_openBtn, &QPushButton::clicked, this, &FileRecoveryDialog::accept);

    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(int(6 * s));
    first->addWidget(m_selectAllBtn);
    first->addWidget(m_selectNoneBtn);
    first->addStretch();
    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(int(6 * s));
    second->addStretch();
    second->addWidget(m_openBtn);
    second->addWidget(m_deleteBtn);
    second->addWidget(m_deleteAllBtn);
    auto* column = new QVBoxLayout;
    column->setSpacing(int(6 * s));
    column->addWidget(label);
    column->addSpacing(int(6 * s));
    column->addWidget(m_list, 1);
    column->addSpacing(int(10 * s));
    column->addLayout(first);
    column->addSpacing(int(12 * s));
    column->addLayout(second);
    setContentLayout(column);
    setDialogSize(int(420 * s), int(510 * s));

    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    m_list->setStyleSheet(commonItemViewStyleSheet(QStringLiteral("QListWidget"), !dark, QStringLiteral("1"),
                                                   dark ? QStringLiteral("#4d4f50") : QString(), true));
    updateButtons();
}

int FileRecoveryDialog::exec()
{
    // The result is stored as well as returned, so that result() agrees for a caller that asks
    // later.
    if (m_closedAtOnce || !m_mainWindow) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return CustomDialog::exec();
}

RecoveryItem* FileRecoveryDialog::itemAt(int row) const
{
    // Yields null for a missing list, a row out of range (-1 included) and a row without a
    // RecoveryItem, so callers need to test only the result.
    QListWidgetItem* item = m_list ? m_list->item(row) : nullptr;
    return item ? qobject_cast<RecoveryItem*>(m_list->itemWidget(item)) : nullptr;
}

void FileRecoveryDialog::updateButtons()
{
    if (!m_list)
        return;
    const bool any = m_list->count() > 0;
    m_openBtn->setEnabled(any);
    m_deleteBtn->setEnabled(any);
    m_deleteAllBtn->setEnabled(any);
}

void FileRecoveryDialog::accept()
{
    // The files are opened before the dialog closes. An empty selection opens nothing, yet the
    // dialog still closes as accepted.
    openRecoveryFile();
    QDialog::accept();
}

void FileRecoveryDialog::selectedAllBtnClick()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSelected(true);
}

void FileRecoveryDialog::selectNoneBtnClick()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSelected(false);
}

void FileRecoveryDialog::openRecoveryFile()
{
    if (!m_list || m_list->currentRow() < 0 || !m_mainWindow)
        return;
    // The selection decides what is opened; the current row only has to exist.
    for (int i = 0; i < m_list->count(); ++i) {
        if (!m_list->item(i)->isSelected())
            continue;
        if (RecoveryItem* item = itemAt(i))
            m_mainWindow->openRecoveredFile(item->filePath());
    }
    if (m_crashed)
        m_mainWindow->reportViewEvent(JXViewEvent::ThemeApplied);
}

void FileRecoveryDialog::itemReleasedRecovery()
{
    m_currentItem = itemAt(m_list->currentRow());
}

void FileRecoveryDialog::deleteRecovery()
{
    if (m_currentItem) {
        const int answer = CustomMsgBox::showQuestionButtons(this, tr("Delete Recovery Files"),
                                                             tr("Are you sure you want to delete the file?"),
                                                             tr("Yes"), tr("No"), QString(), 1);
        if (answer == 1) {
            QFile::remove(m_currentItem->filePath());
            int row = -1;
            for (int i = 0; i < m_list->count(); ++i)
                if (itemAt(i) == m_currentItem)
                    row = i;
            if (row < 0)
                row = m_list->currentRow();
            // takeItem() hands the row over to the caller, which has to delete it. The view drops
            // the row's widget along with it, so m_currentItem must not be used after this.
            delete m_list->takeItem(row);
            m_currentItem = nullptr;
            // The row above takes over: removing row 3 selects row 2, and removing row 0 selects
            // the former row 1, which is now 0. If no row is left, next and the count are both 0
            // and m_currentItem stays null.
            const int next = row == 0 ? 0 : row - 1;
            if (next < m_list->count()) {
                m_list->setCurrentRow(next);
                m_currentItem = itemAt(next);
            }
        }
    }
    updateButtons();
}

void FileRecoveryDialog::deleteAllRecovery()
{
    // Read again from the disk, so files that came or went since the list was filled are taken
    // into account.
    const QStringList files = backupFiles();
    bool anyExists = false;
    for (const QString& f : files)
        anyExists = anyExists || QFile::exists(f);
    if (anyExists) {
        const int answer = CustomMsgBox::showQuestionButtons(this, tr("Delete Recovery Files"),
                                                             tr("Are you sure you want to delete all the files?"),
                                                             tr("Yes"), tr("No"), QString(), 1);
        if (answer == 1) {
            for (const QString& f : files)
                if (QFile::exists(f))
                    QFile::remove(f);
            while (m_list->count() > 0)
                delete m_list->takeItem(0);
            m_list->clear();
            m_currentItem = nullptr;
        }
    } else {
        // The files are gone already: their rows lead nowhere.
        m_list->clear();
        m_currentItem = nullptr;
    }
    updateButtons();
    // Nothing left to open or delete: the dialog has done its work.
    if (m_list->count() == 0)
        reject();
}
