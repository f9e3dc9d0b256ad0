#pragma once
// The list of the user's custom themes: Create, Delete, Modify, Rename act on
// the theme library at once; OK saves the custom themes and deletes what
// deleted themes left behind, Cancel restores the lists as they were.
#include "CustomDialog.h"
#include "Theme.h"
#include "ThemeRecords.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QVector>

class AppFrame;
class QPushButton;
class QTableWidgetItem;
class QThread;
class TableWidget;

class ManageThemesDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit ManageThemesDialog(QWidget* parent);
    ~ManageThemesDialog() override;

    TableWidget* table() const { return m_table; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* modifyButton() const { return m_modify; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* syncButton() const { return m_sync; }
    bool isModified() const { return m_modified; }
    const QVector<int>& createdIds() const { return m_created; }
    const QVector<int>& deletedIds() const { return m_deleted; }
    // Theme id of a table row (0 for none).
    uint themeIdAt(int row) const;
    // Thumbnail of a custom theme: the ".jpg" picture, else the ".png" one.
    static QString thumbnailPath(uint id, bool big);
    // True while row pictures are still being read.
    bool iconsPending() const { return m_iconReading || !m_iconQueue.isEmpty(); }

signals:
    // The row of the theme shows its picture.
    void iconShown(uint themeId);

public slots:
    void currentSelectChanged(QTableWidgetItem* cur, QTableWidgetItem* old);
    void createTheme();
    void deleteTheme();
    void modifyTheme();
    void renameTheme();
    void syncThemes();
    void acceptApply();
    void reject() override;

private:
    void loadThemeList();
    void rollback();
    // Removes the signed-in user's theme package from the cloud service.
    void deleteCloudThemes();
    void revertPagesOfDeletedThemes();
    // Reads the next waiting row picture in a thread of its own.
    void readNextIcon();

    struct IconFile
    {
        uint id = 0;
        QString path;
        QDateTime modified;
        qint64 size = 0;
    };

    AppFrame* m_frame = nullptr;
    TableWidget* m_table = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_sync = nullptr;
    ThemeEffects m_effects;
    ThemeShapes m_shapes;
    ThemeTexts m_texts;
    Themes m_themes;
    QVector<int> m_created;
    QVector<int> m_deleted;
    QVector<int> m_modifiedIds;
    QVector<uint> m_rowIds;
    // Pictures of modified themes as they were (null: there was none).
    QHash<QString, QByteArray> m_pictureBackups;
    bool m_modified = false;
    QList<IconFile> m_iconQueue;
    QPointer<QThread> m_iconReading;
    // Bumped by each refill of the list: pictures read for an older list are dropped.
    quint64 m_listStamp = 0;
};
