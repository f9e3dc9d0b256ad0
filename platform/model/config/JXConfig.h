#pragma once
// The program's options: one typed public field per option, kept in
// "settings.xml" in the configuration folder.

#include <QMargins>
#include <QMutex>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QDomElement>
#include <QHash>
#include <atomic>
#include <memory>

class JXRecentFileManager;
class QTimer;

// One bit of a flag word, used like a bool member.
class ConfigFlag
{
public:
    ConfigFlag(uint& word, uint bit) : m_word(word), m_bit(bit) {}
    ConfigFlag(const ConfigFlag&) = default;
    operator bool() const { return (m_word & m_bit) != 0; }
    ConfigFlag& operator=(bool on)
    {
        if (on)
            m_word |= m_bit;
        else
            m_word &= ~m_bit;
        return *this;
    }
    ConfigFlag& operator=(const ConfigFlag& other) { return *this = bool(other); }
    uint bit() const { return m_bit; }

private:
    uint& m_word;
    uint m_bit;
};

class JXConfig;

// The picture folder last used by the note and watermark choosers; kept by
// the recent-file list (JXRecentFileManager::setSymbolFolder).
class ConfigSymbolFolder
{
public:
    explicit ConfigSymbolFolder(JXConfig& config) : m_config(config) {}
    ConfigSymbolFolder(const ConfigSymbolFolder&) = delete;
    operator QString() const { return toString(); }
    QString toString() const;
    bool isEmpty() const { return toString().isEmpty(); }
    ConfigSymbolFolder& operator=(const QString& path);

private:
    JXConfig& m_config;
};

class JXConfig
{
public:
    JXConfig();
    ~JXConfig();
    JXConfig(const JXConfig&) = delete;
    JXConfig& operator=(const JXConfig&) = delete;

    // The process-wide object (JXDocument::s_config points here).
    static JXConfig& instance();

    // Reads configPath(fileName). A missing file leaves the defaults; a
    // damaged one is moved aside to "<fileName>.bad" and gives false.
    // A second call on a loaded object returns at once.
    bool load(const QString& fileName = QStringLiteral("settings.xml"));
    // Atomic write of configPath(fileName); secrets go to the SecretStore.
    // Nothing is written when the options equal those last written.
    bool save(const QString& fileName = QStringLiteral("settings.xml"));
    // Writes "settings.xml" once a burst of changes is over (needs an
    // application object; without one it writes at once).
    void saveSoon(int delayMs = 700);
    bool saveIsPending() const;
    // Back to the defaults (unknown entries dropped); a later load reads again.
    void reset();

    static std::atomic<bool> s_isLoaded;
    static qint64 s_startSoftTime;

    QString recentFileFolder() const;
    JXRecentFileManager& recentFileManager() const;

    void insertShapeColor(const QString& name, int pos);
    void insertFontColor(const QString& name, int pos);
    void saveOpenGLRendering(int mode);

    double customMarginsF(int kind, int side) const;
    void setCustomMarginsF(int kind, int side, double value);
    void clearCustomMarginsF(int kind);
    static double defaultMarginsF(int kind, int side);

    // True when the previous run did not reach a normal close (the session
    // marker was still set in the file).
    bool lastSessionUnclosed() const { return m_lastSessionUnclosed; }
    // Clears the session marker; call on a normal close before the last save.
    void endSession() { sessionMarker = false; }

    static constexpr int RecentColorCount = 24;
    static constexpr double MarginUnset = -6.0;

    // --- general
    int skin = 0;
    int languageId = -1;
    uint optionFlags = 0x2C856;
    ConfigFlag higherQuality{optionFlags, 0x2};
    ConfigFlag checkUpdate{optionFlags, 0x4};
    ConfigFlag autoCheckUpgrade{optionFlags, 0x4};
    ConfigFlag sessionMarker{optionFlags, 0x8};
    ConfigFlag keepPictureRatio{optionFlags, 0x10};
    ConfigFlag compressPictures{optionFlags, 0x20};
    ConfigFlag compressImageRemind{optionFlags, 0x40};
    ConfigFlag remindPictureCompression{optionFlags, 0x40};
    ConfigFlag useDefaultFont{optionFlags, 0x100};
    ConfigFlag calloutInLayout{optionFlags, 0x200};
    ConfigFlag showAddSubFloatButton{optionFlags, 0x800};
    ConfigFlag multipleInstances{optionFlags, 0x2000};
    ConfigFlag autoSaveHistory{optionFlags, 0x4000};
    ConfigFlag doubleClickFloatTopic{optionFlags, 0x8000};
    ConfigFlag autoSaveFile{optionFlags, 0x10000};
    ConfigFlag showMiniToolbar{optionFlags, 0x20000};
    uint viewFlags = 0x2;
    ConfigFlag showColorBar{viewFlags, 0x2};
    uint panelFlags = 0x2;
    ConfigFlag rightPanelOpen{panelFlags, 0x2};
    uint formatChoiceFlags = 0;
    ConfigFlag dateFormatSet{formatChoiceFlags, 0x1};
    ConfigFlag currencyUnitSet{formatChoiceFlags, 0x2};
    ConfigFlag timeFormatSet{formatChoiceFlags, 0x4};
    int undoLevels = 100;
    int recentFileCount = 20;
    int autoSaveSeconds = 600;
    bool zoomOnEdit = true;
    double uiTransparency = 100;
    bool transparencyOn = false;
    QString frostedGlassColor;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("hh:mm");
    QString currencyUnit = QStringLiteral("USD");
    QString defaultFontFamily;
    int openGLRendering = 0;

    // --- startup
    qint64 lastRunTime = 0;
    int firstRunMarker = 0;
    int useDayCount = 0;
    int startCount = 0;
    int todayUsageSeconds = 0;
    qint64 todayUsageDay = 0;
    QString installedVersion;
    int channel = 0;
    int marketCode = 0;
    int adChannel = 0;
    bool partnerFirstStart = true;
    bool& termsConsentPending = partnerFirstStart;
    int firewallRuleState = 0;
    bool browserCacheReset = false;
    bool browserCacheWasReset = false;
    QString rememberedUserId;

    // --- window
    QRect windowRect;
    bool ribbonMinimized = false;
    QStringList quickAccessCommands{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("New"),
                                    QStringLiteral("Open"), QStringLiteral("Save")};
    QRect noteDialogRect;
    QRect formulaDialogRect;

    // --- view
    bool showScrollBars = true;
    bool expandOneLevel = false;
    bool brainstormBarExpanded = true;
    bool showIdeaPanel = true;
    bool showTimerPanel = false;
    QString penColor = QStringLiteral("#ff0000");
    int travelDimLevel = 128;
    int ideaFontSizeIndex = 3;
    // Same list as JXIdeaSheet::s_colorNames.
    QStringList ideaColors = defaultIdeaColors();
    int markPanelViewMode = 0;
    int colorStripMode = 0;
    QStringList colorStripRecent;
    int fullScreenSavedOptions = 0;
    bool outlineUsed = false;
    bool outlineHintShown = false;
    QStringList webLayoutTexts{QString(), QString(), QString()};
    double webPageVersion = 0;

    // --- format
    int normalPasteMode = 1;
    int& topicPasteFormat = normalPasteMode;
    int notePasteMode = 2;
    int& notePasteFormat = notePasteMode;
    int themeApplyMode = 2;
    bool newPageUsesCurrentTheme = true;
    int pictureInsertPosition = 0;
    int timelineTurnWidth = 2000;
    int textWidthMode = 0;
    int customTextWidth = 300;
    int marginsScope = 0;
    int textWidthScope = 0;
    bool sameTypeFormat = false;
    QString noteFontFamily;
    int noteFontSize = 9;
    int formulaFontSize = 16;
    ConfigSymbolFolder recentSymbolFolder{*this};
    int hyperlinkKindRow = -1;
    QString lastClipArtLibrary;   // the library last opened from the clip-art panel's menu
    int spellDictionaryIndex = -1;
    uint findFlags = 0;
    bool autoSyncCustomThemes = false;
    QStringList cloudThemeIds;
    QStringList cloudThemeFiles;

    // --- colours
    QStringList recentShapeColors;
    QStringList recentFontColors;
    QString lastHighlightColor = QStringLiteral("#ffff00");
    QString& recentBackgroundColor = lastHighlightColor;

    // --- export
    uint exportFlags = 0x4114FFC;
    double imageZoom = 1.0;
    int imageSizeMode = 0;
    int imageScope = 0;
    int imageResolutionMode = 0;
    int imageUnit = 0;
    int imageDpiX = 96;
    int imageDpiY = 96;
    int publishReminderPeriod = -1;
    QString publishReminderDate;

    // --- print
    bool printCentre = true;
    bool printBackground = true;
    bool printToggleIcons = false;
    QString printerName;
    QSize printPaperSize{210, 297};
    int printFitMode = 0;
    int printZoom = 100;
    QMargins printMargins{10, 10, 10, 10};

    // --- network
    int proxyType = 0;
    QString proxyHost;
    QString proxyUser;
    int proxyPort = 0;
    QString proxyPassword;   // secret

    // --- account
    QString googleDriveToken;   // secret
    QString dropboxToken;       // secret
    QString googleAccessToken;  // secret
    QString noteServiceToken;   // secret
    QString noteStoreUrl;
    QString avatarUrl;
    QString vtId;
    QString reportedVersion;
    bool cloudSaveTipShown = false;
    bool personalCloudTipShown = false;
    bool hideTessaplanCard = false;
    bool hideCorvaneCard = false;
    bool hideOnlineCard = false;

    // --- update
    QString updateDescriptionPath;
    QString& upgradeConfigPath = updateDescriptionPath;
    int updateMarker = 0;
    QString failedUpdateVersion;
    QString skippedVersion;
    int declinedMandatoryCount = 0;
    int& upgradeDeclineCount = declinedMandatoryCount;
    bool updateReminder = true;
    bool& showUpgradePrompt = updateReminder;
    QString lastUpdateReminder;
    QString& upgradePromptDate = lastUpdateReminder;
    QString surveyVersion;
    QString surveyDate;
    // Outside the partner edition: the user's leave for the push messages and
    // the survey check (the partner edition asks in its consent dialog).
    bool backgroundServicesConsent = false;
    // Outside the partner edition: the user's leave for the automatic update
    // check, given only by ticking its option (an older file's ticked option
    // flag is no leave).
    bool updateCheckConsent = false;

    // --- guides
    bool dLinkJumpGuideShown = false;
    bool dLinkShowGuideShown = false;
    bool topicLinkGuideShown = false;

    static QStringList defaultIdeaColors();

    // Binding of one field to its entry in the file.
    enum class Kind { Int, UInt, Int64, Bool, Double, String, StringList, Rect, Size, Margins, DoubleList, Secret };
    struct Binding
    {
        const char* group;
        const char* key;
        Kind kind;
        void* field;
        int count; // number of values of a DoubleList
    };
    QVector<Binding> bindings();

private:
    void applyDefaults();
    void readEntry(const Binding& b, const QDomElement& e);
    void writeEntry(const Binding& b, QDomDocument& doc, QDomElement& e) const;
    void clampValues();
    static void pushRecent(QStringList& list, const QString& name, int pos);

    double m_customMargins[5][4];
    bool m_loaded = false;
    bool m_lastSessionUnclosed = false;
    // Entries and groups of the file this version does not know.
    QHash<QString, QList<QDomElement>> m_unknownEntries;
    QList<QDomElement> m_unknownGroups;
    QDomDocument m_keep; // owns the kept elements
    mutable std::unique_ptr<JXRecentFileManager> m_recent;
    // digest of the secrets at each file's last write (by path)
    QHash<QString, QByteArray> m_written;
    QPointer<QTimer> m_saveTimer;
    static QMutex s_mutex;
};

// The settings in use: the document layer's (a test may set its own) or the
// process-wide object.
JXConfig& config();
