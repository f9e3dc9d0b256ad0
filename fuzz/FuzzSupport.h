#pragma once
// Shared set-up of the libFuzzer targets: an offscreen Qt application in a
// private home and configuration folder, fixtures, and zip archives built in
// memory around the fuzzed bytes.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Fuzz {
// Called from LLVMFuzzerInitialize: the Qt application and the environment.
void init(int* argc, char*** argv);
// A file below tests/ of the source tree ("" when missing).
QByteArray fixture(const QString& relative);
// A small PNG picture, for archive entries that pictures refer to.
QByteArray pngBytes();
// A zip archive (stored entries) of the given (name, bytes) pairs.
QByteArray storedZip(const QList<QPair<QString, QByteArray>>& entries);
// A path inside the process's private folder (removed when the process exits).
QString scratchPath(const QString& name);
// Writes bytes over the file at path; false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);
// The fuzzer's bytes as a QByteArray (deep copy: the buffer is not ours).
inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}
}
