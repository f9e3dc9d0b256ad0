#pragma once
// Exports the map as a note of the note service. The dialog shows the
// service's authorisation page; its redirect is caught before it leaves (the
// code never travels to the redirect address), the state is checked, and the
// maker's service exchanges the code for a token (no client secret in the
// program). Then every picture of the folder is uploaded, the HTML's picture
// references are rewritten to the service's addresses, and the note is made.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "CefBrowserBase.h"

class AppFrame;
#include <QNetworkAccessManager>
class QNetworkReply;
class QTimer;

// The authorisation page (view type 11).
class CefYoudaoNoteView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefYoudaoNoteView(QWidget* parent, QWidget* placement, const QString& address);

signals:
    void loadFinish();
    void cefUrlChange(const QString& url);

public slots:
    void cefLoadChange(const QString& url);
    void cefLoadFininsh();

protected:
    // Redirects to the redirect root are reported and never loaded.
    bool acceptsNavigation(const QUrl& url, bool mainFrame) const override;
};

class CefYoudaoNoteDialog : public QDialog
{
    Q_OBJECT
public:
    CefYoudaoNoteDialog(QWidget* parent, QWidget* placement);

    bool noteCreated = false;
    QString noteTitle;
    QString noteContent;
    QString resourceFolder;

    // The note service's client id, a build setting; empty: the export is not offered.
    static QString s_clientId;
    static bool isAvailable();
    QUrl authorizeUrl() const;
    QString state() const { return m_state; }
    CefYoudaoNoteView* view() const { return m_view; }
    void setNetworkManager(QNetworkAccessManager* manager) { m_network = manager; }
    // A multipart part header's file name: no CR/LF, quotes and backslashes escaped.
    static QString safeFileName(const QString& name);

public slots:
    void cefUrlChange(const QString& url);
    void getToken(const QString& code);
    void upload(const QString& token);
    void makeNote(const QString& token, const QString& title, const QString& content);
    void loadFinish();

private:
    void fail(QWidget* parent, const QString& title, const QString& text, QNetworkReply* abort = nullptr);
    QTimer* startTimer(int ms, QNetworkReply* reply, const QString& text, bool onParent);
    void uploadFinished(QNetworkReply* reply, QTimer* timer, const QString& filePath, const QString& token);
    QNetworkAccessManager* network();

    CefYoudaoNoteView* m_view = nullptr;
    QPointer<QWidget> m_placement;
    QPointer<QNetworkAccessManager> m_network;
    QString m_state;
    bool m_redirectTaken = false;
    bool m_finished = false;
    int m_uploadTotal = 0;
    int m_uploadedCount = 0;
};

// The export command: the active map as a note.
namespace NoteExport {
void exportActiveMap(AppFrame* window);
}
