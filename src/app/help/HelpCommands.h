#pragma once
// The help commands: web pages of the maker, the About dialogs, the support page.
#include <QString>
#include <QUrl>

#include "AppFrame.h"

class HelpCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit HelpCommands(AppFrame& frame) : FrameCommands(frame) {}

    // The support text before encoding: product id, version and an e-mail
    // (the user name when it holds "@").
    static QString supportText(const QString& userName);
    // The support page for that user; invalid when its site is not set up.
    static QUrl supportUrl(const QString& userName);
    // A page below a configured site; invalid without the site.
    static QUrl sitePage(const QString& site, const QString& path);
    // Chat instead of a web page: the home-market edition and English.
    static bool supportIsChat();

public slots:
    void aboutRamiflow();
    void contactRamiflowSupport();
    void frequentlyAskedQuestions();
    void onlineTutorial();
    void visitHomePage();
    void webVersionClicked();
    void phoneVersionClicked();

private:
    void openPage(const QUrl& url);
};
