/*
 * Passes each selection change to the base gallery, then rewrites the first label found among the
 * parent's direct children.
 */
#include "WidgetGalleryUndo.h"

#include <QLabel>

WidgetGalleryUndo::WidgetGalleryUndo()
    : Qtitan::RibbonGallery(nullptr)
{
}

void WidgetGalleryUndo::selectedItemChanged()
{
    Qtitan::RibbonGallery::selectedItemChanged();
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    QLabel* label = nullptr;
    for (QObject* child : parent->children()) {
        if (child->isWidgetType() && (label = qobject_cast<QLabel*>(child)))
            break;
    }
    if (!label)
        return;
    // The selected index counts from 0, so index 2 reads "Undo 3 Actions".
    if (isItemSelected())
        label->setText(tr("Undo %1 Actions").arg(getSelectedItem() + 1));
    else
        label->setText(tr("Cancel"));
}
