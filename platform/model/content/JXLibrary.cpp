/*
 * Reads and writes clip-art libraries as zip packages, builds a search index over the installed
 * ones, and translates their names. Paths from outside go through resolve, which accepts only
 * files below the library folders and yields the "./" form kept in the index. The index stores
 * that path with an element's position, and a search reopens the library to copy the element out.
 * The name table is loaded once into shared static state and stays there until it is reset. Folder
 * order matters throughout, because the first folder that holds a path or a name wins.
 */
#include "JXLibrary.h"
#include "JXArchive.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "RuningLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// 256 MiB; bounds library packages and index files alike, and is checked before any byte is read.
constexpr qint64 kMaxLibraryFile = 256LL * 1024 * 1024;

QString withoutSlash(QString p)
{
    // The size test keeps a lone "/" intact, so the root folder does not turn into an empty
    // string.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// "x/y.rlib" when the path stays inside a folder, "" otherwise
QString relativeForm(QString path)
{
    // Backslashes are turned first so that the later tests need to know only one separator:
    // "\Basic\basic.rlib" ends as "Basic/basic.rlib".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1String("./")))
        path = path.mid(2);
    while (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    // A colon in second place marks a drive path such as "C:/x.rlib", which cannot be joined to a
    // folder.
    if (path.isEmpty() || path.contains(QChar(0)) || (path.size() > 1 && path[1] == QLatin1Char(':')))
        return QString();
    // One empty, "." or ".." part refuses the whole path. "a/../b.rlib" is therefore rejected and
    // not shortened to "b.rlib".
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return QString();
    return path;
}

bool insideFolder(const QString& file, const QString& folder)
{
    // Canonical paths have symbolic links resolved, so a link inside the folder that points
    // elsewhere fails the test. A missing file gives an empty canonical path and also fails.
    const QString f = QFileInfo(file).canonicalFilePath();
    const QString d = QFileInfo(folder).canonicalFilePath();
    // The added slash stops a sibling from matching: "/data/library2/a.rlib" does not start with
    // "/data/library/".
    return !f.isEmpty() && !d.isEmpty() && f.startsWith(d + QLatin1Char('/'));
}

// the root element; document type declarations (entity definitions) are refused
bool rootStart(QXmlStreamReader& r)
{
    // Skips the XML declaration and comments up to the first element. False means a refused
    // declaration, a parse error or a document without a root.
    while (!r.atEnd()) {
        r.readNext();
        if (r.tokenType() == QXmlStreamReader::DTD) {
            r.raiseError(QStringLiteral("document type declarations are not accepted"));
            return false;
        }
        if (r.isStartElement())
            return true;
    }
    return false;
}

QStringList splitKeywords(const QString& s)
{
    QStringList out;
    // Trims each part and drops blanks, so "red; car;;" gives "red" and "car". Saving joins the
    // keywords with ";" again, so a keyword that contains a semicolon comes back as two.
    for (const QString& k : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = k.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

} // namespace

// ---- JXLibrary ---------------------------------------------------------------

JXLibrary::~JXLibrary()
{
    clear();
}

void JXLibrary::clear()
{
    // Deletes the elements the library owns; name, path and file stay as they are.
    qDeleteAll(m_elems);
    m_elems.clear();
}

void JXLibrary::append(JXLibElem* elem)
{
    // A null element is ignored, so the list holds no null pointers from here and loops may use
    // its entries directly.
    if (elem)
        m_elems.append(elem);
}

QStringList JXLibrary::libraryFolders()
{
    QStringList out;
    // An empty folder is left out and one that is already listed is not added again, so a file is
    // not found twice through the same folder.
    auto add = [&out](const QString& f) {
        const QString clean = withoutSlash(QDir::cleanPath(f));
        if (!clean.isEmpty() && !out.contains(clean))
            out << clean;
    };
    // The order is the search order: resolve returns the first match, so a program library hides a
    // user library with the same relative path.
    add(programLibraryFolder());
    add(JXFilePathManager::appConfigDir() + QStringLiteral("library"));
    add(JXFilePathManager::configDir(QStringLiteral("library")));
    return out;
}

namespace {
// While this is empty, the program library folder comes from the data folder instead.
QString s_programFolder;
}

QString JXLibrary::programLibraryFolder()
{
    if (!s_programFolder.isEmpty())
        return s_programFolder + QStringLiteral("/library");
    // Without an application object the folder is not looked up; the empty result is then dropped
    // by libraryFolders.
    if (!QCoreApplication::instance())
        return QString();
    return withoutSlash(JXFilePathManager::dataFolder(QStringLiteral("library")));
}

void JXLibrary::setProgramFolder(const QString& folder)
{
    s_programFolder = folder;
}

QString JXLibrary::resolve(const QString& path, QString* storedForm)
{
    const QString rel = relativeForm(path);
    if (rel.isEmpty())
        return QString();
    for (const QString& folder : libraryFolders()) {
        const QString file = folder + QLatin1Char('/') + rel;
        // Both tests are needed: isFile rejects folders, and insideFolder checks where the file
        // really lies once links are resolved.
        if (QFileInfo(file).isFile() && insideFolder(file, folder)) {
            // Written only on success, so a refused path leaves the caller's string untouched.
            // "/Basic/basic.rlib" is stored as "./Basic/basic.rlib".
            if (storedForm)
                *storedForm = QStringLiteral("./") + rel;
            return file;
        }
    }
    return QString();
}

// Builds the new content in local variables and swaps it in at the end, so a failed load leaves
// the present elements, name and paths unchanged.
bool JXLibrary::loadFromFile(const QString& path, const QString&)
{
    QString stored;
    const QString file = resolve(path, &stored);
    if (file.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("library refused or missing: ") + path);
        return false;
    }
    QFile f(file);
    if (f.size() > kMaxLibraryFile || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    JXArchive::ZipReader zr(bytes);
    // The entry limit is 5000 + 16 = 5016, enough for one preview per element plus library.xml,
    // and the total limit is 4 * 256 MiB = 1 GiB. The package is validated against both before an
    // entry is read.
    JXArchive::Limits limits;
    limits.maxEntries = kMaxElements + 16;
    limits.maxTotal = 4 * kMaxLibraryFile;
    QString error;
    if (!zr.ok() || !zr.validate(&error, limits)) {
        RuningLog::errorLog(QStringLiteral("library damaged: ") + file + QStringLiteral(" ") + error);
        return false;
    }
    bool found = false;
    const QByteArray xml = zr.read(QStringLiteral("library.xml"), &found);
    if (!found)
        return false;
    QXmlStreamReader r(xml);
    if (!rootStart(r) || r.name() != QLatin1String("library"))
        return false;
    QVector<JXLibElem*> elems;
    QString name = r.attributes().value(QLatin1String("name")).toString();
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("element")) {
            // Unknown elements are passed over with all their children, so additions to the format
            // do not stop a load.
            r.skipCurrentElement();
            continue;
        }
        // Elements after the first 5000 are ignored; this alone does not make the load fail.
        if (elems.size() >= kMaxElements)
            break;
        auto* e = new JXLibElem;
        // The attributes are copied here because readElementText moves the reader on to the end
        // tag.
        const QXmlStreamAttributes a = r.attributes();
        e->name = a.value(QLatin1String("name")).toString();
        e->keywords = splitKeywords(a.value(QLatin1String("keywords")).toString());
        const QString preview = a.value(QLatin1String("preview")).toString();
        // The item is expected as escaped text. A real child element inside it raises a reader
        // error, which ends the loop and fails the load below.
        e->xmlText = r.readElementText();
        if (!preview.isEmpty()) {
            bool ok = false;
            const QByteArray png = zr.read(preview, &ok);
            // A missing or unreadable preview is no error; the element is kept with a null pixmap.
            if (ok && !png.isEmpty())
                e->pixmap.loadFromData(png, "PNG");
        }
        elems.append(e);
    }
    // The loop also ends on malformed XML, so this check tells a complete list from a broken one.
    // The elements collected so far belong to no library yet and must be deleted here.
    if (r.hasError()) {
        qDeleteAll(elems);
        RuningLog::errorLog(QStringLiteral("library damaged: ") + file + QStringLiteral(" ") + r.errorString());
        return false;
    }
    // Only now are the old elements released; from here on nothing can fail.
    clear();
    m_elems = elems;
    // A library without a name takes that of its file, "basic" for "basic.rlib".
    m_name = name.isEmpty() ? QFileInfo(file).completeBaseName() : name;
    m_path = stored;
    m_file = file;
    return true;
}

bool JXLibrary::saveAs(const QString& file)
{
    if (file.isEmpty())
        return false;
    // save writes to m_file, so the new name is set first and put back if writing fails. After a
    // failure the library still belongs to its former file.
    const QString previous = m_file;
    m_file = file;
    if (save())
        return true;
    m_file = previous;
    return false;
}

bool JXLibrary::save()
{
    // A known file takes precedence; m_path is used only while the library has none.
    QString file = m_file;
    if (file.isEmpty()) {
        // a new library goes into the user's library folder
        const QString rel = relativeForm(m_path);
        if (rel.isEmpty())
            return false;
        // The path may hold subfolders, as in "./Basic/mine.rlib", so the parent folder is created
        // before writing.
        file = JXFilePathManager::configDir(QStringLiteral("library")) + rel;
        QDir().mkpath(QFileInfo(file).absolutePath());
    }
    QByteArray xml;
    JXArchive::ZipWriter zw;
    if (!zw.ok())
        return false;
    {
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("library"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("name"), m_name);
        for (int i = 0; i < m_elems.size(); ++i) {
            const JXLibElem* e = m_elems[i];
            w.writeStartElement(QStringLiteral("element"));
            w.writeAttribute(QStringLiteral("name"), e->name);
            w.writeAttribute(QStringLiteral("keywords"), e->keywords.join(QLatin1Char(';')));
            if (!e->pixmap.isNull()) {
                // The entry is named by position, "previews/3.png" for the fourth element, so
                // elements with equal names do not collide. The attribute must be written before
                // the text, since attributes can only follow a start tag.
                const QString entry = QStringLiteral("previews/%1.png").arg(i);
                QByteArray png;
                QBuffer buf(&png);
                buf.open(QIODevice::WriteOnly);
                e->pixmap.save(&buf, "PNG");
                zw.add(entry, png, false);
                w.writeAttribute(QStringLiteral("preview"), entry);
            }
            // writeCharacters escapes the item's markup, which is what lets readElementText return
            // it unchanged as plain text on loading.
            w.writeCharacters(e->xmlText);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndDocument();
    }
    QByteArray out;
    // library.xml goes in last because the loop above is what collects the preview entries it
    // refers to.
    if (!zw.add(QStringLiteral("library.xml"), xml, true, 6) || !zw.finish(out))
        return false;
    // QSaveFile replaces the target only on commit, so a failed write leaves the former library
    // file in place.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        return false;
    m_file = file;
    return true;
}

// ---- JXLibSearch -------------------------------------------------------------

bool JXLibSearch::load(const QString& indexPath)
{
    // Cleared before anything is read, so unlike loadFromFile a failed load leaves an empty index
    // and not the old one.
    m_entries.clear();
    QFile f(indexPath);
    if (f.size() > kMaxLibraryFile || !f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader r(&f);
    if (!rootStart(r) || r.name() != QLatin1String("libindex"))
        return false;
    QVector<Entry> entries;
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("library")) {
            r.skipCurrentElement();
            continue;
        }
        const QString path = r.attributes().value(QLatin1String("path")).toString();
        // The inner loop ends at the closing tag of its library element, and the outer loop goes
        // on with the next library.
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("element")) {
                const QXmlStreamAttributes a = r.attributes();
                Entry e;
                e.libPath = path;
                e.index = a.value(QLatin1String("index")).toInt();
                e.name = a.value(QLatin1String("name")).toString();
                e.keywords = splitKeywords(a.value(QLatin1String("keywords")).toString());
                entries.append(e);
            }
            // Runs for index entries too: the reader has to be moved past the element's end before
            // the next sibling can be read.
            r.skipCurrentElement();
        }
    }
    if (r.hasError()) {
        RuningLog::errorLog(QStringLiteral("library index damaged: ") + indexPath + QStringLiteral(" ") + r.errorString());
        return false;
    }
    m_entries = entries;
    return true;
}

bool JXLibSearch::save(const QString& indexPath) const
{
    QByteArray xml;
    {
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("libindex"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        // Holds the path of the library element being written; a null string means that none is
        // open yet.
        QString open;
        for (const Entry& e : m_entries) {
            // Neighbouring entries with the same path share one library element: paths a, a, b
            // give two of them. addLibrary appends a library's entries together, which keeps the
            // groups whole.
            if (e.libPath != open) {
                if (!open.isNull())
                    w.writeEndElement();
                w.writeStartElement(QStringLiteral("library"));
                w.writeAttribute(QStringLiteral("path"), e.libPath);
                open = e.libPath;
            }
            // An empty element needs no end tag, but its attributes must follow at once.
            w.writeEmptyElement(QStringLiteral("element"));
            w.writeAttribute(QStringLiteral("index"), QString::number(e.index));
            w.writeAttribute(QStringLiteral("name"), e.name);
            w.writeAttribute(QStringLiteral("keywords"), e.keywords.join(QLatin1Char(';')));
        }
        if (!open.isNull())
            w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }
    QSaveFile f(indexPath);
    return f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size() && f.commit();
}

// Appends without looking for earlier entries, so adding the same library twice lists its elements
// twice.
void JXLibSearch::addLibrary(const JXLibrary& lib)
{
    for (int i = 0; i < lib.size(); ++i) {
        const JXLibElem* el = lib.getAt(i);
        Entry e;
        e.libPath = lib.libPath();
        // The position is the only key back to the element; find passes it to getAt, so an index
        // is valid only while the library keeps its order.
        e.index = i;
        e.name = el->name;
        e.keywords = el->keywords;
        m_entries.append(e);
    }
}

int JXLibSearch::find(const QString& text, JXLibrary* result) const
{
    if (!result)
        return 0;
    // Splits at any run of whitespace; blank text gives no words and finds nothing, where an empty
    // word list would otherwise match every entry.
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return 0;
    // Libraries opened during this search, by path, so that each is read from disk at most once.
    QHash<QString, JXLibrary*> opened;
    int found = 0;
    for (const Entry& e : m_entries) {
        if (found >= kMaxResults)
            break;
        bool all = true;
        // Every word must occur somewhere, but not in the same place: "red car" matches an element
        // named "Sports car" with the keyword "red".
        for (const QString& w : words) {
            bool hit = e.name.contains(w, Qt::CaseInsensitive);
            for (int k = 0; !hit && k < e.keywords.size(); ++k)
                hit = e.keywords[k].contains(w, Qt::CaseInsensitive);
            if (!hit) {
                all = false;
                break;
            }
        }
        if (!all)
            continue;
        JXLibrary* lib = opened.value(e.libPath);
        // A library that failed to open is remembered as null, and contains tells that apart from
        // one not tried yet. Otherwise every further entry would read the bad file again.
        if (!opened.contains(e.libPath)) {
            lib = new JXLibrary;
            if (!lib->loadFromFile(e.libPath)) {
                delete lib;
                lib = nullptr;
            }
            opened.insert(e.libPath, lib);
        }
        const JXLibElem* src = lib ? lib->getAt(e.index) : nullptr;
        // Covers a library that could not be opened as well as an index position beyond its
        // present end; such entries are not counted.
        if (!src)
            continue;
        // The copy is owned by result, since the opened libraries and their elements are deleted
        // below. Hits are added to what result already holds.
        result->append(new JXLibElem(*src));
        ++found;
    }
    qDeleteAll(opened);
    return found;
}

// ---- LocalizeUtil ------------------------------------------------------------

namespace {

// Null until the first name is asked for; resetNameTable brings it back to null.
QHash<QString, QString>* s_names = nullptr;

QString langFile(const QString& stem)
{
    return stem + QLatin1Char('_') + JXVersion::langBrev() + QStringLiteral(".xml");
}

void loadNames(QHash<QString, QString>& out)
{
    for (const QString& folder : JXLibrary::libraryFolders()) {
        QFile f(folder + QLatin1Char('/') + langFile(QStringLiteral("names")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader r(&f);
        if (!rootStart(r) || r.name() != QLatin1String("names"))
            continue;
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("name")) {
                const QString key = r.attributes().value(QLatin1String("key")).toString();
                const QString text = r.attributes().value(QLatin1String("text")).toString();
                // The first text found for a key stays, so earlier folders override later ones;
                // entries with an empty key or text are skipped.
                if (!key.isEmpty() && !text.isEmpty() && !out.contains(key))
                    out.insert(key, text);
            }
            r.skipCurrentElement();
        }
    }
}

// every library file below the library folders, as stored paths
QStringList installedLibraries()
{
    QStringList out;
    for (const QString& folder : JXLibrary::libraryFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.jxt"), QStringLiteral("*.rlib")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = QStringLiteral("./") + QDir(folder).relativeFilePath(it.next());
            // A relative path present in two folders is listed once, because resolve would open
            // the file of the first folder for both.
            if (!out.contains(rel))
                out << rel;
        }
    }
    // Sorting makes the order independent of the file system, and with it the order of index
    // entries and search results.
    out.sort();
    return out;
}

} // namespace

QString LocalizeUtil::getLocalGallaryName(const QString& name)
{
    // Loads the table on first use. A later change of language has no effect until resetNameTable
    // is called.
    if (!s_names) {
        s_names = new QHash<QString, QString>;
        loadNames(*s_names);
    }
    // The name serves as its own fallback, so a missing translation shows the original text.
    return s_names->value(name, name);
}

void LocalizeUtil::resetNameTable()
{
    delete s_names;
    s_names = nullptr;
}

bool LocalizeUtil::generateLibSearchIndex(JXLibSearch* search)
{
    if (!search)
        return false;
    search->clear();
    // One library is open at a time; addLibrary copies just path, names and keywords, so the
    // pictures are freed after each round. A library that does not load is left out without
    // failing the run.
    for (const QString& path : installedLibraries()) {
        JXLibrary lib;
        if (lib.loadFromFile(path))
            search->addLibrary(lib);
    }
    return search->save(JXFilePathManager::configPath(langFile(QStringLiteral("index"))));
}

bool LocalizeUtil::generateLibNameTable()
{
    QStringList keys;
    for (const QString& path : installedLibraries()) {
        JXLibrary lib;
        if (!lib.loadFromFile(path))
            continue;
        keys << lib.libName();
        for (int i = 0; i < lib.size(); ++i)
            keys << lib.getAt(i)->name;
    }
    // Shared names are listed once, at their first place, and empty names are dropped because the
    // table loader ignores empty keys.
    keys.removeDuplicates();
    keys.removeAll(QString());
    QByteArray xml;
    {
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("names"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        for (const QString& k : keys) {
            w.writeEmptyElement(QStringLiteral("name"));
            w.writeAttribute(QStringLiteral("key"), k);
            // A name without a translation is written with itself as its text.
            w.writeAttribute(QStringLiteral("text"), getLocalGallaryName(k));
        }
        w.writeEndElement();
        w.writeEndDocument();
    }
    QSaveFile f(JXFilePathManager::configPath(langFile(QStringLiteral("names"))));
    return f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size() && f.commit();
}
