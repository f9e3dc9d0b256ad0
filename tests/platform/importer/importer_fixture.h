#pragma once
// Shared helpers of the importer tests: fixture paths, zip building, tree
// dumps of imported pages.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include "JXView.h"

class JXDocument;
class JXPage;
class JXMMShape;

namespace ImpTest {
// Path of a file below tests/platform/importer/fixtures.
QString fixture(const QString& name);
QByteArray readFixture(const QString& name);
// Writes a zip archive with the given entries (name, bytes); stored
// uncompressed when store is true.
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries, bool store = false);
// "Root(A(A1,A2),B)" in sub-topic order, plain texts.
QString tree(const JXMMShape* topic);
// First topic of the page whose plain text equals text (null when none).
JXMMShape* topicByText(const JXPage* page, const QString& text);
int topicCount(const JXPage* page);
// "group/mark" list of a topic's icon marks, sorted.
QString marks(const JXMMShape* topic);
// Tags (text marks) of a topic: their display names, sorted.
QString tags(const JXDocument* doc, const JXMMShape* topic);

// A view whose new-document requests are answered like the main window does;
// it deletes the documents it made.
class ImportView : public JXView
{
public:
    ~ImportView() override;
    QVector<JXDocument*> made;
};
}
