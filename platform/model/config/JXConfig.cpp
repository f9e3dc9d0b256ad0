/*
 * Holds the program's settings and moves them between memory, an XML file and a secret store.
 * bindings() is the table that drives this: it ties each stored member to a group, a key and a
 * kind, and load(), save() and reset() walk it instead of naming members. load() fills the members
 * from the file, then from SecretStore, then applies the limits of clampValues(); save() writes
 * the same table back, together with groups and entries it did not recognise. These three share
 * s_mutex, while the small accessors at the end work on the members without it.
 */
#include "JXConfig.h"

#include "JXFilePathManager.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "RuningLog.h"
#include "SafeWrite.h"
#include "SecretStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QTimer>
#include <QXmlStreamReader>

// Set at the end of load(), after secrets and limits are in place, and atomic so that it can be
// read without s_mutex. reset() does not touch it; the member m_loaded is what decides whether
// load() reads the file again.
std::atomic<bool> JXConfig::s_isLoaded{false};
qint64 JXConfig::s_startSoftTime = 0;
// Held by reset(), load() and save() for their whole run. A plain QMutex is not recursive, so
// nothing that runs inside one of them may call another of the three on the same thread, or it
// blocks for ever.
QMutex JXConfig::s_mutex;

namespace {

// Gives the text of the "type" attribute in the file. It is written for information: readEntry()
// goes by the kind in the binding and does not look at the attribute. A new Kind needs a case here
// and also in reset(), readEntry() and writeEntry().
const char* kindName(JXConfig::Kind k)
{
    switch (k) {
    case JXConfig::Kind::Int: return "int";
    case JXConfig::Kind::UInt: return "uint";
    case JXConfig::Kind::Int64: return "int64";
    case JXConfig::Kind::Bool: return "bool";
    case JXConfig::Kind::Double: return "double";
    case JXConfig::Kind::String: return "string";
    case JXConfig::Kind::StringList: return "stringlist";
    case JXConfig::Kind::Rect: return "rect";
    case JXConfig::Kind::Size: return "size";
    case JXConfig::Kind::Margins: return "margins";
    case JXConfig::Kind::DoubleList: return "doublelist";
    case JXConfig::Kind::Secret: return "secret";
    }
    return "";
}

// The group is not part of this name, so two secrets need different keys even when they sit in
// different groups. Changing the prefix or a key makes values already in the store unreachable.
QString secretKey(const char* key)
{
    return QStringLiteral("settings/") + QLatin1String(key);
}

// Uses the fewest digits that still read back as exactly the same double, so 0.1 is written as
// "0.1" and repeated loading and saving does not shift a value.
QString numberText(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Comma-separated integers; exactly n values.
bool parseInts(const QString& text, int n, int* out)
{
    // The count is checked first: "10,20,300" has three parts and is refused when n is 4. On a
    // later failure out is already partly filled, as with "1,x,3,4", so callers parse into a local
    // array and copy it to the setting only on true.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != n)
        return false;
    for (int i = 0; i < n; ++i) {
        bool ok = false;
        out[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

template <typename T> T clampTo(T v, T lo, T hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

JXConfig::JXConfig()
{
    // Marks each custom margin as not set before any file is read, so a file without that entry
    // leaves them unset rather than zero. reset() relies on this too, since it copies from a newly
    // built object.
    for (auto& kind : m_customMargins)
        for (double& v : kind)
            v = MarginUnset;
}

JXConfig::~JXConfig() = default;

JXConfig& JXConfig::instance()
{
    static JXConfig config;
    return config;
}

QStringList JXConfig::defaultIdeaColors()
{
    return {QStringLiteral("#ffd966"), QStringLiteral("#9fc5e8"), QStringLiteral("#b6d7a8"),
            QStringLiteral("#f4cccc"), QStringLiteral("#d9d2e9"), QStringLiteral("#fce5cd")};
}

// Builds the table anew on each call, with pointers into this object, so a result must not outlive
// it. The field is a void pointer: the kind has to match the member's real type, because readers
// and writers cast by kind alone. Entries of one group must stay together, since save() opens a
// new group element whenever the group name changes and would otherwise write the group, and its
// unknown entries, twice.
QVector<JXConfig::Binding> JXConfig::bindings()
{
    using K = Kind;
    QVector<Binding> b;
    b.reserve(160);
    auto add = [&b](const char* g, const char* k, K kind, void* f, int n = 0) { b.append({g, k, kind, f, n}); };
// The member's name becomes the key in the file, and for a secret also its name in the store.
// Renaming a member therefore loses its saved value: the old entry would be carried along as an
// unknown one.
#define RF_BIND(group, field, kind) add(group, #field, kind, &field)
    const char* g = "general";
    RF_BIND(g, skin, K::Int);
    RF_BIND(g, languageId, K::Int);
    RF_BIND(g, optionFlags, K::UInt);
    RF_BIND(g, viewFlags, K::UInt);
    RF_BIND(g, panelFlags, K::UInt);
    RF_BIND(g, formatChoiceFlags, K::UInt);
    RF_BIND(g, undoLevels, K::Int);
    RF_BIND(g, recentFileCount, K::Int);
    RF_BIND(g, autoSaveSeconds, K::Int);
    RF_BIND(g, zoomOnEdit, K::Bool);
    RF_BIND(g, uiTransparency, K::Double);
    RF_BIND(g, transparencyOn, K::Bool);
    RF_BIND(g, frostedGlassColor, K::String);
    RF_BIND(g, dateFormat, K::String);
    RF_BIND(g, timeFormat, K::String);
    RF_BIND(g, currencyUnit, K::String);
    RF_BIND(g, defaultFontFamily, K::String);
    RF_BIND(g, openGLRendering, K::Int);

    g = "startup";
    RF_BIND(g, lastRunTime, K::Int64);
    RF_BIND(g, firstRunMarker, K::Int);
    RF_BIND(g, useDayCount, K::Int);
    RF_BIND(g, startCount, K::Int);
    RF_BIND(g, todayUsageSeconds, K::Int);
    RF_BIND(g, todayUsageDay, K::Int64);
    RF_BIND(g, installedVersion, K::String);
    RF_BIND(g, channel, K::Int);
    RF_BIND(g, marketCode, K::Int);
    RF_BIND(g, adChannel, K::Int);
    RF_BIND(g, partnerFirstStart, K::Bool);
    RF_BIND(g, firewallRuleState, K::Int);
    RF_BIND(g, browserCacheReset, K::Bool);
    RF_BIND(g, browserCacheWasReset, K::Bool);
    RF_BIND(g, rememberedUserId, K::String);

    g = "window";
    RF_BIND(g, windowRect, K::Rect);
    RF_BIND(g, ribbonMinimized, K::Bool);
    RF_BIND(g, quickAccessCommands, K::StringList);
    RF_BIND(g, noteDialogRect, K::Rect);
    RF_BIND(g, formulaDialogRect, K::Rect);

    g = "view";
    RF_BIND(g, showScrollBars, K::Bool);
    RF_BIND(g, expandOneLevel, K::Bool);
    RF_BIND(g, brainstormBarExpanded, K::Bool);
    RF_BIND(g, showIdeaPanel, K::Bool);
    RF_BIND(g, showTimerPanel, K::Bool);
    RF_BIND(g, penColor, K::String);
    RF_BIND(g, travelDimLevel, K::Int);
    RF_BIND(g, ideaFontSizeIndex, K::Int);
    RF_BIND(g, ideaColors, K::StringList);
    RF_BIND(g, markPanelViewMode, K::Int);
    RF_BIND(g, colorStripMode, K::Int);
    RF_BIND(g, colorStripRecent, K::StringList);
    RF_BIND(g, fullScreenSavedOptions, K::Int);
    RF_BIND(g, outlineUsed, K::Bool);
    RF_BIND(g, outlineHintShown, K::Bool);
    RF_BIND(g, webLayoutTexts, K::StringList);
    RF_BIND(g, webPageVersion, K::Double);

    g = "format";
    RF_BIND(g, normalPasteMode, K::Int);
    RF_BIND(g, notePasteMode, K::Int);
    RF_BIND(g, themeApplyMode, K::Int);
    RF_BIND(g, newPageUsesCurrentTheme, K::Bool);
    RF_BIND(g, pictureInsertPosition, K::Int);
    RF_BIND(g, timelineTurnWidth, K::Int);
    RF_BIND(g, textWidthMode, K::Int);
    RF_BIND(g, customTextWidth, K::Int);
    // Binds the two-dimensional array as one flat run of 20 numbers, 5 kinds by 4 sides. Kind 3,
    // side 2 is value 3 * 4 + 2 = 14 of the list. The count must change with the array, and a file
    // holding a different count is then refused by readEntry().
    add(g, "customMargins", K::DoubleList, &m_customMargins[0][0], 20);
    RF_BIND(g, marginsScope, K::Int);
    RF_BIND(g, textWidthScope, K::Int);
    RF_BIND(g, sameTypeFormat, K::Bool);
    RF_BIND(g, noteFontFamily, K::String);
    RF_BIND(g, noteFontSize, K::Int);
    RF_BIND(g, formulaFontSize, K::Int);
    RF_BIND(g, hyperlinkKindRow, K::Int);
    RF_BIND(g, lastClipArtLibrary, K::String);
    RF_BIND(g, spellDictionaryIndex, K::Int);
    RF_BIND(g, findFlags, K::UInt);
    RF_BIND(g, autoSyncCustomThemes, K::Bool);
    RF_BIND(g, cloudThemeIds, K::StringList);
    RF_BIND(g, cloudThemeFiles, K::StringList);

    g = "colours";
    RF_BIND(g, recentShapeColors, K::StringList);
    RF_BIND(g, recentFontColors, K::StringList);
    RF_BIND(g, lastHighlightColor, K::String);

    g = "export";
    RF_BIND(g, exportFlags, K::UInt);
    RF_BIND(g, imageZoom, K::Double);
    RF_BIND(g, imageSizeMode, K::Int);
    RF_BIND(g, imageScope, K::Int);
    RF_BIND(g, imageResolutionMode, K::Int);
    RF_BIND(g, imageUnit, K::Int);
    RF_BIND(g, imageDpiX, K::Int);
    RF_BIND(g, imageDpiY, K::Int);
    RF_BIND(g, publishReminderPeriod, K::Int);
    RF_BIND(g, publishReminderDate, K::String);

    g = "print";
    RF_BIND(g, printCentre, K::Bool);
    RF_BIND(g, printBackground, K::Bool);
    RF_BIND(g, printToggleIcons, K::Bool);
    RF_BIND(g, printerName, K::String);
    RF_BIND(g, printPaperSize, K::Size);
    RF_BIND(g, printFitMode, K::Int);
    RF_BIND(g, printZoom, K::Int);
    RF_BIND(g, printMargins, K::Margins);

    g = "network";
    RF_BIND(g, proxyType, K::Int);
    RF_BIND(g, proxyHost, K::String);
    RF_BIND(g, proxyUser, K::String);
    RF_BIND(g, proxyPort, K::Int);
    RF_BIND(g, proxyPassword, K::Secret);

    g = "account";
    RF_BIND(g, googleDriveToken, K::Secret);
    RF_BIND(g, dropboxToken, K::Secret);
    RF_BIND(g, googleAccessToken, K::Secret);
    RF_BIND(g, noteServiceToken, K::Secret);
    RF_BIND(g, noteStoreUrl, K::Secret);
    RF_BIND(g, avatarUrl, K::String);
    RF_BIND(g, vtId, K::String);
    RF_BIND(g, reportedVersion, K::String);
    RF_BIND(g, cloudSaveTipShown, K::Bool);
    RF_BIND(g, personalCloudTipShown, K::Bool);
    RF_BIND(g, hideTessaplanCard, K::Bool);
    RF_BIND(g, hideCorvaneCard, K::Bool);
    RF_BIND(g, hideOnlineCard, K::Bool);

    g = "update";
    RF_BIND(g, updateDescriptionPath, K::String);
    RF_BIND(g, updateMarker, K::Int);
    RF_BIND(g, failedUpdateVersion, K::String);
    RF_BIND(g, skippedVersion, K::String);
    RF_BIND(g, declinedMandatoryCount, K::Int);
    RF_BIND(g, updateReminder, K::Bool);
    RF_BIND(g, lastUpdateReminder, K::String);
    RF_BIND(g, surveyVersion, K::String);
    RF_BIND(g, surveyDate, K::String);
    RF_BIND(g, backgroundServicesConsent, K::Bool);
    RF_BIND(g, updateCheckConsent, K::Bool);

    g = "guides";
    RF_BIND(g, dLinkJumpGuideShown, K::Bool);
    RF_BIND(g, dLinkShowGuideShown, K::Bool);
    RF_BIND(g, topicLinkGuideShown, K::Bool);
#undef RF_BIND
    return b;
}

// Returns each bound member to its default by copying from a newly built object. The file and the
// secret store are left alone until the next save().
void JXConfig::reset()
{
    QMutexLocker lock(&s_mutex);
    JXConfig fresh;
    // Both tables come from the same function and have the same order, so index i means the same
    // setting in each.
    const QVector<Binding> src = fresh.bindings();
    const QVector<Binding> dst = bindings();
    for (int i = 0; i < dst.size(); ++i) {
        void* to = dst[i].field;
        const void* from = src[i].field;
        switch (dst[i].kind) {
        case Kind::Int: *static_cast<int*>(to) = *static_cast<const int*>(from); break;
        case Kind::UInt: *static_cast<uint*>(to) = *static_cast<const uint*>(from); break;
        case Kind::Int64: *static_cast<qint64*>(to) = *static_cast<const qint64*>(from); break;
        case Kind::Bool: *static_cast<bool*>(to) = *static_cast<const bool*>(from); break;
        case Kind::Double: *static_cast<double*>(to) = *static_cast<const double*>(from); break;
        case Kind::String:
        case Kind::Secret: *static_cast<QString*>(to) = *static_cast<const QString*>(from); break;
        case Kind::StringList: *static_cast<QStringList*>(to) = *static_cast<const QStringList*>(from); break;
        case Kind::Rect: *static_cast<QRect*>(to) = *static_cast<const QRect*>(from); break;
        case Kind::Size: *static_cast<QSize*>(to) = *static_cast<const QSize*>(from); break;
        case Kind::Margins: *static_cast<QMargins*>(to) = *static_cast<const QMargins*>(from); break;
        case Kind::DoubleList:
            std::copy_n(static_cast<const double*>(from), dst[i].count, static_cast<double*>(to));
            break;
        }
    }
    // The kept elements belong to m_keep, so they are dropped together with it. With m_loaded
    // false the next load() reads the file again and collects them afresh.
    m_unknownEntries.clear();
    m_unknownGroups.clear();
    m_keep = QDomDocument();
    m_loaded = false;
    m_lastSessionUnclosed = false;
}

// Turns the text of one entry into the bound member. Each kind parses into a local value and
// assigns only on success, so a bad entry leaves the member as it was and costs a log line, not
// the whole load. Strings are taken untrimmed, as spaces may belong to them.
void JXConfig::readEntry(const Binding& b, const QDomElement& e)
{
    const QString text = e.text();
    bool ok = true;
    switch (b.kind) {
    case Kind::Int: {
        const int v = text.trimmed().toInt(&ok);
        if (ok)
            *static_cast<int*>(b.field) = v;
        break;
    }
    case Kind::UInt: {
        const QString t = text.trimmed();
        // Accepts hexadecimal with a prefix, which is how writeEntry() stores flags, and plain
        // decimal. "0xFF" loses its first two characters and "FF" gives 255; "255" gives the same.
        const uint v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toUInt(&ok, 16)
                                                                              : t.toUInt(&ok, 10);
        if (ok)
            *static_cast<uint*>(b.field) = v;
        break;
    }
    case Kind::Int64: {
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (ok)
            *static_cast<qint64*>(b.field) = v;
        break;
    }
    case Kind::Bool: {
        const QString t = text.trimmed();
        // Anything but these four spellings, including "True" or an empty text, counts as a parse
        // error and leaves the member alone.
        ok = t == QLatin1String("1") || t == QLatin1String("0") || t == QLatin1String("true")
             || t == QLatin1String("false");
        if (ok)
            *static_cast<bool*>(b.field) = t == QLatin1String("1") || t == QLatin1String("true");
        break;
    }
    case Kind::Double: {
        const double v = text.trimmed().toDouble(&ok);
        if (ok)
            *static_cast<double*>(b.field) = v;
        break;
    }
    case Kind::String: *static_cast<QString*>(b.field) = text; break;
    case Kind::StringList: {
        // The list is replaced, not added to, so an entry without items gives an empty list
        // instead of the default one.
        QStringList list;
        for (QDomElement item = e.firstChildElement(QStringLiteral("item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("item")))
            list.append(item.text());
        *static_cast<QStringList*>(b.field) = list;
        break;
    }
    case Kind::Rect: {
        int v[4];
        ok = parseInts(text, 4, v);
        if (ok)
            *static_cast<QRect*>(b.field) = QRect(v[0], v[1], v[2], v[3]);
        break;
    }
    case Kind::Size: {
        int v[2];
        ok = parseInts(text, 2, v);
        if (ok)
            *static_cast<QSize*>(b.field) = QSize(v[0], v[1]);
        break;
    }
    case Kind::Margins: {
        int v[4];
        ok = parseInts(text, 4, v);
        if (ok)
            *static_cast<QMargins*>(b.field) = QMargins(v[0], v[1], v[2], v[3]);
        break;
    }
    case Kind::DoubleList: {
        const QStringList parts = text.split(QLatin1Char(','));
        ok = parts.size() == b.count;
        QVector<double> values(b.count);
        for (int i = 0; ok && i < b.count; ++i)
            values[i] = parts[i].trimmed().toDouble(&ok);
        if (ok)
            std::copy(values.begin(), values.end(), static_cast<double*>(b.field));
        break;
    }
    case Kind::Secret:
        // Only older files hold a secret in plain text: kept until the store
        // has one, moved there by the next save.
        *static_cast<QString*>(b.field) = text;
        break;
    }
    if (!ok)
        RuningLog::errorLog(QStringLiteral("settings: value of \"%1\" does not parse; default kept")
                                .arg(QLatin1String(b.key)));
}

// The counterpart of readEntry(): what is written for a kind here must be accepted there, so
// change both together. Text goes in through DOM text nodes, which escape characters such as & and
// < when the document is turned into bytes.
void JXConfig::writeEntry(const Binding& b, QDomDocument& doc, QDomElement& e) const
{
    auto setText = [&](const QString& t) { e.appendChild(doc.createTextNode(t)); };
    switch (b.kind) {
    case Kind::Int: setText(QString::number(*static_cast<const int*>(b.field))); break;
    case Kind::UInt:
        setText(QStringLiteral("0x") + QString::number(*static_cast<const uint*>(b.field), 16).toUpper());
        break;
    case Kind::Int64: setText(QString::number(*static_cast<const qint64*>(b.field))); break;
    case Kind::Bool: setText(*static_cast<const bool*>(b.field) ? QStringLiteral("1") : QStringLiteral("0")); break;
    case Kind::Double: setText(numberText(*static_cast<const double*>(b.field))); break;
    case Kind::String: setText(*static_cast<const QString*>(b.field)); break;
    case Kind::StringList:
        for (const QString& s : *static_cast<const QStringList*>(b.field)) {
            QDomElement item = doc.createElement(QStringLiteral("item"));
            item.appendChild(doc.createTextNode(s));
            e.appendChild(item);
        }
        break;
    case Kind::Rect: {
        const QRect& r = *static_cast<const QRect*>(b.field);
        setText(QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        break;
    }
    case Kind::Size: {
        const QSize& s = *static_cast<const QSize*>(b.field);
        setText(QStringLiteral("%1,%2").arg(s.width()).arg(s.height()));
        break;
    }
    case Kind::Margins: {
        const QMargins& m = *static_cast<const QMargins*>(b.field);
        setText(QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()));
        break;
    }
    case Kind::DoubleList: {
        QStringList parts;
        const double* v = static_cast<const double*>(b.field);
        for (int i = 0; i < b.count; ++i)
            parts.append(numberText(v[i]));
        setText(parts.join(QLatin1Char(',')));
        break;
    }
    case Kind::Secret: break; // marker only
    }
}

// Brings values from the file into the ranges the program works with. It runs at the end of load()
// only, under the lock, also when no file was found; a member set later is not checked again here.
void JXConfig::clampValues()
{
    autoSaveSeconds = std::max(autoSaveSeconds, 30);
    recentFileCount = clampTo(recentFileCount, 0, 1000);
    undoLevels = clampTo(undoLevels, 0, 1000);
    uiTransparency = clampTo(uiTransparency, 1.0, 100.0);
    // Derived anew, so the stored flag has no say. 150 is first cut to exactly 100.0 and turns the
    // flag off; 60 turns it on. The exact comparison works because clampTo() returns the limit
    // itself.
    transparencyOn = uiTransparency != 100.0;
    travelDimLevel = clampTo(travelDimLevel, 0, 255);
    ideaFontSizeIndex = clampTo(ideaFontSizeIndex, 0, 8);
    // New colours are put in front by pushRecent(), so cutting from the end drops the oldest ones.
    while (recentShapeColors.size() > RecentColorCount)
        recentShapeColors.removeLast();
    while (recentFontColors.size() > RecentColorCount)
        recentFontColors.removeLast();
    // Pads to at least three texts so that the first three can be indexed without a check; a
    // longer list stays as it is.
    while (webLayoutTexts.size() < 3)
        webLayoutTexts.append(QString());
}

// Returns false only when a file exists but cannot be read as settings. A missing file is a normal
// first start: the members keep their defaults and the result is true.
bool JXConfig::load(const QString& fileName)
{
    QMutexLocker lock(&s_mutex);
    // Later calls do nothing and return true, even if the first one met a damaged file. Only
    // reset() opens the way for another read.
    if (m_loaded)
        return true;
    m_loaded = true;

    const QString path = JXFilePathManager::configPath(fileName);
    bool good = true;
    QFile file(path);
    // Secrets start empty, so that after reading the file a non-empty one can only be plain text
    // from that file. The merge with the store further down depends on this.
    for (const Binding& b : bindings())
        if (b.kind == Kind::Secret)
            static_cast<QString*>(b.field)->clear();
    if (file.exists()) {
        QDomDocument doc;
        QString error;
        bool parsed = false;
        if (file.open(QIODevice::ReadOnly)) {
            QXmlStreamReader reader(&file);
            int line = 0;
            parsed = doc.setContent(&reader, false, &error, &line);
            if (!parsed)
                error = QStringLiteral("%1 (line %2)").arg(error).arg(line);
            file.close();
        } else {
            error = file.errorString();
        }
        const QDomElement root = doc.documentElement();
        // Well-formed XML with another root element is treated like a damaged file, so it is moved
        // aside too and not overwritten by the next save.
        if (parsed && root.tagName() != QLatin1String("settings")) {
            parsed = false;
            error = QStringLiteral("not a settings file");
        }
        if (!parsed) {
            good = false;
            // Keep the damaged file for the user; the next save writes a fresh one.
            const QString aside = path + QStringLiteral(".bad");
            // QFile::rename() does not replace an existing file, so an earlier ".bad" copy has to
            // go first. Only the latest damaged file is kept.
            QFile::remove(aside);
            const bool kept = QFile::rename(path, aside);
            RuningLog::errorLog(QStringLiteral("settings: %1 is unreadable (%2); defaults used%3")
                                    .arg(path, error, kept ? QStringLiteral(", file kept as ") + aside
                                                           : QString()));
        } else {
            // Looks settings up by group and then by key, so a known key inside the wrong group
            // counts as unknown. If a key appears twice in its group, the last readable one wins.
            QHash<QString, QHash<QString, Binding>> byGroup;
            for (const Binding& b : bindings())
                byGroup[QLatin1String(b.group)].insert(QLatin1String(b.key), b);
            for (QDomElement g = root.firstChildElement(); !g.isNull(); g = g.nextSiblingElement()) {
                const QString groupName = g.attribute(QStringLiteral("name"));
                const auto known = byGroup.constFind(groupName);
                if (g.tagName() != QLatin1String("group") || known == byGroup.constEnd()) {
                    // Deep copies go into m_keep because doc ends with this block. save() writes
                    // them back, so settings that this program does not know survive a load and
                    // save.
                    m_unknownGroups.append(m_keep.importNode(g, true).toElement());
                    continue;
                }
                for (QDomElement e = g.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                    const auto b = known->constFind(e.attribute(QStringLiteral("key")));
                    if (e.tagName() != QLatin1String("entry") || b == known->constEnd())
                        m_unknownEntries[groupName].append(m_keep.importNode(e, true).toElement());
                    else
                        readEntry(*b, e);
                }
            }
        }
    }

    for (const Binding& b : bindings()) {
        if (b.kind != Kind::Secret)
            continue;
        const QString stored = SecretStore::read(secretKey(b.key));
        QString* field = static_cast<QString*>(b.field);
        // The store wins whenever it holds a value. Plain text from the file stays only when the
        // store gave nothing, and if both are empty the member stays empty.
        if (!stored.isEmpty() || field->isEmpty())
            *field = stored;
    }
    clampValues();
    m_lastSessionUnclosed = sessionMarker;
    sessionMarker = true;
    s_isLoaded = true;
    return good;
}

// Builds the whole document in memory, updates the secret store if needed, then writes the file.
// The return value speaks for the file only: a secret that could not be stored is logged and tried
// again, but the result is still true.
bool JXConfig::save(const QString& fileName)
{
    QMutexLocker lock(&s_mutex);
    // Done before the document is built, so a file written here does not carry the value 0.
    if (firstRunMarker == 0)
        firstRunMarker = 1;

    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("settings"));
    root.setAttribute(QStringLiteral("version"), 1);
    root.setAttribute(QStringLiteral("app"), JXVersion::versionText());
    doc.appendChild(root);

    bool secretsOk = true;
    // One digest over all secrets tells whether any of them changed since the last successful
    // save, without keeping a second copy of the values. The key name and the closing zero byte
    // mark where one value ends and the next begins.
    QCryptographicHash secrets(QCryptographicHash::Sha256);
    for (const Binding& b : bindings())
        if (b.kind == Kind::Secret) {
            secrets.addData(QByteArray(b.key));
            secrets.addData(static_cast<const QString*>(b.field)->toUtf8() + '\0');
        }
    const QByteArray secretsDigest = secrets.result();
    const QString path = JXFilePathManager::configPath(fileName);
    // Digests are kept per path. On the first save to a path there is none, so the lookup gives an
    // empty array, the comparison fails and all secrets go to the store. This is also what moves
    // plain-text secrets of an older file there.
    const bool secretsSame = m_written.value(path) == secretsDigest;
    QDomElement group;
    QString groupName;
    // Adds the unknown entries of the group just finished, after its known ones. It runs on each
    // change of group and once more after the loop for the last group; on the first change there
    // is no group yet, hence the null check.
    auto closeGroup = [&]() {
        if (group.isNull())
            return;
        for (const QDomElement& e : m_unknownEntries.value(groupName))
            group.appendChild(doc.importNode(e, true));
    };
    for (const Binding& b : bindings()) {
        if (groupName != QLatin1String(b.group)) {
            closeGroup();
            groupName = QLatin1String(b.group);
            group = doc.createElement(QStringLiteral("group"));
            group.setAttribute(QStringLiteral("name"), groupName);
            root.appendChild(group);
        }
        QDomElement e = doc.createElement(QStringLiteral("entry"));
        e.setAttribute(QStringLiteral("key"), QLatin1String(b.key));
        e.setAttribute(QStringLiteral("type"), QLatin1String(kindName(b.kind)));
        // The file gets just an empty element with key and type for a secret; the value itself
        // goes to SecretStore.
        if (b.kind == Kind::Secret) {
            // the store is written only when a secret changed
            if (!secretsSame) {
                const QString& value = *static_cast<const QString*>(b.field);
                // An empty secret is removed from the store, otherwise the old value would come
                // back with the next load(). The call is made before its result is joined with
                // secretsOk, so one failure does not keep the remaining secrets from being tried.
                const bool ok = value.isEmpty() ? SecretStore::remove(secretKey(b.key))
                                                : SecretStore::write(secretKey(b.key), value);
                secretsOk = secretsOk && ok;
            }
        } else {
            writeEntry(b, doc, e);
        }
        group.appendChild(e);
    }
    closeGroup();
    for (const QDomElement& g : m_unknownGroups)
        root.appendChild(doc.importNode(g, true));

    const QByteArray bytes = doc.toByteArray(2);
    // Writing may be skipped only while the secrets are unchanged. The root element carries the
    // program's version text, so the first save after a version change differs from the disk and
    // is written. A missing file has size 0 and never matches.
    if (secretsSame) {
        // the file as it is on disk, so that a file changed or removed meanwhile is written again
        QFile current(path);
        if (current.size() == bytes.size() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
            return true;
    }
    QString why;
    if (!SafeWrite::writeFile(path, bytes, &why)) {
        RuningLog::errorLog(QStringLiteral("settings: cannot write %1: %2").arg(path, why));
        return false;
    }
    if (!secretsOk) {
        RuningLog::errorLog(QStringLiteral("settings: a secret could not be stored"));
        m_written.remove(path);   // the secrets are tried again next time
    } else {
        m_written.insert(path, secretsDigest);
    }
    return true;
}

// Gathers several changes into one save, because each call restarts the single-shot timer. With a
// delay of 1000 ms, calls at 0 and 300 ms lead to one save at about 1300 ms. Call it from the
// thread the application object lives in, as Qt timers must be started in their own thread.
void JXConfig::saveSoon(int delayMs)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to fire a timer, so the save happens at
    // once.
    if (!app) {
        save();
        return;
    }
    if (!m_saveTimer) {
        // The application object is the parent and deletes the timer. The timer calls save() with
        // its default file name and ignores the result.
        m_saveTimer = new QTimer(app);
        m_saveTimer->setSingleShot(true);
        QObject::connect(m_saveTimer.data(), &QTimer::timeout, app, [this] { save(); });
    }
    m_saveTimer->start(delayMs);
}

// A direct save() does not stop the timer, so this may still be true after one. The delayed save
// then compares with the disk and leaves an identical file alone if the secrets were stored and
// have not changed.
bool JXConfig::saveIsPending() const
{
    return m_saveTimer && m_saveTimer->isActive();
}

// Creates the manager on first use and hands it the current limit on every call, so a new
// recentFileCount takes effect with the next access. The range is enforced again because the
// member can change after clampValues() ran. This object keeps ownership.
JXRecentFileManager& JXConfig::recentFileManager() const
{
    if (!m_recent)
        m_recent = std::make_unique<JXRecentFileManager>();
    m_recent->setMaxCount(std::max(0, std::min(recentFileCount, 1000)));
    return *m_recent;
}

QString JXConfig::recentFileFolder() const
{
    return recentFileManager().recentFileFolder();
}

// Reads through to the recent-file manager, and the assignment below writes through to it. No copy
// is held here, and the folder is not one of the bindings that save() writes.
QString ConfigSymbolFolder::toString() const
{
    return m_config.recentFileManager().symbolFolder();
}

ConfigSymbolFolder& ConfigSymbolFolder::operator=(const QString& path)
{
    m_config.recentFileManager().setSymbolFolder(path);
    return *this;
}

// Puts name at the front of a recent list without duplicates, ignoring case. pos is a hint where
// the entry may already be; -1 means unknown. With "#FF0000", "#00ff00" in the list, pushing
// "#00FF00" with pos 1 moves the old entry and keeps its lower-case spelling; with -1 the old
// entry is removed and the new spelling goes in front.
void JXConfig::pushRecent(QStringList& list, const QString& name, int pos)
{
    if (name.isEmpty())
        return;
    if (pos >= 0 && pos < list.size() && list.at(pos).compare(name, Qt::CaseInsensitive) == 0) {
        list.move(pos, 0);
        return;
    }
    // Runs backwards so that a removal does not shift the entries still to be looked at.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).compare(name, Qt::CaseInsensitive) == 0)
            list.removeAt(i);
    }
    list.prepend(name);
    while (list.size() > RecentColorCount)
        list.removeLast();
}

namespace {
// The colour strip shows at most five recent colours.
void trimStripRecent(QStringList& list)
{
    while (list.size() > 5)
        list.removeLast();
}
} // namespace

// pos is an index into recentShapeColors and means nothing in the strip's list, which is therefore
// searched with -1. Shape and font colours share that strip, and pushRecent() cuts it to the
// general limit only, so it is shortened again here. Nothing is saved; that is left to the caller.
void JXConfig::insertShapeColor(const QString& name, int pos)
{
    pushRecent(recentShapeColors, name, pos);
    pushRecent(colorStripRecent, name, -1);
    trimStripRecent(colorStripRecent);
}

void JXConfig::insertFontColor(const QString& name, int pos)
{
    pushRecent(recentFontColors, name, pos);
    pushRecent(colorStripRecent, name, -1);
    trimStripRecent(colorStripRecent);
}

// Any mode other than 1 is stored as 0. The file is written at once and not through saveSoon(), so
// the choice does not depend on a timer still firing.
void JXConfig::saveOpenGLRendering(int mode)
{
    openGLRendering = mode == 1 ? 1 : 0;
    save();
}

// Kinds run from 0 to 4 and sides from 0 to 3. An index outside gives the same MarginUnset as a
// margin that was never set, so the caller cannot tell the two apart.
double JXConfig::customMarginsF(int kind, int side) const
{
    if (kind < 0 || kind > 4 || side < 0 || side > 3)
        return MarginUnset;
    return m_customMargins[kind][side];
}

// Ignores a bad index silently. The value itself is stored unchecked, and it reaches the file with
// the next save.
void JXConfig::setCustomMarginsF(int kind, int side, double value)
{
    if (kind < 0 || kind > 4 || side < 0 || side > 3)
        return;
    m_customMargins[kind][side] = value;
}

void JXConfig::clearCustomMarginsF(int kind)
{
    if (kind < 0 || kind > 4)
        return;
    for (double& v : m_customMargins[kind])
        v = MarginUnset;
}

// Only side is checked. Each kind except 0 and 1, negative numbers included, falls to the last
// table: kind 1, side 1 gives 8, and kind 3, side 1 gives 4. A side outside 0 to 3 gives 0 and not
// MarginUnset.
double JXConfig::defaultMarginsF(int kind, int side)
{
    static const double main[4] = {20, 14, 20, 14};
    static const double first[4] = {14, 8, 14, 8};
    static const double other[4] = {8, 4, 8, 4};
    if (side < 0 || side > 3)
        return 0;
    if (kind == 0)
        return main[side];
    if (kind == 1)
        return first[side];
    return other[side];
}
