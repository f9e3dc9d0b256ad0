#pragma once
// Read-only view of a zip archive for importers: entries are read into
// memory, never written to disk. Unsafe names ("../", absolute, drive
// letters), links, oversized or over-compressed entries are refused.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

typedef struct zip zip_t;

class ImportArchive
{
public:
    ImportArchive() = default;
    ~ImportArchive();
    ImportArchive(const ImportArchive&) = delete;
    ImportArchive& operator=(const ImportArchive&) = delete;

    // Opens the archive; false with error() when it is not a usable zip.
    bool open(const QString& path);
    bool isOpen() const { return m_zip != nullptr; }

    // Cleaned entry names ("/" separators, no "." parts) in archive order.
    QStringList entryNames() const { return m_names; }
    bool contains(const QString& name) const { return m_index.contains(normalize(name)); }
    // Case-insensitive lookup; "" when absent.
    QString findEntry(const QString& name) const;

    // Reads one entry; false with error() when absent, unsafe or over a limit.
    bool read(const QString& name, QByteArray& out, qint64 maxBytes = -1);

    QString error() const { return m_error; }

    static QString normalize(const QString& name);

private:
    bool fail(const QString& message);

    zip_t* m_zip = nullptr;
    QStringList m_names;
    QHash<QString, qint64> m_index;       // cleaned name -> libzip index
    QHash<QString, QString> m_lowerIndex; // lower case -> cleaned name
    qint64 m_totalRead = 0;
    QString m_error;
};
