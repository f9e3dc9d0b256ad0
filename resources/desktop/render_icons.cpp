// Draws the program and document icons at the bitmap sizes the icon theme wants:
// render_icons <output folder> <svg>... writes <folder>/<size>/<svg base name>.png.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as an argument, so three means a folder and at least one SVG.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: render_icons <output folder> <svg>...\n");
        return 2;
    }
    for (int i = 2; i < args.size(); ++i) {
        QSvgRenderer svg(args.at(i));
        if (!svg.isValid()) {
            std::fprintf(stderr, "render_icons: cannot read %s\n", qPrintable(args.at(i)));
            return 1;
        }
        for (int size : {48, 128, 256}) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it must be cleared before drawing.
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Without bounds the drawing is stretched over the whole square, so the SVG should be
            // square itself.
            svg.render(&p);
            p.end();
            const QString folder = args.at(1) + QStringLiteral("/%1").arg(size);
            QDir().mkpath(folder);
            // Only the last suffix is dropped: "a.b.svg" becomes "a.b.png". Inputs with equal base
            // names share one output path, and the later one wins.
            const QString out = folder + QLatin1Char('/') + QFileInfo(args.at(i)).completeBaseName() + QStringLiteral(".png");
            if (!image.save(out, "PNG")) {
                std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(out));
                return 1;
            }
        }
    }
    return 0;
}
