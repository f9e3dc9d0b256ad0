/*
 * Manages an ordered list of mark groups: it fills the list from built-in tables or an XML file,
 * saves it, and answers lookups by key. One shared instance serves the program, and further sheets
 * act as working copies for editing. assignCustomGroup fills such a copy with clones that remember
 * their origin, and modifyGroup later compares those origins with the program's groups to find
 * what was deleted, renamed or added. The resulting changes go to applyToOpenDocuments. A sheet
 * owns its groups, and changing the group list of the shared instance invalidates the topic
 * counts.
 */
#include "JXMarkSheet.h"

#include "JXFilePathManager.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "MarkText.h"
#include "RuningLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>

bool JXMarkSheet::s_isLoaded = false;
// Must contain %1. Without it validGroupDisplayName would try the same caption again and again and
// could not end once that caption is taken.
QString JXMarkSheet::s_groupNameFormat = QStringLiteral("Group %1");

namespace {

// Static description of a built-in group. The texts are stored untranslated and looked up by
// makeBuiltIn, so the language in use at that moment applies.
struct BuiltIn
{
    const char* group;
    const char* display;
    bool exclusive;
    QVector<QPair<const char*, const char*>> marks; // name, display
};

// The resource entry must stay last, because ensureFixedGroups and mergeResource fetch it with
// last(). The order of the progress marks matters as well, since makeBuiltIn derives their
// fraction from the position.
const QVector<BuiltIn>& builtIns()
{
    static const QVector<BuiltIn> list{
        {"priority", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority"), true,
         {{"1", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 1")}, {"2", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 2")},
          {"3", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 3")}, {"4", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 4")},
          {"5", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 5")}, {"6", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 6")},
          {"7", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 7")}, {"8", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 8")},
          {"9", QT_TRANSLATE_NOOP("JXMarkSheet", "Priority 9")}}},
        {"progress", QT_TRANSLATE_NOOP("JXMarkSheet", "Progress"), true,
         {{"1", "0%"}, {"2", "12.5%"}, {"3", "25%"}, {"4", "37.5%"}, {"5", "50%"}, {"6", "62.5%"}, {"7", "75%"},
          {"8", "87.5%"}, {"9", "100%"}}},
        {"flag", QT_TRANSLATE_NOOP("JXMarkSheet", "Flag"), false,
         {{"red", QT_TRANSLATE_NOOP("JXMarkSheet", "Red Flag")}, {"orange", QT_TRANSLATE_NOOP("JXMarkSheet", "Orange Flag")},
          {"yellow", QT_TRANSLATE_NOOP("JXMarkSheet", "Yellow Flag")}, {"green", QT_TRANSLATE_NOOP("JXMarkSheet", "Green Flag")},
          {"blue", QT_TRANSLATE_NOOP("JXMarkSheet", "Blue Flag")}, {"purple", QT_TRANSLATE_NOOP("JXMarkSheet", "Purple Flag")},
          {"gray", QT_TRANSLATE_NOOP("JXMarkSheet", "Gray Flag")}}},
        {"star", QT_TRANSLATE_NOOP("JXMarkSheet", "Star"), false,
         {{"red", QT_TRANSLATE_NOOP("JXMarkSheet", "Red Star")}, {"orange", QT_TRANSLATE_NOOP("JXMarkSheet", "Orange Star")},
          {"yellow", QT_TRANSLATE_NOOP("JXMarkSheet", "Yellow Star")}, {"green", QT_TRANSLATE_NOOP("JXMarkSheet", "Green Star")},
          {"blue", QT_TRANSLATE_NOOP("JXMarkSheet", "Blue Star")}, {"purple", QT_TRANSLATE_NOOP("JXMarkSheet", "Purple Star")},
          {"gray", QT_TRANSLATE_NOOP("JXMarkSheet", "Gray Star")}}},
        {"smiley", QT_TRANSLATE_NOOP("JXMarkSheet", "Smiley"), false,
         {{"smile", QT_TRANSLATE_NOOP("JXMarkSheet", "Smile")}, {"laugh", QT_TRANSLATE_NOOP("JXMarkSheet", "Laugh")},
          {"neutral", QT_TRANSLATE_NOOP("JXMarkSheet", "Neutral")}, {"sad", QT_TRANSLATE_NOOP("JXMarkSheet", "Sad")},
          {"angry", QT_TRANSLATE_NOOP("JXMarkSheet", "Angry")}, {"surprise", QT_TRANSLATE_NOOP("JXMarkSheet", "Surprise")},
          {"wink", QT_TRANSLATE_NOOP("JXMarkSheet", "Wink")}}},
        {"people", QT_TRANSLATE_NOOP("JXMarkSheet", "People"), false,
         {{"red", QT_TRANSLATE_NOOP("JXMarkSheet", "Red Person")}, {"orange", QT_TRANSLATE_NOOP("JXMarkSheet", "Orange Person")},
          {"yellow", QT_TRANSLATE_NOOP("JXMarkSheet", "Yellow Person")}, {"green", QT_TRANSLATE_NOOP("JXMarkSheet", "Green Person")},
          {"blue", QT_TRANSLATE_NOOP("JXMarkSheet", "Blue Person")}, {"purple", QT_TRANSLATE_NOOP("JXMarkSheet", "Purple Person")},
          {"gray", QT_TRANSLATE_NOOP("JXMarkSheet", "Gray Person")}}},
        {"arrow", QT_TRANSLATE_NOOP("JXMarkSheet", "Arrow"), false,
         {{"up", QT_TRANSLATE_NOOP("JXMarkSheet", "Up")}, {"up-right", QT_TRANSLATE_NOOP("JXMarkSheet", "Up Right")},
          {"right", QT_TRANSLATE_NOOP("JXMarkSheet", "Right")}, {"down-right", QT_TRANSLATE_NOOP("JXMarkSheet", "Down Right")},
          {"down", QT_TRANSLATE_NOOP("JXMarkSheet", "Down")}, {"down-left", QT_TRANSLATE_NOOP("JXMarkSheet", "Down Left")},
          {"left", QT_TRANSLATE_NOOP("JXMarkSheet", "Left")}, {"up-left", QT_TRANSLATE_NOOP("JXMarkSheet", "Up Left")}}},
        {"symbol", QT_TRANSLATE_NOOP("JXMarkSheet", "Symbols"), false,
         {{"check", QT_TRANSLATE_NOOP("JXMarkSheet", "Done")}, {"cross", QT_TRANSLATE_NOOP("JXMarkSheet", "Cancelled")},
          {"question", QT_TRANSLATE_NOOP("JXMarkSheet", "Question")}, {"warning", QT_TRANSLATE_NOOP("JXMarkSheet", "Warning")},
          {"info", QT_TRANSLATE_NOOP("JXMarkSheet", "Information")}, {"plus", QT_TRANSLATE_NOOP("JXMarkSheet", "Pro")},
          {"minus", QT_TRANSLATE_NOOP("JXMarkSheet", "Con")}, {"heart", QT_TRANSLATE_NOOP("JXMarkSheet", "Favourite")},
          {"idea", QT_TRANSLATE_NOOP("JXMarkSheet", "Idea")}, {"clock", QT_TRANSLATE_NOOP("JXMarkSheet", "Time")}}},
        {"resource", QT_TRANSLATE_NOOP("JXMarkSheet", "Resource"), false, {}},
    };
    return list;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("JXMarkSheet", text);
}

// Builds a new group that the caller owns. Of the built-ins only resource is a text group, so its
// resource and leading flags are simply copied from the text flag.
JXMarkGroup* makeBuiltIn(const BuiltIn& b)
{
    const QString name = QLatin1String(b.group);
    auto* g = new JXMarkGroup(name == QLatin1String("resource"));
    g->name = name;
    g->displayName = tr(b.display);
    g->m_isMutex = b.exclusive;
    g->m_isResource = g->m_isText;
    g->m_isLeading = g->m_isText;
    int i = 0;
    for (const auto& m : b.marks) {
        // Not null as long as the mark keys within one table entry differ.
        JXMarkData* d = g->createMarkData(QLatin1String(m.first));
        d->displayName = tr(m.second);
        // Group and mark key form the resource path, for example ":/marks/flag/red.svg".
        d->path = QStringLiteral(":/marks/%1/%2.svg").arg(name, QLatin1String(m.first));
        if (name == QLatin1String("progress"))
            d->percent = i / 8.0;
        ++i;
    }
    return g;
}

} // namespace

JXMarkSheet::~JXMarkSheet()
{
    clear(true);
}

// Many methods compare this with the address of this instance, because only its changes have to
// invalidate the topic counts.
JXMarkSheet& JXMarkSheet::getInstance()
{
    static JXMarkSheet sheet;
    return sheet;
}

// Gives an empty string for a key that is not built in.
QString JXMarkSheet::builtInDisplayName(const QString& group)
{
    for (const BuiltIn& b : builtIns())
        if (group == QLatin1String(b.group))
            return tr(b.display);
    return QString();
}

void JXMarkSheet::createBuiltInGroups()
{
    clear(true);
    for (const BuiltIn& b : builtIns())
        m_groups.append(makeBuiltIn(b));
}

// Repairs the list after loading, since a file may lack these groups or hold them in another
// order. Groups already present are moved, not rebuilt, so their loaded content stays.
void JXMarkSheet::ensureFixedGroups()
{
    // priority and progress are groups 0 and 1; resource may sit anywhere.
    const char* fixed[] = {"priority", "progress"};
    for (int i = 0; i < 2; ++i) {
        JXMarkGroup* g = groupByName(QLatin1String(fixed[i]));
        if (!g) {
            for (const BuiltIn& b : builtIns())
                if (qstrcmp(b.group, fixed[i]) == 0)
                    g = makeBuiltIn(b);
            // The index is valid even in an empty list: priority goes in at 0 first, so there is
            // at least one entry when progress goes in at 1.
            m_groups.insert(i, g);
        } else {
            m_groups.move(m_groups.indexOf(g), i);
        }
    }
    if (!groupByName(QStringLiteral("resource")))
        m_groups.append(makeBuiltIn(builtIns().last()));
}

// Leaves a usable sheet in every case. A missing file counts as success and gives the built-in
// groups; false means that a file existed but could not be used.
bool JXMarkSheet::load(const QString& fileName)
{
    clear(true);
    m_unknown.clear();
    const QString path = JXFilePathManager::configPath(fileName);
    bool good = true;
    if (!QFile::exists(path)) {
        createBuiltInGroups();
    } else {
        QDomDocument doc;
        QString error;
        bool ok = JXFilePathManager::loadXmlFile(doc, path, &error);
        if (ok && doc.documentElement().tagName() != QLatin1String("marksheet")) {
            ok = false;
            error = QStringLiteral("not a mark sheet");
        }
        if (!ok) {
            good = false;
            const QString aside = path + QStringLiteral(".bad");
            // QFile::rename does not overwrite, so an earlier ".bad" file has to go first.
            QFile::remove(aside);
            const bool kept = QFile::rename(path, aside);
            RuningLog::errorLog(QStringLiteral("marks: %1 is unreadable (%2); built-in groups used%3")
                                    .arg(path, error, kept ? QStringLiteral(", file kept as ") + aside : QString()));
            createBuiltInGroups();
        } else {
            for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                if (e.tagName() != QLatin1String("group")) {
                    // Foreign elements are kept so that save can write them back instead of losing
                    // them.
                    m_unknown.append(keepElement(e));
                    continue;
                }
                JXMarkGroup* g = JXMarkGroup::fromXml(e);
                // The key must be present and unique because groupByName finds only the first
                // match. The rejected group is not in the list yet, so it has to be deleted here.
                if (g->name.isEmpty() || groupByName(g->name)) {
                    RuningLog::errorLog(QStringLiteral("marks: group \"%1\" skipped (no or duplicate name)").arg(g->name));
                    delete g;
                    continue;
                }
                m_groups.append(g);
            }
        }
    }
    ensureFixedGroups();
    s_isLoaded = true;
    return good;
}

// Groups that came with a document are left out. Kept foreign elements follow after the groups,
// whatever their place in the loaded file was.
bool JXMarkSheet::save(const QString& fileName)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("marksheet"));
    root.setAttribute(QStringLiteral("version"), 1);
    doc.appendChild(root);
    for (const JXMarkGroup* g : m_groups)
        if (!g->m_isDocument)
            root.appendChild(g->toXml(doc));
    for (const QDomElement& e : m_unknown)
        root.appendChild(doc.importNode(e, true));

    const QString path = JXFilePathManager::configPath(fileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous file as
    // it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(doc.toByteArray(1)) < 0 || !out.commit()) {
        RuningLog::errorLog(QStringLiteral("marks: cannot write %1: %2").arg(path, out.errorString()));
        return false;
    }
    return true;
}

// With del false the groups are only dropped from the list, and the caller must hold and delete
// them.
void JXMarkSheet::clear(bool del)
{
    if (del)
        qDeleteAll(m_groups);
    m_groups.clear();
    if (this == &getInstance())
        invalidateShapeIds();
}

// Deletes the files in the "Marks" folder that no mark of this sheet uses. Run it only when the
// sheet holds its full set of groups, or pictures still needed would go. Subfolders are not
// entered.
void JXMarkSheet::clearUserFolder()
{
    const QString folder = JXFilePathManager::configDir(QStringLiteral("Marks"));
    QSet<QString> used;
    // Both sides are compared as absolute paths, since a mark may store its picture relative to
    // the configuration folder.
    for (const JXMarkGroup* g : m_groups)
        for (const JXMarkData* m : g->marks())
            used.insert(QFileInfo(m->filePath()).absoluteFilePath());
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : files) {
        if (!used.contains(f.absoluteFilePath()))
            QFile::remove(f.absoluteFilePath());
    }
}

// Puts icon groups before text groups; the stable partition keeps the order within each kind.
void JXMarkSheet::order()
{
    std::stable_partition(m_groups.begin(), m_groups.end(), [](const JXMarkGroup* g) { return !g->m_isText; });
}

QStringList JXMarkSheet::groupNames() const
{
    QStringList names;
    for (const JXMarkGroup* g : m_groups)
        names.append(g->name);
    return names;
}

JXMarkGroup* JXMarkSheet::groupByName(const QString& name) const
{
    for (JXMarkGroup* g : m_groups)
        if (g->name == name)
            return g;
    return nullptr;
}

JXMarkData* JXMarkSheet::markByName(const QString& group, const QString& mark) const
{
    const JXMarkGroup* g = groupByName(group);
    return g ? g->markByName(mark) : nullptr;
}

// Takes ownership. An empty or taken key is replaced, so callers must read the group's name
// afterwards instead of relying on the one they set.
void JXMarkSheet::addMarkGroup(JXMarkGroup* group)
{
    if (!group || m_groups.contains(group))
        return;
    if (group->name.isEmpty() || groupByName(group->name))
        group->name = validGroupName(group->name);
    m_groups.append(group);
    if (this == &getInstance())
        invalidateShapeIds();
}

// Deletes the group, so pointers to it and to its marks are invalid afterwards. A group that is
// not in the list is not deleted.
void JXMarkSheet::removeMarkGroup(JXMarkGroup* group)
{
    if (m_groups.removeOne(group))
        delete group;
    if (this == &getInstance())
        invalidateShapeIds();
}

bool JXMarkSheet::markMoveUp(const QString& group, const QString& markName)
{
    JXMarkGroup* g = groupByName(group);
    if (!g)
        return false;
    // An unknown mark gives index -1 and the first mark 0; neither can move up.
    const int i = g->indexOf(g->markByName(markName));
    return i > 0 && g->moveMark(i, i - 1);
}

bool JXMarkSheet::markMoveDown(const QString& group, const QString& markName)
{
    JXMarkGroup* g = groupByName(group);
    if (!g)
        return false;
    const int i = g->indexOf(g->markByName(markName));
    // For the last mark i + 1 is out of range, which moveMark refuses by returning false.
    return i >= 0 && g->moveMark(i, i + 1);
}

bool JXMarkSheet::isExistGroupDisplyName(const QString& text) const
{
    for (const JXMarkGroup* g : m_groups)
        if (g->displayName == text)
            return true;
    return false;
}

// Takes the lowest free number: if "Group 1" and "Group 3" exist, the result is "Group 2" with the
// default format.
QString JXMarkSheet::validGroupDisplayName() const
{
    for (int i = 1;; ++i) {
        const QString candidate = s_groupNameFormat.arg(i);
        if (!isExistGroupDisplyName(candidate))
            return candidate;
    }
}

// An empty wanted name asks for a fresh random key, as assignCustomGroup does when a document
// group clashes.
QString JXMarkSheet::validGroupName(const QString& wanted) const
{
    if (!wanted.isEmpty() && !groupByName(wanted))
        return wanted;
    // New keys never reuse the name of a group deleted in the same session.
    for (;;) {
        const QString candidate =
            QStringLiteral("group-") + QString::number(QRandomGenerator::global()->generate(), 16);
        if (!groupByName(candidate))
            return candidate;
    }
}

void JXMarkSheet::clearShapeIds()
{
    for (JXMarkGroup* g : m_groups)
        g->clearShapeIds();
}

// Fills a working copy with one kind of group, icons or tags. The source must be another sheet,
// because this one is emptied first.
void JXMarkSheet::assignCustomGroup(JXMarkSheet& src, const JXDocument* doc, bool isText)
{
    clear(true);
    m_unknown.clear();
    for (const JXMarkGroup* g : src.m_groups) {
        if (g->m_isText == isText && !g->m_isDocument) {
            JXMarkGroup* c = g->clone();
            // Replaces an older origin with the current key, which is the one modifyGroup looks up
            // in the program's sheet.
            c->setOriginName(g->name);
            m_groups.append(c);
        }
    }
    for (JXMarkGroup* g : documentGroups(doc)) {
        if (g->m_isText != isText)
            continue;
        JXMarkGroup* c = g->clone();
        c->m_isDocument = true;
        c->m_isResource = c->m_isResource || c->name == QLatin1String("resource");
        // Resource groups of a document are flagged for merging, whether or not the flag was set
        // before.
        c->m_isMerge = c->m_isMerge || c->m_isResource;
        c->setOriginName(g->name);
        if (groupByName(c->name))
            c->name = validGroupName(QString());
        m_groups.append(c);
    }
}

// Returns the path to store for a mark, copying an outside picture into the "Marks" folder. Empty
// and resource paths pass unchanged, and when the file is missing or cannot be copied the old path
// is returned, so the mark keeps its reference.
QString JXMarkSheet::keepPicture(const QString& path) const
{
    if (path.isEmpty() || path.startsWith(QLatin1String(":/")))
        return path;
    const QString folder = JXFilePathManager::configDir(QStringLiteral("Marks"));
    const QFileInfo src(JXMarkData::resolvePath(path));
    if (src.absolutePath() + QLatin1Char('/') == QFileInfo(folder).absoluteFilePath() + QLatin1Char('/')
        || src.absoluteFilePath().startsWith(QDir(folder).absolutePath() + QLatin1Char('/')))
        return QStringLiteral("Marks/") + src.fileName();
    if (!src.isFile()) {
        RuningLog::errorLog(QStringLiteral("marks: picture %1 is missing").arg(src.filePath()));
        return path;
    }
    // Splits at the last dot: "team.logo.PNG" gives "team.logo", which is then sanitized, and the
    // suffix ".png".
    const QString base = JXFilePathManager::sanitizeFileName(src.completeBaseName());
    const QString suffix = src.suffix().isEmpty() ? QString() : QLatin1Char('.') + src.suffix().toLower();
    QString target = base + suffix;
    // QFile::copy refuses an existing target, so a free name is sought first: "logo.png", then
    // "logo-1.png", "logo-2.png".
    for (int i = 1; QFile::exists(folder + target); ++i)
        target = base + QLatin1Char('-') + QString::number(i) + suffix;
    if (!QFile::copy(src.absoluteFilePath(), folder + target)) {
        RuningLog::errorLog(QStringLiteral("marks: cannot copy %1 into %2").arg(src.filePath(), folder));
        return path;
    }
    // A copy can inherit read-only permissions from its source; this keeps it writable for the
    // owner.
    QFile::setPermissions(folder + target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QStringLiteral("Marks/") + target;
}

// Takes an edited working copy over into this sheet. Deleted groups go first, then each remaining
// working group updates its origin or is added, and the collected removals and renames are passed
// on at the end. Groups still marked as document groups are not taken over.
void JXMarkSheet::modifyGroup(JXMarkSheet& working, const QStringList& namesAtStart)
{
    QSet<MarkKey> removed;
    QHash<MarkKey, MarkKey> renamed;

    // A group is recognized by its origin, not its present key, so a renamed group does not look
    // deleted.
    QSet<QString> origins;
    for (const JXMarkGroup* w : working.m_groups)
        origins.insert(w->originName());

    // Groups deleted in the manager.
    for (const QString& n : namesAtStart) {
        // Only groups listed in namesAtStart can be deleted, so a group that was never offered for
        // editing is not mistaken for a deleted one.
        JXMarkGroup* u = groupByName(n);
        if (!u || u->m_isDocument || u->isFixGroup() || origins.contains(n))
            continue;
        for (const JXMarkData* m : u->marks())
            removed.insert({u->name, m->name});
        // Deletes the group, so its mark names must have been collected before.
        removeMarkGroup(u);
    }

    // Renamed, changed and added groups.
    for (const JXMarkGroup* w : working.m_groups) {
        if (w->m_isDocument)
            continue;
        // A working group without an origin falls back to its own name. If nothing matches, or the
        // match is a document group or of the other kind, it is added as new.
        JXMarkGroup* u = groupByName(w->originName());
        if (u && (u->m_isDocument || u->m_isText != w->m_isText))
            u = nullptr;
        if (u) {
            // a key taken by another group keeps the old key
            const QString key = (w->name == u->name || !groupByName(w->name)) ? QString(w->name) : QString(u->name);
            // Compares old and new marks while u still has its old key and marks. If group "flag"
            // became "status" and its mark "red" became "blocked", this records {flag, red} to
            // {status, blocked}. Renaming only the group still records each surviving mark.
            for (const JXMarkData* m : u->marks()) {
                const JXMarkData* found = nullptr;
                for (const JXMarkData* wm : w->marks())
                    if (wm->originName() == m->name)
                        found = wm;
                if (!found)
                    removed.insert({u->name, m->name});
                else if (found->name != m->name || key != u->name)
                    renamed.insert({u->name, m->name}, {key, found->name});
            }
            u->name = key;
            u->displayName = w->displayName;
            u->m_isMutex = w->m_isMutex;
            u->m_isShown = w->m_isShown;
            u->m_isLeading = w->m_isLeading;
            // The marks are rebuilt, not patched, which also takes over their new order. Pointers
            // to the old marks of this group are invalid from here on.
            u->clear();
            for (const JXMarkData* wm : w->marks()) {
                // A freshly made mark has no origin, so the new name becomes the reference for the
                // next edit; clone would carry the old one along.
                JXMarkData* c = new JXMarkData(u, wm->name);
                c->displayName = wm->displayName;
                c->path = keepPicture(wm->path);
                c->percent = wm->percent;
                c->shapeIds = wm->shapeIds;
                u->appendMark(c);
            }
        } else {
            JXMarkGroup* c = w->clone();
            // Once part of this sheet the group is its own origin, even if addMarkGroup has to
            // give it another key.
            c->setOriginName(QString());
            c->m_isDocument = false;
            for (JXMarkData* m : c->marks())
                m->path = keepPicture(m->path);
            addMarkGroup(c);
        }
    }
    // a mark both renamed and later deleted is only deleted
    for (const MarkKey& k : removed)
        renamed.remove(k);
    // Runs last, when both collections are complete and the groups have their final keys.
    applyToOpenDocuments(removed, renamed);
}

// Adds the marks of a document's group to the sheet's own resource group and returns that group.
// If docGroup belongs to this sheet it is deleted, so the caller must go on with the returned
// pointer.
JXMarkGroup* JXMarkSheet::mergeResource(JXMarkGroup* docGroup)
{
    if (!docGroup)
        return nullptr;
    JXMarkGroup* target = nullptr;
    for (JXMarkGroup* g : m_groups)
        if (g != docGroup && !g->m_isDocument && g->name == QLatin1String("resource"))
            target = g;
    if (!target) {
        // a working copy starts from the program's resource group, so that
        // taking the copy over keeps the resources already there
        const JXMarkGroup* program = this != &getInstance() ? getInstance().groupByName(QStringLiteral("resource")) : nullptr;
        // The clone has "resource" as its origin, so modifyGroup later matches it with the
        // program's group instead of adding a second one.
        target = program && !program->m_isDocument ? program->clone() : makeBuiltIn(builtIns().last());
        m_groups.append(target);
    }
    for (const JXMarkData* m : docGroup->marks()) {
        // A mark already present wins over one of the same name from the document.
        if (target->markByName(m->name))
            continue;
        JXMarkData* c = m->clone(target);
        target->appendMark(c);
    }
    if (m_groups.contains(docGroup))
        removeMarkGroup(docGroup);
    return target;
}

// Turns a document's group into an ordinary group of this sheet. The original is deleted if it was
// in the list, and the copy takes its place; otherwise the copy goes to the end.
JXMarkGroup* JXMarkSheet::copyDocumentGroup(JXMarkGroup* docGroup)
{
    if (!docGroup)
        return nullptr;
    JXMarkGroup* copy = docGroup->clone();
    copy->m_isDocument = false;
    copy->m_isMerge = false;
    // Name and position must be read before the removal, which deletes docGroup. Removing it first
    // also frees its key, so the copy can get the wanted name back if no other group has it.
    const QString wanted = docGroup->originName();
    const int at = m_groups.indexOf(docGroup);
    if (at >= 0)
        removeMarkGroup(docGroup);
    copy->name = validGroupName(wanted);
    // Without an origin, modifyGroup looks the group up by its new key.
    copy->setOriginName(QString());
    for (JXMarkData* m : copy->marks())
        m->shapeIds.clear();
    if (at >= 0)
        m_groups.insert(at, copy);
    else
        m_groups.append(copy);
    return copy;
}
