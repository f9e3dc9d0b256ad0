#pragma once
// The list of forms the clipboard can be pasted in; a click on one (or
// Enter or OK on the current one) chooses it and closes the dialog.
#include "CustomDialog.h"

#include <QStringList>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;

class PasteSpecialDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit PasteSpecialDialog(QWidget* parent = nullptr);

    void setPasteFormats(const QStringList& names);
    // The chosen row; -1 until one is chosen.
    int selectedIndex() const { return m_selectedIndex; }
    QListWidget* listWidget() const { return m_list; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }

public Q_SLOTS:
    void pasteItemClicked(QListWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseCurrent();

    QGridLayout* m_grid = nullptr;
    QLabel* m_label = nullptr;
    QListWidget* m_list = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    int m_selectedIndex = -1;
};
