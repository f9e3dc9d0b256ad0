/*
 * Lazily creates one colour dialog and runs it modally, remembering its last position and the next
 * custom slot in file-level variables that last for the process. pickColorWithDialog stores
 * nothing in the custom slots; that is left to a separate addCustomColor call.
 */
#include "SharedColorDialog.h"

#include <QColorDialog>
#include <QCoreApplication>

#include "CustomColorDialog.h"
#include "UnitUtil.h"

namespace {

CustomColorDialog* s_dialog = nullptr;
QPoint s_position(-1, -1);
int s_nextSlot = 0;

} // namespace

CustomColorDialog* sharedColorDialog()
{
    if (!s_dialog)
        s_dialog = new CustomColorDialog(QColor(Qt::white), nullptr);
    return s_dialog;
}

int sharedCustomColorCount()
{
    return s_nextSlot;
}

bool pickColorWithDialog(QColor& colour)
{
    CustomColorDialog* dialog = sharedColorDialog();
    const QColor start = colour.name() == QLatin1String("#000000") ? QColor(50, 50, 50) : colour;
    dialog->retranslateAndStyle();
    dialog->setCurrentColor(start);
    if (s_position.x() != -1 && s_position.y() != -1)
        dialog->move(s_position);
    // Lets pending events run (menus closing, repaints) before the modal loop.
    waitWithEvents(120);
    const int result = dialog->exec();
    // Remembered on cancel too, so the next run opens where the user left the dialog.
    s_position = dialog->pos();
    if (result != QDialog::Accepted)
        return false;
    colour = dialog->currentColor();
    return true;
}

void addCustomColor(const QColor& colour)
{
    if (!colour.isValid())
        return;
    sharedColorDialog()->retranslateAndStyle();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        if (QColorDialog::customColor(i) == colour)
            return;
    // Slots fill upward from 0 and are not reused; once the counter reaches customCount(), new
    // colours are dropped.
    if (s_nextSlot >= QColorDialog::customCount())
        return;
    QColorDialog::setCustomColor(s_nextSlot, colour);
    ++s_nextSlot;
}
