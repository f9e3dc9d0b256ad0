/*
 * Declares a list row that stands for one backup file, and the dialog that holds such rows. A row
 * knows its file by path and tells the dialog of mouse releases; the dialog then updates its
 * current item, on which deletion works. The crashed flag is fixed at construction and changes the
 * message, the handling of an empty list and what is reported after opening.
 */
#pragma once
// Lists the auto-save backups left in configDir("autosave") and opens or
// deletes them.
#include <QWidget>

#include "CustomDialog.h"

class MainWindow;
class PixLabel;
class QLabel;
class QListWidget;
class QPushButton;

class RecoveryItem : public QWidget
{
    Q_OBJECT
public:
    explicit RecoveryItem(const QString& filePath, QWidget* parent = nullptr);
    QString filePath() const { return m_filePath; }
    QString text() const;
    // Name of the document a backup was written for ("Map1~4df13e11.rmfx" gives "Map1").
    static QString documentName(const QString& backupPath);

signals:
    void itemPressed(RecoveryItem* item);
    void itemReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_filePath;
    PixLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
};

class FileRecoveryDialog : public CustomDialog
{
    Q_OBJECT
public:
    FileRecoveryDialog(QWidget* parent, bool crashed);

    // The backup folder and its files, newest first.
    static QString backupFolder();
    static QStringList backupFiles();

    QListWidget* list() const { return m_list; }
    // Null when the list is empty or was not built. The widget belongs to the list, so the pointer
    // must not be kept across a deletion.
    RecoveryItem* currentItem() const { return m_currentItem; }
    bool isCrashed() const { return m_crashed; }
    QPushButton* openButton() const { return m_openBtn; }
    QPushButton* deleteButton() const { return m_deleteBtn; }
    QPushButton* deleteAllButton() const { return m_deleteAllBtn; }
    // True when the crash variant found nothing and closed itself.
    bool closedAtOnce() const { return m_closedAtOnce; }

    // Returns Rejected without showing the dialog when there is no main window or closedAtOnce()
    // is true.
    int exec() override;

private slots:
    void accept() override;
    void selectedAllBtnClick();
    void selectNoneBtnClick();
    void openRecoveryFile();
    void itemReleasedRecovery();
    void deleteRecovery();
    void deleteAllRecovery();

private:
    void updateButtons();
    RecoveryItem* itemAt(int row) const;

    // Stays null if the parent is not a MainWindow; the list and the buttons are null then too.
    MainWindow* m_mainWindow = nullptr;
    bool m_crashed = false;
    bool m_closedAtOnce = false;
    QListWidget* m_list = nullptr;
    RecoveryItem* m_currentItem = nullptr;
    QPushButton* m_selectAllBtn = nullptr;
    QPushButton* m_selectNoneBtn = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_deleteAllBtn = nullptr;
    QPushButton* m_openBtn = nullptr;
};
