#pragma once
// The topic outline of a document as a text PDF: headings by level, with the
// parts the switches choose (map picture, notes, pictures, links ...).
#include "HTMLOutline.h"

#include <QCoreApplication>
#include <QString>

class JXDocument;

class PDFDocExporter : public ExportElements
{
    Q_DECLARE_TR_FUNCTIONS(PDFDocExporter)
public:
    explicit PDFDocExporter(JXDocument* doc);

    // rangeIndex 0 writes every page, i > 0 only page i - 1. The target is
    // replaced only by a complete file.
    bool exportDoc(const QString& target, int rangeIndex);
    QString errorString() const { return m_error; }

private:
    JXDocument* m_doc;
    QString m_error;
};
