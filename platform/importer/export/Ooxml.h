#pragma once
// Shared pieces of the Office Open XML writers (.docx, .pptx, .xlsx):
// text escaping, relationships and content types of a package folder.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

namespace Ooxml {

// Drops characters XML 1.0 cannot hold (controls other than tab, newline and
// carriage return; lone surrogates; U+FFFE, U+FFFF).
QString clean(const QString& text);
// clean() and escapes & < > " ' for element text and attribute values.
QString esc(const QString& text);

extern const char* const kXmlHead;     // <?xml ...?> line
extern const char* const kRelOfficeDocument;
extern const char* const kRelImage;
extern const char* const kRelHyperlink;
extern const char* const kRelStyles;
extern const char* const kRelNumbering;
extern const char* const kRelSlide;
extern const char* const kRelSlideLayout;
extern const char* const kRelSlideMaster;
extern const char* const kRelTheme;
extern const char* const kRelWorksheet;
extern const char* const kRelCoreProps;

// A package being written into a folder. Parts are written as they come;
// finish() adds "[Content_Types].xml" and the relationship parts.
class Package
{
public:
    explicit Package(const QString& folder);

    QString folder() const { return m_folder; }
    // Writes a part ("word/document.xml"); contentType registers an override.
    bool write(const QString& part, const QByteArray& bytes, const QString& contentType = QString());
    // Content type of every part with this suffix ("png").
    void addDefault(const QString& suffix, const QString& contentType);
    // Relationship from sourcePart ("" for the package) to target: a part
    // name relative to the source's folder, or an outside address. Returns
    // the relationship id ("rId3").
    QString addRelationship(const QString& sourcePart, const QString& type, const QString& target,
                            bool external = false);
    bool finish();
    QString error() const { return m_error; }

    // Image content type of a suffix ("image/png").
    static QString imageType(const QString& suffix);

private:
    struct Rel
    {
        QString id, type, target;
        bool external;
    };
    QString m_folder;
    QString m_error;
    QMap<QString, QString> m_defaults;
    QVector<QPair<QString, QString>> m_overrides;
    QMap<QString, QVector<Rel>> m_rels;
};
}
