#pragma once
// A main window with a map of its own configuration folder, for the export tests.
#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "ExportCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"
#include "MdiView.h"
#include "TestConfigDir.h"
#include "../app/app_fixtures.h"

// Collects the files and folders the program asks the system to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

struct ConfigFolder
{
    ConfigFolder()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        // No publish invitation unless a test asks for it.
        JXConfig::instance().publishReminderPeriod = 2;
    }
    ~ConfigFolder() { JXView::s_documents.clear(); }
    TestConfigDir dir;
};

// What an export test has before its window: the configuration, the opened
// files and a folder for the results.
struct ExportEnvironment
{
    ConfigFolder config;
    OpenedUrls opened;
    QTemporaryDir out;
};

struct ExportWindow : ExportEnvironment, WindowMap
{
    // A further page named `name` with a main idea `text`; the first page stays active.
    JXPage* addPage(const QString& name, const QString& text)
    {
        JXPage* first = view.page();
        JXPage* p = doc->createPage(-1);
        p->setName(name);
        view.setActivePage(p, true, false);
        view.addMainIdea();
        if (JXMMShape* c = p->centerTopic(true))
            c->text()->setPlainText(text);
        view.setActivePage(first, true, false);
        return p;
    }
    QString path(const QString& name) const { return out.filePath(name); }
    ExportCommands& exports() { return *frame.commands<ExportCommands>(); }
};

inline QByteArray fileHead(const QString& path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}
