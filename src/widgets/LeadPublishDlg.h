#pragma once
#include "CustomDialog.h"

class CustomComboBox;
class CustomToolBtn;
class QCheckBox;
class QLabel;

// Invitation after a successful export: offers to publish the map to the
// community and lets the user postpone further invitations; "Publish it now!"
// closes it and emits publishRequested (the caller runs the publish command).
class LeadPublishDlg : public CustomDialog
{
    Q_OBJECT
public:
    LeadPublishDlg(QWidget* parent, QWidget* owner);

    // Reminder choice stored for each entry of the period list.
    static int choiceForEntry(int index);
    // Entry shown for a stored reminder choice.
    static int entryForChoice(int choice);
    // Reminder choice that means "never invite again".
    static constexpr int NeverRemind = 2;

    QCheckBox* remindCheckBox() const { return m_checkBox; }
    CustomComboBox* periodCombo() const { return m_combo; }
    CustomToolBtn* publishButton() const { return m_publishButton; }
    CustomToolBtn* closeButton() const { return m_closeButton; }

public slots:
    void comboxChecked(int index);
    void checkBoxChecked();

signals:
    void publishRequested();

private:
    void storeChoice(int choice);

    QWidget* m_owner = nullptr;
    QCheckBox* m_checkBox = nullptr;
    CustomComboBox* m_combo = nullptr;
    CustomToolBtn* m_publishButton = nullptr;
    CustomToolBtn* m_closeButton = nullptr;
    int m_choiceBefore = -1;
};
