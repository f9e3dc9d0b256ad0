#pragma once
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// Product, language and edition facts, filled once at start.
class JXVersion
{
public:
    JXVersion() = default;
    JXVersion(const QString& text);

    static QString productName();
    static QString productBrev();
    static QString versionText();

    // Language ids: 0 en, 1 fr, 2 de, 3 jp, 4 zh-Hans, 5 zh-Hant, 6 es, 7 it, 8 pt, 9 ru, 10 ko.
    static int s_langID;
    // Language pack of the build: 4 is the home market, 1 international.
    static int s_langPackingID;
    static int s_specialVersion;
    // The partner edition (asks for consent before it starts).
    static bool s_partnerEdition;
    static int s_pid;
    static QString s_cloud;
    static QString s_svg;
    static QString s_accountURL;
    static QString s_homePage;
    static QStringList s_fontFamilyList;
    static QList<double> s_fontSizeList;

    static QString langBrev();
    static QString langBrev(int langId);
    static bool isKoSpecialProcessing();
    static bool isShortLang();
    static bool isKQTM();
    static QString getLocaleLanguage();
    static QString ADChannel(int channel);

    // Picks the UI font: the configured family when installed, else a common sans family.
    static void initUIFont(const QString& configuredFamily = QString());
    static QFont menuFont();
    static void setMenuFont(const QFont& font);

    static double strToVal(const QString& text);
    QString text() const { return m_text; }
    bool isValid() const { return !m_parts.isEmpty(); }
    bool isNewerThan(const JXVersion& other) const;
    static bool isNewerThan(const QString& a, const QString& b);
    static int compare(const QString& a, const QString& b);
    static bool npsCheckVersion(const QString& running, const QString& stored);

private:
    QString m_text;
    QVector<int> m_parts;
};
