#include "GCustomShortcut.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeySequence>
#include <QSaveFile>
#include <QShortcut>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
GCustomShortcut* g_instance = nullptr;

QString tablePath(const QString& path)
{
    return path.isEmpty() ? JXFilePathManager::configPath(QStringLiteral("shortcuts.xml")) : path;
}

bool attrTrue(const QXmlStreamAttributes& a, const char* name, bool fallback)
{
    const QString v = a.value(QLatin1String(name)).toString().trimmed().toLower();
    if (v.isEmpty())
        return fallback;
    return v == QLatin1String("true") || v == QLatin1String("1");
}
}

GCustomShortcut::GCustomShortcut(QObject* parent)
    : QObject(parent)
{
}

GCustomShortcut* GCustomShortcut::instance()
{
    if (!g_instance) {
        g_instance = new GCustomShortcut(QCoreApplication::instance());
        g_instance->load();
        QObject::connect(g_instance, &QObject::destroyed, [] { g_instance = nullptr; });
    }
    return g_instance;
}

void GCustomShortcut::resetInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

QMap<QString, QStringList> GCustomShortcut::defaultKeys()
{
    static const QMap<QString, QStringList> table = {
        {"SelectArrow", {"Up"}}, {"SelectLevelFirst", {"Home"}}, {"SelectLevelLast", {"End"}},
        {"SelectMainIdea", {"Ctrl+Home"}}, {"SelectOther", {"Shift+Up"}}, {"SelectLvOther", {"Shift+Alt+Up"}},
        {"SelectSameLevel", {"Ctrl+Shift+A"}}, {"SelectNextLevel", {"Ctrl+Alt+A"}},
        {"TopicMovePrior", {"Ctrl+Shift+Up"}}, {"TopicMoveNext", {"Ctrl+Shift+Down"}},
        {"TopicMoveTop", {"Ctrl+Shift+Home"}}, {"TopicMoveBottom", {"Ctrl+Shift+End"}},
        {"CopyTopicUp", {"Ctrl+Alt+Up"}}, {"CopyTopicDown", {"Ctrl+Alt+Down", "Ctrl+D"}},
        {"Delete", {"Backspace"}}, {"DeleteSelect", {"Shift+Del"}}, {"MapFoldCentered", {"Ctrl+F3"}},
        {"EditCursorBegin", {"Shift+Space"}}, {"EditSelectAll", {"F2"}}, {"AddSecWeight", {"Alt+."}},
        {"MinusSecWeight", {"Alt+,"}}, {"HightTextCol", {"Ctrl+Alt+D"}}, {"LaserPointer", {"Ctrl+L"}},
        {"ColorPencil", {"Ctrl+P"}}, {"FullDrawRect", {"Ctrl+Shift+R"}}, {"FullDrawEllipes", {"Ctrl+Shift+E"}},
        {"FullDrawArrow", {"Ctrl+Shift+W"}}, {"FullEraser", {"Ctrl+E"}}, {"EraseAllTraces", {"E"}},
        {"ShowIdeaPanel", {"Ctrl+F9"}}, {"ShowTimerPanel", {"Ctrl+F10"}}, {"FormatBrush", {"Ctrl+Shift+C"}},
        {"AddFloating", {"Alt+F"}}, {"AddMutipleTopic", {"Ctrl+M"}}, {"AddRelationship", {"Ctrl+R"}},
        {"AddRelatStraight", {"Ctrl+Shift+R"}}, {"AddBoundary", {"Ctrl+Shift+B"}}, {"AddSummary", {"Ctrl+]"}},
        {"AddHyperlink", {"Ctrl+K"}}, {"AddAttachment", {"Ctrl+H"}}, {"AddNote", {"Ctrl+T"}},
        {"Find", {"Ctrl+F"}}, {"AddFormula", {"Ctrl+Shift+L"}}, {"AddPicture", {"Ctrl+Shift+P"}},
        {"AddComment", {"Ctrl+Shift+T"}}, {"AddNumber", {"Ctrl+Shift+U"}}, {"MapFitPageWidth", {"Alt+F3"}},
        {"MapFitWholePage", {"Shift+Alt+F3"}}, {"FocusOnTopic", {"F3"}}, {"DrillOrNotDrill", {"F4"}},
        {"DisplayBranch", {"Alt+D"}}, {"ShowOutlinePanel", {"Ctrl+Shift+M", "F10"}},
    };
    return table;
}

bool GCustomShortcut::load(const QString& path)
{
    QFile f(tablePath(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QMap<QString, Entry> read;
    QXmlStreamReader xml(&f);
    Entry* current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Shortcut")) {
            const QXmlStreamAttributes a = xml.attributes();
            Entry e;
            e.id = a.value(QLatin1String("Name")).toString();
            if (e.id.isEmpty()) {
                current = nullptr;
                continue;
            }
            e.canSet = attrTrue(a, "CanSet", true);
            e.enabled = attrTrue(a, "Enabled", true);
            e.conflict = attrTrue(a, "Conflict", false);
            e.hotConflict = attrTrue(a, "HotConflict", false);
            read.insert(e.id, e);
            current = &read[e.id];
        } else if (xml.isStartElement() && xml.name() == QLatin1String("Key") && current) {
            current->keys << xml.readElementText().trimmed();
        }
    }
    if (xml.hasError()) {
        RuningLog::errorLog(QStringLiteral("shortcuts.xml unreadable: %1").arg(xml.errorString()));
        return false;
    }
    m_entries = read;
    return true;
}

bool GCustomShortcut::save(const QString& path) const
{
    QSaveFile f(tablePath(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&f);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Shortcuts"));
    auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    for (const Entry& e : m_entries) {
        xml.writeStartElement(QStringLiteral("Shortcut"));
        xml.writeAttribute(QStringLiteral("Name"), e.id);
        xml.writeAttribute(QStringLiteral("CanSet"), b(e.canSet));
        xml.writeAttribute(QStringLiteral("Enabled"), b(e.enabled));
        xml.writeAttribute(QStringLiteral("Conflict"), b(e.conflict));
        xml.writeAttribute(QStringLiteral("HotConflict"), b(e.hotConflict));
        for (const QString& k : e.keys)
            xml.writeTextElement(QStringLiteral("Key"), k);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return f.commit();
}

const GCustomShortcut::Entry* GCustomShortcut::entry(const QString& id) const
{
    auto it = m_entries.constFind(id);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

void GCustomShortcut::setEntry(const Entry& e)
{
    m_entries.insert(e.id, e);
    for (int i = m_registered.size() - 1; i >= 0; --i) {
        if (!m_registered[i].shortcut) {
            m_registered.removeAt(i);
            continue;
        }
        if (m_registered[i].id == e.id)
            applyKey(m_registered[i].shortcut, e.id, m_registered[i].keyIndex);
    }
    for (int i = m_actions.size() - 1; i >= 0; --i) {
        if (!m_actions[i].action) {
            m_actions.removeAt(i);
            continue;
        }
        if (m_actions[i].bind && m_actions[i].id == e.id)
            applyActionKeys(m_actions[i].action, e.id);
    }
    emit changed(e.id);
}

bool GCustomShortcut::customKey(const QString& id, int keyIndex, QString* key) const
{
    const Entry* e = entry(id);
    if (!e || !e->canSet || e->conflict || e->hotConflict || keyIndex < 0 || keyIndex >= e->keys.size())
        return false;
    if (key)
        *key = e->enabled ? e->keys.at(keyIndex) : QString();
    return true;
}

bool GCustomShortcut::applyKey(QShortcut* shortcut, const QString& id, int keyIndex)
{
    QString key;
    if (!shortcut || !customKey(id, keyIndex, &key))
        return false;
    shortcut->setKey(QKeySequence::fromString(key, QKeySequence::PortableText));
    m_applied.insert(id, key);
    return true;
}

void GCustomShortcut::registerShortcut(QShortcut* shortcut, const QString& id, int keyIndex)
{
    if (!shortcut)
        return;
    shortcut->setWhatsThis(id);
    m_registered.append({shortcut, id, keyIndex});
    applyKey(shortcut, id, keyIndex);
}

bool GCustomShortcut::applyActionKeys(QAction* action, const QString& id)
{
    QList<QKeySequence> keys;
    bool custom = false;
    for (int i = 0; i < 2; ++i) {
        QString key;
        if (!customKey(id, i, &key))
            continue;
        custom = true;
        if (!key.isEmpty())
            keys << QKeySequence::fromString(key, QKeySequence::PortableText);
    }
    if (!custom)
        return false;
    action->setShortcuts(keys);
    action->setData(keys.isEmpty() ? QString()
                                   : QStringLiteral("\t") + keys.first().toString(QKeySequence::NativeText));
    m_applied.insert(id, keys.isEmpty() ? QString() : keys.first().toString(QKeySequence::PortableText));
    return true;
}

void GCustomShortcut::applyActionShortcut(QAction* action, const QString& id)
{
    if (!action)
        return;
    action->setWhatsThis(id);
    m_actions.append({action, id, true});
    applyActionKeys(action, id);
}

void GCustomShortcut::registerAction(QAction* action, const QString& id)
{
    if (!action)
        return;
    action->setWhatsThis(id);
    m_actions.append({action, id, false});
}

QString GCustomShortcut::shortcutText(const QString& id) const
{
    const Entry* e = entry(id);
    if (e)
        return e->keys.isEmpty() ? QString() : e->keys.first();
    return defaultKeys().value(id).value(0);
}

bool GCustomShortcut::deleteKeyChanged() const
{
    const Entry* e = entry(QStringLiteral("DeleteSelect"));
    return e && !e->keys.isEmpty() && !e->keys.first().isEmpty()
        && QKeySequence::fromString(e->keys.first(), QKeySequence::PortableText)
               != QKeySequence(Qt::SHIFT | Qt::Key_Delete);
}
