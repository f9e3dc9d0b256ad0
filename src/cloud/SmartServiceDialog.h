#pragma once
// The customer-service chat window: the parent company's chat page in a
// frameless window the page sizes itself, kept in the main window's
// bottom-right corner.
#include <QPoint>
#include <QPointer>

#include "CefBrowserBase.h"
#include "FlatDialog.h"

struct UserInfo;

// The chat page's view (view type 18); the page asks for its size through cefSetSize.
class CefSmartCustomerServiceDialog : public CefBrowserBase
{
    Q_OBJECT
public:
    CefSmartCustomerServiceDialog(QWidget* parent, QWidget* mainWindow, const QString& address);
signals:
    void cefSetSize(QString size);

private:
    QPointer<QWidget> m_mainWindow;
};

class SmartServiceDialog : public FlatDialog
{
    Q_OBJECT
public:
    // parent: the main window (any other parent gives an empty frame).
    explicit SmartServiceDialog(QWidget* parent);

    // The chat page address for the signed-in user (empty without a chat host):
    // the nick name, and the login name when it is an e-mail address.
    static QString chatAddress(const QString& host, bool signedIn, const UserInfo& user);
    CefSmartCustomerServiceDialog* view() const { return m_view; }
    // Moves the window so that its bottom-right corner is corner + (2, 3).
    void moveToCorner(const QPoint& corner);
    // The main window's bottom-right corner in global coordinates.
    QPoint mainWindowCorner() const;

public slots:
    // {"width": w, "height": h} from the page; anything else is ignored.
    void reSize(const QString& json);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CefSmartCustomerServiceDialog* m_view = nullptr;
    QPointer<QWidget> m_mainWindow;
};
