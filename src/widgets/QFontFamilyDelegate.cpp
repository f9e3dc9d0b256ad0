/*
 * Paints font list rows: an icon for scalable or bitmap fonts, the family name, and for some
 * families a sample of a script. familyWritingSystem() decides which script a family stands for,
 * weighing the interface language first and the family's own list second; paint() uses the result
 * for the sample and the Latin flag to choose the name's typeface. Setting writingSystem to
 * something other than Any overrides the script of the sample. paint() and sizeHint() enlarge the
 * font by the same rule and have to stay in step.
 */
#include "QFontFamilyDelegate.h"

#include "UnitUtil.h"
#include "Widgets3Skin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

QFontFamilyDelegate::QFontFamilyDelegate(QObject* parent)
    : QAbstractItemDelegate(parent)
    , truetype(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fonttruetype-16.png"))
    , bitmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fontbitmap-16.png"))
{
}

// Takes the script of the first interface language, or of the system locale when that list is
// empty. Scripts outside the table give Any, which familyWritingSystem() then finds in no family's
// list.
QFontDatabase::WritingSystem QFontFamilyDelegate::interfaceWritingSystem()
{
    const QStringList languages = QLocale::system().uiLanguages();
    const QLocale locale = languages.isEmpty() ? QLocale::system() : QLocale(languages.first());
    switch (locale.script()) {
    case QLocale::ArabicScript: return QFontDatabase::Arabic;
    case QLocale::CyrillicScript: return QFontDatabase::Cyrillic;
    case QLocale::GurmukhiScript: return QFontDatabase::Gurmukhi;
    case QLocale::SimplifiedHanScript: return QFontDatabase::SimplifiedChinese;
    case QLocale::TraditionalHanScript: return QFontDatabase::TraditionalChinese;
    case QLocale::LatinScript: return QFontDatabase::Latin;
    case QLocale::ArmenianScript: return QFontDatabase::Armenian;
    case QLocale::BengaliScript: return QFontDatabase::Bengali;
    case QLocale::DevanagariScript: return QFontDatabase::Devanagari;
    case QLocale::GeorgianScript: return QFontDatabase::Georgian;
    case QLocale::GreekScript: return QFontDatabase::Greek;
    case QLocale::GujaratiScript: return QFontDatabase::Gujarati;
    case QLocale::HebrewScript: return QFontDatabase::Hebrew;
    case QLocale::JapaneseScript: return QFontDatabase::Japanese;
    case QLocale::KhmerScript: return QFontDatabase::Khmer;
    case QLocale::KannadaScript: return QFontDatabase::Kannada;
    case QLocale::KoreanScript: return QFontDatabase::Korean;
    case QLocale::LaoScript: return QFontDatabase::Lao;
    case QLocale::MalayalamScript: return QFontDatabase::Malayalam;
    case QLocale::MyanmarScript: return QFontDatabase::Myanmar;
    case QLocale::OriyaScript: return QFontDatabase::Oriya;
    case QLocale::TamilScript: return QFontDatabase::Tamil;
    case QLocale::TeluguScript: return QFontDatabase::Telugu;
    case QLocale::ThaanaScript: return QFontDatabase::Thaana;
    case QLocale::ThaiScript: return QFontDatabase::Thai;
    case QLocale::TibetanScript: return QFontDatabase::Tibetan;
    case QLocale::SinhalaScript: return QFontDatabase::Sinhala;
    case QLocale::SyriacScript: return QFontDatabase::Syriac;
    case QLocale::NkoScript: return QFontDatabase::Nko;
    case QLocale::OghamScript: return QFontDatabase::Ogham;
    case QLocale::RunicScript: return QFontDatabase::Runic;
    default: return QFontDatabase::Any;
    }
}

QFontDatabase::WritingSystem QFontFamilyDelegate::familyWritingSystem(const QString& family, bool* hasLatinOut)
{
    QList<QFontDatabase::WritingSystem> systems = QFontDatabase().writingSystems(family);
    // Vietnamese is dropped and Latin is turned into a flag, so neither can be returned below; a
    // family with nothing else ends as Any.
    systems.removeAll(QFontDatabase::Vietnamese);
    const bool hasLatin = systems.removeAll(QFontDatabase::Latin) > 0;
    if (hasLatinOut)
        *hasLatinOut = hasLatin;
    if (systems.isEmpty())
        return QFontDatabase::Any;

    const QFontDatabase::WritingSystem ui = interfaceWritingSystem();
    if (systems.contains(ui))
        return ui;
    // A Chinese interface accepts the other Chinese script when its own is not there.
    if (ui == QFontDatabase::TraditionalChinese && systems.contains(QFontDatabase::SimplifiedChinese))
        return QFontDatabase::SimplifiedChinese;
    if (ui == QFontDatabase::SimplifiedChinese && systems.contains(QFontDatabase::TraditionalChinese))
        return QFontDatabase::TraditionalChinese;

    // Qt returns the list sorted by enum value, so this is the highest one.
    const QFontDatabase::WritingSystem last = systems.last();
    if (!hasLatin)
        return last;
    const int n = systems.size();
    // Guesses whether a family with Latin is chiefly meant for another script: the fewer scripts
    // it has, the likelier. Latin and Hebrew leave n = 1 and give Hebrew; Latin, Greek, Cyrillic
    // and Japanese give Japanese at n = 3; with Thai in place of Japanese the result is Any, as n
    // is above 2.
    if ((n == 1 && last > QFontDatabase::Cyrillic)
        || (n <= 2 && last > QFontDatabase::Armenian && last < QFontDatabase::Vietnamese)
        || (n <= 5 && (last == QFontDatabase::SimplifiedChinese || last == QFontDatabase::TraditionalChinese
                       || last == QFontDatabase::Japanese || last == QFontDatabase::Korean)))
        return last;
    return QFontDatabase::Any;
}

void QFontFamilyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    QFont font = view ? view->font() : option.font;
    // QFontInfo gives a point size even for a font set in pixels, where pointSize() is -1. Integer
    // arithmetic turns 9 into 13.
    font.setPointSize(QFontInfo(font).pointSize() * 3 / 2);
    QFont font2 = font;
    font2.setFamily(text);

    bool hasLatin = false;
    const QFontDatabase::WritingSystem system = familyWritingSystem(text, &hasLatin);
    // A family without Latin keeps the view's font for its name, which it might not be able to
    // draw; font2 still serves the sample.
    if (hasLatin)
        font = font2;

    const bool dark = w3skin::isDark();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->save();
        const double radius = UnitUtil::dpiValue(6);
        QPainterPath path;
        path.addRoundedRect(QRectF(option.rect), radius, radius);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(path, dark ? QColor(76, 76, 79) : QColor(242, 242, 242));
    }

    QRect r = option.rect;
    const QIcon& icon = QFontDatabase().isSmoothlyScalable(text) ? truetype : bitmap;
    const QSize actual = icon.actualSize(QSize(r.height(), r.height()));
    const QRect iconRect = QStyle::alignedRect(option.direction, Qt::AlignLeft | Qt::AlignVCenter, actual, r);
    icon.paint(painter, iconRect, Qt::AlignLeft | Qt::AlignVCenter);
    if (option.direction == Qt::RightToLeft)
        r.setRight(r.right() - actual.width() - 4);
    else
        r.setLeft(r.left() + actual.width() + 4);

    const QFont oldFont = painter->font();
    painter->setFont(font);
    painter->setPen(QColor(dark ? "#e4e4e4" : "#3c3c3c"));

    const QFontMetricsF fm(font);
    // A font whose ascent exceeds the row is placed by its actual glyph bounds: with a row of 30
    // and glyphs of 20, the baseline lies 25 below the top.
    if (fm.ascent() > r.height()) {
        const QRectF tight = fm.tightBoundingRect(text);
        const double baseline = r.top() + (r.height() + tight.height()) / 2.0;
        painter->drawText(QPointF(r.left(), baseline), text);
    } else {
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, text);
    }

    const QFontDatabase::WritingSystem sample = writingSystem == QFontDatabase::Any ? system : writingSystem;
    if (sample != QFontDatabase::Any) {
        // Measured before the font changes to font2, because the width is that of the name just
        // drawn.
        const int w = painter->fontMetrics().horizontalAdvance(text + QLatin1String("  "));
        painter->setFont(font2);
        const QString sampleText = QFontDatabase::writingSystemSample(sample);
        if (option.direction == Qt::RightToLeft)
            r.setRight(r.right() - w);
        else
            r.setLeft(r.left() + w);
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, sampleText);
    }
    // Needed for unselected rows, which have no save() to undo the font change.
    painter->setFont(oldFont);
    if (selected)
        painter->restore();
}

QSize QFontFamilyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    QFont font = view ? view->font() : option.font;
    // Same enlargement as in paint(). The width covers the name only, in the view's font, without
    // icon or sample.
    font.setPointSize(QFontInfo(font).pointSize() * 3 / 2);
    const QFontMetrics fm(font);
    return QSize(fm.horizontalAdvance(text), fm.height());
}
