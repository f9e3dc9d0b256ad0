#pragma once
#include <QPointer>
#include <QProgressBar>
#include <QSplashScreen>

class QLabel;

// Start-up splash: the edition's picture with a thin progress bar along its
// bottom, the version text and the notice line.
class CustomQSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    explicit CustomQSplashScreen(const QPixmap& picture = QPixmap());

    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* noticeLabel() const { return m_noticeLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }

    static QString versionText();
    static QString noticeText();
    // Resource path of the start picture for the edition, pack and scale.
    static QString picturePath(int specialVersion, int langPackingID, bool large);
    // The start picture ready for the screen (scaled or given the pixel ratio).
    static QPixmap startPicture();

private:
    QLabel* m_versionLabel = nullptr;
    QLabel* m_noticeLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
};

// Progress bar of the splash; null before the splash exists and after it ends.
extern QPointer<QProgressBar> splashProgressBar;

// Sets the splash progress (0..100) and repaints the splash at once.
void setSplashProgress(int value);
