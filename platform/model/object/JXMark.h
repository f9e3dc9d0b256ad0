#pragma once
#include "JXItem.h"

class JXMarkData;

// A mark or tag on a topic (kind 26, child of the topic).
class JXMark : public JXItem
{
public:
    JXMark() : JXItem(26) {}
    JXMark(const QString& group, const QString& name) : JXItem(26), m_group(group), m_name(name) {}
    JXMark* objToMark() override { return this; }

    QString groupName() const { return m_group; }
    QString markName() const { return m_name; }
    void updateMarkData(const QString& group, const QString& name) { m_group = group; m_name = name; }
    bool isTextMark() const;
    void setTextMark(bool t) { m_isText = t; }
    JXMarkData* markData() const;
    // Text a tag shows: its name, after its group's name while the document
    // shows group names (not for resource tags).
    QString tagLabel() const;
    QSizeF displaySize() const { return m_size; }
    void addToShape(JXMMShape* topic, bool, bool);
    // Set while the tag is a hit of the tag search (drawn highlighted).
    bool isFindHit() const { return m_findHit; }
    void setFindHit(bool on) { m_findHit = on; }

private:
    QString m_group;
    QString m_name;
    bool m_isText = false;
    bool m_findHit = false;
};
