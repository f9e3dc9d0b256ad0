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

// A text member that reads both as a field (`g->displayName = "x"`) and as a
// call (`g->displayName()`).
class MarkText : public QString
{
public:
    MarkText() = default;
    MarkText(const QString& s) : QString(s) {}
    MarkText(const char* s) : QString(QString::fromUtf8(s)) {}
    MarkText& operator=(const QString& s)
    {
        QString::operator=(s);
        return *this;
    }
    MarkText& operator=(const char* s) { return *this = QString::fromUtf8(s); }
    QString& operator()() { return *this; }
    const QString& operator()() const { return *this; }
};
