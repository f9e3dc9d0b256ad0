#include "DoubleLinkedUnitil.h"

#include <QCoreApplication>

#include "CustomMsgBox.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"

namespace {

template <typename Fn>
void forEachLinkHolder(const JXPage* page, Fn fn)
{
    page->forEachTopic([&](JXMMShape* topic) {
        JXText* text = topic->text();
        fn(topic, text);
    });
}

} // namespace

bool DoubleLinkedUnitil::pageHasLinks(const JXPage* page)
{
    if (!page)
        return false;
    if (!page->dLinkedShapeNodes.isEmpty())
        return true;
    bool found = false;
    forEachLinkHolder(page, [&](JXMMShape* topic, JXText* text) {
        if (!topic->beDLinkedNodes().isEmpty() || (text && !text->dLinkedNodes.isEmpty()))
            found = true;
    });
    return found;
}

bool DoubleLinkedUnitil::confirmPageDelete(JXPage* page, const QString& documentKey, QWidget* parent)
{
    Q_UNUSED(documentKey)
    if (!pageHasLinks(page))
        return true;
    const int answer = CustomMsgBox::showQuestionButtons(
        parent, QCoreApplication::translate("DoubleLinkedUnitil", "Delete page"),
        QCoreApplication::translate("DoubleLinkedUnitil",
                                    "The current page contains Bi-Directional Links. The link will be invalid after "
                                    "deletion. This cannot be undone. Are you sure you want to delete it?"),
        QCoreApplication::translate("DoubleLinkedUnitil", "Yes"),
        QCoreApplication::translate("DoubleLinkedUnitil", "No"), QString(), 1);
    if (answer != 1)
        return false;
    page->dLinkedShapeNodes.clear();
    page->tmpDLinkedNodes.clear();
    forEachLinkHolder(page, [](JXMMShape* topic, JXText* text) {
        topic->beDLinkedNodesRef().clear();
        if (text)
            text->dLinkedNodes.clear();
    });
    return true;
}

QString DoubleLinkedUnitil::documentLinkKey(const QString& remotePath)
{
    QString key = remotePath.trimmed();
    while (key.startsWith(QLatin1Char('/')))
        key.remove(0, 1);
    return key;
}
