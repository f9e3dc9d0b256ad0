#pragma once
// Vector pictures of a page as SVG: the one SVG writer of the program (the
// image exporter and the share and publish packages use it).
#include <QColor>
#include <QRectF>
#include <QString>

class JXOpeObject;
class JXPage;

namespace JXSvgWriter {

// What to draw and at which scale: area in page units (margin included),
// pixel size of the picture, the MapPainter flags, and only (a topic or a
// selection of the page; null = the whole page).
struct Frame
{
    JXPage* page = nullptr;
    const JXOpeObject* only = nullptr;
    QRectF area;
    double sx = 1, sy = 1;
    int width = 0, height = 0;
    unsigned flags = 0;
};

// Package mode: embedded pictures become files of folder (named by their
// content) addressed as baseUrl + file name.
struct Package
{
    QString folder;  // ends with a separator
    QString baseUrl;
};

// Writes the picture to path, replacing it only with a complete file. bg
// (when valid) fills the picture first. False with a reason in error.
bool write(const Frame& frame, const QString& path, const QColor& bg, QString* error = nullptr,
           const Package* package = nullptr);

// Replaces the data: pictures of an SVG text by files of the package folder;
// returns the number of pictures moved, -1 when one could not be written.
int externalizePictures(QByteArray& svg, const Package& package);

} // namespace JXSvgWriter
