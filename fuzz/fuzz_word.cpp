// Word documents: word/document.xml of a package with fixed relationships
// and styles, read (body as topics or as notes) and built into a document.
#include "FuzzSupport.h"

#include "ImportBuilder.h"
#include "JXDocument.h"
#include "WordReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = Fuzz::scratchPath(QStringLiteral("fuzz.docx"));
    static const QByteArray types = Fuzz::fixture(QStringLiteral("platform/importer/fixtures/word/content_types.xml"));
    static const QByteArray rels = Fuzz::fixture(QStringLiteral("platform/importer/fixtures/word/rels.xml"));
    static const QByteArray styles = Fuzz::fixture(QStringLiteral("platform/importer/fixtures/word/styles.xml"));
    const bool bodyAsNotes = size % 2;   // both ways, chosen by the input
    if (!Fuzz::writeFile(path, Fuzz::storedZip({{QStringLiteral("[Content_Types].xml"), types},
                                                {QStringLiteral("_rels/.rels"), rels},
                                                {QStringLiteral("word/document.xml"), Fuzz::bytes(data, size)},
                                                {QStringLiteral("word/styles.xml"), styles}})))
        return 0;
    ImpMap map;
    QString error;
    if (WordReader::read(path, bodyAsNotes, map, &error) == 0) {
        JXDocument doc(true);
        ImportBuilder::fill(&doc, map);
    }
    return 0;
}
