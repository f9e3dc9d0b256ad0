#pragma once
// What the support redirect page is told about the program and its user.
#include <QString>

namespace SupportPage {

// {"product_id": <pid>, "version": "10.0.2", "email": "<user name when it holds an @>"},
// the values JSON-escaped.
QString customText(const QString& userName);
// That text in Base64, percent-encoded (letters, digits, "-", ".", "_", "~" stay).
QString customParameter(const QString& userName);

} // namespace SupportPage
