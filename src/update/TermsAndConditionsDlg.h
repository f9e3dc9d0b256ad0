#pragma once
#include "CustomDialog.h"

class QButtonGroup;
class QPushButton;
class QTextEdit;

// The partner edition's agreement: the program starts only once the user agreed.
class TermsAndConditionsDlg : public CustomDialog
{
public:
    explicit TermsAndConditionsDlg(QWidget* parent = nullptr);

    // 1 = OK with "agree" selected; 0 otherwise.
    static int askConsent(QWidget* parent);
    // The agreement file below the application folder.
    static QString agreementPath();

    QButtonGroup* choice() const { return m_choice; }
    QPushButton* okButton() const { return m_ok; }
    QTextEdit* agreementView() const { return m_view; }

private:
    QButtonGroup* m_choice = nullptr;
    QPushButton* m_ok = nullptr;
    QTextEdit* m_view = nullptr;
};
