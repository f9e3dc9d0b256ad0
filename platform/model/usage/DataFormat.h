#pragma once
// Usage events and the date, time and currency format lists.
// Events are appended to a local queue, configDir("DataSdk") + "events.jsonl";
// nothing here sends them anywhere.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstddef>

class DataFormat
{
public:
    // A text argument of an event: 8-bit (UTF-8), wide or QString; null = none.
    class Text
    {
    public:
        Text() = default;
        Text(std::nullptr_t) {}
        Text(const char* s) : m_text(s ? QString::fromUtf8(s) : QString()) {}
        Text(const wchar_t* s) : m_text(s ? QString::fromWCharArray(s) : QString()) {}
        Text(const QString& s) : m_text(s) {}
        Text(const QByteArray& s) : m_text(QString::fromUtf8(s)) {}
        const QString& str() const { return m_text; }

    private:
        QString m_text;
    };

    // A currency unit: key text ("USD") and symbol.
    struct FmtUnit
    {
        QString key;
        QString symbol;
        QString displayString() const
        {
            return symbol.isEmpty() ? key : key + QStringLiteral(" (") + symbol + QLatin1Char(')');
        }
    };

    static void data_event2(Text category, Text event, Text label = nullptr, int value = 0);
    static void data_event2_w(Text category, Text act, Text label = nullptr, int value = 0);
    static void data_eventShence(Text event, Text key1 = nullptr, Text value1 = nullptr, Text key2 = nullptr,
                                 Text value2 = nullptr, int number = 0);
    static void data_eventShenceFloat(Text event, Text key, double value, Text key2 = nullptr,
                                      Text value2 = nullptr, int number = 0);
    static int data_eventPush(Text event, Text action, Text value = nullptr, int number = 0);

    // The last events recorded by this process, oldest first (at most 1000).
    static QVector<QJsonObject> recentEvents();
    static QString queuePath();
    // Rotates the queue when it is over maxBytes: the current file becomes
    // "events.1.jsonl" (replacing an older one). Returns true when rotated.
    static bool rotateQueue(qint64 maxBytes = QueueLimit);
    static constexpr qint64 QueueLimit = 10 * 1024 * 1024;

    // Loads the format lists: appConfigDir() + "DataFormat.xml", else built in.
    static void init();
    static bool s_isLoaded;
    static QStringList s_dateFormats;
    static QStringList s_timeFormats;
    static QVector<FmtUnit> s_currencyUnits;
    static int s_defDateFmt;
    static int s_defTimeFmt;
    static int s_defCurrencyFmt;

    // Locale number text: `decimals` places, trailing zeros dropped when
    // trimZeros != 0, group separators when group != 0.
    static QString formatNumber(double value, int decimals, int trimZeros, int group);

private:
    static void record(const char* kind, const QString& category, const QString& event, const QString& label,
                       double value, const QJsonObject& props);
};

using FmtUnit = DataFormat::FmtUnit;
