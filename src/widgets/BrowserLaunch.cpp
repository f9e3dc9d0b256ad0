/*
 * Tries the desktop's browser first and falls back to a message box; the result is false even when
 * the user copies the address.
 */
#include "BrowserLaunch.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "CustomMsgBox.h"

bool openInBrowser(QWidget* parent, const QUrl& url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    const QString address = url.toString(QUrl::FullyEncoded);
    // The text carries HTML breaks, so the address is escaped; an ampersand in its query could
    // otherwise be read as markup.
    const int answer = CustomMsgBox::showInformationButtons(
        parent, QCoreApplication::translate("BrowserLaunch", "Open in Browser"),
        QCoreApplication::translate("BrowserLaunch",
                                    "No web browser could be started. Open this address in a browser yourself:")
            + QStringLiteral("<br/><br/>") + CustomMsgBox::escaped(address),
        QCoreApplication::translate("BrowserLaunch", "Copy Address"),
        QCoreApplication::translate("BrowserLaunch", "Close"));
    if (answer == 1)
        QGuiApplication::clipboard()->setText(address);
    return false;
}
