/*
 * Locates and reads fixture files, writes zip archives, and turns topic trees, marks and tags into
 * plain strings that a test can compare in one step. Marks and tags are sorted, so their order on
 * the topic does not matter, whereas tree keeps the sub-topic order.
 */
#include "importer_fixture.h"

#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXPage.h"
#include "JXText.h"
#include "rf_paths.h"

#include <QFile>
#include <QStringList>

#include <zip.h>

namespace ImpTest {

QString fixture(const QString& name)
{
    return QStringLiteral(RF_SOURCE_DIR "/tests/platform/importer/fixtures/") + name;
}

QByteArray readFixture(const QString& name)
{
    // A file that can't be opened gives the same empty array as an empty file.
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries, bool store)
{
    QFile::remove(path);
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    QList<QByteArray> keep;   // libzip reads the buffers at close
    for (const auto& e : entries) {
        keep.append(e.second);
        // The closing 0 leaves the memory with keep; libzip must not free it.
        zip_source_t* src = zip_source_buffer(za, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        const zip_int64_t idx = zip_file_add(za, e.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            // A source that was not added still belongs to the caller; after a successful add the
            // archive owns it.
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(idx), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    // The archive is written only here, so this result decides success.
    return zip_close(za) == 0;
}

QString tree(const JXMMShape* t)
{
    if (!t)
        return QStringLiteral("<null>");
    QString s = t->text() ? t->text()->plainText() : QString();
    if (t->subShapeNum() > 0) {
        QStringList kids;
        for (int i = 0; i < t->subShapeNum(); ++i)
            kids << tree(t->subShapeAt(i));
        s += QLatin1Char('(') + kids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return s;
}

JXMMShape* topicByText(const JXPage* page, const QString& text)
{
    JXMMShape* hit = nullptr;
    // The callback can't stop the walk, so the test on hit keeps the first match.
    page->forEachTopic([&](JXMMShape* t) {
        if (!hit && t->text() && t->text()->plainText() == text)
            hit = t;
    });
    return hit;
}

int topicCount(const JXPage* page)
{
    int n = 0;
    page->forEachTopic([&](JXMMShape*) { ++n; });
    return n;
}

QString marks(const JXMMShape* t)
{
    QStringList out;
    for (JXMark* m : t->marks())
        if (!m->isTextMark())
            out << m->groupName() + QLatin1Char('/') + m->markName();
    out.sort();
    return out.join(QLatin1Char(' '));
}

QString tags(const JXDocument* doc, const JXMMShape* t)
{
    QStringList out;
    for (JXMark* m : t->marks()) {
        if (!m->isTextMark())
            continue;
        // Falls back to the mark's own name when no group of the document holds it.
        QString shown = m->markName();
        for (JXMarkGroup* g : doc->markGroups)
            if (QString(g->name) == m->groupName())
                if (JXMarkData* d = g->markByName(m->markName()))
                    shown = d->displayName;
        out << shown;
    }
    out.sort();
    return out.join(QLatin1Char(','));
}

ImportView::~ImportView()
{
    qDeleteAll(made);
}

}
