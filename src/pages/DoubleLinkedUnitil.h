#pragma once
// Bi-directional topic links held by a page, and the question before a page
// that holds some is deleted.
#include <QString>

class JXPage;
class QWidget;

class DoubleLinkedUnitil
{
public:
    // True when a topic or text of the page links to, or is linked from, another topic.
    static bool pageHasLinks(const JXPage* page);
    // Asks before deleting a page with links; Yes drops the page's link records.
    // A page without links needs no question.
    static bool confirmPageDelete(JXPage* page, const QString& documentKey, QWidget* parent = nullptr);
    // The key a cloud document's links are filed under: its cloud path
    // without the leading separators; empty for a local document.
    static QString documentLinkKey(const QString& remotePath);
};
