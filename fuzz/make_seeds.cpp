// Writes seed inputs the fixtures do not provide: a saved document (whole
// archive and its document XML), clipboard data of its topics and the
// default settings file.
// Usage: fuzz_make_seeds <corpus folder>  (makes <folder>/<target>/<seed>)
#include "FuzzSupport.h"
#include "ModelFixture.h"

#include "ClipbdManager.h"
#include "JXConfig.h"
#include "JXDocXml.h"
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXMMShape.h"
#include "JXFilePathManager.h"
#include "JXPage.h"

#include <QDir>
#include <QFile>
#include <QMimeData>

#include <cstdio>
#include <memory>

// One folder per target under root. The result of mkpath is not looked at, because the write fails
// anyway when the folder is missing.
static bool put(const QString& root, const QString& target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(root + QLatin1Char('/') + target);
    return Fuzz::writeFile(root + QLatin1Char('/') + target + QLatin1Char('/') + name, bytes);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Must come before the document is built: it creates the Qt application and sets the
    // environment variables.
    Fuzz::init(&argc, &argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    QByteArray archive;
    QString error;
    bool ok = JXDocumentIO::saveBytes(doc.get(), archive, false, &error);
    JXResourceSet res;
    // The bare document XML is a seed of its own, since the native_content target wraps its input
    // in an archive itself.
    const QByteArray content = JXDocXml::writeDocument(doc.get(), res);
    // Each step is chained with ok, so the first failure skips the later writes and leads to exit
    // code 1.
    ok = ok && put(root, QStringLiteral("native_archive"), QStringLiteral("rich.rmfx"), archive);
    ok = ok && put(root, QStringLiteral("native_content"), QStringLiteral("rich.xml"), content);
    JXPage* page = doc->pageByIndex(0);
    JXMMShape* main = page ? page->centerTopic(true) : nullptr;
    // Without a main idea that has a subtopic there is nothing to copy; the paste seeds are then
    // left out and ok stays as it was.
    if (main && main->subShapeNum() > 0) {
        std::unique_ptr<QMimeData> clip(doc->clipboardManager()->copyData(page, {main->subShapeAt(0)}));
        // first byte: the paste mode of the target
        ok = ok && put(root, QStringLiteral("paste"), QStringLiteral("map.xml"),
                       QByteArray(1, '\x06') + clip->data(QLatin1String(ClipbdManager::kMapMime)));
        // A zero byte is even with no bits set: map XML, no parent, last argument false. The count
        // and character constructor is needed because a string literal would end at the zero.
        ok = ok && put(root, QStringLiteral("paste"), QStringLiteral("map-floating.xml"),
                       QByteArray(1, '\x00') + clip->data(QLatin1String(ClipbdManager::kMapMime)));
        // 7 is odd, so HTML; bit 2 pastes under the main idea and bit 4 sets the last argument.
        ok = ok && put(root, QStringLiteral("paste"), QStringLiteral("page.html"),
                       QByteArray(1, '\x07') + clip->html().toUtf8());
    }
    {
        JXConfig config;
        config.save(QStringLiteral("seed-settings.xml"));
        QFile saved(JXFilePathManager::configPath(QStringLiteral("seed-settings.xml")));
        // Opening is part of the chain, so no empty seed is written when the saved settings cannot
        // be read.
        ok = ok && saved.open(QIODevice::ReadOnly)
            && put(root, QStringLiteral("settings"), QStringLiteral("defaults.xml"), saved.readAll());
    }
    if (!ok) {
        std::fprintf(stderr, "seeds: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
