// Renders SVG files to PNG: render_svg <out.png> <width> <height> <in.svg> [...]
// (pairs of arguments repeat: out width height in).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i + 3 < argc; i += 4) {
        const QString out = QString::fromLocal8Bit(argv[i]);
        const int w = atoi(argv[i + 1]);
        const int h = atoi(argv[i + 2]);
        QSvgRenderer svg(QString::fromLocal8Bit(argv[i + 3]));
        if (!svg.isValid())
            return 2;
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        svg.render(&p);
        p.end();
        if (!image.save(out, "PNG"))
            return 3;
    }
    return 0;
}
