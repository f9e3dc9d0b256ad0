#pragma once
// The upload target of a shared or published map: the storage form's fields
// from the credential reply and the package files still to upload.
#include <QString>
#include <QStringList>

struct CloudServerStrings
{
    QString host;
    QString accessKeyId;
    QString m_svgpath;
    QString m_svguri;
    QString policy;
    QString amzSignature;
    QString amzCredential;
    QString amzAlgorithm;
    QString amzDate;
    QString acl;
    QString signature;
    QString fileSaveName;
    int uploadIndex = -1;
    QStringList uploadFiles;
};
