#pragma once
// Base of undo steps.
#include <QString>
#include <QVector>
#include "JXViewEvent.h"

class JXDocument;

class JXOpeAction
{
public:
    explicit JXOpeAction(const QString& name = QString()) : m_name(name) {}
    virtual ~JXOpeAction() = default;

    QString name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    virtual void execute() = 0;      // redo
    virtual void unExecute() = 0;    // undo
    virtual bool isTypingAction() const { return false; }
    // content event raised after undo/redo (table of view events), -1 none
    virtual int contentEvent() const { return JXViewEvent::ContentChanged; }
    // every content event of the step (a compound step has several)
    virtual QVector<int> contentEvents() const
    {
        const int e = contentEvent();
        return e >= 0 ? QVector<int>{e} : QVector<int>();
    }
    virtual bool changesSelection() const { return true; }
    // A page-wide look (background, theme, line style): undo and redo repaint the whole view.
    virtual bool changesWholePage() const { return false; }
    virtual bool isEmpty() const { return false; }

    JXDocument* document() const { return m_doc; }
    void setDocument(JXDocument* d) { m_doc = d; }
    // Unique among the steps made while the program runs.
    quint64 serial() const { return m_serial; }

protected:
    QString m_name;
    JXDocument* m_doc = nullptr;

private:
    static quint64 nextSerial();
    quint64 m_serial = nextSerial();
};
