// Page-wide searches of topic texts, notes, comments and tags.
#include "JXPage.h"

#include <QRegularExpression>

#include "JXMark.h"
#include "JXMMShape.h"
#include "TextFindResult.h"

// Walks each tree depth-first with its own stack, so a topic comes out before its sub-topics.
// Callouts are left out of the walk and follow in the order of m_children.
QVector<JXMMShape*> JXPage::topicsInFindOrder() const
{
    QVector<JXMMShape*> out;
    out.reserve(int(m_children.size()));
    for (JXMMShape* root : topMMShapes()) {
        if (root->type() == JXKind::Callout)
            continue;
        std::vector<JXMMShape*> stack{root};
        while (!stack.empty()) {
            JXMMShape* t = stack.back();
            stack.pop_back();
            out.append(t);
            // Pushed last to first because the stack pops the newest entry: with sub-topics A, B
            // and C, A and its whole subtree come out before B.
            for (int k = t->subShapeNum() - 1; k >= 0; --k)
                if (JXMMShape* c = t->subShapeAt(k); c && c->type() != JXKind::Callout)
                    stack.push_back(c);
        }
    }
    // callouts after the trees
    for (JXObject* o : m_children)
        if (o && o->type() == JXKind::Callout)
            out.append(static_cast<JXMMShape*>(o));
    return out;
}

void JXPage::findFromPlainTexts(const QString& text, QVector<TextFindResult>& hits, unsigned flags) const
{
    if (text.isEmpty())
        return;
    const Qt::CaseSensitivity cs = (flags & 2) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Whole words need a pattern; a plain substring test is much cheaper.
    QRegularExpression re;
    if (flags & 1) {
        // The text is escaped so that its characters match literally: a search for a.b does not
        // find axb.
        re.setPattern(QStringLiteral("\\b") + QRegularExpression::escape(text) + QStringLiteral("\\b"));
        re.setPatternOptions(cs == Qt::CaseSensitive ? QRegularExpression::UseUnicodePropertiesOption
                                                     : QRegularExpression::CaseInsensitiveOption
                                     | QRegularExpression::UseUnicodePropertiesOption);
        re.optimize();
    }
    for (JXMMShape* t : topicsInFindOrder()) {
        const QString plain = t->plainText();
        if (plain.size() < text.size())
            continue;
        // The substring test runs first and spares most topics the regex. Searching whole words
        // for art, the word start passes the first test and fails the second.
        const bool found = (flags & 1) ? (plain.contains(text, cs) && re.match(plain).hasMatch())
                                       : plain.contains(text, cs);
        if (!found)
            continue;
        // inNote and inTag keep their 0, which marks a hit in the topic's own text.
        TextFindResult r;
        r.topicId = t->id();
        r.pageId = id();
        hits.append(r);
    }
}

bool JXPage::findFromRichTexts(const QString& text, QVector<TextFindResult>& hits, unsigned flags) const
{
    bool hiddenLeft = false;
    if (text.isEmpty())
        return false;
    if (!(flags & (4 | 8))) {
        // Neither notes nor tags asked for: the topics' own texts.
        QVector<TextFindResult> own;
        // Collected aside first, because findFromPlainTexts does not look at whether a topic is
        // hidden.
        findFromPlainTexts(text, own, flags);
        for (const TextFindResult& r : own) {
            JXMMShape* t = getMMShapeByID(r.topicId);
            // Without flag 16 a hit in a hidden topic is left out, and the return value tells the
            // caller so.
            if (t && t->isHidden(false) && !(flags & 16))
                hiddenLeft = true;
            else
                hits.append(r);
        }
        return hiddenLeft;
    }
    // The loop goes on after a true result, since the remaining topics still have to add their
    // hits.
    for (JXMMShape* t : topicsInFindOrder())
        if (t->findFromRichTexts(text, hits, flags))
            hiddenLeft = true;
    return hiddenLeft;
}
