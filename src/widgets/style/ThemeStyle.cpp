/*
 * Turns picture names into resource paths for the current skin, loads and sizes the pictures for
 * the screen, and writes style sheets from parameter records. Pictures go from a category and a
 * name through folderPath() to prepare(), and icon pictures also pass a cache shared by the whole
 * application. Sheets are templates whose numbered places fill() replaces, mostly with lengths
 * converted by pxs(). styleStandardDialog() puts these parts together for a plain dialog, and
 * keywordHighlightHtml() builds rich text with search hits marked. Skin and scale are read at call
 * time, so results must be fetched again after a change.
 */
#include "ThemeStyle.h"
#include "ResourceIcon.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QWidget>

#include "StyleEnv.h"
#include "StyleItemDelegate.h"

namespace
{
// Folder family of a category: area and sub-path around the picture folder.
bool categoryFolder(int category, QString* area, QString* tail)
{
    // Category 4 has no sub-path, so its pictures lie straight in the picture folder, as in
    // :/skin/image/name. The two outputs are written just when the result is true.
    switch (category) {
    case 0: *area = "home"; *tail = "home/"; return true;
    case 1: *area = "backstage"; *tail = "backstage/cool/"; return true;
    case 2: *area = "backstage"; *tail = "backstage/"; return true;
    case 3: *area = "dock"; *tail = "dock/"; return true;
    case 4: *area = "skin"; *tail = QString(); return true;
    case 5: *area = "note"; *tail = "note/"; return true;
    case 6: *area = "view"; *tail = "view/"; return true;
    case 7: *area = "share"; *tail = "share/"; return true;
    default: return false;
    }
}

// Category 1, dark and small with the name a.png gives :/backstage/wimage32/backstage/cool/a.png.
// An unknown category returns the name unchanged, so a complete path passes through. The name is
// added after arg() has run, so a percent sign in it is not read as a place marker.
QString folderPath(int category, bool dark, bool small, const QString& name)
{
    QString area, tail;
    if (!categoryFolder(category, &area, &tail))
        return name;
    QString folder = QStringLiteral("image");
    if (dark)
        folder.prepend('w');
    if (small)
        folder += QStringLiteral("32");
    return QStringLiteral(":/%1/%2/%3").arg(area, folder, tail) + name;
}

// Prepares a loaded picture for the screen; target, when valid, replaces the
// default half size.
QPixmap prepare(QPixmap pm, const QSize& target = QSize())
{
    if (pm.isNull())
        return pm;
    const double ratio = StyleEnv::pixelRatio();
    // With a dense screen, or on a Mac, all pixels are kept and the picture is just marked with
    // the ratio: 40 pixels at ratio 2 take up 20 logical ones. The target size plays no part in
    // this branch.
    if (ratio > 1.0 || StyleEnv::isMac()) {
        pm.setDevicePixelRatio(ratio);
    } else if (StyleEnv::isScale()) {
        // Without a target the picture counts as drawn at twice its screen size: 41 pixels become
        // qRound(20.5) = 21 before pxSize() converts them. If neither branch applies, the picture
        // is returned at its full pixel size.
        QSize size = target.isValid() ? target
                                      : QSize(qRound(pm.width() / 2.0), qRound(pm.height() / 2.0));
        // The size is a box to fit into, not the exact result: the aspect ratio is kept, so a
        // picture of another shape comes out smaller in one direction.
        pm = pm.scaled(StyleEnv::pxSize(size), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return pm;
}

// The program's own pictures never change: each is loaded and prepared once
// for the screen's scale, and shared by every window.
void addPrepared(QIcon& icon, const QString& path, const QSize& target, QIcon::Mode mode, QIcon::State state)
{
    if (path.isEmpty())
        return;
    // Just paths that start with :/ are shared, because files on disk can change while the program
    // runs. The pointer may also be null for such a path, and then the picture is loaded afresh
    // like any other.
    QHash<QString, QPixmap>* shared = path.startsWith(QLatin1String(":/")) ? applicationCache<QPixmap>() : nullptr;
    QString key;
    if (shared) {
        // The path alone is not enough, as the same picture can be wanted at several sizes.
        // Without a target, at ratio 1 and with scaling on, the key for :/home/image/home/a.png
        // ends in |-1x-1|1|s, since an empty QSize is -1 by -1.
        key = path + QLatin1Char('|') + QString::number(target.width()) + QLatin1Char('x')
              + QString::number(target.height()) + QLatin1Char('|') + QString::number(StyleEnv::pixelRatio())
              + (StyleEnv::isScale() ? QLatin1String("|s") : QLatin1String("")) + (StyleEnv::isMac() ? QLatin1String("|m") : QLatin1String(""));
        auto it = shared->constFind(key);
        // An entry can hold a null picture: it records that loading failed, so the resource is not
        // tried again and the icon simply gets nothing.
        if (it != shared->constEnd()) {
            if (!it->isNull())
                icon.addPixmap(*it, mode, state);
            return;
        }
    }
    const QPixmap picture(path);
    // the small folders hold pictures at their size on screen, not twice it
    const QSize size = target.isValid() || !path.contains(QLatin1String("image32/")) ? target : picture.size();
    QPixmap pm = prepare(picture, size);
    // Stored before the null test below, so that a failed load is remembered too.
    if (shared)
        shared->insert(key, pm);
    if (!pm.isNull())
        icon.addPixmap(pm, mode, state);
}

// Fills %1..%n in one pass, so that values are never scanned again.
QString fill(const QString& tmpl, const QStringList& values)
{
    // Works through the template once from left to right. Chained arg() calls would scan values
    // already put in, so that a percent sign in a font name or path could be taken for a place;
    // here a value is copied out and not looked at again.
    QString out;
    out.reserve(tmpl.size() + 64 * values.size());
    const int n = values.size();
    for (int i = 0; i < tmpl.size(); ++i) {
        const QChar c = tmpl.at(i);
        if (c == '%' && i + 1 < tmpl.size() && tmpl.at(i + 1).isDigit()) {
            int num = tmpl.at(i + 1).digitValue();
            int len = 1;
            // Two digits count as one number if the list is long enough. With 24 values, %12 means
            // value 12; with 9 values it means value 1 followed by the character 2. Adding a tenth
            // value to a list can therefore change how a place followed by a digit is read.
            if (i + 2 < tmpl.size() && tmpl.at(i + 2).isDigit()) {
                const int two = num * 10 + tmpl.at(i + 2).digitValue();
                if (two >= 1 && two <= n) {
                    num = two;
                    len = 2;
                }
            }
            // A place without a value, such as %0 or %8 in a list of five, is left in the text as
            // it stands. The index skips just the digits here, since the loop itself steps over
            // one more character.
            if (num >= 1 && num <= n) {
                out += values.at(num - 1);
                i += len;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// n() writes a number as it is, while pxs() converts it for the screen first. A template that uses
// n() thus keeps that length the same at every scale.
QString n(int v) { return QString::number(v); }
QString pxs(int v) { return QString::number(StyleEnv::px(v)); }
}

QString themeImagePath(int category, const QString& name)
{
    return folderPath(category, StyleEnv::dark(), StyleEnv::isSmallImgReal(), name);
}

// For pictures on surfaces that stay light in the dark skin too: the skin is ignored, but the
// choice between normal and small pictures still follows the screen.
QString themeImagePathLight(int category, const QString& name)
{
    return folderPath(category, false, StyleEnv::isSmallImgReal(), name);
}

// Fixed to the light skin's small folder, whatever the skin and the screen are.
QString themeImagePathSmall(int category, const QString& name)
{
    return folderPath(category, false, true, name);
}

QStringList themeImagePathPair(int category, const QString& first, const QString& second)
{
    return {themeImagePath(category, first), themeImagePath(category, second)};
}

// The picture is loaded and sized on each call, since the shared cache serves icons alone. Code
// that paints often should go through the ThemePixmapCache overload.
QPixmap loadScaledPixmap(const QString& path)
{
    if (path.isEmpty())
        return QPixmap();
    return prepare(QPixmap(path));
}

QPixmap themePixmap(int category, const QString& name)
{
    return loadScaledPixmap(themeImagePath(category, name));
}

QPixmap themePixmapLight(int category, const QString& name)
{
    return loadScaledPixmap(themeImagePathLight(category, name));
}

// The path already contains the skin and the small-picture choice, so a change of either shows up
// as a different path; ratio and scale are compared separately. Use one cache for one picture, as
// two names taking turns in it would reload on every call. The returned reference points into the
// cache: it must not outlive it, and the next call may change what it shows.
const QPixmap& themePixmap(ThemePixmapCache& cache, int category, const QString& name)
{
    const QString path = themeImagePath(category, name);
    const double ratio = StyleEnv::pixelRatio();
    const double scale = StyleEnv::S();
    if (path != cache.path || ratio != cache.ratio || scale != cache.scale) {
        cache.path = path;
        cache.ratio = ratio;
        cache.scale = scale;
        cache.pixmap = loadScaledPixmap(path);
    }
    return cache.pixmap;
}

void addScaledPixmap(QIcon& icon, const QString& path, QIcon::Mode mode, QIcon::State state)
{
    addPrepared(icon, path, QSize(), mode, state);
}

void addThemeIconImage(QIcon& icon, int category, const QString& name, QIcon::Mode mode, QIcon::State state)
{
    addPrepared(icon, themeImagePath(category, name), QSize(), mode, state);
}

void addLightIconImage(QIcon& icon, int category, const QString& name, QIcon::Mode mode, QIcon::State state)
{
    addPrepared(icon, themeImagePathLight(category, name), QSize(), mode, state);
}

void addThemeIconImageSized(QIcon& icon, const QSize& size, int category, const QString& name,
                            QIcon::Mode mode, QIcon::State state)
{
    addPrepared(icon, themeImagePath(category, name), size, mode, state);
}

// Takes complete paths, and an empty one adds nothing, so a missing selected picture leaves the
// icon with its normal one.
QIcon iconFromPaths(const QString& normalPath, const QString& selectedPath, QIcon::State state)
{
    QIcon icon;
    addScaledPixmap(icon, normalPath, QIcon::Normal, state);
    addScaledPixmap(icon, selectedPath, QIcon::Selected, state);
    return icon;
}

QIcon themeIcon(int category, const QString& normalName, const QString& selectedName, QIcon::State state)
{
    QIcon icon;
    // The name has to be tested here. Once the folder is put in front, an empty name becomes a
    // path such as :/home/image/home/, which would pass the test for an empty path in
    // addPrepared().
    if (!normalName.isEmpty())
        addThemeIconImage(icon, category, normalName, QIcon::Normal, state);
    if (!selectedName.isEmpty())
        addThemeIconImage(icon, category, selectedName, QIcon::Selected, state);
    return icon;
}

QIcon lightThemeIcon(int category, const QString& normalName, const QString& selectedName, QIcon::State state)
{
    QIcon icon;
    if (!normalName.isEmpty())
        addLightIconImage(icon, category, normalName, QIcon::Normal, state);
    if (!selectedName.isEmpty())
        addLightIconImage(icon, category, selectedName, QIcon::Selected, state);
    return icon;
}

// The size takes effect just where prepare() rescales the picture. On a dense screen or a Mac the
// picture keeps its own pixels, and the size merely becomes part of the cache key.
QIcon themeIconSized(const QSize& size, int category, const QString& normalName, const QString& selectedName,
                     QIcon::State state)
{
    QIcon icon;
    if (!normalName.isEmpty())
        addThemeIconImageSized(icon, size, category, normalName, QIcon::Normal, state);
    if (!selectedName.isEmpty())
        addThemeIconImageSized(icon, size, category, selectedName, QIcon::Selected, state);
    return icon;
}

bool isDarkSkin()
{
    return StyleEnv::dark();
}

// The role is a row of the table, and the column is 0 for the light and 1 for the dark skin. The
// results are meant for style sheets: row 7 is a gradient, which colorFromText() answers with an
// invalid colour.
QString themeColorByRole(int role)
{
    static const char* const table[][2] = {
        {"#ffffff", "#2e2e2e"},
        {"#eeeeee", "#414143"},
        {"#fcfcfd", "rgb(20, 20, 20)"},
        {"#efeff7", "#1e1e20"},
        {"rgb(236, 252, 249)", "rgb(31,31,31)"},
        {"rgb(226, 242, 239)", "rgb(38,38,38)"},
        {"#00b67f", "#14af78"},
        {"qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgba(0,0,0,0.05),stop:1 rgba(0,0,0,0))",
         "qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgba(255,255,255,0.1),stop:1 rgba(255,255,255,0))"},
        {"rgb(249, 249, 249)", "rgb(52, 52, 55)"},
        {"rgb(226, 226, 233)", "rgb(75, 75, 78)"},
    };
    // The bound follows from the table itself, so a row added at the end needs no change here. A
    // row put in between would renumber the roles after it.
    if (role < 0 || role >= int(sizeof(table) / sizeof(table[0])))
        return QString();
    return QString::fromLatin1(table[role][StyleEnv::dark() ? 1 : 0]);
}

// Lets a widget find out whether the skin has changed since it last looked. The caller keeps the
// code between calls; if it starts with a value other than 8 or 10, such as 0, the first call
// reports a change and so triggers the first styling.
bool syncThemeCode(int& code)
{
    const int current = StyleEnv::dark() ? 10 : 8;
    if (code == current)
        return false;
    code = current;
    return true;
}

// Reads hex text with six or more digits and the rgb() and rgba() forms of the style sheets. A
// malformed text in one of these forms gives an invalid QColor, so callers can tell it from a real
// colour with isValid().
QColor colorFromText(const QString& text)
{
    // toInt() sets ok to true on success and would wipe out an earlier failure. This is why each
    // later channel is read just while ok still holds.
    auto channel = [](const QString& s, int base, bool* ok) {
        const int v = s.toInt(ok, base);
        if (*ok && (v < 0 || v > 255))
            *ok = false;
        return v;
    };
    bool ok = true;
    if (text.contains('#')) {
        QString hex = text;
        hex.remove('#');
        const int len = hex.size();
        if (len < 6)
            return QColor();
        // The last six digits are red, green and blue, and whatever stands before them is alpha,
        // as in Qt's own order. For #80ffffff there are 8 digits, so a is 2 and alpha is 0x80 =
        // 128; with exactly six digits alpha is 255. Short forms such as #fff were turned down
        // above.
        const int a = len - 6;
        const int r = channel(hex.mid(a, 2), 16, &ok);
        const int g = ok ? channel(hex.mid(len - 4, 2), 16, &ok) : 0;
        const int b = ok ? channel(hex.mid(len - 2, 2), 16, &ok) : 0;
        const int alpha = ok && a > 0 ? channel(hex.left(a), 16, &ok) : 255;
        if (!ok)
            return QColor();
        return QColor(r, g, b, alpha);
    }
    const bool rgba = text.contains(QLatin1String("rgba"), Qt::CaseInsensitive);
    // Text in neither form, a colour name such as red included, gives black and not an invalid
    // colour.
    if (!rgba && !text.contains(QLatin1String("rgb"), Qt::CaseInsensitive))
        return QColor(Qt::black);
    const int open = text.indexOf('(');
    const int close = text.indexOf(')');
    if (open < 0 || close <= open)
        return QColor();
    const QStringList parts = text.mid(open + 1, close - open - 1).split(',');
    // rgba with three numbers is accepted and counts as opaque, while rgb with four is refused.
    if (rgba ? (parts.size() != 3 && parts.size() != 4) : parts.size() != 3)
        return QColor();
    const int r = channel(parts.at(0).trimmed(), 10, &ok);
    const int g = ok ? channel(parts.at(1).trimmed(), 10, &ok) : 0;
    const int b = ok ? channel(parts.at(2).trimmed(), 10, &ok) : 0;
    int alpha = 255;
    if (ok && parts.size() == 4) {
        const double f = parts.at(3).trimmed().toDouble(&ok);
        // Alpha is a fraction here, unlike the other channels, and is cut down rather than
        // rounded: 0.5 gives 127. A value of 2 gives 510 and makes the whole colour invalid.
        alpha = int(f * 255);
        if (alpha < 0 || alpha > 255)
            ok = false;
    }
    if (!ok)
        return QColor();
    return QColor(r, g, b, alpha);
}

// Chooses a template by kind; a kind without a case gives an empty sheet. Combo boxes, scroll
// bars, check boxes, radio buttons and sliders have builders of their own below. The place numbers
// follow the order of the value list and not the order in the text, so a new value belongs at the
// end of its list, or the numbers after it must be moved.
QString themeStyleSheet(const StyleSheetParams& p)
{
    switch (p.kind) {
    case 0:
        return fill("QWidget {background-color:%1;border:%2 solid %3;border-radius:%4;}",
                    {p.backgroundColor, pxs(p.borderWidth), p.borderColor, pxs(p.borderRadius)});
    // The two label kinds differ just in the colour they take, the normal or the disabled one.
    case 1:
    case 2:
        return fill("QLabel {font:%1px solid;font-family:%2;color:%3;text-decoration:%4;font-weight:%5;"
                    "background-color:transparent;border:none;}",
                    {pxs(p.fontSize), p.fontFamily, p.kind == 1 ? p.textColor : p.disabledTextColor,
                     p.textDecoration, p.fontWeight});
    case 3:
    case 5: {
        const QString cls = p.kind == 3 ? QStringLiteral("QLineEdit") : QStringLiteral("QPlainTextEdit");
        QString t = "C {font:%1px solid;font-family:%2;background-color:%3;color:%4;border:%5px solid %6;"
                    "border-radius:%7px;}C:hover {border-color:%8;}C:disabled {background-color:%9;color:%10;}";
        // Each capital C stands for the class name, so the template may contain no other one. The
        // replacement comes before fill(), because a font name or colour with a C in it would
        // otherwise be changed as well.
        t.replace('C', cls);
        return fill(t, {pxs(p.fontSize), p.fontFamily, p.backgroundColor, p.textColor, pxs(p.borderWidth),
                        p.borderColor, pxs(p.borderRadius), p.hoverBorderColor, p.disabledBackgroundColor,
                        p.disabledTextColor});
    }
    // The corner radius is written with n() and so stays the same at every scale, unlike the
    // border width and the font size beside it.
    case 4:
    case 6:
        return fill("QTextEdit {font:%1px solid;font-family:%2;background-color:%3;color:%4;border:%5 solid %6;"
                    "border-radius:%7;}",
                    {pxs(p.fontSize), p.fontFamily, p.backgroundColor, p.kind == 4 ? p.textColor : p.disabledTextColor,
                     pxs(p.borderWidth), p.borderColor, n(p.borderRadius)});
    case 7:
        return fill("QPushButton {font:%1px solid;font-family:%2;background-color:%3;color:%4;border:%5px solid %6;"
                    "border-radius:%7px;text-align:%11;}QPushButton:hover {background-color:%8;color:%9;}"
                    "QPushButton:pressed,QPushButton:selected {background-color:%10;color:%9;}"
                    "QPushButton:disabled {background-color:%12;color:%13;}",
                    {pxs(p.fontSize), p.fontFamily, p.backgroundColor, p.textColor, pxs(p.borderWidth), p.borderColor,
                     pxs(p.borderRadius), p.hoverBackgroundColor, p.hoverTextColor, p.pressedBackgroundColor,
                     p.textAlign, p.disabledBackgroundColor, p.disabledTextColor});
    case 8:
        return fill("QToolButton {font:%1px solid;font-family:%2;background-color:%3;color:%4;border:%5px solid %6;"
                    "border-radius:%7px;}QToolButton:hover {background-color:%8;color:%9;}"
                    "QToolButton:pressed,QToolButton:selected {background-color:%10;color:%9;}",
                    {pxs(p.fontSize), p.fontFamily, p.backgroundColor, p.textColor, pxs(p.borderWidth), p.borderColor,
                     pxs(p.borderRadius), p.hoverBackgroundColor, p.hoverTextColor, p.pressedBackgroundColor});
    // borderRadius rounds the rows here and not the list. Kind 12 below rounds the list with it
    // and takes itemRadius for the rows.
    case 11:
        return fill("QHeaderView::section {color:%2;}QListWidget {font-family:%1; color:%2;font-size:%3px solid;"
                    "background-color:%4; border-width:%10px; border-style: solid; border-color:%11;}"
                    "QListWidget:disabled {background-color:transparent; font-family:%1; color:%5;}"
                    "QListWidget::item {background:transparent;color:%2;}"
                    "QListWidget::item:selected:active {background:%6;color:%2;border-radius:%9px;}"
                    "QListWidget::item:selected:!active {background:%7;color:%2;border-radius:%9px;}"
                    "QListWidget::item:hover {background:%8;color:%2;border:0px;border-radius:%9px;}"
                    "QListWidget::item:disabled {background:transparent;color:%5;}",
                    {p.fontFamily, p.textColor, pxs(p.fontSize), p.backgroundColor, p.disabledTextColor,
                     p.selectedBackgroundColor, p.selectedBackgroundColor, p.hoverItemBackgroundColor,
                     pxs(p.borderRadius), pxs(p.borderWidth), p.borderColor});
    case 12:
        return fill("QListView {font-family:%1; color:%2; font-size:%3px solid; background-color:%4;outline: 0px; "
                    "border:%5px solid %6; border-radius:%7px;}QListView::item {height:%8px; color:%2; "
                    "border-radius:%9px;}QListView::item:hover {background:%10;}"
                    "QListView::item:selected {background:%11;}",
                    {p.fontFamily, p.textColor, pxs(p.fontSize), p.backgroundColor, pxs(p.borderWidth), p.borderColor,
                     pxs(p.borderRadius), pxs(p.itemHeight), pxs(p.itemRadius), p.hoverItemBackgroundColor,
                     p.selectedBackgroundColor});
    // The tree is drawn without a border, so borderWidth and borderColor have no effect;
    // borderRadius goes to the rows.
    case 13:
        return fill("QTreeWidget {font-family:%1; color:%2;font-size:%3px solid;background-color:%4;border:none;"
                    "margin-right:%5px;}QHeaderView::section {color:%2;}QTreeWidget::branch {background:%4;}"
                    "QTreeWidget::item {background-color:%4;color:%2;border-radius:%8px;}"
                    "QTreeWidget::item:hover {background-color:%6;color:%2;border-radius:%8px;}"
                    "QTreeWidget::item:selected {background-color:%7;color:%2;border:none;}"
                    "QTreeWidget::indicator:unchecked {border:none;}"
                    "QTreeWidget::item:disabled {background-color:%9;color:%10;border:none;}"
                    "QTreeWidget QHeaderView {color:rgba(255,255,255,1);}",
                    {p.fontFamily, p.textColor, pxs(p.fontSize), p.backgroundColor, pxs(p.treeMarginRight),
                     p.hoverItemBackgroundColor, p.selectedBackgroundColor, pxs(p.borderRadius),
                     p.selectedBackgroundColor, p.selectedTextColor});
    // A disabled table keeps its text colour and changes just the background, both for the table
    // and for its items.
    case 14:
        return fill("QHeaderView::section {color:%2;}QTableWidget {font-family:%1; color:%2; font-size:%3px solid; "
                    "background-color:%4;border-width:%5px; border-style:solid; border-color:%6;}"
                    "QTableWidget:disabled {font-family:%1; color:%2; background-color:%7;}"
                    "QTableWidget::item {color:%2; background:%4;padding-left:%12px;border:0;}"
                    "QTableWidget::item:selected:active {color:%10; background:%8;}"
                    "QTableWidget::item:selected:!active {color:%10; background:%8;}"
                    "QTableWidget::item:hover {color:%11; background:%9;}"
                    "QTableWidget::item:disabled {background:%7; color:%2;}",
                    {p.fontFamily, p.textColor, pxs(p.fontSize), p.backgroundColor, pxs(p.borderWidth), p.borderColor,
                     p.disabledBackgroundColor, p.selectedBackgroundColor, p.hoverItemBackgroundColor,
                     p.selectedTextColor, p.hoverItemTextColor, pxs(p.itemPaddingLeft)});
    case 15:
        return fill("QFrame {background-color:%1;border:%2 solid %3;border-radius:%4;}",
                    {p.backgroundColor, pxs(p.borderWidth), p.borderColor, pxs(p.borderRadius)});
    // The frame is written with n(): the default width of 1 stays one pixel at every scale. Its
    // colour comes from dialogBorderColor, and borderColor is not read.
    case 16:
        return fill("QDialog {background-color:%1;border:%2px solid %3;}",
                    {p.backgroundColor, n(p.borderWidth), p.dialogBorderColor});
    // Takes nothing from the record but its kind; the arrows follow the current skin. Each pair of
    // selectors covers branches with and without siblings, so the last node of a level gets its
    // arrow too.
    case 17:
        return fill("QTreeView::branch:has-children:!has-siblings:closed,"
                    "QTreeView::branch:closed:has-children:has-siblings {border-image:none;image:url(%1);}"
                    "QTreeView::branch:open:has-children:!has-siblings,"
                    "QTreeView::branch:open:has-children:has-siblings{border-image:none;image:url(%2);}",
                    {themeImagePath(0, "7_arrow-right.png"), themeImagePath(0, "7_arrow-down.png")});
    case 20:
        return fill("QScrollArea {background-color:%1;border-style:solid;border-color:%2;border-width:%3px;"
                    "padding-right:%4px;}",
                    {p.backgroundColor, p.borderColor, pxs(p.borderWidth), n(p.paddingRight)});
    case 23:
        return fill("QToolTip {font-family:%1;color:%2;font-size:%3px;}",
                    {p.fontFamily, p.textColor, pxs(p.fontSize)});
    case 25:
        return fill("QStatusBar {background:%1;border:%2px;}QStatusBar::item {background:%3;border:%4;}",
                    {p.backgroundColor, n(p.borderWidth), p.itemBackgroundColor, n(p.itemBorder)});
    default:
        return QString();
    }
}

// Variant 0 shows a frame in grey tones of the skin. Other variants keep the transparent border
// from the constructor, still 1 wide, so both kinds of field take up the same space.
QString lineEditStyleSheet(int variant)
{
    StyleSheetParams p(3);
    p.fontSize = 12;
    p.borderWidth = 1;
    p.borderRadius = 4;
    if (variant == 0) {
        const bool dark = StyleEnv::dark();
        p.borderColor = dark ? "#3f3f3f" : "#e6e6e6";
        p.hoverBorderColor = dark ? "#535353" : "#c7c7c7";
    }
    return themeStyleSheet(p);
}

// Variant 0 is the neutral button with colours for each skin, and variant 1 is the green one,
// which looks the same in both. Any other number leaves the defaults in place with centred text
// and a radius of 6.
QString pushButtonStyleSheet(int variant)
{
    StyleSheetParams p(7);
    p.textAlign = QStringLiteral("center");
    p.borderRadius = 6;
    const bool dark = StyleEnv::dark();
    if (variant == 0) {
        p.borderWidth = 1;
        p.backgroundColor = dark ? "#363638" : "#ffffff";
        // The first two of eight hex digits are alpha: cc is 204 of 255, so the text is 80 percent
        // opaque and takes on a little of the background. The disabled colours use 64, which is
        // 100 of 255 or about 39 percent.
        p.textColor = dark ? "#ccffffff" : "#333333";
        p.borderColor = dark ? "#5a5a5c" : "#dadadd";
        p.hoverBackgroundColor = dark ? "#4a4a4c" : "#eeeef2";
        p.hoverTextColor = dark ? "#ccffffff" : "#333333";
        p.pressedBackgroundColor = dark ? "#535355" : "#eaeaef";
        p.selectedTextColor = dark ? "#ccffffff" : "#333333";
        p.disabledBackgroundColor = dark ? "#6e6e6e" : "#ffffff";
        p.disabledTextColor = dark ? "#64ffffff" : "#64333333";
    } else if (variant == 1) {
        p.borderWidth = 0;
        p.backgroundColor = "#00b67f";
        p.textColor = "#ffffff";
        p.borderColor = "transparent";
        p.hoverBackgroundColor = "#00ca8d";
        p.hoverTextColor = "#ffffff";
        p.pressedBackgroundColor = "#009f70";
        p.selectedTextColor = "#ffffff";
        p.disabledBackgroundColor = "#00b67f";
        p.disabledTextColor = "#80ffffff";
    }
    return themeStyleSheet(p);
}

// The selector is repeated before each state, so it has to be a single one: after a comma list,
// :hover and :disabled would attach to its last member alone.
QString simpleButtonStyleSheet(const QString& s)
{
    if (StyleEnv::dark())
        return s + "{background-color:#414142; color:#e4e4e4;}" + s + ":hover{background-color:#4a4a4b;}" + s +
               ":disabled{color:#a7a7a7;}";
    return s + "{background-color:#f1f1f1; color:#222222;}" + s + ":hover{background-color:#e6e6e6;}" + s +
           ":disabled{color:#a0a0a0;}";
}

// Both templates use the same fourteen places in the same order, so one value list serves them. A
// change to the numbering in one has to be made in the other as well. A kind other than 21 or 22
// gives an empty sheet.
QString radioCheckStyleSheet(const CheckStyleParams& p)
{
    QString t;
    if (p.kind == 21)
        t = "QCheckBox {spacing:%1px;font:%2px solid;font-family:%3;color:%4;background:%5;border:none;}"
            "QCheckBox::indicator {width:%6px;height:%7px;position:left;}"
            "QCheckBox::indicator:unchecked {image:url(%8);}QCheckBox::indicator:unchecked:hover {image:url(%9);}"
            "QCheckBox::indicator:checked {image:url(%10);}QCheckBox::indicator:checked:hover {image:url(%11);}"
            "QCheckBox::indicator:unchecked:disabled {image:url(%12);}"
            "QCheckBox::indicator:checked:disabled {image:url(%13);}QCheckBox:!enabled {color:%14;}";
    else if (p.kind == 22)
        t = "QRadioButton {spacing:%1px;font-size:%2px;font-family:%3;color:%4;outline:0px;background-color:%5;}"
            "QRadioButton::indicator {width:%6px;height:%7px;position:left;}"
            "QRadioButton::indicator:unchecked {image:url(%8);}"
            "QRadioButton::indicator:unchecked:hover {image:url(%9);}"
            "QRadioButton::indicator:checked {image:url(%10);}QRadioButton::indicator:checked:hover {image:url(%11);}"
            "QRadioButton::indicator:unchecked:disabled {image:url(%12);}"
            "QRadioButton::indicator:checked:disabled {image:url(%13);}QRadioButton:!enabled {color:%14;}";
    else
        return QString();
    return fill(t, {pxs(p.spacing), pxs(p.fontSize), p.fontFamily, p.textColor, p.backgroundColor,
                    pxs(p.indicatorWidth), pxs(p.indicatorHeight), p.uncheckedImage, p.uncheckedHoverImage,
                    p.checkedImage, p.checkedHoverImage, p.uncheckedDisabledImage, p.checkedDisabledImage,
                    p.disabledTextColor});
}

// The text colour of the disabled state is the last value, %17, although it appears early in the
// text. The hover rule repeats the border width %6, so the box changes its frame colour under the
// mouse without changing size.
QString comboBoxStyleSheet(const ComboBoxStyleParams& p)
{
    return fill("QComboBox::QAbstractItemView {border:none;}QComboBox {font:%1px solid; font-family:%2;color:%3; "
                "background-color:%4; padding-left:%5px; border:%6px solid %7; border-radius:%8px;}"
                "QComboBox:!enabled {background-color:%9;color:%17;}QComboBox::hover {border:%6px solid %10;}"
                "QComboBox::drop-down {width: %11px; background-color:%12; border-top-right-radius:%13px; "
                "border-bottom-right-radius:%14px; image:url(%15);}QComboBox::drop-down:hover {background-color:%16;}",
                {pxs(p.fontSize), p.fontFamily, p.textColor, p.backgroundColor, pxs(p.paddingLeft),
                 pxs(p.borderWidth), p.borderColor, pxs(p.borderRadius), p.disabledBackgroundColor,
                 p.hoverBorderColor, pxs(p.dropDown.width), p.dropDown.backgroundColor,
                 pxs(p.dropDown.topRightRadius), pxs(p.dropDown.bottomRightRadius), p.dropDown.image,
                 p.dropDown.hoverBackgroundColor, p.disabledTextColor});
}

// The vertical and the horizontal template share one value list: %2 is the width in one and the
// height in the other, and %7 is the least length of the handle along the bar. That minimum keeps
// the handle large enough to grab in a very long document.
QString scrollBarStyleSheet(const ScrollBarStyleParams& p)
{
    QString t;
    if (p.kind == 18)
        t = "QScrollBar:vertical {background-color:%1;width:%2px;padding-top:0px;padding-bottom:0px;"
            "padding-left:0px;padding-right:0px;margin:0;}QScrollBar::handle:vertical {border-radius:%3px;"
            "background:%4;min-height:%7px;}QScrollBar::handle:vertical:hover {background:%5;}"
            "QScrollBar::handle:vertical:pressed {background:%6;}QScrollBar::add-page, QScrollBar::sub-page "
            "{background:%1;border:none;border-radius:0px;}QScrollBar::add-line:vertical {background:%1;}"
            "QScrollBar::sub-line:vertical {background:%1;}QScrollBar::up-arrow, QScrollBar::down-arrow "
            "{background:%1;height:0px;width:0px;}";
    else if (p.kind == 19)
        t = "QScrollBar:horizontal {background-color:%1;height:%2px;padding-top:0px;padding-bottom:0px;"
            "padding-left:0px;padding-right:0px;margin:0;}QScrollBar::handle:horizontal {border-radius:%3px;"
            "background:%4;min-width:%7px;}QScrollBar::handle:horizontal:hover {background:%5;}"
            "QScrollBar::handle:horizontal:pressed {background:%6;}QScrollBar::add-page, QScrollBar::sub-page "
            "{background:%1;border:none;border-radius:0px;}QScrollBar::add-line:horizontal {background:%1;}"
            "QScrollBar::sub-line:horizontal {background:%1;}QScrollBar::up-arrow, QScrollBar::down-arrow "
            "{background:%1;height:0px;width:0px;}";
    else
        return QString();
    return fill(t, {p.backgroundColor, pxs(p.thickness), pxs(p.handleRadius), p.handleColor, p.handleHoverColor,
                    p.handlePressedColor, pxs(p.minHandleLength)});
}

// The hover rule writes all the handle's sizes again, because the handle grows by them: a larger
// width and radius with smaller margins. The groove height is the same in both states, so the
// slider itself does not move. Each length is converted on its own.
QString sliderStyleSheet(const SliderStyleParams& p)
{
    return fill("QSlider::groove:horizontal {background:%1;border:0px;height:%2px;}"
                "QSlider::sub-page:horizontal {background:%3;border-radius:%4px;margin-top:%5px;margin-bottom:%6px;}"
                "QSlider::add-page:horizontal {background:%7;border-radius:%8px;margin-top:%9px;margin-bottom:%10px;}"
                "QSlider::handle:horizontal {background:%11;width:%12px;border:%13px solid %14;border-radius:%15px;"
                "margin-top:%16px;margin-bottom:%17px;}QSlider::handle:horizontal:hover {background:%18;width:%19px;"
                "border:%20px solid %21;border-radius:%22px;margin-top:%23px;margin-bottom:%24px;}",
                {p.grooveColor, pxs(p.grooveHeight), p.subPageColor, pxs(p.subPageRadius), pxs(p.subPageMarginTop),
                 pxs(p.subPageMarginBottom), p.addPageColor, pxs(p.addPageRadius), pxs(p.addPageMarginTop),
                 pxs(p.addPageMarginBottom), p.handleColor, pxs(p.handleWidth), pxs(p.handleBorderWidth),
                 p.handleBorderColor, pxs(p.handleRadius), pxs(p.handleMarginTop), pxs(p.handleMarginBottom),
                 p.hoverHandleColor, pxs(p.hoverHandleWidth), pxs(p.hoverHandleBorderWidth), p.hoverHandleBorderColor,
                 pxs(p.hoverHandleRadius), pxs(p.hoverHandleMarginTop), pxs(p.hoverHandleMarginBottom)});
}

// Styles a dialog together with its direct children, so it has to be called after these have been
// created. Controls inside a nested container get just the dialog's own colours. Each sheet set on
// a child takes precedence over the general one set on the dialog.
void styleStandardDialog(QWidget* widget)
{
    if (!widget)
        return;
    widget->setStyleSheet(StyleEnv::dark() ? "background-color:#2c2c2e; color:#ffffff;"
                                           : "background-color:#ffffff; color:#222222;");
    // Works on a copy of the list, so the loop stays valid even if styling a child adds or removes
    // objects.
    const QObjectList children = widget->children();
    for (QObject* child : children) {
        if (auto* box = qobject_cast<QDialogButtonBox*>(child)) {
            // The buttons are children of the box and not of the dialog, so this loop does not
            // reach them; the sheet names QPushButton to style them through the box.
            box->setStyleSheet(simpleButtonStyleSheet("QPushButton"));
            box->setFixedHeight(StyleEnv::px(25));
            if (auto* row = qobject_cast<QHBoxLayout*>(box->layout()))
                row->setSpacing(StyleEnv::px(6));
        } else if (auto* view = qobject_cast<QListView*>(child)) {
            if (QScrollBar* bar = view->verticalScrollBar()) {
                bar->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
                installProgramItemDelegate(view);
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(child)) {
            ComboBoxStyleParams p;
            // The record's default is none, so the arrow has to be put in before the sheet is
            // built.
            p.dropDown.image = themeImagePath(2, "down.png");
            combo->setStyleSheet(comboBoxStyleSheet(p));
            installProgramItemDelegate(combo);
        } else if (auto* check = qobject_cast<QCheckBox*>(child)) {
            // The check box has to be tested before QAbstractButton, which it derives from; the
            // other way round it would get the look and fixed height of a push button.
            check->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(21)));
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            button->setStyleSheet(simpleButtonStyleSheet(QString()));
            button->setFixedHeight(StyleEnv::px(23));
        }
    }
}

namespace
{
// A run of the text that either matches the keyword or does not; start is its first character's
// index in the full text. The runs follow each other without gaps, which lets the cuts below be
// worked out from indexes alone.
struct Segment
{
    QString text;
    bool match;
    int start;
};
}

// Builds one line of HTML in which each occurrence of the keyword is coloured, shortened to
// maxWidth if needed. The text is first split into runs, then the part that fits is worked out as
// a range of indexes, and last each run is cut to that range and written out. Markup is left out
// of the measuring, so the width is that of the plain text. shortened tells the caller that
// something was cut, for instance to offer the full text in a tool tip.
QString keywordHighlightHtml(const QString& text, const QString& keyword, int pixelSize, const QString& fontFamily,
                             int contextChars, int maxWidth, bool& shortened)
{
    shortened = false;
    QVector<Segment> segments;
    // An empty keyword must not enter the loop: it would be found at once at every position
    // without moving on, and the loop would not end.
    if (!keyword.isEmpty()) {
        int from = 0;
        while (from <= text.size()) {
            const int at = text.indexOf(keyword, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            if (at > from)
                segments.append({text.mid(from, at - from), false, from});
            // The run is taken from the text and not from the keyword, so the text's own upper and
            // lower case is kept. With abcabc and the keyword bc the runs are a at 0, bc at 1, a
            // at 3 and bc at 4.
            segments.append({text.mid(at, keyword.size()), true, at});
            from = at + keyword.size();
        }
        if (from < text.size())
            segments.append({text.mid(from), false, from});
    } else {
        segments.append({text, false, 0});
    }

    QFont font(fontFamily);
    // QFont refuses pixel sizes of zero and below, so the measuring uses at least 1.
    font.setPixelSize(qMax(1, pixelSize));
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text);

    const QString ellipsis(QChar(0x2026));
    int start = 0;
    QString shown = text;
    if (maxWidth < w) {
        shortened = true;
        const int k = keyword.isEmpty() ? -1 : text.indexOf(keyword, 0, Qt::CaseInsensitive);
        // A first match far to the right would be lost when the end is cut off, so the beginning
        // goes instead. With the match at 30 and a context of 5 the line starts at index 25,
        // behind an ellipsis.
        if (k > contextChars) {
            start = k - contextChars;
            shown = ellipsis + text.mid(start);
        }
    }
    const QString elided = fm.elidedText(shown, Qt::ElideRight, maxWidth, Qt::TextSingleLine);
    int d = -1;
    if (elided != shown) {
        shortened = true;
        d = -2;
    }
    // The index in the full text of the last character still shown. Uncut text of 10 gives 10 - 1
    // = 9. A cut end also holds an ellipsis, hence -2: abcd with its ellipsis has size 5 and gives
    // 3. After a cut beginning, the leading ellipsis takes one place, so start - 1 is added: with
    // start 25 and four letters between two ellipses, 6 - 2 + 24 = 28, the last of 25 to 28.
    const int last = elided.size() + d + (start >= 1 ? start - 1 : 0);

    const QString plainColor = StyleEnv::dark() ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
    // The font family goes in last, so a percent sign in its name is not taken for a place, and it
    // is escaped because it stands inside an attribute.
    QString html = QStringLiteral(
                       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
                       "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /></head>"
                       "<body style=\" font-size:%1px; font-family:%2; font-weight:400; font-style:normal;\">"
                       "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                       "-qt-block-indent:0; text-indent:0px;\">")
                       .arg(pixelSize)
                       .arg(fontFamily.toHtmlEscaped());
    for (const Segment& seg : segments) {
        const int s = seg.start;
        const int e = s + seg.text.size() - 1;
        if (!((s >= start && last >= s) || (e >= start && last >= e)))
            continue;
        QString piece;
        if (s < start) {
            // Keeps the run's characters from start on: a run from 10 to 29 with start 25 gives 5,
            // its last five. The ellipsis is added here and takes the colour of the run.
            const int count = e + 1 - start;
            if (count > 0)
                piece = ellipsis + seg.text.right(count);
        } else if (last < e) {
            // The run reaches past the last shown character, so its head is kept: from 0 with last
            // at 3, that is four characters and the ellipsis.
            piece = seg.text.left(last - s + 1) + ellipsis;
        } else {
            piece = seg.text;
        }
        if (piece.isEmpty())
            continue;
        html += QStringLiteral("<span style=\" color:%1;\">").arg(seg.match ? QStringLiteral("#0075ff") : plainColor);
        // Escaped after the cutting, so that an entity such as &amp; cannot be cut in two and the
        // indexes still count plain characters.
        html += piece.toHtmlEscaped();
        html += QStringLiteral("</span>");
    }
    html += QStringLiteral("</p></body></html>");
    return html;
}
