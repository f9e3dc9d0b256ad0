/*
 * Small, separate steps for starting the program: reading the command line, asking for consent,
 * showing the splash, loading translations and measuring the first paint. The functions keep no
 * state of their own; they work on the arguments, configuration and objects passed in. Only
 * quitAfterFirstPaint leaves something behind, an event filter that lives on the target widget
 * until it has fired or the widget is destroyed.
 */
#include "StartupSteps.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QSplashScreen>
#include <QTranslator>
#include <QWidget>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "TermsAndConditionsDlg.h"
#include "SingleClient.h"

#include <cstdio>

namespace StartupSteps {

// Looks at the text of the first argument only, not at the disk: "A.RMFX" counts even if no such
// file exists. startFile, in contrast, takes the last argument and needs an existing file.
bool isNewVersionStart(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return false;
    const QString& first = arguments.at(1);
    return first == QLatin1String("New Version") || first.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive);
}

bool consentGiven(JXConfig& config)
{
    if (!JXVersion::isKQTM() || !config.termsConsentPending)
        return true;
    // Any answer other than 1 leaves termsConsentPending set, so the next call with this
    // configuration asks again.
    if (TermsAndConditionsDlg::askConsent(nullptr) != 1)
        return false;
    // Cleared together with reporting the event, so later calls return early and do not report it
    // again.
    config.termsConsentPending = false;
    DataFormat::data_eventShence("S_KQTM_INSTALL", "S_SUCCESS");
    return true;
}

bool showSplash(QSplashScreen* splash, const QStringList& arguments)
{
    // Without a splash the result is false even for a new-version start.
    if (!splash)
        return false;
    splash->showNormal();
    splash->activateWindow();
    splash->raise();
    splash->setFocus(Qt::OtherFocusReason);
    return isNewVersionStart(arguments);
}

QString qtTranslationFile(const QString& appFolder, int langId)
{
    if (langId == 0)
        return QString();
    if (langId == 4)
        return appFolder + QStringLiteral("lang/qt_zh_CN.qm");
    // appFolder must end with a slash, as "lang/" is appended directly: "/opt/app/" with language
    // 4 gives "/opt/app/lang/qt_zh_CN.qm" above.
    return appFolder + QStringLiteral("lang/qt_") + JXVersion::langBrev(langId) + QStringLiteral(".qm");
}

QString appTranslationFile(const QString& appFolder, int langId)
{
    if (langId == 0)
        return QString();
    return appFolder + QStringLiteral("lang/") + JXVersion::langBrev(langId) + QStringLiteral(".qm");
}

void installTranslators(const QString& appFolder, int langId, QTranslator* qt, QTranslator* app)
{
    if (langId == 0)
        return;
    // Qt searches the translator installed last first, so the program's own texts win over Qt's.
    // Neither object is taken over by the application; the caller must keep both alive.
    qt->load(qtTranslationFile(appFolder, langId));
    QCoreApplication::installTranslator(qt);
    app->load(appTranslationFile(appFolder, langId));
    QCoreApplication::installTranslator(app);
}

QString startFile(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return QString();
    QString path = arguments.last();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Import formats give "" here, because isOpenablePath accepts ".rmfx" only.
    return SingleClient::isOpenablePath(path) ? path : QString();
}

bool exitAfterShownRequested()
{
    // An unset or non-numeric variable reads as 0 and so leaves this off.
    return qEnvironmentVariableIntValue("RAMIFLOW_EXIT_AFTER_SHOWN") == 1;
}

namespace {
// Being a child of the target, it is deleted with it and needs no other owner.
class FirstPaintQuit : public QObject
{
public:
    FirstPaintQuit(QWidget* target, std::function<bool()> ready) : QObject(target), m_ready(std::move(ready))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An empty ready function counts as ready; paints that come too early pass through and the
        // filter keeps waiting.
        if (event->type() == QEvent::Paint && (!m_ready || m_ready())) {
            // Removed first so that a second paint before the queued quit prints no second line.
            watched->removeEventFilter(this);
            // The wall-clock time of the paint, for whoever started the program.
            std::printf("painted_at_ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            // Output to a pipe is buffered, so the line is pushed out at once for the reader.
            std::fflush(stdout);
            // after this paint has been drawn
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        // False lets the paint go on to the widget.
        return false;
    }

private:
    std::function<bool()> m_ready;
};
} // namespace

void quitAfterFirstPaint(QWidget* target, std::function<bool()> ready)
{
    if (target)
        new FirstPaintQuit(target, std::move(ready));
}

} // namespace StartupSteps
