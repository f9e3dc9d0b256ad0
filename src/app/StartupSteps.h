#pragma once
// Start-up helpers of main, kept apart so that they can be tested.
#include <QString>
#include <QStringList>
#include <functional>

class QSplashScreen;
class QTranslator;
class QWidget;

namespace StartupSteps {

// True when the first argument after the program is "New Version" or ends
// with ".rmfx" in any letter case.
bool isNewVersionStart(const QStringList& arguments);
// The partner edition's consent, asked until given: false ends the start.
bool consentGiven(class JXConfig& config);
// Shows the splash (null is allowed) and returns isNewVersionStart.
bool showSplash(QSplashScreen* splash, const QStringList& arguments);
// Qt's and the program's translation files below appFolder ("" for language 0).
QString qtTranslationFile(const QString& appFolder, int langId);
QString appTranslationFile(const QString& appFolder, int langId);
// Loads and installs both; language 0 loads nothing.
void installTranslators(const QString& appFolder, int langId, QTranslator* qt, QTranslator* app);
// A document named on the command line that can be opened, or "".
QString startFile(const QStringList& arguments);
// RAMIFLOW_EXIT_AFTER_SHOWN=1 (start-up benchmarks): the program quits right
// after the first paint of target for which ready() holds, and prints the
// paint's wall-clock time as "painted_at_ms=<ms since the epoch>".
bool exitAfterShownRequested();
void quitAfterFirstPaint(QWidget* target, std::function<bool()> ready);

} // namespace StartupSteps
