/*
 * Queued answers are matched here to modal dialogs. The answer functions turn a button, a label, a
 * file path or a text into an entry at the tail of m_queue; poll(), run by a timer, spots a modal
 * it has not handled, takes the head entry and posts respond(), which clicks a button or runs the
 * handler. waitDone() pumps events meanwhile and prints the errors, and the destructor fails the
 * test with what failures() still finds. An answer has to be queued before poll() first sees its
 * modal, or that modal counts as unanswered.
 */
#include "ModalResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>
#include <QtTest>

namespace {
QString plain(QString text)
{
    // "&Save" and "Save" are the same button; "&&" is a literal "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Doubled ampersands are parked as \x01 by now, so only mnemonic marks are left to go: "Save
    // && E&xit" ends as "Save & Exit".
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}
} // namespace

// In order of construction. poll() acts only for the last entry, so removing that one hands over
// to the one before it.
QList<ModalResponder*> ModalResponder::s_live;

ModalResponder::ModalResponder(QObject* parent) : QObject(parent)
{
    s_live.append(this);
    // a modal already up (the one whose answer made this responder) is not ours
    if (QWidget* up = QApplication::activeModalWidget())
        m_handled.append(up);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalResponder::poll);
    m_timer.start();
}

ModalResponder::~ModalResponder()
{
    s_live.removeOne(this);
    // Outside a test function there is nothing to fail, and a test that failed already needs no
    // follow-on failure from leftover answers.
    if (!QTest::currentTestFunction() || QTest::currentTestFailed())
        return;
    const QStringList problems = failures();
    if (!problems.isEmpty())
        QTest::qFail(qPrintable(problems.join(QStringLiteral("; "))), __FILE__, __LINE__);
}

// m_errorsShown splits m_errors: with three errors of which waitDone() has printed two, mid(2)
// leaves only the third to report.
QStringList ModalResponder::failures() const
{
    QStringList problems;
    if (!m_unanswered.isEmpty() && !m_allowUnanswered)
        problems.append(QStringLiteral("modal with no answer queued: ") + m_unanswered.join(QStringLiteral(" / ")));
    // errors a waitDone() reported already made it false
    if (m_errorsShown < m_errors.size())
        problems.append(QStringLiteral("answer not given: ") + m_errors.mid(m_errorsShown).join(QStringLiteral(" / ")));
    QStringList unused;
    for (const Answer& a : m_queue) {
        if (!a.maybe)
            unused.append(a.what);
    }
    if (!unused.isEmpty())
        problems.append(QStringLiteral("answer queued for a box that never came: ") + unused.join(QStringLiteral(" / ")));
    return problems;
}

ModalResponder::Queued& ModalResponder::Queued::maybe(const char* why)
{
    // the reason is for the reader of the test
    Q_ASSERT(why && *why);
    // The queue holds a copy, so the entry is looked up by id. If poll() has taken it already,
    // nothing matches and the call changes nothing.
    for (Answer& a : m_owner->m_queue) {
        if (a.id == m_id)
            a.maybe = true;
    }
    return *this;
}

ModalResponder::Queued ModalResponder::enqueue(Answer a)
{
    a.id = ++m_lastId;
    m_queue.enqueue(a);
    return Queued(this, a.id);
}

int ModalResponder::requiredPending() const
{
    int required = 0;
    for (const Answer& a : m_queue)
        required += a.maybe ? 0 : 1;
    return required;
}

ModalResponder::Queued ModalResponder::answer(QDialogButtonBox::StandardButton button)
{
    Answer a;
    a.standard = button;
    // A throwaway button box supplies the standard button's label for messages; the enum's number
    // stands in when there is none.
    const QDialogButtonBox labels(button);
    const QAbstractButton* label = labels.button(button);
    a.what = QLatin1Char('"') + (label ? plain(label->text()) : QString::number(int(button))) + QLatin1Char('"');
    return enqueue(a);
}

ModalResponder::Queued ModalResponder::answer(const QString& buttonText)
{
    Answer a;
    a.text = buttonText;
    a.what = QLatin1Char('"') + buttonText + QLatin1Char('"');
    return enqueue(a);
}

ModalResponder::Queued ModalResponder::answer(Handler handler)
{
    Answer a;
    a.handler = std::move(handler);
    // enqueue() raises m_lastId next, so this is the id the answer is about to get: the first one
    // queued reads "answer 1".
    a.what = QStringLiteral("answer %1 (a handler)").arg(m_lastId + 1);
    return enqueue(a);
}

ModalResponder::Queued ModalResponder::answerFile(const QString& path)
{
    const Queued queued = answer([this, path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            m_errors.append(QStringLiteral("not a file dialog: ") + describe(w));
            dismiss(w);
            return;
        }
        const QStringList files = path.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An empty path, or one of newlines alone, cancels the dialog.
        if (files.isEmpty()) {
            dismiss(w);
            return;
        }
        QStringList names;
        for (const QString& f : files)
            names.append(QFileInfo(f).fileName());
        // Only bare names are typed below, so several files have to share the first one's folder:
        // /d/a.txt and /d/b.txt give folder /d and the text "a.txt" "b.txt".
        dialog->setDirectory(QFileInfo(files.first()).absolutePath());
        // selectFile() leaves a focused name field alone: fill the field itself.
        const QString typed = names.size() > 1 ? QLatin1Char('"') + names.join(QStringLiteral("\" \"")) + QLatin1Char('"')
                                               : names.first();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(typed);
        else
            dialog->selectFile(files.first());
        // The cast is needed because accept() is protected in QFileDialog but public in QDialog;
        // being virtual, it still runs the override.
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept checks the choice
    });
    // answer() has just appended the entry, so last() is that one, and its generic handler label
    // gives way to the path.
    m_queue.last().what = QStringLiteral("file ") + QString(path).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return queued;
}

ModalResponder::Queued ModalResponder::answerText(const QString& text)
{
    const Queued queued = answer([this, text](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        if (!dialog) {
            m_errors.append(QStringLiteral("not an input dialog: ") + describe(w));
            dismiss(w);
            return;
        }
        switch (dialog->inputMode()) {
        case QInputDialog::IntInput: dialog->setIntValue(text.toInt()); break;
        case QInputDialog::DoubleInput: dialog->setDoubleValue(text.toDouble()); break;
        default: dialog->setTextValue(text); break;
        }
        dialog->accept();
    });
    m_queue.last().what = QStringLiteral("text \"") + text + QLatin1Char('"');
    return queued;
}

bool ModalResponder::waitDone(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // an answer is used once its modal got it
    while ((requiredPending() > 0 || m_inFlight > 0) && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Moving m_errorsShown on keeps the destructor from reporting these again. m_errors itself is
    // kept, so later calls return false too.
    for (; m_errorsShown < m_errors.size(); ++m_errorsShown)
        qWarning("ModalResponder: %s", qPrintable(m_errors.at(m_errorsShown)));
    return requiredPending() == 0 && m_inFlight == 0 && m_errors.isEmpty();
}

QString ModalResponder::describe(QWidget* modal)
{
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        text = box->text();
    } else {
        for (QLabel* label : modal->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                text = label->text();
                break;
            }
        }
    }
    // As a person reads it: without the zero-width break chances of long words.
    text.remove(QChar(0x200B));
    return modal->windowTitle() + QLatin1Char('|') + text;
}

// The first pass prefers a visible button, so a hidden one with the same label cannot win by
// coming earlier. The second also takes hidden buttons and object names, which are compared with
// the text as given.
QAbstractButton* ModalResponder::findButton(QWidget* modal, const QString& text)
{
    const QString wanted = plain(text);
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && plain(button->text()) == wanted)
            return button;
    }
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        if (plain(button->text()) == wanted || button->objectName() == text)
            return button;
    }
    return nullptr;
}

QAbstractButton* ModalResponder::findButton(QWidget* modal, QDialogButtonBox::StandardButton standard)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (QAbstractButton* b = box->button(QMessageBox::StandardButton(int(standard))))
            return b;
    }
    for (QDialogButtonBox* buttons : modal->findChildren<QDialogButtonBox*>()) {
        if (QAbstractButton* b = buttons->button(standard))
            return b;
    }
    // the program's own boxes: the button with the standard button's label
    const QDialogButtonBox labels(standard);
    if (QAbstractButton* b = labels.button(standard))
        return findButton(modal, b->text());
    return nullptr;
}

void ModalResponder::dismiss(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

void ModalResponder::respond(QWidget* modal, const Answer& a)
{
    // A handler takes precedence over any button, and it alone has to close the modal.
    if (a.handler) {
        a.handler(modal);
        return;
    }
    QAbstractButton* button = a.standard != QDialogButtonBox::NoButton ? findButton(modal, a.standard)
                                                                       : findButton(modal, a.text);
    if (button) {
        button->click();
        return;
    }
    // No such button, not even "OK": a test that means to accept a dialog
    // without one does so in a handler.
    QString wanted = a.text;
    if (a.standard != QDialogButtonBox::NoButton) {
        const QDialogButtonBox labels(a.standard);
        const QAbstractButton* label = labels.button(a.standard);
        wanted = label ? plain(label->text()) : QString::number(int(a.standard));
    }
    m_errors.append(QStringLiteral("no button \"%1\" in %2").arg(wanted, describe(modal)));
    // Rejecting lets the blocked exec() return, so the test goes on and the error is reported
    // later.
    dismiss(modal);
}

void ModalResponder::poll()
{
    if (s_live.isEmpty() || s_live.last() != this)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // Forget modals that have gone away.
    for (int i = m_handled.size() - 1; i >= 0; --i) {
        // A QPointer turns null when its widget is deleted. Dropping hidden modals as well lets
        // the same dialog object get a fresh answer when shown again.
        if (!m_handled.at(i) || !m_handled.at(i)->isVisible())
            m_handled.removeAt(i);
    }
    if (!modal || !modal->isVisible())
        return;
    for (const QPointer<QWidget>& done : m_handled) {
        if (done == modal)
            return;
    }
    // Recorded before the answer is given, or the next tick would spend a second answer on the
    // same modal.
    m_handled.append(modal);
    m_seen.append(describe(modal));
    if (m_queue.isEmpty()) {
        m_unanswered.append(describe(modal));
        if (m_rejectUnexpected) {
            QPointer<QWidget> guard(modal);
            QTimer::singleShot(0, this, [guard]() {
                if (guard)
                    dismiss(guard);
            });
        }
        return;
    }
    const Answer a = m_queue.dequeue();
    // Answer from the modal's own event loop, not from inside this poll.
    QPointer<QWidget> guard(modal);
    // The entry has left the queue but its modal is still open; this count keeps waitDone()
    // waiting in between.
    ++m_inFlight;
    QTimer::singleShot(0, this, [this, guard, a]() {
        if (guard)
            respond(guard, a);
        // Counted down only after respond() returns, and also when the modal vanished first, so
        // waitDone() is not left waiting for it.
        --m_inFlight;
    });
}
