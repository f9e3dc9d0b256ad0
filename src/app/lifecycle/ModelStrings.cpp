/*
 * Defines the shared list of six operation texts, empty until filled.
 */
#include "ModelStrings.h"

QVector<QString> driveOperationStrings(6);
