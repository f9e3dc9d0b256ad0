#pragma once
// One undo record of the custom theme editor: the page's theme settings and
// background and the looks of the shapes an edit is about to change.
// swap() puts them back and keeps the page's current ones, so the same
// record serves undo and redo.
#include "JXPaint.h"
#include "ShapeLook.h"

#include <QVector>

class JXPage;
class JXShape;

using ShapeFormatSnapshot = ShapeLook;

class OpeAction
{
public:
    // allShapes: the edit rewrites every shape of the page (theme fonts,
    // colours, rainbow), so every shape is captured besides `shapes`.
    OpeAction(JXPage* page, const QVector<JXShape*>& shapes, bool allShapes = false);

    JXPage* page() const { return m_page; }
    const QVector<JXShape*>& shapes() const { return m_shapes; }
    int snapshotCount() const { return m_snapshots.size(); }
    int rainbowMode() const { return m_rainbow; }
    int effectIndex() const { return m_effect; }
    int colorThemeId() const { return m_colorTheme; }
    uint textThemeId() const { return m_textTheme; }
    const JXPaint& background() const { return m_background; }

    static void captureShape(JXShape* shape, ShapeFormatSnapshot& snapshot);
    // Writes snapshot number index back into shape (nothing for a null
    // shape or an index outside the snapshots).
    void restoreShape(JXShape* shape, int index) const;
    // Exchanges the recorded state with the page's; false without a page.
    bool swap();

private:
    void capturePage();

    JXPage* m_page;
    QVector<JXShape*> m_shapes;
    QVector<ShapeFormatSnapshot> m_snapshots;
    int m_rainbow = 0;
    int m_effect = 0;
    int m_colorTheme = 0;
    uint m_textTheme = 0;
    JXPaint m_background;
    bool m_hasBackground = false;
    int m_backgroundKind = 0;
};
