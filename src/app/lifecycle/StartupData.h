#pragma once
// Start-up loads shared by main, the start-up data thread and the main
// window. Each load runs exactly once; a caller that comes while another
// thread is loading waits for it, so nobody sees a half-loaded list.
#include <QThread>

namespace StartupData {

void loadConfig();       // settings.xml (unless already loaded)
void loadRecentFiles();  // the configuration's recent-file list
void loadMarks();        // marksheet.xml
void loadThemes();       // the theme manager
void initFormats();      // DataFormat::init
// Waits for every load above (running each that nobody started yet).
void waitForLoads();

} // namespace StartupData

// Loads the data the window needs beside the GUI thread, then deletes itself.
class InitDataThread : public QThread
{
    Q_OBJECT
public:
    explicit InitDataThread(QObject* parent = nullptr);
    // Skips the host-name lookup of the analytics set-up (tests).
    static bool s_lookUpAddress;

protected:
    void run() override;
};
