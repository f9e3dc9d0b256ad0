#pragma once
// The mark group manager: icon groups and their marks on a working copy of
// the program's mark sheet; the marks panel takes the copy over when the
// dialog is accepted.
#include <QListWidgetItem>
#include <QStringList>
#include <QVector>

#include "CustomDialog.h"

class CustomCheckBox;
class DialogButtonBox;
class GroupMarkPage;
class JXMMShape;
class JXMark;
class JXMarkData;
class JXMarkGroup;
class JXMarkSheet;
class AppFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTableWidget;

// A row of a group list; name is the key of the group it stands for.
class ListItem : public QListWidgetItem
{
public:
    ListItem(const QString& text, QListWidget* list = nullptr, int type = Type)
        : QListWidgetItem(text, list, type)
    {
    }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    QString m_name;
};

class GroupMarkDialog : public CustomDialog
{
    Q_OBJECT
public:
    GroupMarkDialog(const QString& groupName, AppFrame* appFrame, QWidget* parent);
    ~GroupMarkDialog() override;

    // A picture larger than 64 pixels on a side, scaled to fit 64 x 64
    // (aspect kept); *resized tells whether it was.
    static QPixmap fitPicture(const QPixmap& picture, bool* resized);
    // "<base><suffix>.<ext>" in the template folder, not yet taken.
    static QString uniqueTemplatePath(const QString& base, const QString& ext);

    // Results read by the panel after exec returned Accepted.
    bool changed = false;
    QVector<JXMMShape*> removedMarkTopics;
    QVector<JXMark*> removedMarks;
    JXMarkSheet* workingSheet = nullptr;
    QStringList groupNamesAtStart;

    bool isSingleGroup() const { return modifyOneGroup; }
    QListWidget* groups() const { return groupList; }
    QTableWidget* table() const { return markTable; }
    QLineEdit* nameEdit() const { return groupNameEdit; }
    CustomCheckBox* mutex() const { return mutexBox; }
    QPushButton* mergeBtn() const { return mergeButton; }
    QPushButton* addMarksBtn() const { return addMarksButton; }
    QPushButton* deleteMarkBtn() const { return deleteMarkButton; }
    QPushButton* deleteGroupBtn() const { return deleteGroupButton; }
    QWidget* rightPaneWidget() const { return rightPane; }
    QStringList paths() const { return imagePaths; }
    JXMarkGroup* currentGroup() const;

public slots:
    void doubleClicked(const QModelIndex& index);
    void modifyIcon(const QModelIndex& index);
    void itemDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void addMarks();
    void deletMark();
    void currentIconGroupChanged(QListWidgetItem* curItem, QListWidgetItem* previous);
    void itemGroupChanged(QListWidgetItem* curItem);
    void addGroupBtnClick();
    void delGroupBtnClick();
    void groupNameEditFinished();
    void groupMutexBoxClicked();
    void mergeGroupBtnClick();

private:
    void fillGroupList(const QString& select);
    void updateGroupState(JXMarkGroup* group);
    void updateButtons();
    void collectMarkTopics(JXMarkData* mark);
    void applyStyle();
    void addMarkRow(int row, JXMarkData* mark, const QPixmap& picture, int tipNumber);
    QString chooseStartFolder() const;
    // Loads a chosen picture; a resized one is saved to the template folder
    // under base + stamp and *path becomes that file.
    QPixmap loadPicture(const QString& file, const QString& base, bool stamp, QString* path);

    GroupMarkPage* panel = nullptr;
    AppFrame* appFrame = nullptr;
    QStringList chosenFiles;
    QStringList imagePaths;
    QString oldMarkName;
    bool modifyOneGroup = false;
    QString selectedGroupName;

    QListWidget* groupList = nullptr;
    QTableWidget* markTable = nullptr;
    QLineEdit* groupNameEdit = nullptr;
    CustomCheckBox* mutexBox = nullptr;
    QPushButton* addGroupButton = nullptr;
    QPushButton* deleteGroupButton = nullptr;
    QPushButton* addMarksButton = nullptr;
    QPushButton* deleteMarkButton = nullptr;
    QPushButton* mergeButton = nullptr;
    DialogButtonBox* buttonBox = nullptr;
    QLabel* nameLabel = nullptr;
    QWidget* rightPane = nullptr;
};
