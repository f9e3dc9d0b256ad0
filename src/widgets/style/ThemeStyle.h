#pragma once
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "StyleParams.h"
#include "ThemePixmapCache.h"

class QWidget;

// Light and dark style helpers. Every function reads the skin when called and
// keeps no state.
//
// Picture categories: 0 home, 1 backstage "cool" set, 2 backstage, 3 dock,
// 4 skin, 5 note, 6 view, 7 share; any other category gives the bare name.

// Picture paths.
QString themeImagePath(int category, const QString& name);
QString themeImagePathLight(int category, const QString& name);
QString themeImagePathSmall(int category, const QString& name);
QStringList themeImagePathPair(int category, const QString& first, const QString& second);

// Pixmaps prepared for the screen: large pictures are halved and scaled, or
// take the device pixel ratio. Null when the path names nothing.
QPixmap loadScaledPixmap(const QString& path);
QPixmap themePixmap(int category, const QString& name);
QPixmap themePixmapLight(int category, const QString& name);

// A theme picture held by a widget that draws it on every paint: read and
// prepared again only when its path (skin, picture size) or the screen scale
// changed, as reading it is a look-up in the resources each time.
const QPixmap& themePixmap(ThemePixmapCache& cache, int category, const QString& name);

// Icon builders; a missing picture adds nothing.
void addScaledPixmap(QIcon& icon, const QString& path, QIcon::Mode mode = QIcon::Normal,
                     QIcon::State state = QIcon::Off);
void addThemeIconImage(QIcon& icon, int category, const QString& name, QIcon::Mode mode = QIcon::Normal,
                       QIcon::State state = QIcon::Off);
void addLightIconImage(QIcon& icon, int category, const QString& name, QIcon::Mode mode = QIcon::Normal,
                       QIcon::State state = QIcon::Off);
void addThemeIconImageSized(QIcon& icon, const QSize& size, int category, const QString& name,
                            QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
QIcon iconFromPaths(const QString& normalPath, const QString& selectedPath = QString(),
                    QIcon::State state = QIcon::Off);
QIcon themeIcon(int category, const QString& normalName, const QString& selectedName = QString(),
                QIcon::State state = QIcon::Off);
QIcon lightThemeIcon(int category, const QString& normalName, const QString& selectedName = QString(),
                     QIcon::State state = QIcon::Off);
QIcon themeIconSized(const QSize& size, int category, const QString& normalName,
                     const QString& selectedName = QString(), QIcon::State state = QIcon::Off);

// Colours and skin.
bool isDarkSkin();
QString themeColorByRole(int role);
// Theme codes: 8 light, 10 dark. Returns true (and updates code) when the
// stored code is not the current skin's.
bool syncThemeCode(int& code);
QColor colorFromText(const QString& text);

// Style sheets.
QString themeStyleSheet(const StyleSheetParams& params);
QString lineEditStyleSheet(int variant = 0);
// variant 0 secondary (outlined), 1 primary (green).
QString pushButtonStyleSheet(int variant);
QString simpleButtonStyleSheet(const QString& selector = QString());
QString radioCheckStyleSheet(const CheckStyleParams& params);
QString comboBoxStyleSheet(const ComboBoxStyleParams& params);
QString scrollBarStyleSheet(const ScrollBarStyleParams& params);
QString sliderStyleSheet(const SliderStyleParams& params);

// Restyles a plain Qt dialog and its direct child controls.
void styleStandardDialog(QWidget* widget);

// Rich-text line of text with every occurrence of keyword highlighted,
// shortened around the first occurrence to fit maxWidth. Text pieces are
// HTML-escaped.
QString keywordHighlightHtml(const QString& text, const QString& keyword, int pixelSize,
                             const QString& fontFamily, int contextChars, int maxWidth, bool& shortened);
