#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

#include "CustomDialog.h"

class QLabel;

// The update box and the update notices.
// Kinds: 0 optional update to download, 1 mandatory to download, 2 optional
// already downloaded, 3 mandatory already downloaded.
class UpgradeMsgBox : public CustomDialog
{
    Q_OBJECT
public:
    UpgradeMsgBox(int kind, const QString& version, const QString& title, const QString& content);

    // True while any update box is on screen.
    static bool s_upgradeBoxShown;
    // The "isLaster" experiment: no quiet period and no reminder time while set.
    static bool s_isLaster;
    // The clock of the reminder rules (tests set their own; null = the real one).
    static std::function<QDateTime()> s_clock;
    static QDateTime now();

    // Returns 1 when the user chose to upgrade or install.
    static int execUpdateBox(QWidget* parent, int kind, const QString& text1, const QString& text2,
                             const QString& text3, bool& flag1, bool& flag2, bool& flag3);
    static int execLatestVersionNotice(QWidget* parent);
    static int execAutoDownloadNotice(QWidget* parent);
    static int execUpgradeAdvice(QWidget* parent);
    static int execCheckFailedNotice(QWidget* parent);
    // No update service is set up: nothing can be checked.
    static int execNoServiceNotice(QWidget* parent);

    int kind() const { return m_kind; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void skipVersion();
    int m_kind = 0;
    QString m_version;
};
