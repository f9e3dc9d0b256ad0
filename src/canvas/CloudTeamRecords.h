#pragma once
// The member lists of one team and one team message.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Parallel lists: index i describes member i (the creator first when loaded).
struct TeamMembers
{
    QStringList nickNames;
    QStringList userNames;
    QList<int> userIds;
    QList<bool> canWrite;
};

// A join application (text empty) or the outcome of one (text set).
struct RequestInfo
{
    QString teamId;
    QString teamUid;
    QString teamName;
    QString nickName;
    QString userName;
    QString applicantId;
    QString message;
    QString text;
    int timestamp = 0;
};
Q_DECLARE_METATYPE(RequestInfo)
