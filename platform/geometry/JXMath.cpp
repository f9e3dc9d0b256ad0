/*
 * Flips a negative width or height by swapping the affected edges.
 */
#include "JXMath.h"

QRectF JXMath::jxNormalizeRect(const QRectF& rect) { return rect.normalized(); }
