#pragma once
// Whether the network can be reached through a proxy: one request to the
// product's home page, waited for while events run. TLS is verified as usual.
#include <QNetworkProxy>
#include <QUrl>

namespace ProxyCheck {

// About 30 s, the longest wait for one proxy.
constexpr int DefaultTimeoutMs = 301 * 100;

// The home page of the endpoint table; empty when none is configured.
QUrl homePage();
// True when an HTTP reply came back through the proxy (not a proxy error,
// not the proxy's own gateway failure).
bool reaches(const QNetworkProxy& proxy, const QUrl& url, int timeoutMs = DefaultTimeoutMs);

} // namespace ProxyCheck
