/*
 * Writes usage events to a local queue file, and keeps the date, time and currency lists beside a
 * number formatter. The data_ functions turn their arguments into text and properties and hand
 * them to record(), which keeps the event in memory and appends it as one JSON line, rotating the
 * file first when it would grow too big. One mutex guards the memory list and the file. The format
 * lists start as the built-in ones, and init() may replace them from an XML file.
 */
#include "DataFormat.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <deque>

namespace {

// A function-local static is built on first use, so it is ready even for an event recorded during
// static initialisation.
QMutex& queueMutex()
{
    static QMutex m;
    return m;
}

std::deque<QJsonObject>& memory()
{
    static std::deque<QJsonObject> events;
    return events;
}

constexpr size_t MemoryCount = 1000;

QStringList builtInDates()
{
    return {QStringLiteral("yyyy-MM-dd"),        QStringLiteral("yyyy/MM/dd"),
            QStringLiteral("MM/dd/yyyy"),        QStringLiteral("dd/MM/yyyy"),
            QStringLiteral("dd.MM.yyyy"),        QStringLiteral("MMM dd, yyyy"),
            QStringLiteral("MMMM dd, yyyy"),     QStringLiteral("dd MMMM yyyy"),
            QStringLiteral("dddd,MMMM dd,yyyy"), QStringLiteral("ddd, MMM dd, yyyy"),
            QStringLiteral("yy-MM-dd"),          QStringLiteral("MM-dd")};
}

QStringList builtInTimes()
{
    return {QStringLiteral("hh:mm"), QStringLiteral("HH:mm:ss"), QStringLiteral("h:mm AP"), QStringLiteral("h:mm:ss AP")};
}

QVector<DataFormat::FmtUnit> builtInUnits()
{
    return {{QStringLiteral("USD"), QStringLiteral("$")},  {QStringLiteral("EUR"), QStringLiteral("€")},
            {QStringLiteral("GBP"), QStringLiteral("£")},  {QStringLiteral("JPY"), QStringLiteral("¥")},
            {QStringLiteral("CNY"), QStringLiteral("¥")},  {QStringLiteral("KRW"), QStringLiteral("₩")},
            {QStringLiteral("INR"), QStringLiteral("₹")},  {QStringLiteral("RUB"), QStringLiteral("₽")},
            {QStringLiteral("CHF"), QStringLiteral("Fr")}, {QStringLiteral("CAD"), QStringLiteral("$")},
            {QStringLiteral("AUD"), QStringLiteral("$")},  {QStringLiteral("BRL"), QStringLiteral("R$")}};
}

} // namespace

// Usable before init(): the built-in lists.
bool DataFormat::s_isLoaded = false;
QStringList DataFormat::s_dateFormats = builtInDates();
QStringList DataFormat::s_timeFormats = builtInTimes();
QVector<DataFormat::FmtUnit> DataFormat::s_currencyUnits = builtInUnits();
int DataFormat::s_defDateFmt = 0;
int DataFormat::s_defTimeFmt = 0;
int DataFormat::s_defCurrencyFmt = 0;

QString DataFormat::queuePath()
{
    return JXFilePathManager::configDir(QStringLiteral("DataSdk")) + QStringLiteral("events.jsonl");
}

void DataFormat::record(const char* kind, const QString& category, const QString& event, const QString& label,
                        double value, const QJsonObject& props)
{
    QJsonObject o;
    o.insert(QStringLiteral("t"), QDateTime::currentMSecsSinceEpoch());
    o.insert(QStringLiteral("k"), QLatin1String(kind));
    o.insert(QStringLiteral("c"), category);
    o.insert(QStringLiteral("e"), event);
    o.insert(QStringLiteral("l"), label);
    o.insert(QStringLiteral("v"), value);
    o.insert(QStringLiteral("p"), props);
    // Compact JSON has no raw line breaks, as those inside strings are escaped, so the added one
    // ends exactly one record.
    const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';

    QMutexLocker lock(&queueMutex());
    auto& mem = memory();
    mem.push_back(o);
    // Drops the oldest first: the 1001st event pushes out the 1st.
    while (mem.size() > MemoryCount)
        mem.pop_front();

    QFile file(queuePath());
    // The new line counts too: 10485700 bytes on disk plus a line of 100 pass the limit of
    // 10485760, so the file is rotated. A missing file has size 0.
    if (file.size() + line.size() > QueueLimit) {
        // rotateQueue() takes the same non-recursive mutex, so calling it with the lock held would
        // deadlock. Limit 0 rotates a file of any size but empty.
        lock.unlock();
        rotateQueue(0);
        lock.relock();
    }
    // A short write counts as a failure, like a failed open. The event stays in memory either way,
    // and the log gets one message per process instead of one per event.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size()) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            RuningLog::errorLog(QStringLiteral("usage events: cannot append to %1").arg(file.fileName()));
        }
    }
}

bool DataFormat::rotateQueue(qint64 maxBytes)
{
    QMutexLocker lock(&queueMutex());
    const QString path = queuePath();
    const QFileInfo info(path);
    // A file of exactly maxBytes stays.
    if (!info.exists() || info.size() <= maxBytes)
        return false;
    const QString old = info.absolutePath() + QStringLiteral("/events.1.jsonl");
    // QFile::rename() does not overwrite an existing file, so the older backup has to go first.
    // Only one backup is kept.
    QFile::remove(old);
    return QFile::rename(path, old);
}

QVector<QJsonObject> DataFormat::recentEvents()
{
    QMutexLocker lock(&queueMutex());
    const auto& mem = memory();
    // Copied under the lock, so the caller can walk the result while other threads record.
    return QVector<QJsonObject>(mem.begin(), mem.end());
}

void DataFormat::data_event2(Text category, Text event, Text label, int value)
{
    record("e2", category.str(), event.str(), label.str(), value, QJsonObject());
}

void DataFormat::data_event2_w(Text category, Text act, Text label, int value)
{
    record("e2", category.str(), act.str(), label.str(), value, QJsonObject());
}

void DataFormat::data_eventShence(Text event, Text key1, Text value1, Text key2, Text value2, int number)
{
    QJsonObject p;
    // An empty key drops the whole pair. If both keys are equal, the second insert replaces the
    // first, leaving value2.
    if (!key1.str().isEmpty())
        p.insert(key1.str(), value1.str());
    if (!key2.str().isEmpty())
        p.insert(key2.str(), value2.str());
    record("sh", QString(), event.str(), QString(), number, p);
}

void DataFormat::data_eventShenceFloat(Text event, Text key, double value, Text key2, Text value2, int number)
{
    QJsonObject p;
    // Stored as a JSON number, where data_eventShence() stores its values as text.
    if (!key.str().isEmpty())
        p.insert(key.str(), value);
    if (!key2.str().isEmpty())
        p.insert(key2.str(), value2.str());
    record("sh", QString(), event.str(), QString(), number, p);
}

int DataFormat::data_eventPush(Text event, Text action, Text value, int number)
{
    QJsonObject p;
    p.insert(QStringLiteral("action"), action.str());
    record("push", QString(), event.str(), value.str(), number, p);
    return 0;
}

void DataFormat::init()
{
    // Starts from the built-in lists, not the current ones, so a repeated init() drops the entries
    // of an earlier file.
    QStringList dates = builtInDates();
    QStringList times = builtInTimes();
    QVector<FmtUnit> units = builtInUnits();
    int defDate = 0, defTime = 0, defUnit = 0;

    // Optional replacement lists shipped with the program:
    // <formats><date default="1">yyyy-MM-dd</date><time>hh:mm</time><currency key="USD" symbol="$"/></formats>
    const QString path = JXFilePathManager::appConfigDir() + QStringLiteral("DataFormat.xml");
    if (QFile::exists(path)) {
        QDomDocument doc;
        QString error;
        if (JXFilePathManager::loadXmlFile(doc, path, &error)) {
            QStringList d, t;
            QVector<FmtUnit> u;
            int dd = 0, dt = 0, du = 0;
            for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                const bool def = e.attribute(QStringLiteral("default")) == QLatin1String("1");
                if (e.tagName() == QLatin1String("date") && !e.text().isEmpty()) {
                    // Taken before the append, the size is the index this entry is about to get: a
                    // default third date gives 2. Of several defaults the last wins; with none,
                    // the first entry is used.
                    if (def)
                        dd = d.size();
                    d << e.text();
                } else if (e.tagName() == QLatin1String("time") && !e.text().isEmpty()) {
                    if (def)
                        dt = t.size();
                    t << e.text();
                } else if (e.tagName() == QLatin1String("currency") && e.hasAttribute(QStringLiteral("key"))) {
                    if (def)
                        du = u.size();
                    u.append({e.attribute(QStringLiteral("key")), e.attribute(QStringLiteral("symbol"))});
                }
            }
            // Each list is replaced only when the file has entries for it, together with its
            // default index. A file with dates alone leaves times and currencies built in.
            if (!d.isEmpty()) {
                dates = d;
                defDate = dd;
            }
            if (!t.isEmpty()) {
                times = t;
                defTime = dt;
            }
            if (!u.isEmpty()) {
                units = u;
                defUnit = du;
            }
        } else {
            RuningLog::errorLog(QStringLiteral("formats: %1 is unreadable (%2); built-in lists used").arg(path, error));
        }
    }
    s_dateFormats = dates;
    s_timeFormats = times;
    s_currencyUnits = units;
    s_defDateFmt = defDate;
    s_defTimeFmt = defTime;
    s_defCurrencyFmt = defUnit;
    // Also set when the file is absent or unreadable: it means init() has run, not that a file was
    // read.
    s_isLoaded = true;
}

QString DataFormat::formatNumber(double value, int decimals, int trimZeros, int group)
{
    QLocale locale;
    locale.setNumberOptions(group ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', std::max(0, decimals));
    // Strips zeros only after the decimal point: 12.50 becomes 12.5, and 3.00 becomes 3, losing
    // the point as well. With decimals at 0 this is skipped, so 100 keeps its zeros.
    if (trimZeros && decimals > 0) {
        const QString point = locale.decimalPoint();
        const int dot = text.lastIndexOf(point);
        if (dot >= 0) {
            int end = text.size();
            while (end > dot + 1 && text.at(end - 1) == locale.zeroDigit())
                --end;
            if (end == dot + 1)
                end = dot;
            text.truncate(end);
        }
    }
    // With two decimals, -0.001 gives -0.00, which trimming turns into -0; the sign is dropped
    // here.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
