#pragma once
#include <QString>
#include <QVector>

// Recent files and folders, stored in configPath("recentfiles.xml").
// Pinned entries come first, then the most recent first. Every change is saved.
class JXRecentFileManager
{
public:
    struct RecFileInfo
    {
        bool isTop = false;
        unsigned int type = 1; // 1 local, 2 personal cloud, 3 team cloud, 4 Google Drive, 5 Dropbox
        QString name;
        QString location;
        QString path;
    };

    JXRecentFileManager();

    static bool s_isLoaded;
    bool load();
    bool save();
    bool isLoaded() const { return m_loaded; }
    QString filePath() const;

    // kind 1 local, 2 personal cloud, 3 team folder, 0 drive file; text = location label.
    void addOpenFileInfo(const QString& path, int kind, const QString& text);
    void addSaveFileInfo(const QString& path, int kind, const QString& text);

    QVector<RecFileInfo> getRecentFiles();
    QVector<RecFileInfo> getRecentFolder();

    void delRecentFile(int e);
    void delRecentFolder(int e);
    // Pin; true when the entry was not pinned before.
    bool moveRecentFileTop(int e);
    bool moveRecentFolderTop(int e);
    void moveRecentFileNotTop(int e);
    void moveRecentFolderNotTop(int e);

    // Remembers the folder of path (a folder path is kept as is).
    void setRecentFileFolder(const QString& path);
    QString recentFileFolder();
    void setSymbolFolder(const QString& path);
    QString symbolFolder();

    // Longest list kept (JXConfig::recentFileCount).
    void setMaxCount(int count);
    int maxCount() const { return m_maxCount; }

    void clearAll();

private:
    void ensureLoaded();
    void addEntry(const QString& path, int kind, const QString& text);
    static void putFront(QVector<RecFileInfo>& list, const RecFileInfo& info);
    static bool pin(QVector<RecFileInfo>& list, int e);
    static void unpin(QVector<RecFileInfo>& list, int e);
    void cut(QVector<RecFileInfo>& list) const;
    static QString folderOf(const QString& path);

    QVector<RecFileInfo> m_files;
    QVector<RecFileInfo> m_folders;
    QString m_fileFolder;
    QString m_symbolFolder;
    int m_maxCount = 20;
    bool m_loaded = false;
};

using RecFileInfo = JXRecentFileManager::RecFileInfo;
