#pragma once
// Excel (.xlsx) writer: one sheet per page. exportData() writes the package
// files into the working folder; the caller zips that folder into the target.
#include <QString>

class JXDocument;

class XLSXDataEngine
{
public:
    explicit XLSXDataEngine(JXDocument* document);
    // hubLayout: one column per level with merged cells, else one row per
    // topic; rowMode turns the hub table (levels down the rows);
    // taskInformation adds priority, progress, dates and resources.
    void setOptions(bool hubLayout, bool rowMode, bool taskInformation);

    bool exportData(const QString& workingFolder, bool allPages);
    QString lastError() const { return m_error; }

    // "A1" style reference of a zero-based cell.
    static QString cellRef(int row, int col);

private:
    JXDocument* m_doc;
    bool m_hub = true;
    bool m_rowMode = false;
    bool m_task = false;
    QString m_error;
};
