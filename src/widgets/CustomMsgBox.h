#pragma once
#include <QList>
#include <QMessageBox>

#include "CustomDialog.h"

class QAbstractButton;
class QBoxLayout;
class QLabel;
class CustomCheckBox;

// The program's information, question and warning boxes. Every operation
// runs a modal box and returns the 1-based position of the pressed button in
// display order, or -1 when the box was closed without a button.
//
// The text is rich text ("\n" becomes "<br/>"): escape outside strings
// (file names, tag names) with CustomMsgBox::escaped before splicing them in.
class CustomMsgBox : public CustomDialog
{
    Q_OBJECT
public:
    enum Kind { Information, Question, Warning, Message };

    explicit CustomMsgBox(QWidget* parent = nullptr);

    static int showInformation(QWidget* parent, QString title, QString text, int buttons1 = QMessageBox::Ok,
                               int buttons2 = 0, int buttons3 = 0);
    static int showQuestion(QWidget* parent, QString title, QString text, int buttons1, int buttons2 = 0,
                            int buttons3 = 0);
    static int showWarning(QWidget* parent, QString title, QString text, int buttons1 = 0, int buttons2 = 0,
                           int buttons3 = QMessageBox::Ok);
    static int showInformationButtons(QWidget* parent, QString title, QString text, QString text1 = QString(),
                                      QString text2 = QString(), QString text3 = QString());
    static int showQuestionButtons(QWidget* parent, QString title, QString text, QString text1, QString text2,
                                   QString text3, int primaryIndex);
    static int showQuestionRemember(QWidget* parent, QString title, QString text, bool* remember, QString text1,
                                    QString text2 = QString(), QString text3 = QString());
    static int showQuestionRememberStandard(QWidget* parent, QString title, QString text, bool* remember,
                                            int buttons1, int buttons2 = 0, int buttons3 = 0);
    static int showMessage(QWidget* parent, QString title, QString text, int buttons);
    // An information box with OK that does not block nor take the keyboard:
    // what the user goes on typing stays where it was going. Closes itself.
    static CustomMsgBox* showInformationAside(QWidget* parent, const QString& title, const QString& text);

    // Outside text made safe to splice into a box's rich text.
    static QString escaped(const QString& outside) { return outside.toHtmlEscaped(); }

    // The 18 standard buttons in display order: flag and untranslated text.
    static const QList<QPair<int, const char*>>& standardButtons();
    // Flags of the buttons the masks produce, in display order.
    static QList<int> buttonOrder(int buttons1, int buttons2, int buttons3);

    const QList<QAbstractButton*>& buttons() const { return m_buttons; }
    QLabel* textLabel() const { return m_textLabel; }
    CustomCheckBox* rememberBox() const { return m_rememberBox; }
    int wrapExcess() const { return m_wrapExcess; }

    // Rich text shown for a caller's text ("\n" -> "<br/>" unless warning).
    static QString displayText(const QString& text, bool convertLineFeeds);
    // Zero-width break chances in long runs without a blank (outside tags and
    // entities), after a slash, backslash, "_", "-" or "." or every 40 characters:
    // a long path wraps instead of running out of the box.
    static QString withBreakChances(const QString& text);

public slots:
    void buttonClicked();
    void dlgExec();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupHeader(const QString& title, const QString& text, Kind kind, bool convertLineFeeds);
    QLabel* makeIconLabel(Kind kind);
    QAbstractButton* addButton(const QString& text, bool primary);
    void addStandardButtons(int buttons1, int buttons2, int buttons3, bool singleSpaceOk);
    QBoxLayout* buttonRow(bool centred);
    void buildStandardBody(QLabel* icon);
    void buildRememberBody(QLabel* icon, bool* remember);
    void fitHeight();
    int run();

    static int runStandard(QWidget* parent, const QString& title, const QString& text, Kind kind, int buttons1,
                           int buttons2, int buttons3);

    QStringList m_standardTexts;
    QList<QAbstractButton*> m_buttons;
    QLabel* m_textLabel = nullptr;
    CustomCheckBox* m_rememberBox = nullptr;
    int m_wrapExcess = 0;
};
