#pragma once
// Network proxy options: none, the system's, HTTP/HTTPS or SOCKS5. A proxy
// is put in force for the whole program only after a test reached the
// network through it, or at start from the stored setting. The password
// lives in the secret store, never in settings.xml.
#include <QNetworkProxy>

#include <functional>

#include "OptionWgt.h"

class CustomComboBox;
class CustomLineEdit;
class QLabel;
class QPushButton;

class OptNetProxyPage : public OptionWgt
{
    Q_OBJECT
public:
    OptNetProxyPage(AppFrame* frame, QWidget* parent);

    void createContent() override;
    void updateFromConfig() override {}
    void updateSkin() override {}

    // Puts the stored setting in force without a test.
    void applyProxyAtStart();

    // The proxy a stored setting stands for (types 0, 2 and 3; type 1 is the system's).
    static QNetworkProxy storedProxy(const JXConfig& config);
    // Whether the network answers through a proxy.
    using Checker = std::function<bool(const QNetworkProxy&)>;
    // Applies the stored setting to the program at start, before any request.
    // The system's proxies (type 1) are checked with `check` when there are
    // several; the first that answers is used. Returns the proxy applied,
    // or nothing when none was.
    static bool applyStoredProxy(const JXConfig& config, const Checker& check, QNetworkProxy* applied = nullptr);
    // The system's proxies for an empty query.
    static QList<QNetworkProxy> systemProxies();

    const QNetworkProxy& workingProxy() const { return m_proxy; }
    CustomComboBox* typeList() const { return m_typeList; }
    CustomLineEdit* addressBox() const { return m_address; }
    CustomLineEdit* portBox() const { return m_port; }
    CustomLineEdit* userBox() const { return m_user; }
    CustomLineEdit* passwordBox() const { return m_password; }
    QLabel* successLabel() const { return m_success; }
    QPushButton* testButton() const { return m_test; }
    // Shown while the chosen proxy is not in use: untested, failed or changed.
    QLabel* untestedLabel() const { return m_untested; }

public slots:
    void proxyTypeChanged(int index, bool isApply);
    void proxyTypeChanged(int index);
    void testNetworkProxy();

private:
    bool check(const QNetworkProxy& proxy) const;
    // True when the window reaches the cloud services.
    bool hasCloudServices() const;
    void setBusy(bool busy);
    void showFailure();
    void showUntested(bool untested);

    QNetworkProxy m_proxy;
    CustomComboBox* m_typeList = nullptr;
    CustomLineEdit* m_address = nullptr;
    CustomLineEdit* m_port = nullptr;
    CustomLineEdit* m_user = nullptr;
    CustomLineEdit* m_password = nullptr;
    QLabel* m_addressLabel = nullptr;
    QLabel* m_portLabel = nullptr;
    QLabel* m_userLabel = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLabel* m_success = nullptr;
    QLabel* m_untested = nullptr;
    QLabel* m_portNote = nullptr;
    QPushButton* m_test = nullptr;
};
