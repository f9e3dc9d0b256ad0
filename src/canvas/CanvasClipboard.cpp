// The system clipboard of the canvas: the paste forms on offer, the data
// the model copies and the data it pastes.
#include "CanvasClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include "ClipbdManager.h"
#include "OfficeStyle.h"

namespace {
// HTML that contains this text carries a picture inline. pasteFormats looks for it only when the
// HTML yields no plain text.
const char kPictureMarker[] = "<img src=\"data:image";

// The names keep the canvas view's translations.
QString viewText(const char* text)
{
    return QCoreApplication::translate("MdiView", text);
}

// Splits at line feeds and drops lines that hold only white space; the lines kept are not trimmed.
// "a\n \nb" gives two lines, an empty text none.
QStringList nonEmptyLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}
} // namespace

// Goes through the clipboard's content from the richest form to the plainest, with HTML last. Both
// lists are empty when there is no clipboard or no data.
QStringList CanvasClipboard::pasteFormats(QStringList* keys, bool forNoteEditor)
{
    QStringList names;
    QStringList found;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    // Names and keys are appended in pairs, so an index into one list fits the other. Add new
    // forms through here only.
    auto offer = [&](const QString& name, const QString& key) {
        names << name;
        found << key;
    };
    if (data) {
        const QString mapMime = QLatin1String(ClipbdManager::kMapMime);
        if (data->hasFormat(mapMime) && !forNoteEditor)
            offer(viewText("Ramiflow Drawing"), mapMime);
        if (data->hasImage())
            offer(viewText("Picture"), QStringLiteral("Image"));
        if (data->hasText()) {
            // Splitting is offered from two non-empty lines up: "one\n\n" counts as one line and
            // gets the plain entry alone.
            if (!forNoteEditor && nonEmptyLines(data->text().trimmed()).size() > 1)
                offer(viewText("Unformatted Text (Split paragraph)"), QStringLiteral("Text Split"));
            offer(viewText("Unformatted Text"), QStringLiteral("Text"));
        }
        if (data->hasHtml()) {
            const QString html = data->html();
            const QString plain = ClipbdManager::htmlPlainText(html);
            // The plain text may have offered the split already; the check on found keeps it from
            // being listed twice.
            if (!forNoteEditor && !found.contains(QStringLiteral("Text Split")) && nonEmptyLines(plain).size() > 1)
                offer(viewText("Unformatted Text (Split paragraph)"), QStringLiteral("Text Split"));
            // HTML with no text but an inline picture is offered as a picture; all other HTML
            // stays HTML.
            if (plain.isEmpty() && html.contains(QLatin1String(kPictureMarker)))
                offer(viewText("Picture"), QStringLiteral("ImageBase64"));
            else
                offer(viewText("Html Text"), QStringLiteral("text/html"));
        }
    }
    // Replaces whatever the caller's list held, even when nothing was found.
    if (keys)
        *keys = found;
    return names;
}

// Null data is ignored and leaves the clipboard as it is.
void CanvasClipboard::setData(QMimeData* data)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!data)
        return;
    if (!clipboard) {
        delete data;
        return;
    }
    // The outline view pastes a copied line as a line of its own.
    if (Qtitan::OfficeStyle::s_isOutlineMode)
        data->setText(data->text() + QStringLiteral("\n "));
    // QClipboard owns the data from here on, so any change to it has to come before this call.
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

QMimeData* CanvasClipboard::data()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The cast only removes const. The object still belongs to the clipboard: callers must not
    // delete it or keep it beyond a clipboard change.
    return clipboard ? const_cast<QMimeData*>(clipboard->mimeData(QClipboard::Clipboard)) : nullptr;
}
