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
