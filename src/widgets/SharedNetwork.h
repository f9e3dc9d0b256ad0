#pragma once
// The process-wide network access manager every request goes through.
class QNetworkAccessManager;

QNetworkAccessManager* sharedNetworkAccessManager();
