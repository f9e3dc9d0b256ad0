#pragma once
#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "CustomDialog.h"

class QButtonGroup;
class QLabel;
class QScrollArea;
class QTimer;
class CustomToolBtn;

// The feature pictures of a new version, one after the other every 5 s.
class imageTimeToChange : public QWidget
{
    Q_OBJECT
public:
    explicit imageTimeToChange(QWidget* parent = nullptr);

    static constexpr int kPeriodMs = 5000;

    void append(const QString& path) { m_paths << path; }
    void start();

    int currentIndex() const { return m_index; }
    QTimer* timer() const { return m_timer; }
    QButtonGroup* dots() const { return m_dots; }
    // What paintEvent draws; null = the default face.
    QPixmap shownPixmap() const;
    // The path of the picture shown; empty for the default face.
    QString shownPath() const;

public slots:
    void imageChangeTimeout();
    void imageSwitchButtonClicked(int buttonId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QPixmap load(const QString& path);
    void paintDefaultFace(class QPainter& painter, const QRect& area);
    QStringList m_paths;
    int m_index = 0;
    int m_currentIndex = -1;
    int m_nextIndex = -1;
    QPixmap m_current;
    QPixmap m_next;
    QTimer* m_timer = nullptr;
    QButtonGroup* m_dots = nullptr;
};

// The update page (six modes) and the small update boxes.
// Modes: 0 optional update to download, 1 forced to download, 2 optional on
// disk, 3 forced on disk, 4 download running at exit, 5 update installed.
class UpgradeMsgBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit UpgradeMsgBox(QWidget* parent = nullptr);

    // True while any update box is on screen.
    static bool s_upgradeBoxShown;
    // "stringType2" experiment: "Upgrade Now" instead of "Free Upgrade".
    static bool s_abUpgradeNowText;
    // "isLaster" experiment: "Skip this version" shown; when off, a declined
    // prompt stays quiet for 3 days.
    static bool s_abSkipVersion;
    // The clock of the reminder rules (tests set their own; null = the real one).
    static std::function<QDateTime()> s_clock;
    static QDateTime now();

    // One page; 1 when accepted. "Skip this version" stores offeredVersion
    // (the version text when empty).
    static int execPage(QWidget* parent, int mode, const QString& version, const QString& title,
                        const QString& content, const QStringList& historyTitles,
                        const QStringList& historyContents, const QStringList& featurePaths,
                        const QString& offeredVersion = QString());
    static int showUpToDate(QWidget* parent);
    static int showDownloadStarted(QWidget* parent);
    // 1 = upgrade now.
    static int askForcedUpgrade(QWidget* parent);
    // The installed version's notes, from an update description file.
    static int showWhatsNew(QWidget* parent, const QString& descriptionPath);
    // reason: what went wrong (the unreachable service's text when empty).
    static int execCheckFailedNotice(QWidget* parent, const QString& reason = QString());
    // The offered version is the one the user skipped; 1 = show it anyway.
    static int askSkippedVersion(QWidget* parent, const QString& version);
    // No update service is set up: nothing can be checked.
    static int execNoServiceNotice(QWidget* parent);

    // The notes as rich text: title, then the content with its lines kept.
    static QString notesHtml(const QString& title, const QString& content, bool dark);

    int mode() const { return m_mode; }
    QLabel* header() const { return m_header; }
    QLabel* historyLink() const { return m_link; }
    QWidget* history() const { return m_history; }
    QScrollArea* notesArea() const { return m_scroll; }
    imageTimeToChange* carousel() const { return m_carousel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildPage(int mode, const QString& version, const QString& title, const QString& content,
                   const QStringList& historyTitles, const QStringList& historyContents,
                   const QStringList& featurePaths, const QString& offeredVersion);
    void buildSmallBox(const QString& text, int kind);
    void showHistory();
    int m_mode = -1;
    QLabel* m_header = nullptr;
    QLabel* m_link = nullptr;
    QWidget* m_history = nullptr;
    QScrollArea* m_scroll = nullptr;
    imageTimeToChange* m_carousel = nullptr;
};
