#include "FuzzSupport.h"

#include "rf_paths.h"

#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <array>

namespace Fuzz {

void init(int* argc, char*** argv)
{
    // The private home and configuration folder come from the test
    // environment linked into every target (set before any initialiser).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("RAMIFLOW_TEST", "1");
    qputenv("RAMIFLOW_SECRETS", "file");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static int qtArgc = 1;
    static char name[] = "fuzz";
    static char* qtArgv[] = {argc && *argc > 0 ? (*argv)[0] : name, nullptr};
    static QGuiApplication* app = new QGuiApplication(qtArgc, qtArgv);
    (void)app;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

QByteArray fixture(const QString& relative)
{
    QFile f(QStringLiteral(RF_SOURCE_DIR "/tests/") + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray pngBytes()
{
    QImage img(4, 3, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

static quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

static void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

static void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

QByteArray storedZip(const QList<QPair<QString, QByteArray>>& entries)
{
    QByteArray out, central;
    for (const auto& e : entries) {
        const QByteArray name = e.first.toUtf8();
        const quint32 crc = crc32(e.second);
        const quint32 offset = quint32(out.size());
        auto header = [&](QByteArray& h, bool isCentral) {
            put32(h, isCentral ? 0x02014b50 : 0x04034b50);
            if (isCentral)
                put16(h, 20);           // made by
            put16(h, 20);               // needed
            put16(h, 0x0800);           // UTF-8 names
            put16(h, 0);                // stored
            put16(h, 0);                // time
            put16(h, 0x21);             // date
            put32(h, crc);
            put32(h, quint32(e.second.size()));
            put32(h, quint32(e.second.size()));
            put16(h, quint32(name.size()));
            put16(h, 0);                // extra
            if (isCentral) {
                put16(h, 0);            // comment
                put16(h, 0);            // disk
                put16(h, 0);            // internal attributes
                put32(h, 0);            // external attributes
                put32(h, offset);
            }
            h.append(name);
        };
        header(out, false);
        out.append(e.second);
        header(central, true);
    }
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

QString scratchPath(const QString& name)
{
    return QDir::homePath() + QLatin1Char('/') + name;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace Fuzz

// Leaks inside libraries, not ours: fontconfig keeps its caches unreachable
// once the first font is looked up; Qt's JSON parser drops its partial result
// on some syntax errors (allocated in Qt Core itself: the fast unwinder stops
// there, so the library is named, not the function).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libQt5Core.so\n";
}
