#pragma once
// The page edits of a document (add, copy, delete, rename, move, switch),
// each one undo record, shared by the page tab bar and the thumbnail strip.
#include <QString>

class JXPage;
class MdiView;
class QWidget;

namespace pageops {

// Characters a page name may not hold, as the name editor's pattern.
extern const char* const kNamePattern;

// Adds a page behind `current` (at the end when `append`), makes it active and
// pushes one record. The tab bar's page gets three subtopics and sends the
// added-page notice; the strip's page keeps its central topic alone.
JXPage* addPage(MdiView* view, int current, bool append, bool fromTabBar);

// Copies the active page to current + 1 and activates the copy.
JXPage* copyPage(MdiView* view, int current, bool fromTabBar);

// Deletes the page at `current` when the document keeps at least one page and
// the link question (if any) is answered Yes.
bool deletePage(MdiView* view, int current, QWidget* questionParent);

// Renames the page at `current` to the trimmed `typed` text; a name already in
// use is numbered ("Plan(2)") when the user agrees.
bool renamePage(MdiView* view, int current, const QString& typed, QWidget* questionParent);

// Moves the page at `from` to `to` and sends the order notice.
bool movePage(MdiView* view, int from, int to);

// Switches to the page at `index` with one undo record. `setDocumentActive`
// also moves the document's own active index first (tab bar).
bool switchPage(MdiView* view, int index, bool setDocumentActive);

// Switches without an undo record (the page combo box).
bool showPage(MdiView* view, int index);

// The name that the duplicate question's Yes gives: base(n) with the first n
// from 2 that no page of the document holds.
QString numberedName(const QString& base, const QStringList& taken);

} // namespace pageops
