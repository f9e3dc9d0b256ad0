/*
 * Watches the editor of a number box and shows or hides a note about the allowed range. The
 * watch() functions create the watcher as a child of the box, so it lives as long as the box does.
 * Typing leads through typed() to message(), which parses the text and words the note. Changes the
 * program makes arrive through changed() for a text box and valueChanged() for a spin box, and
 * these hide the note unless it still applies.
 */
#include "NumberRangeNote.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "CustomSpinBox.h"

NumberRangeNote::NumberRangeNote(QObject* box, QLineEdit* editor, QLabel* note, const QString& name, int minimum,
                                 int maximum, bool bounds)
    : QObject(box)
    , m_editor(editor)
    , m_note(note)
    , m_name(name)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_bounds(bounds)
{
    // Without an editor there is nothing to connect; the watcher exists but stays silent.
    if (!editor)
        return;
    connect(editor, &QLineEdit::textEdited, this, &NumberRangeNote::typed);
    if (auto* spin = qobject_cast<CustomSpinBox*>(box)) {
        // A spin box sets its text with the editor's signals blocked: its own
        // changes come as new values.
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &NumberRangeNote::valueChanged);
        connect(spin, &QAbstractSpinBox::editingFinished, this, [this] { m_keepNote = false; });
    } else {
        // A keystroke emits textEdited before textChanged; the program's changes only textChanged.
        connect(editor, &QLineEdit::textChanged, this, &NumberRangeNote::changed);
    }
}

NumberRangeNote* NumberRangeNote::watch(CustomSpinBox* box, QLabel* note, const QString& name)
{
    return box ? watch(box, note, name, box->minimum(), box->maximum()) : nullptr;
}

NumberRangeNote* NumberRangeNote::watch(CustomSpinBox* box, QLabel* note, const QString& name, int minimum, int maximum)
{
    if (!box)
        return nullptr;
    box->setBoundTypedValues(true);
    box->setToolTip(rangeText(minimum, maximum));
    auto* watcher = new NumberRangeNote(box, box->findChild<QLineEdit*>(), note, name, minimum, maximum, true);
    // The prefix and suffix are part of the editor's text, so parse() needs them to find the
    // number.
    watcher->m_prefix = box->prefix();
    watcher->m_suffix = box->suffix();
    return watcher;
}

NumberRangeNote* NumberRangeNote::watch(QLineEdit* box, QLabel* note, const QString& name, int minimum, int maximum)
{
    if (!box)
        return nullptr;
    box->setToolTip(rangeText(minimum, maximum));
    return new NumberRangeNote(box, box, note, name, minimum, maximum, false);
}

QString NumberRangeNote::rangeText(int minimum, int maximum)
{
    return tr("A number from %1 to %2.").arg(minimum).arg(maximum);
}

QLabel* NumberRangeNote::makeNoteLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("numberRangeNote"));
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(214, 120, 0); }"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

bool NumberRangeNote::parse(QString text, int& value) const
{
    if (!m_prefix.isEmpty() && text.startsWith(m_prefix))
        text.remove(0, m_prefix.size());
    if (!m_suffix.isEmpty() && text.endsWith(m_suffix))
        text.chop(m_suffix.size());
    text = text.trimmed();
    bool ok = false;
    // The editor's locale is tried first, then plain C notation. Empty text and numbers too large
    // for an int fail both and count as no number.
    value = (m_editor ? m_editor->locale() : QLocale()).toInt(text, &ok);
    if (!ok)
        value = text.toInt(&ok);
    return ok;
}

QString NumberRangeNote::message(const QString& text) const
{
    int value = 0;
    const bool number = parse(text, value);
    if (number && value >= m_minimum && value <= m_maximum)
        return QString();
    const QString range = tr("%1: from %2 to %3").arg(m_name).arg(m_minimum).arg(m_maximum);
    // From here the text is either no number or out of range. A box that does not bound its value
    // gets no promise about what it will hold.
    if (!number)
        return m_bounds ? tr("%1; the box keeps its last number.").arg(range) : tr("%1.").arg(range);
    if (!m_bounds)
        return tr("%1; %2 is not taken.").arg(range).arg(value);
    return tr("%1; %2 becomes %3.").arg(range).arg(value).arg(qBound(m_minimum, value, m_maximum));
}

void NumberRangeNote::show(const QString& text)
{
    if (!m_note)
        return;
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

void NumberRangeNote::typed(const QString& text)
{
    m_typing = true;
    m_typed = text;
    const QString note = message(text);
    // Only a spin box replaces the typed number later, so only there must the note outlive the
    // next new value.
    m_keepNote = m_bounds && !note.isEmpty();
    show(note);
}

void NumberRangeNote::changed(const QString&)
{
    // A text the program set needs no note.
    if (!m_typing)
        show(QString());
    // Each keystroke excuses one text change; the next change without a keystroke hides the note.
    m_typing = false;
}

// Take a range of -5 to 100 and a typed 200. While the editor still reads "200", a new value
// changes nothing. When the box puts in 100, the text differs from m_typed, and m_keepNote lets
// the note stay that one time. A further value hides it, as does any program change after
// editingFinished has cleared the flag.
void NumberRangeNote::valueChanged(int)
{
    // The value of the number being typed.
    if (m_editor && m_editor->text() == m_typed)
        return;
    // The bound put in place of the typed number: what was said still holds.
    if (m_keepNote) {
        m_keepNote = false;
        return;
    }
    show(QString());
}
