// Documents: the three subtopics of a new blank map, and on the first one of
// a run the welcome text with keyboard hints.
#include "DocumentCommands.h"

#include <QVector>

#include "DataFormat.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "JXView.h"
#include "JXViewEvent.h"
#include "MdiView.h"
#include "ThemeManager.h"
#include "ThemeRecords.h"
#include "ThemeStyle.h"

namespace {
const char* const kFirstMapHintHead = "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body><p style=\" "
                              "margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px;\"><b>";
const char* const kFirstMapHintTail = "</b></p></body></html>";

// The hint of a key: %1 family, %2 "Press", %3 the action words, %4 size, %5 colour.
QString firstMapKeyHint(const QString& key, bool keyFirst)
{
    const QString keySpan = QStringLiteral("<span style=\" font-family:'%1'; font-size:%4pt; color:#ef6653;\">");
    const QString words = QStringLiteral("<span style=\" font-family:'%1'; font-size:%4pt; color:%5;\">%3</span>");
    QString body;
    if (keyFirst) {
        // Only the "Enter" hint spaces the colour of its second span.
        const QString press = key == QLatin1String("Enter")
                                  ? QStringLiteral("<span style=\" font-family:'%1'; font-size:%4pt; color:%5;\">%2</span>")
                                  : QStringLiteral("<span style=\" font-family:'%1'; font-size:%4pt;color:%5;\">%2</span>");
        body = keySpan + key + QStringLiteral(" </span>") + press + words;
    } else {
        body = QStringLiteral("<span style=\" font-family:'%1'; font-size:%4pt;color:%5;\">%2</span>") + keySpan
               + QLatin1Char(' ') + key + QStringLiteral(" </span>") + words;
    }
    return QLatin1String(kFirstMapHintHead) + body + QLatin1String(kFirstMapHintTail);
}

// The hint without a key: %1 family, %2 size, %3 text, %4 colour.
QString firstMapPlainHint()
{
    return QLatin1String(kFirstMapHintHead)
           + QStringLiteral("<span style=\" font-family:'%1'; font-size:%2pt; color:%4;\">%3</span>")
           + QLatin1String(kFirstMapHintTail);
}
} // namespace

void DocumentCommands::addFirstMapHints(bool outlineMode, bool showHints)
{
    if (showHints)
        JXView::s_isFirstShowTest = false;
    MdiView* view = mdiView();
    JXPage* page = view ? view->page() : nullptr;
    JXMMShape* main = page ? page->centerTopic() : nullptr;
    if (!main || !main->text())
        return;
    QVector<JXMMShape*> subtopics;
    JXMMShape* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        previous = main->addSubTopic(previous, false, false);
        if (!previous)
            break;
        subtopics.append(previous);
    }
    if (showHints && subtopics.size() == 3) {
        if (!outlineMode)
            DataFormat::data_event2("Edit", "SL141_First_New_Blank_MindMap");
        main->text()->setHtmlText(tr("Welcome to <br/>Ramiflow"));
        main->text()->calcEditSize(false);
        main->layoutForShapeChanged();
        page->applyTheme(page->themeId(), true);

        ThemeText* theme = JXDocument::s_themeManager ? JXDocument::s_themeManager->textThemeByID(page->textThemeId())
                                                      : nullptr;
        const int size = theme ? int(theme->levels[ThemeLevel::MainTopic].size) : 14;
        // The words take the colour the theme gives each topic's text: it is
        // readable on the topic's fill, and it is written into the file, so it
        // must not depend on the program's skin.
        auto colourOf = [&](int i) {
            const QColor themed = ThemeStyle::topicStyle(subtopics.at(i)).textColor;
            return themed.isValid() ? themed.name() : QStringLiteral("#303030");
        };
        const QString family = JXVersion::menuFont().family();
        const QString lang = JXVersion::langBrev();
        const bool keyFirst = lang == QLatin1String("jp") || lang == QLatin1String("ko");
        const QString press = tr("Press");
        auto keyHint = [&](const QString& key, const QString& words, int i) {
            return firstMapKeyHint(key, keyFirst).arg(family, press, words, QString::number(size), colourOf(i));
        };
        QStringList texts;
        texts << keyHint(QStringLiteral("Enter"), tr("to add topic"), 0);
        if (outlineMode) {
            texts << keyHint(QStringLiteral("Tab"), tr("to increase indent"), 1);
            texts << keyHint(QStringLiteral("Shift+Tab"), tr("to decrease indent"), 2);
        } else {
            texts << keyHint(QStringLiteral("Tab"), tr("to add subtopic"), 1);
            texts << firstMapPlainHint().arg(family, QString::number(size), tr("Double click to edit text"), colourOf(2));
        }
        for (int i = 0; i < 3; ++i) {
            subtopics[i]->text()->setHtmlText(texts.at(i));
            subtopics[i]->text()->calcEditSize(false);
        }
        for (JXMMShape* topic : subtopics) {
            topic->layoutForShapeChanged();
            // The hint keeps its own colours when the theme changes.
            topic->text()->setFormatChangeFlags(topic->text()->formatChangeFlags() | 0x400);
        }
    }
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    // The side panels showed the main idea before it had branches.
    view->refreshSidePanels(JXViewEvent::SelectionChanged, 0, 0);
    if (view->m_float && view->activeMMShape())
        view->m_float->updateStaticFloatBtns(page, false);
}
