#pragma once
// Builds the parts of a .docx package: paragraphs, runs, hyperlinks and
// inline pictures, then the styles and the package files.
#include "ExportPackage.h"
#include "Ooxml.h"

#include <QString>

class WordDocx
{
public:
    explicit WordDocx(const QString& folder);

    // Paragraph styles: "Title", "Heading1".."Heading4", "ListBullet", "Detail", "" (Normal).
    void paragraph(const QString& style, const QString& text, int listLevel = -1);
    void hyperlink(const QString& text, const QString& address, const QString& style = QString());
    // Inline picture on its own paragraph, scaled to fit maxWidthEmu.
    bool picture(const QByteArray& bytes, const QString& suffix, qint64 maxWidthEmu = kTextWidthEmu);
    // A table with grid lines; merged cells span columns and rows.
    void table(const ExportPackage::Table& table);
    void pageBreak();
    // Writes every part; false with error() on failure.
    bool finish();
    QString error() const { return m_pkg.error(); }

    static const qint64 kTextWidthEmu = 5760720;   // 6.3 in

private:
    QString runs(const QString& text) const;
    Ooxml::Package m_pkg;
    QString m_body;
    int m_pictures = 0;
    QMap<QString, bool> m_suffixes;
};
