#pragma once
// Pictures of the style panel's galleries, drawn with the model's own
// painters (lines, arrows, outlines) so that a gallery shows what the
// canvas will show.
#include <QPixmap>

namespace StylePictures {

QPixmap weight(double points);
QPixmap dash(int style);
QPixmap branchArrow(int code);
QPixmap arrowType(int type, bool begin, bool dark);
QPixmap taper(int index);
QPixmap corner(int radius);
QPixmap textPath(int style);
// kind: 0 topic, 1 callout, 2 summary, 3 boundary, 4 relationship, 8 fish head
QPixmap shape(int kind, int style);
QPixmap shadow(int mode);
QPixmap picturePosition(int position);
// Small glyphs for buttons whose picture the resources lack: "fontsizeup",
// "fontsizedown", "align", "highlight", "fontcolor", "noShape".
QPixmap glyph(const QString& name, int side, bool dark = false);
// The resource picture at path, or the glyph when the resources lack it.
// dark: the glyph is drawn light, for the dark skin.
QPixmap pictureOr(const QString& path, const QString& glyphName, int side, bool dark = false);
// A button-sized preview of a line gallery's picture (a long strip): the
// strip's right end at its own scale, so that thin lines, dashes and arrow
// heads stay as they are, drawn in ink on a transparent ground.
QPixmap linePreview(const QPixmap& picture, const QSize& size, const QColor& ink);
// Whether a gallery picture is such a strip.
bool isLinePicture(const QPixmap& picture);
// Number of shape items the gallery shows for a kind.
int shapeCount(int kind);

} // namespace StylePictures
