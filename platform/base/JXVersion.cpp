/*
 * Holds process-wide product, language and edition values as static members and compares dotted
 * version numbers. parseParts turns a version text into integers, and the constructor, compare,
 * strToVal and npsCheckVersion build on it. initUIFont reads s_langID through isShortLang, so the
 * language has to be set first. menuFont and setMenuFont share one stored font with it.
 */
#include "JXVersion.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>

int JXVersion::s_langID = 0;
int JXVersion::s_langPackingID = 1;
int JXVersion::s_specialVersion = 0;
#ifdef RF_PARTNER_EDITION
bool JXVersion::s_partnerEdition = true;
#else
bool JXVersion::s_partnerEdition = false;
#endif
int JXVersion::s_pid = 0;
QString JXVersion::s_cloud;
QString JXVersion::s_svg;
QString JXVersion::s_accountURL;
QString JXVersion::s_homePage;
QStringList JXVersion::s_fontFamilyList;
QList<double> JXVersion::s_fontSizeList = {8, 9, 10, 10.5, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

namespace {
// The font lives inside a function so that it is built on first use and not during static
// initialisation, before an application object exists.
QFont& uiFont()
{
    static QFont font;
    return font;
}
bool& uiFontSet()
{
    static bool set = false;
    return set;
}

// Reading stops at the first part without a leading digit: "1.x.3" gives {1}, "v1" and empty text
// give an empty list. A part too large for int counts as 0, as toInt reports it.
QVector<int> parseParts(const QString& text)
{
    QVector<int> parts;
    const QStringList items = text.trimmed().split(QLatin1Char('.'));
    for (const QString& item : items) {
        // Leading digits only: "2-beta" counts as 2.
        int i = 0;
        while (i < item.size() && item.at(i).isDigit())
            ++i;
        if (i == 0)
            return parts.isEmpty() ? QVector<int>() : parts;
        parts.append(item.left(i).toInt());
    }
    return parts;
}
} // namespace

JXVersion::JXVersion(const QString& text)
    : m_text(text.trimmed()), m_parts(parseParts(text))
{
}

QString JXVersion::productName() { return QStringLiteral("Ramiflow"); }
QString JXVersion::productBrev() { return QStringLiteral("ramif"); }
QString JXVersion::versionText() { return QStringLiteral("10.0.2"); }

// The id is the index into codes, so the order of the table is fixed by the language ids: 10 gives
// "ko", while -1 or 11 falls back to "en".
QString JXVersion::langBrev(int langId)
{
    static const char* const codes[] = {"en", "fr", "de", "jp", "cn", "ch", "es", "it", "pt", "ru", "ko"};
    if (langId < 0 || langId >= int(sizeof(codes) / sizeof(codes[0])))
        return QStringLiteral("en");
    return QString::fromLatin1(codes[langId]);
}

QString JXVersion::langBrev() { return langBrev(s_langID); }

bool JXVersion::isKoSpecialProcessing() { return s_langID == 10; }

bool JXVersion::isShortLang()
{
    return s_langID == 3 || s_langID == 4 || s_langID == 5 || s_langID == 10;
}

bool JXVersion::isKQTM() { return s_partnerEdition; }

QString JXVersion::getLocaleLanguage() { return QLocale::system().name(); }

QString JXVersion::ADChannel(int channel)
{
    return channel > 0 ? QString::number(channel) : QString();
}

void JXVersion::initUIFont(const QString& configuredFamily)
{
    QStringList families;
    // The font database needs a QGuiApplication. In a console process the list stays empty, and
    // the configured family is then accepted unchecked.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        families = QFontDatabase().families();
    s_fontFamilyList = families;

    QString family;
    if (!configuredFamily.isEmpty() && (families.isEmpty() || families.contains(configuredFamily)))
        family = configuredFamily;
    if (family.isEmpty() && isShortLang() && families.contains(QStringLiteral("Noto Sans CJK SC")))
        family = QStringLiteral("Noto Sans CJK SC");
    for (const char* candidate : {"Noto Sans", "DejaVu Sans"}) {
        if (family.isEmpty() && families.contains(QLatin1String(candidate)))
            family = QLatin1String(candidate);
    }
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPointSizeF(9);
    uiFont() = font;
    uiFontSet() = true;
}

QFont JXVersion::menuFont()
{
    // The fallback is not stored, so a later initUIFont or setMenuFont still takes effect.
    if (!uiFontSet()) {
        QFont font;
        font.setPointSizeF(9);
        return font;
    }
    return uiFont();
}

void JXVersion::setMenuFont(const QFont& font)
{
    uiFont() = font;
    uiFontSet() = true;
}

// Each part weighs a hundredth of the one before: "10.0.2" gives 10 + 0/100 + 2/10000 = 10.0002.
// The order holds only while later parts stay below 100.
double JXVersion::strToVal(const QString& text)
{
    const QVector<int> parts = parseParts(text);
    double value = 0;
    double div = 1;
    for (int p : parts) {
        value += p / div;
        div *= 100;
    }
    return value;
}

int JXVersion::compare(const QString& a, const QString& b)
{
    const QVector<int> pa = parseParts(a);
    const QVector<int> pb = parseParts(b);
    // Missing parts count as 0, so "10.0" equals "10.0.0" and is older than "10.0.2".
    const int n = qMax(pa.size(), pb.size());
    for (int i = 0; i < n; ++i) {
        const int x = i < pa.size() ? pa.at(i) : 0;
        const int y = i < pb.size() ? pb.at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool JXVersion::isNewerThan(const JXVersion& other) const
{
    // An unreadable version is never newer, while an unreadable other side compares like 0.
    if (!isValid())
        return false;
    return compare(m_text, other.m_text) > 0;
}

bool JXVersion::isNewerThan(const QString& a, const QString& b)
{
    return JXVersion(a).isNewerThan(JXVersion(b));
}

bool JXVersion::npsCheckVersion(const QString& running, const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return false;
    const QVector<int> r = parseParts(running);
    const QVector<int> s = parseParts(stored);
    // With fewer than two parts on either side the lists must match exactly: "10" fits "10" but
    // not "10.0". Otherwise only the first two count, so "10.0.2" fits "10.0.9".
    if (r.size() < 2 || s.size() < 2)
        return r.size() >= 1 && s.size() >= 1 && r == s;
    return r.at(0) == s.at(0) && r.at(1) == s.at(1);
}
