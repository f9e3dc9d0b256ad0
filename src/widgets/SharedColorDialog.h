#pragma once
// The one colour dialog of the process: every "More Colors..." entry opens it,
// it keeps its place between uses and collects accepted colours in its
// custom colour slots.
#include <QColor>

class CustomColorDialog;

// Runs the dialog on `colour`; true with the chosen colour written back when
// accepted, false with `colour` unchanged otherwise. Pure black opens as
// rgb(50, 50, 50) so the value slider is not at its end.
bool pickColorWithDialog(QColor& colour);

// Puts an accepted colour into the next free custom slot; a colour already
// there, an invalid colour or a seventeenth colour is not stored.
void addCustomColor(const QColor& colour);

// The dialog (created on first use) and the next custom slot, for tests.
CustomColorDialog* sharedColorDialog();
int sharedCustomColorCount();
