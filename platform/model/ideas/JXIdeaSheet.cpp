/*
 * Edits idea texts held in colour groups and records removals so that they can be undone. Lookups
 * by text scan the groups in order and act on the first match, and colours match regardless of
 * case. Adding to a missing colour creates its group; removing the last idea of a group deletes
 * the group. JXIdeaRemoval plays the removals through on a copy of the sheet to note the places,
 * and restores them in reverse order.
 */
#include "JXIdeaSheet.h"

#include "JXConfig.h"
#include "JXDocument.h"

#include <QColor>

const QStringList JXIdeaSheet::s_colorNames = {
    QStringLiteral("#ffd966"), QStringLiteral("#9fc5e8"), QStringLiteral("#b6d7a8"),
    QStringLiteral("#f4cccc"), QStringLiteral("#d9d2e9"), QStringLiteral("#fce5cd")};

JXIdeaGroup* JXIdeaSheet::groupByColor(const QString& name)
{
    for (auto& g : m_groups)
        if (g.colorName.compare(name, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

QString JXIdeaSheet::clrName(int i) const
{
    const JXConfig& c = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
    if (i < 0 || i >= c.ideaColors.size())
        return s_colorNames.first();
    return QColor(c.ideaColors.at(i)).name();
}

QString JXIdeaSheet::colorOf(const QString& text) const
{
    for (const auto& g : m_groups)
        if (g.ideas.contains(text))
            return g.colorName;
    return QString();
}

void JXIdeaSheet::addIdea(const QString& colour, const QString& text)
{
    JXIdeaGroup* g = groupByColor(colour);
    if (!g) {
        m_groups.append(JXIdeaGroup{colour.toLower(), {}});
        // The pointer is taken after the append, which may move the groups in memory.
        g = &m_groups.last();
    }
    g->ideas.append(text);
}

void JXIdeaSheet::renameIdea(const QString& oldText, const QString& newText)
{
    for (auto& g : m_groups) {
        const int i = g.ideas.indexOf(oldText);
        if (i >= 0) {
            g.ideas[i] = newText;
            return;
        }
    }
}

void JXIdeaSheet::removeIdea(const QString& text)
{
    for (int k = 0; k < m_groups.size(); ++k) {
        if (m_groups[k].ideas.removeOne(text)) {
            if (m_groups[k].ideas.isEmpty())
                m_groups.removeAt(k);
            return;
        }
    }
}

bool JXIdeaSheet::containsIdea(const QString& text) const
{
    for (const auto& g : m_groups)
        if (g.ideas.contains(text))
            return true;
    return false;
}

void JXIdeaSheet::insertIdea(const QString& colour, int group, int index, const QString& text)
{
    JXIdeaGroup* g = groupByColor(colour);
    if (!g) {
        const int at = qBound(0, group, m_groups.size());
        m_groups.insert(at, JXIdeaGroup{colour.toLower(), {}});
        g = &m_groups[at];
    }
    g->ideas.insert(qBound(0, index, g->ideas.size()), text);
}

JXIdeaRemoval::JXIdeaRemoval(const JXIdeaSheet& sheet, const QStringList& texts)
{
    // Each place is measured with the earlier texts already gone. For a group holding x and y,
    // removing both records index 0 twice.
    JXIdeaSheet left = sheet;
    for (const QString& t : texts) {
        for (int k = 0; k < left.count(); ++k) {
            JXIdeaGroup* g = left.groupAt(k);
            const int i = g->ideas.indexOf(t);
            if (i < 0)
                continue;
            m_places.append(Place{g->colorName, k, i, t});
            left.removeIdea(t);
            break;
        }
    }
}

QStringList JXIdeaRemoval::texts() const
{
    QStringList out;
    out.reserve(m_places.size());
    for (const Place& p : m_places)
        out << p.text;
    return out;
}

void JXIdeaRemoval::removeFrom(JXIdeaSheet& sheet) const
{
    for (const Place& p : m_places)
        sheet.removeIdea(p.text);
}

void JXIdeaRemoval::restoreTo(JXIdeaSheet& sheet) const
{
    // Backwards, each insert meets the sheet as it was just after that removal. With x and y both
    // recorded at index 0, y goes in first and recreates the group, then x goes in before it,
    // giving x, y again.
    for (int i = m_places.size() - 1; i >= 0; --i) {
        const Place& p = m_places.at(i);
        sheet.insertIdea(p.colour, p.group, p.index, p.text);
    }
}
