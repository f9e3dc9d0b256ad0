#pragma once
// A compound file (OLE2 structured storage, version 3) holding one stream,
// the container of legacy Excel workbooks.
#include <QByteArray>
#include <QString>

namespace XLSCompoundFile {
// Bytes of a compound file whose root storage holds the stream `name`.
// Streams below 4096 bytes are padded with zeros so that no mini stream is needed.
QByteArray build(const QString& name, const QByteArray& stream);
}
