// Paste of clipboard data from outside: map XML of another instance (first
// byte even) or HTML with format kept or as plain text (odd), onto a page
// with a main idea, under it or floating.
#include "FuzzSupport.h"

#include "ClipbdManager.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"

#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const QByteArray payload = Fuzz::bytes(data + 1, size - 1);
    JXDocument doc(true);
    JXPage* page = doc.createPage(-1);
    JXMMShape* main = new JXMMShape(JXKind::MainIdea);
    page->addShape(main, true);
    QMimeData mime;
    if (mode % 2 == 0)
        mime.setData(QLatin1String(ClipbdManager::kMapMime), payload);
    else
        mime.setHtml(QString::fromUtf8(payload));
    JXItem* parent = (mode & 2) ? main : nullptr;
    doc.clipboardManager()->pasteData(page, &mime, parent, mode & 4);
    return 0;
}
