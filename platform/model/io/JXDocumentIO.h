#pragma once
// The .rmfx document file: a zip with content.xml and resources, optionally
// encrypted as a whole (AES-256-GCM, key from PBKDF2-HMAC-SHA256).
#include <QByteArray>
#include <QString>
#include <QImage>
#include <functional>

class JXDocument;

class JXDocumentIO
{
public:
    static constexpr int kIterations = 600000;
    static constexpr qint64 kMaxTotal = 4LL * 1024 * 1024 * 1024;
    static constexpr int kMaxEntries = 100000;

    // whole document to archive bytes (encrypted when the document has a password)
    static bool saveBytes(JXDocument* doc, QByteArray& out, bool withThumbnail, QString* error);
    static bool saveFile(JXDocument* doc, const QString& path, bool withThumbnail, QString* error);
    // load results as JXDocument::loadFromFile
    static int loadFile(JXDocument* doc, const QString& path, QString* error);
    static int loadBytes(JXDocument* doc, const QByteArray& bytes, const QString& path, QString* error);

    static bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error);
    static bool autoSaveFileEnabled();

    // encryption helpers
    static bool encrypt(const QByteArray& plain, const QString& password, QByteArray& archive,
                        QString* error, int iterations = kIterations);
    // checks the password against the archive being opened (valid during the password call-back)
    static bool checkPassword(const QString& typed);
    static bool isEncryptedArchive(const QByteArray& bytes);
    static int s_iterationsOverride;   // tests: fewer PBKDF2 rounds when > 0
    // renders the first page for Thumbnails/thumbnail.png (set by the painting code)
    static std::function<QImage(JXDocument*)> s_thumbnailRenderer;
};
