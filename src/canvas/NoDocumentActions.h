#pragma once
// Actions that mean nothing without a map: off, with a tool tip saying why,
// while the window shows no document. The window's state refresh turns them
// on again once a document shows.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class AppFrame;
class QAction;

class NoDocumentActions : public QObject
{
    Q_OBJECT
public:
    // Follows the frame's canvas; a child of `owner`.
    NoDocumentActions(AppFrame& frame, QObject* owner);
    void add(QAction* action);
    // The tool tip of an action kept off for want of a document.
    static QString reason();

private:
    void follow();
    AppFrame& m_frame;
    struct Kept
    {
        QPointer<QAction> action;
        // The owner's tip, kept while the action shows the reason (`shown`) instead.
        QString toolTip;
        QString shown;
        bool held = false;
    };
    void hold(Kept& k);
    QVector<Kept> m_actions;
    // Set while this object changes an action's tip itself.
    bool m_setting = false;
};
