#include "JXIdeaSheet.h"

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
    if (i < 0 || i >= m_groups.size())
        return s_colorNames.first();
    return m_groups[i].colorName;
}

void JXIdeaSheet::addIdea(const QString& colour, const QString& text)
{
    JXIdeaGroup* g = groupByColor(colour);
    if (!g) {
        m_groups.append(JXIdeaGroup{colour.toLower(), {}});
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
