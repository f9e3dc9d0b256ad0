#pragma once
// Documents built in code for the model tests.
class JXDocument;
class QByteArray;

namespace ModelFixture {
// a document holding every kind of object and content (2 pages)
JXDocument* richDocument();
// content.xml of a document (the object-by-object description)
QByteArray contentOf(JXDocument* doc);
}
