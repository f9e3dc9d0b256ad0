#pragma once
// Pictures of note HTML. A picture written into a page's picture folder is
// registered here; only registered files are packed into the document
// ("resources/notes/<pageId>/<file>") and the note HTML then names the entry.
#include "JXDocXml.h"
#include <QString>
#include <QVector>

class JXPage;

class JXHtmlSdk
{
public:
    // Registers a written picture file; keepOpen holds a read handle on it
    // until closeTempHandles (the file cannot vanish while the program runs).
    static bool createFileHandle(const QString& path, bool keepOpen);
    static bool isRegistered(const QString& path);
    // Handles held by createFileHandle (file descriptors).
    static QVector<qintptr> s_tempHandles;
    static void closeTempHandles();
    static void forgetAll();   // tests

    // Note HTML as written to the document: registered pictures become
    // archive entries in `res`, src attributes name the entries.
    static QString packNotePictures(const QString& html, const JXPage* page, JXResourceSet& res);
    // Note HTML as read: archive entries are written into the page's picture
    // folder and registered; local pictures outside the document's working
    // folder are dropped (a document cannot make the program read other
    // files). `missing` is set when an entry was not in the archive.
    static QString unpackNotePictures(const QString& html, JXPage* page, const JXResourceLookup& res,
                                      bool* missing);

    static constexpr qint64 kMaxPicture = 64LL * 1024 * 1024;
};
