#pragma once
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

#include <functional>

class QAbstractButton;
class QWidget;

// Answers modal dialogs and message boxes as they come up, found through
// QApplication::activeModalWidget on a short timer:
//     ModalResponder responder;
//     responder.answer(QMessageBox::Yes);   // next modal: press Yes
//     responder.answer("Save");             // the one after: press "Save"
//     responder.answer([](QWidget* w) { ... });
// A modal that comes up with no answer queued is rejected (recorded in
// unanswered()) so a test never hangs, and fails the test when the responder
// goes unless the test allowed such modals (setAllowUnanswered): a test states
// the boxes it expects, by queuing answers for them or by checking unanswered().
// A queued answer that finds no button to press is an error (errors()):
// waitDone() is false, and the responder fails the test when it goes with
// errors no waitDone() reported.
// An answer still queued when the responder goes is for a box that never
// came, and fails the test too, unless it was queued as one that may not be
// needed: responder.answer("Retry").maybe("the second try may succeed").
// Answers are used in the order queued, so a "maybe" answer goes last.
// Responders nest: while several live, only the newest one answers, so a
// responder made for an inner modal is never raced by an outer one.
class ModalResponder : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget*)>;

    // A queued answer.
    class Queued
    {
    public:
        // The box may not come: the answer left over fails nothing. `why`
        // says when the box comes.
        Queued& maybe(const char* why);

    private:
        friend class ModalResponder;
        Queued(ModalResponder* owner, int id) : m_owner(owner), m_id(id) {}
        ModalResponder* m_owner;
        int m_id;
    };

    explicit ModalResponder(QObject* parent = nullptr);
    ~ModalResponder() override;

    Queued answer(QDialogButtonBox::StandardButton button);
    Queued answer(QMessageBox::StandardButton button) { return answer(QDialogButtonBox::StandardButton(int(button))); }
    Queued answer(const QString& buttonText);
    Queued answer(const char* buttonText) { return answer(QString::fromUtf8(buttonText)); }
    Queued answer(Handler handler);
    // A file dialog: choose path (several for "open files" with '\n' between) and accept.
    Queued answerFile(const QString& path);
    // An input dialog: enter text (or a number, or pick a list item by its text) and accept.
    Queued answerText(const QString& text);

    // Answers queued and not used yet.
    int pending() const { return m_queue.size(); }
    // Waits (processing events) until every queued answer but the "maybe"
    // ones was used; false on a time-out or an error.
    bool waitDone(int timeoutMs = 5000);

    // Window titles and texts of the modals seen, in order ("title|text").
    QStringList seen() const { return m_seen; }
    QStringList unanswered() const { return m_unanswered; }
    // Problems (button not found) met while answering.
    QStringList errors() const { return m_errors; }
    // What fails the test when the responder goes: unanswered modals not
    // allowed, errors no waitDone() reported, answers still queued that
    // were not queued as "maybe".
    QStringList failures() const;
    // Whether a modal with no answer queued is rejected (default) or left
    // alone, e.g. a progress dialog that closes on its own. Either way it is
    // recorded in unanswered(), and fails the test unless allowed below.
    void setRejectUnexpected(bool on) { m_rejectUnexpected = on; }
    // Whether modals with no answer queued are fine when the responder goes
    // (default: they fail the test). A test that allows them checks
    // unanswered() itself.
    void setAllowUnanswered(bool on) { m_allowUnanswered = on; }

    static QAbstractButton* findButton(QWidget* modal, const QString& text);
    static QAbstractButton* findButton(QWidget* modal, QDialogButtonBox::StandardButton button);
    static QString describe(QWidget* modal);

private slots:
    void poll();

private:
    struct Answer
    {
        QDialogButtonBox::StandardButton standard = QDialogButtonBox::NoButton;
        QString text;
        Handler handler;
        QString what;    // for a failure: the answer as the test queued it
        int id = 0;
        bool maybe = false;
    };
    Queued enqueue(Answer a);
    int requiredPending() const;
    void respond(QWidget* modal, const Answer& a);
    static void dismiss(QWidget* modal);

    QTimer m_timer;
    QQueue<Answer> m_queue;
    QList<QPointer<QWidget>> m_handled;
    QStringList m_seen;
    QStringList m_unanswered;
    QStringList m_errors;
    bool m_rejectUnexpected = true;
    bool m_allowUnanswered = false;
    int m_inFlight = 0;   // answers taken for a modal, not given yet
    int m_errorsShown = 0;
    int m_lastId = 0;
    static QList<ModalResponder*> s_live;
};
