#pragma once
#include <QDomDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

// Owner of the XML parts kept for writing back (unknown attributes and
// elements); a copy outlives the document it was read from.
inline QDomElement keepElement(const QDomElement& e)
{
    static QDomDocument* holder = new QDomDocument;
    static QMutex mutex; // the mark sheet may be read on the start-up thread
    QMutexLocker lock(&mutex);
    return holder->importNode(e, true).toElement();
}

// The text without the characters an XML file cannot hold (typed or pasted
// control characters would make "marksheet.xml" and documents unreadable).
inline QString markXmlLegal(const QString& s)
{
    auto legal = [](ushort u) { return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF); };
    int i = 0;
    while (i < s.size() && legal(s.at(i).unicode()))
        ++i;
    if (i == s.size())
        return s;
    QString out = s.left(i);
    for (; i < s.size(); ++i)
        if (legal(s.at(i).unicode()))
            out += s.at(i);
    return out;
}

// A text member that reads both as a field (`g->displayName = "x"`) and as a
// call (`g->displayName()`).
class MarkText : public QString
{
public:
    MarkText() = default;
    MarkText(const QString& s) : QString(markXmlLegal(s)) {}
    MarkText(const char* s) : QString(markXmlLegal(QString::fromUtf8(s))) {}
    MarkText& operator=(const QString& s)
    {
        QString::operator=(markXmlLegal(s));
        return *this;
    }
    MarkText& operator=(const char* s) { return *this = QString::fromUtf8(s); }
    QString& operator()() { return *this; }
    const QString& operator()() const { return *this; }
};
