#include "WordReader.h"

#include "ImportArchive.h"
#include "ImportLimits.h"
#include "ImportUtil.h"
#include "SafeXml.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <functional>

using namespace ImportLimits;

namespace {

// List level (ilvl) of a numbered or bulleted paragraph; -1 when it is none.
int numberingLevel(const XmlNode* ppr)
{
    const XmlNode* num = ppr ? ppr->child(QStringLiteral("numPr")) : nullptr;
    if (!num)
        return -1;
    // numId 0 takes the numbering away
    if (const XmlNode* id = num->child(QStringLiteral("numId")); id && id->attr(QStringLiteral("w:val")) == QLatin1String("0"))
        return -1;
    const XmlNode* lvl = num->child(QStringLiteral("ilvl"));
    const int level = lvl ? lvl->attr(QStringLiteral("w:val")).toInt() : 0;
    return qBound(0, level, 8);
}

// Per paragraph style id: the outline level (0-8 headings, 100 title) and,
// for styles that number their paragraphs, the list level.
void readStyles(const XmlNode* styles, QHash<QString, int>& levels, QHash<QString, int>& listLevels)
{
    if (!styles)
        return;
    for (const XmlNode* s : styles->children(QStringLiteral("style"))) {
        if (s->attr(QStringLiteral("w:type")) != QLatin1String("paragraph"))
            continue;
        const QString id = s->attr(QStringLiteral("w:styleId"));
        if (const int listLevel = numberingLevel(s->child(QStringLiteral("pPr"))); listLevel >= 0)
            listLevels.insert(id, listLevel);
        const XmlNode* nameNode = s->child(QStringLiteral("name"));
        const QString name = nameNode ? nameNode->attr(QStringLiteral("w:val")).toLower() : QString();
        int level = -1;
        if (const XmlNode* ppr = s->child(QStringLiteral("pPr")))
            if (const XmlNode* o = ppr->child(QStringLiteral("outlineLvl")))
                level = o->attr(QStringLiteral("w:val")).toInt();
        if (name.startsWith(QLatin1String("heading ")))
            level = name.mid(8).toInt() - 1;
        if (name == QLatin1String("title"))
            level = 100;
        if (level >= 0 && level <= 8)
            levels.insert(id, level);
        else if (level == 100)
            levels.insert(id, 100);
    }
}

struct Run
{
    QString text;
    bool bold = false;
    bool italic = false;
};

bool flagOn(const XmlNode* rpr, const char* tag)
{
    const XmlNode* x = rpr ? rpr->child(QLatin1String(tag)) : nullptr;
    if (!x)
        return false;
    const QString v = x->attr(QStringLiteral("w:val"));
    return v.isEmpty() || (v != QLatin1String("0") && v != QLatin1String("false"));
}

void collectRuns(const XmlNode* n, QVector<Run>& runs)
{
    for (const auto& kid : n->kids) {
        const XmlNode* k = kid.get();
        if (k->isText())
            continue;
        if (k->name == QLatin1String("del") || k->name == QLatin1String("pPr"))
            continue;
        if (k->name == QLatin1String("r")) {
            Run r;
            const XmlNode* rpr = k->child(QStringLiteral("rPr"));
            r.bold = flagOn(rpr, "b");
            r.italic = flagOn(rpr, "i");
            for (const auto& part : k->kids) {
                const XmlNode* p = part.get();
                if (p->name == QLatin1String("t"))
                    r.text += p->innerText();
                else if (p->name == QLatin1String("tab"))
                    r.text += QLatin1Char('\t');
                else if (p->name == QLatin1String("br") || p->name == QLatin1String("cr"))
                    r.text += QLatin1Char('\n');
            }
            if (!r.text.isEmpty())
                runs.append(r);
            continue;
        }
        collectRuns(k, runs);   // hyperlinks, insertions, fields, smart tags
    }
}

QString runsPlain(const QVector<Run>& runs)
{
    QString s;
    for (const Run& r : runs)
        s += r.text;
    return s;
}

QString runsHtml(const QVector<Run>& runs)
{
    QString s;
    for (const Run& r : runs) {
        QString t = r.text.toHtmlEscaped();
        t.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        if (r.bold)
            t = QLatin1String("<b>") + t + QLatin1String("</b>");
        if (r.italic)
            t = QLatin1String("<i>") + t + QLatin1String("</i>");
        s += t;
    }
    return s;
}

QString tableHtml(const XmlNode* tbl)
{
    QString out = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    for (const XmlNode* tr : tbl->children(QStringLiteral("tr"))) {
        out += QLatin1String("<tr>");
        for (const XmlNode* tc : tr->children(QStringLiteral("tc"))) {
            QStringList paras;
            for (const XmlNode* p : tc->children(QStringLiteral("p"))) {
                QVector<Run> runs;
                collectRuns(p, runs);
                paras << runsHtml(runs);
            }
            out += QLatin1String("<td>") + paras.join(QLatin1String("<br/>")) + QLatin1String("</td>");
        }
        out += QLatin1String("</tr>");
    }
    return out + QLatin1String("</table>");
}

// An encrypted docx is an OLE compound file holding an "EncryptionInfo" stream.
int classifyNonZip(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The file cannot be read.");
        return -2;
    }
    const QByteArray head = f.read(8);
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1")) {
        const QByteArray all = f.read(4 * 1024 * 1024);
        const QByteArray marker = QByteArray::fromRawData(reinterpret_cast<const char*>(u"EncryptionInfo"), 28);
        if (all.contains(marker)) {
            *error = QStringLiteral("The document is encrypted.");
            return -2;
        }
        *error = QStringLiteral("The file is an older Word document, not docx.");
        return -1;
    }
    *error = QStringLiteral("The file is not a docx document.");
    return -1;
}

} // namespace

int WordReader::read(const QString& path, bool bodyAsNotes, ImpMap& map, QString* error)
{
    QString why;
    auto fail = [&](int code, const QString& text) {
        if (error)
            *error = text;
        return code;
    };
    if (!QFileInfo(path).isFile())
        return fail(-2, QStringLiteral("The file does not exist or cannot be read."));
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return fail(-2, QStringLiteral("The file cannot be read."));
    const QByteArray magic = probe.read(4);
    probe.close();
    if (!magic.startsWith("PK")) {
        const int code = classifyNonZip(path, &why);
        return fail(code, why);
    }
    ImportArchive archive;
    if (!archive.open(path))
        return fail(-2, archive.error());
    // the main part is named by the package relationships; word/document.xml by default
    QString main = QStringLiteral("word/document.xml");
    QByteArray rels;
    if (archive.contains(QStringLiteral("_rels/.rels")) && archive.read(QStringLiteral("_rels/.rels"), rels)) {
        if (auto r = SafeXml::parse(rels, &why)) {
            for (const XmlNode* rel : r->children(QStringLiteral("Relationship")))
                if (rel->attr(QStringLiteral("Type")).endsWith(QLatin1String("/officeDocument"))) {
                    const QString target = ImportArchive::normalize(rel->attr(QStringLiteral("Target")));
                    if (!target.isEmpty())
                        main = target;
                }
        }
    }
    if (!archive.contains(main)) {
        if (!archive.contains(QStringLiteral("[Content_Types].xml")))
            return fail(-1, QStringLiteral("The file is a zip archive but not a docx document."));
        return fail(-2, QStringLiteral("The document part is missing."));
    }
    QByteArray body;
    if (!archive.read(main, body))
        return fail(-2, archive.error());
    std::unique_ptr<XmlNode> doc = SafeXml::parse(body, &why);
    if (!doc)
        return fail(-2, why);
    if (doc->name != QLatin1String("document"))
        return fail(-1, QStringLiteral("The file is not a Word document."));
    const QString folder = main.contains(QLatin1Char('/')) ? main.left(main.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    QHash<QString, int> levels;
    QHash<QString, int> listLevels;
    QByteArray stylesData;
    if (archive.contains(folder + QStringLiteral("styles.xml"))
        && archive.read(folder + QStringLiteral("styles.xml"), stylesData)) {
        if (auto styles = SafeXml::parse(stylesData, &why))
            readStyles(styles.get(), levels, listLevels);
    }
    const XmlNode* bodyNode = doc->child(QStringLiteral("body"));
    if (!bodyNode)
        return fail(-2, QStringLiteral("The document has no body."));

    auto sheet = std::make_unique<ImpSheet>();
    sheet->root = std::make_unique<ImpTopic>();
    ImpTopic* root = sheet->root.get();
    root->text = QFileInfo(path).completeBaseName();
    bool titleTaken = false;
    // path of open topics by level: stack[0] = root
    QVector<QPair<int, ImpTopic*>> stack{{-1, root}};
    QVector<ImpTopic*> plainTopics;   // paragraphs, used when there is no heading
    QVector<QPair<QString, int>> plainTexts;   // text, place among the main topics
    ImpBudget budget;
    bool anyHeading = false;

    // content controls and custom XML wrap paragraphs: read through them
    QVector<const XmlNode*> blocks;
    std::function<void(const XmlNode*)> flatten = [&](const XmlNode* n) {
        for (const XmlNode* k : n->children()) {
            if (k->name == QLatin1String("sdt") || k->name == QLatin1String("sdtContent") || k->name == QLatin1String("customXml"))
                flatten(k);
            else
                blocks.append(k);
        }
    };
    flatten(bodyNode);
    // List items sit below every heading level: stack levels from kListBase on.
    constexpr int kListBase = 1000;
    const auto closeLists = [&stack] {
        while (stack.size() > 1 && stack.last().first >= kListBase)
            stack.removeLast();
    };
    for (const XmlNode* block : blocks) {
        ImpTopic* current = stack.last().second;
        if (block->name == QLatin1String("tbl")) {
            closeLists();
            if (bodyAsNotes)
                stack.last().second->noteHtml += tableHtml(block);
            continue;
        }
        if (block->name != QLatin1String("p"))
            continue;
        int level = -1;
        int listLevel = -1;
        if (const XmlNode* ppr = block->child(QStringLiteral("pPr"))) {
            if (const XmlNode* ps = ppr->child(QStringLiteral("pStyle"))) {
                level = levels.value(ps->attr(QStringLiteral("w:val")), -1);
                listLevel = listLevels.value(ps->attr(QStringLiteral("w:val")), -1);
            }
            if (const XmlNode* o = ppr->child(QStringLiteral("outlineLvl"))) {
                const int l = o->attr(QStringLiteral("w:val")).toInt();
                if (l >= 0 && l <= 8)
                    level = l;
            }
            if (level < 0 && ppr->child(QStringLiteral("numPr")))
                listLevel = numberingLevel(ppr);
        }
        QVector<Run> runs;
        collectRuns(block, runs);
        const QString plain = runsPlain(runs).trimmed();
        if (level < 0 && listLevel >= 0 && !plain.isEmpty()) {
            if (!budget.addTopic())
                return fail(-2, QStringLiteral("The document has more list items than the import limit."));
            while (stack.size() > 1 && stack.last().first >= kListBase + listLevel)
                stack.removeLast();
            auto t = std::make_unique<ImpTopic>();
            t->text = plain;
            ImpTopic* raw = t.get();
            stack.last().second->children.push_back(std::move(t));
            stack.append({kListBase + listLevel, raw});
            continue;
        }
        if (level == 100) {
            if (!titleTaken && !plain.isEmpty()) {
                root->text = plain;
                titleTaken = true;
            }
            continue;
        }
        if (level >= 0 && !plain.isEmpty()) {
            if (!budget.addTopic())
                return fail(-2, QStringLiteral("The document has more headings than the import limit."));
            anyHeading = true;
            while (stack.size() > 1 && stack.last().first >= level)
                stack.removeLast();
            auto t = std::make_unique<ImpTopic>();
            t->text = plain;
            ImpTopic* raw = t.get();
            stack.last().second->children.push_back(std::move(t));
            stack.append({level, raw});
            continue;
        }
        if (plain.isEmpty())
            continue;
        // a paragraph of its own ends the lists before it
        closeLists();
        current = stack.last().second;
        plainTexts.append({plain, int(root->children.size())});
        if (bodyAsNotes) {
            if (current->noteHtml.size() > kMaxTextChars)
                continue;
            current->noteHtml += QLatin1String("<p>") + runsHtml(runs) + QLatin1String("</p>");
        }
    }
    if (!anyHeading && !plainTexts.isEmpty()) {
        // no headings at all: each paragraph becomes a main topic
        root->noteHtml.clear();
        int inserted = 0;
        for (const auto& p : plainTexts) {
            if (!budget.addTopic())
                return fail(-2, QStringLiteral("The document has more paragraphs than the import limit."));
            auto t = std::make_unique<ImpTopic>();
            t->text = p.first;
            root->children.insert(root->children.begin() + p.second + inserted++, std::move(t));
        }
    }
    map.sheets.push_back(std::move(sheet));
    return 0;
}
