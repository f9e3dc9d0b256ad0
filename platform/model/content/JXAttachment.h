#pragma once
#include <QString>
#include <QVector>

class JXAttachment
{
public:
    QString name;
    QString path;      // file in the document's working folder
    // copy origin into folder as a sanitised single segment of name; "" on failure,
    // "exists" when that copy already exists
    static QString newTempPathFromOrigin(const QString& origin, const QString& name,
                                         const QString& folder);
    static QString sanitizeFileName(const QString& name);
    bool operator==(const JXAttachment& o) const { return name == o.name && path == o.path; }
};

class JXAttachmentSheet
{
public:
    JXAttachmentSheet() = default;
    JXAttachmentSheet(const JXAttachmentSheet& o) { assign(o, false); }
    JXAttachmentSheet& operator=(const JXAttachmentSheet& o) { assign(o, false); return *this; }
    ~JXAttachmentSheet() { clear(); }

    int count() const { return m_items.size(); }
    JXAttachment* getAt(int i) const { return i >= 0 && i < m_items.size() ? m_items[i] : nullptr; }
    void clear();
    void assign(const JXAttachmentSheet& o, bool toTopic);
    void appendAttachment(JXAttachment* a) { m_items.append(a); }
    JXAttachment* autoAddAttachment();
    bool deleteAttachment(int i);
    void exchange(int i, int j);
    bool operator==(const JXAttachmentSheet& o) const;
private:
    QVector<JXAttachment*> m_items;
};
