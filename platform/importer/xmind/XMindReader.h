#pragma once
// Reads XMind files: "content.json" (XMind 2020 and later, preferred) or
// "content.xml" (XMind 8) from the archive, pictures and attachments from
// the same archive. Each sheet becomes one page.
#include "ImportModel.h"

#include <QObject>
#include <QString>

class ImportArchive;

class XMindReader : public QObject
{
    Q_OBJECT
public:
    explicit XMindReader(QObject* parent = nullptr);

    // false with error() when the file is no readable XMind map
    bool read(const QString& path, ImpMap& map);
    QString error() const { return m_error; }

    // Our layout code for an XMind structure class (0 = none).
    static int layoutForStructure(const QString& structureClass);
    // Our (group, mark) for an XMind marker id; empty when none.
    static QPair<QString, QString> markForMarker(const QString& markerId);

signals:
    // Asks for a new document named after the text (connected by the caller).
    void newPage(QString name);

private:
    bool readJson(const QByteArray& data, ImpMap& map);
    bool readXml(const QByteArray& data, ImpMap& map);

    ImportArchive* m_archive = nullptr;
    QString m_error;
    friend struct XMindJson;
    friend struct XMindXml;
};
