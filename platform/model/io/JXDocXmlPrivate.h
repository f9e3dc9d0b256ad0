#pragma once
// Internal writer/reader of the document XML (friends of the object classes).
#include "JXDocXml.h"
#include <QSet>
#include <functional>
#include <memory_resource>
#include <unordered_set>
#include <vector>

class JXPaint;
class JXLineFormat;
class JXShadow;
class JXShape;
class JXText;
class JXTable;
class JXImage;
class JXMMShape;
class JXOpeObject;
namespace btdp { struct DLinkedNodeInfo; }

class JXDocXmlWriter
{
public:
    static void writeUnknownAttrs(QXmlStreamWriter& w, const JXObject* o);
    static void writeUnknownElements(QXmlStreamWriter& w, const JXObject* o);
    static void writePaint(QXmlStreamWriter& w, const char* tag, const JXPaint& p, JXResourceSet& res);
    static void writeLine(QXmlStreamWriter& w, const JXLineFormat& l, JXResourceSet& res);
    static void writeShadow(QXmlStreamWriter& w, const JXShadow& s);
    static void writeShapeFormat(QXmlStreamWriter& w, const JXShape* s, JXResourceSet& res);
    static void writeNode(QXmlStreamWriter& w, const char* tag, const btdp::DLinkedNodeInfo& n, uint owner);
    static void writeText(QXmlStreamWriter& w, const JXText* t);
    static void writeTable(QXmlStreamWriter& w, const JXTable* t);
    static void writeGeometry(QXmlStreamWriter& w, const JXOpeObject* o);
    static void writeImage(QXmlStreamWriter& w, const JXImage* img, JXResourceSet& res, const char* tag);
    static void writeMarks(QXmlStreamWriter& w, const JXItem* item);
    static void writeTopicBody(QXmlStreamWriter& w, const JXMMShape* t, JXResourceSet& res);
    static void writeTopic(QXmlStreamWriter& w, const JXMMShape* t, JXResourceSet& res, bool withSubTopics,
                           QSet<uint>* written);
    static void writeOther(QXmlStreamWriter& w, const JXItem* item, JXResourceSet& res);
    static void writePageBody(QXmlStreamWriter& w, const JXPage* p, JXResourceSet& res, bool withShapes = true);
    // The page body in three parts: its properties, its shapes
    // (PageShapesWriter), then slides, links and the z-order.
    static void writePageHead(QXmlStreamWriter& w, const JXPage* p, JXResourceSet& res);
    static void writePageTail(QXmlStreamWriter& w, const JXPage* p, JXResourceSet& res, bool withShapes);
    static void writeDocExtras(QXmlStreamWriter& w, JXDocument* doc, JXResourceSet& res);
    static QString docUnknown(JXDocument* doc);
};

// Writes a page's shapes (topic trees from their roots, then everything
// else in z-order) an object at a time, so that the writing can stop and go
// on later. Between calls it keeps ids, not pointers.
class PageShapesWriter
{
public:
    explicit PageShapesWriter(const JXPage* page);
    enum Result { More, Done, Lost };
    // Writes at least one object, then goes on while goOn() is true. Lost
    // when the page lost or gained objects since the writing began.
    Result write(QXmlStreamWriter& w, JXResourceSet& res, const std::function<bool()>& goOn);

private:
    void openTopic(QXmlStreamWriter& w, const JXMMShape* t, JXResourceSet& res);

    struct Open
    {
        uint id;
        int next; // the next sub-topic to look at
    };
    const JXPage* m_page;
    size_t m_count;
    int m_pass = 0; // 0: topic trees, 1: the rest
    size_t m_index = 0;
    std::vector<Open> m_open; // topics whose element is open
    // freed at once: node by node, a set of every topic takes the GUI thread
    // several milliseconds to free
    std::pmr::monotonic_buffer_resource m_pool;
    std::pmr::unordered_set<uint> m_written{&m_pool};
};

class JXDocXmlReader
{
public:
    struct Ctx
    {
        JXPage* page = nullptr;
        JXDocument* doc = nullptr;
        JXResourceLookup res;
        bool keepIds = true;
        QHash<uint, uint>* idMap = nullptr;   // old -> new ids (when not keeping)
        bool repaired = false;
        QString workFolder;                   // attachments and mark icons go here
    };
    static JXItem* readElement(QXmlStreamReader& r, Ctx& c, JXMMShape* parentTopic, bool addToPage);
    static void readTopicInto(QXmlStreamReader& r, Ctx& c, JXMMShape* t, bool readSubTopics);
    static void readOtherInto(QXmlStreamReader& r, Ctx& c, JXItem* item);
    static void readImageStateInto(QXmlStreamReader& r, Ctx& c, JXImage* img);
    static void readPage(QXmlStreamReader& r, Ctx& c, JXPage* p);
    static void readPageProps(QXmlStreamReader& r, Ctx& c, JXPage* p, bool propsOnly);
    static void readDocExtras(QXmlStreamReader& r, Ctx& c, JXDocument* doc);
    static void resetTopic(JXMMShape* t);
};
