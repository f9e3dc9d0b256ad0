#pragma once
// The custom-shortcuts editor: lists the commands the user may key by group,
// takes the next key pressed on a row, marks collisions, and on OK writes the
// edits into the shortcut table and onto the live actions and shortcuts.

#include "CustomDialog.h"
#include "GCustomShortcut.h"

#include <QStringList>

class CustomRClickMenu;
class QAction;
class QTableWidgetItem;
class TableSCWidget;

class ShortcutsDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit ShortcutsDialog(QWidget* parent = nullptr);
    ~ShortcutsDialog() override;

    // Set by "Restore default" until the dialog closes.
    static bool resetPending();

    void fillTable();
    void createContextMenu();
    // Enables and names the row menu's entries for the command of `row`.
    void updateContextMenu(int row);

    TableSCWidget* table() const { return m_table; }
    CustomRClickMenu* contextMenu() const { return m_contextMenu; }
    QAction* resetAction() const { return m_resetAction; }
    QAction* disableAction() const { return m_disableAction; }
    QAction* removeAction() const { return m_removeAction; }
    const ShortcutTable& editTable() const { return m_editTable; }
    QStringList changedCommands() const { return m_changedCommands; }
    // The table row of a command, -1 when it is not listed.
    int rowOf(const QString& id) const;

public slots:
    void currentItemChanged(QTableWidgetItem* current, QTableWidgetItem* previous);
    void itemClicked(QTableWidgetItem* item);
    void shortcutKeyChanged(const QString& keyText, bool enable = true);
    void resetCustomShortcuts();
    void resetShortcut();
    void disableShortcut();
    void removeShortcut();
    void accepted();
    void rejected();
    void accept() override;
    void reject() override;

protected:
    void done(int result) override;

private:
    QString currentId() const;
    const ShortcutTable& defaults() const;
    bool differsFromLive() const;
    void applyEdits();
    void setKeyCell(int row, const QString& text, const QColor& color);
    QColor normalColor() const;
    QColor greyColor() const;

    TableSCWidget* m_table = nullptr;
    QAction* m_resetAction = nullptr;
    QAction* m_disableAction = nullptr;
    QAction* m_removeAction = nullptr;
    CustomRClickMenu* m_contextMenu = nullptr;
    int m_savedRow = -1;
    QStringList m_changedCommands;
    ShortcutTable m_editTable;
    // A key was given after "Restore default": the restore marker stays clear.
    bool m_keyedAfterReset = false;
};
