#pragma once
// Says what a number box takes. The box's tool tip names its range; text
// typed into it that is no number of the range shows a note in a label
// beside it: what is allowed and, for a spin box, what the box keeps
// ("Right: from -5 to 100; 200 becomes 100."). A spin box takes a number
// beyond its range as the nearest bound when editing ends.
#include <QObject>
#include <QPointer>
#include <QString>

class CustomSpinBox;
class QLabel;
class QLineEdit;

class NumberRangeNote : public QObject
{
    Q_OBJECT
public:
    // The allowed range is the box's own.
    static NumberRangeNote* watch(CustomSpinBox* box, QLabel* note, const QString& name);
    // A narrower allowed range, for a box whose owner bounds the value itself.
    static NumberRangeNote* watch(CustomSpinBox* box, QLabel* note, const QString& name, int minimum, int maximum);
    // A text box that holds a number; its text is left as typed.
    static NumberRangeNote* watch(QLineEdit* box, QLabel* note, const QString& name, int minimum, int maximum);

    // The note for a typed text; empty when the text is a number of the range.
    QString message(const QString& text) const;
    // "A number from -5 to 100."
    static QString rangeText(int minimum, int maximum);
    // A label for notes: orange, wrapping, hidden until there is something to say.
    static QLabel* makeNoteLabel(QWidget* parent);

private:
    NumberRangeNote(QObject* box, QLineEdit* editor, QLabel* note, const QString& name, int minimum, int maximum,
                    bool bounds);
    void typed(const QString& text);
    void changed(const QString& text);
    void valueChanged(int value);
    void show(const QString& text);
    bool parse(QString text, int& value) const;

    QPointer<QLineEdit> m_editor;
    QPointer<QLabel> m_note;
    QString m_name;
    QString m_prefix;
    QString m_suffix;
    int m_minimum = 0;
    int m_maximum = 0;
    bool m_bounds = false;      // the box takes the nearest bound itself
    QString m_typed;            // the text as last typed
    bool m_typing = false;      // the editor's text change comes from a keystroke
    bool m_keepNote = false;    // until editing ends, a new value is the box taking the bound: the note stays
};
