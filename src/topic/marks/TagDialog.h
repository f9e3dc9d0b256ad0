#pragma once
// The tag manager: tag groups and their tags on a working copy of the
// program's mark sheet, which the opener takes over when the dialog is
// accepted.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include "CustomDialog.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class DialogButtonBox;
class JXMMShape;
class JXMarkData;
class JXMarkGroup;
class JXMarkSheet;
class JXPage;
class AppFrame;

class TagDialog : public CustomDialog
{
    Q_OBJECT
public:
    // page: the page whose topics lose deleted tags at once (null: none).
    TagDialog(const QString& groupName, AppFrame* frame, QWidget* parent, JXPage* page = nullptr);
    ~TagDialog() override;

    // Runs the manager on the canvas page of the window and, when accepted,
    // takes its result over into the program's sheet and saves "marksheet.xml".
    // Returns the dialog's result.
    static int openManager(const QString& groupName, AppFrame* frame);
    // Applies an accepted dialog's result; false when "marksheet.xml" could not be written.
    bool applyResult();

    // Result, read by the opener after exec returned 1.
    bool m_changed = false;
    QList<JXMMShape*> m_changedShapes;
    QList<QPair<QString, QString>> m_removedMarks; // (group, mark) taken off topics
    JXMarkSheet* m_markSheet = nullptr;
    QStringList m_groupNames;

    bool isSingleGroup() const { return m_singleGroup; }
    QListWidget* groupList() const { return m_groupList; }
    QListWidget* tagList() const { return m_tagList; }
    QPlainTextEdit* tagEdit() const { return m_tagEdit; }
    QPushButton* addGroupButton() const { return m_addGroupBtn; }
    QPushButton* deleteGroupButton() const { return m_delGroupBtn; }
    QPushButton* addButton() const { return m_addBtn; }
    QPushButton* deleteButton() const { return m_delBtn; }
    QPushButton* mergeButton() const { return m_mergeBtn; }
    JXMarkGroup* currentGroup() const;

public slots:
    void currentTagGroupChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void itemTagGroupChanged(QListWidgetItem* item);
    void currentTagChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void itemTagChanged(QListWidgetItem* item);
    void addTextBtnClick();
    void delTextBtnClick();
    void addGroupBtnClick();
    void delGroupBtnClick();
    void mergeGroupBtnClick();
    void tagEditChanged();
    void accept() override;

private:
    void fillGroupList(const QString& select);
    void updateButtons();
    void showGroupState(JXMarkGroup* group);
    void removeTagFromTopics(JXMarkGroup* group, JXMarkData* tag);
    void applySkin();
    QListWidgetItem* makeItem(const QString& text, const QString& name, int height, bool list);

    AppFrame* m_frame = nullptr;
    QPointer<JXPage> m_page;
    bool m_singleGroup = false;
    QString m_groupName;
    bool m_tagTextPending = false;
    QListWidget* m_groupList = nullptr;
    QListWidget* m_tagList = nullptr;
    QLabel* m_hint = nullptr;
    QPlainTextEdit* m_tagEdit = nullptr;
    QPushButton* m_addGroupBtn = nullptr;
    QPushButton* m_delGroupBtn = nullptr;
    QPushButton* m_addBtn = nullptr;
    QPushButton* m_delBtn = nullptr;
    QPushButton* m_mergeBtn = nullptr;
    DialogButtonBox* m_buttonBox = nullptr;
};
