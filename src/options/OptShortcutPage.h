#pragma once
// The Shortcuts section: the shortcut table, read-only, and the button that
// opens the shortcut editor.
#include "OptionWgt.h"

class QWidget;
class TableSCWidget;

class OptShortcutPage : public OptionWgt
{
    Q_OBJECT
public:
    OptShortcutPage(AppFrame* frame, QWidget* parent);

    void createContent() override;
    void updateFromConfig() override {}
    void updateSkin() override;

    // Rebuilds the table from the shared shortcut table.
    void updateShortcutTable();

    TableSCWidget* table() const { return m_table; }
    QWidget* tableHolder() const { return m_holder; }

public slots:
    void customShortcutsDialog();

private:
    TableSCWidget* m_table = nullptr;
    QWidget* m_holder = nullptr;
};
