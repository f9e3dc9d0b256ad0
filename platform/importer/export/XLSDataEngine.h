#pragma once
// Legacy Excel (.xls, BIFF8) writer: one worksheet per page, the workbook
// stream inside a compound file written by us.
#include <QByteArray>
#include <QString>

class JXDocument;

class XLSDataEngine
{
public:
    // outline: one row per topic, indented by column; else the hub layout
    // (one column per level, each topic merged over its sub-topics' rows).
    XLSDataEngine(JXDocument* document, bool outline);

    // Writes the target through a temporary file; false (no target left) on failure.
    bool exportData(const QString& target, bool allPages);
    QString lastError() const { return m_error; }

    // The workbook stream alone (for tests and the compound file).
    bool workbook(bool allPages, QByteArray& out);

    static const int kMaxRows = 65536;
    static const int kMaxCols = 256;

private:
    JXDocument* m_doc;
    bool m_outline;
    QString m_error;
};
