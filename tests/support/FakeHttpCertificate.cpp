#include "FakeHttpServer.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// Self-signed test certificate for 127.0.0.1 and localhost (valid until 2126).
// Used only by the fake service of the tests; it protects nothing.
namespace {
const char kCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIB1TCCAXygAwIBAgIUa5MpvFYppuWdQ6FBAPqkNTWXNLAwCgYIKoZIzj0EAwIw\n"
    "LDESMBAGA1UEAwwJMTI3LjAuMC4xMRYwFAYDVQQKDA1SYW1pZmxvdyB0ZXN0MCAX\n"
    "DTI2MTIxNjA0MTA0OVoYDzIxMjYxMTIyMDQxMDQ5WjAsMRIwEAYDVQQDDAkxMjcu\n"
    "MC4wLjExFjAUBgNVBAoMDVJhbWlmbG93IHRlc3QwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAASz9JPNz6aXB51aELIilti6Ti68jY/hjfF4EqtvOxIKKBOJX3SJfH+I\n"
    "koJezn0CStJEy6VmuJ2/1jlAPKt7vhW8o3oweDAdBgNVHQ4EFgQUUXUYdjfecfjx\n"
    "n1TM1WQ6VDln8/QwHwYDVR0jBBgwFoAUUXUYdjfecfjxn1TM1WQ6VDln8/QwJQYD\n"
    "VR0RBB4wHIcEfwAAAYIJbG9jYWxob3N0ggkxMjcuMC4wLjEwDwYDVR0TAQH/BAUw\n"
    "AwEB/zAKBggqhkjOPQQDAgNHADBEAiBKj8WuWoLadP0nEG7SZVVr42aG/8HJ8WOD\n"
    "sDzJnK6gYwIgJszAImeybSilnTQz9Lr30/dv1ZTIqstA8VixTcSSV9w=\n"
    "-----END CERTIFICATE-----\n";

const char kPrivateKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgJswnEu1U2YcmuXVs\n"
    "0zZV2IISIvi0rlnYVgiaMaHKF0qhRANCAASz9JPNz6aXB51aELIilti6Ti68jY/h\n"
    "jfF4EqtvOxIKKBOJX3SJfH+IkoJezn0CStJEy6VmuJ2/1jlAPKt7vhW8\n"
    "-----END PRIVATE KEY-----\n";
} // namespace

QSslCertificate FakeHttpServer::certificate()
{
    return QSslCertificate(QByteArray(kCertificate), QSsl::Pem);
}

QSslKey FakeHttpServer::privateKey()
{
    return QSslKey(QByteArray(kPrivateKey), QSsl::Ec, QSsl::Pem);
}

void FakeHttpServer::trustCertificate()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QSslCertificate cert = certificate();
    QList<QSslCertificate> cas = config.caCertificates();
    if (!cas.contains(cert)) {
        cas.append(cert);
        config.setCaCertificates(cas);
        QSslConfiguration::setDefaultConfiguration(config);
    }
}
