#pragma once
// Clip-art libraries: a library file (".jxt" or ".rlib": zip with
// "library.xml" and PNG previews; see resources/library/README.md) holds named elements, each an item in its string form
// (JXItem::toString / fromString) with keywords and a preview picture.
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>

class JXLibElem
{
public:
    QString xmlText;        // the item, JXItem::fromString form
    QPixmap pixmap;         // preview
    QString name;
    QStringList keywords;
};

class JXLibrary
{
public:
    JXLibrary() = default;
    ~JXLibrary();
    JXLibrary(const JXLibrary&) = delete;
    JXLibrary& operator=(const JXLibrary&) = delete;

    // Accepts a path relative to a library folder ("basic.rlib", "/Basic/basic.rlib"),
    // a stored "./..." path or what libPath() returned. Paths that leave the
    // library folders are refused. The second argument is not used.
    bool loadFromFile(const QString& path, const QString& = QString());
    // Writes the library back to the file it was loaded from (or setLibPath).
    bool save();
    // Writes the library to `file` and keeps it as the library's file.
    bool saveAs(const QString& file);

    // "./" + the path inside the library folder; stored by documents.
    QString libPath() const { return m_path; }
    QString libName() const { return m_name; }
    void setLibName(const QString& name) { m_name = name; }
    void setLibPath(const QString& path) { m_path = path; }
    bool isSearched() const { return m_searched; }
    void setSearched(bool searched) { m_searched = searched; }

    int size() const { return m_elems.size(); }
    JXLibElem* getAt(int i) const { return i >= 0 && i < m_elems.size() ? m_elems[i] : nullptr; }
    // takes ownership
    void append(JXLibElem* elem);
    void clear();

    // The folders searched for libraries: the program's "library" folder, the
    // shipped data's "library" folder and the user's configuration "library".
    static QStringList libraryFolders();
    // "<program folder>/library", where the shipped libraries and their list
    // file lie; setProgramFolder replaces the program folder (tests).
    static QString programLibraryFolder();
    static void setProgramFolder(const QString& folder);
    // The file a library path names, "" when refused or missing.
    static QString resolve(const QString& path, QString* storedForm = nullptr);

    static constexpr int kMaxElements = 5000;

private:
    QString m_path;
    QString m_name;
    QString m_file;          // absolute file behind m_path
    bool m_searched = false;
    QVector<JXLibElem*> m_elems;
};

// The search index over the installed libraries: library paths with the
// names and keywords of their elements.
class JXLibSearch
{
public:
    JXLibSearch() = default;

    bool load(const QString& indexPath);
    bool save(const QString& indexPath) const;
    // Adds the library's elements to the index.
    void addLibrary(const JXLibrary& lib);
    void clear() { m_entries.clear(); }
    int entryCount() const { return m_entries.size(); }

    // Fills `result` with copies of the elements whose name or keywords hold
    // every word of `text` (case-insensitive), in index order, at most
    // kMaxResults; returns the number found.
    int find(const QString& text, JXLibrary* result) const;

    static constexpr int kMaxResults = 200;

private:
    struct Entry
    {
        QString libPath;
        int index = 0;
        QString name;
        QStringList keywords;
    };
    QVector<Entry> m_entries;
};

class LocalizeUtil
{
public:
    // The library or element name in the program's language (the name table
    // "library/names_<lang>.xml"), else the name itself.
    static QString getLocalGallaryName(const QString& name);
    // Indexes every library of the library folders into
    // configPath("index_<lang>.xml"); false when it could not be written.
    static bool generateLibSearchIndex(JXLibSearch* search);
    // Writes configPath("names_<lang>.xml") listing every library and element
    // name with its present display name (a table for translators).
    static bool generateLibNameTable();
    // Forgets the loaded name table (tests, language change).
    static void resetNameTable();
};
