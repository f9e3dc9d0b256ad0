#pragma once
// The export commands: by format number (menus, quick access, custom keys)
// and by the filter of a Save As dialog.
#include <QString>

#include "AppFrame.h"
#include "ExportsForCanvas.h"

class ExportPage;
class JXDocument;

class ExportCommands : public FrameCommands, public ExportsForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<ExportsForCanvas>;
    // Adds its commands to the window's command table.
    explicit ExportCommands(AppFrame& frame);

    // Writes the export of that kind (format number) to path; fromCommand
    // opens the result. False when cancelled or the writer failed.
    bool exportFormatTo(int kind, QString path, const QString& selectedFilter, bool fromCommand);
    // The File menu's Export page, made with the other File menu pages when first asked for.
    ExportPage* exportPage() const { frame().ensureBackstagePages(); return m_exportPage; }
    void setExportPage(ExportPage* page) { m_exportPage = page; }
    bool exportDocumentTo(const QString& path, const QString& filter) override { return exportDocumentAs(path, filter); }

public slots:
    void exportFormat(int format);
    bool exportDocumentAs(QString path, const QString& filter);
    bool exportTiff(const QString& path, JXDocument* doc);

private:
    ExportPage* m_exportPage = nullptr;
};
