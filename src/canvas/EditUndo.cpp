// Undo and redo of the active document, one step or several from the
// quick-access history pop-up, and the pop-up's list of steps.
#include "EditCommands.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "ActionManager.h"
#include "DockWidthAnimation.h"
#include "GalleryItemUndo.h"
#include "GalleryMenu.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "RibbonGallery.h"
#include "UnitUtil.h"
#include "WidgetGalleryUndo.h"
#include "OutlineForCanvas.h"

using namespace Qtitan;

namespace {
bool toolOperating(MdiView* view)
{
    return view->tool() && view->tool()->isToolOperating();
}

void afterHistoryStep(MdiView* view)
{
    view->clearCache();
    view->followHistoryStep();
    view->repaintView();
}
} // namespace

void EditCommands::undoSlot()
{
    MdiView* view = this->view();
    if (!view || toolOperating(view))
        return;
    JXDocument* doc = view->document();
    // A paste still running or a sliding dock keep the history as it is.
    if (doc && doc->actionManager() && !view->isCopyOrPasteBusy() && !DockWidthAnimation::isLocked()) {
        view->runReportedRepaintStep([view, doc] {
            doc->actionManager()->undo(1);
            doc->m_wasUndone = true;
            afterHistoryStep(view);
        });
    }
    if (OutlineForCanvas* outline = frame().get<OutlineForCanvas>())
        outline->updateOutlineView(QStringLiteral("undoSlot"));
    if (JXVersion::isKoSpecialProcessing()) {
        JXMMShape* topic = view->activeMMShape();
        view->selectObject(nullptr, true);
        view->selectObject(topic, true);
        view->endEditing();
    }
}

void EditCommands::redoSlot()
{
    MdiView* view = this->view();
    if (!view || toolOperating(view))
        return;
    JXDocument* doc = view->document();
    if (doc && doc->actionManager()) {
        // Only an undo counts as the user going back.
        const bool wasUndone = doc->m_wasUndone;
        view->runReportedRepaintStep([view, doc, wasUndone] {
            doc->actionManager()->redo(1);
            doc->m_wasUndone = wasUndone;
            afterHistoryStep(view);
        });
    }
    if (OutlineForCanvas* outline = frame().get<OutlineForCanvas>())
        outline->updateOutlineView(QStringLiteral("redoSlot"));
    if (JXVersion::isKoSpecialProcessing())
        view->armTextEditing();
}

void EditCommands::undoItemPressed(RibbonGalleryItem* item)
{
    MdiView* view = this->view();
    if (!view || !item)
        return;
    const int index = item->getIndex();
    if (toolOperating(view))
        return;
    JXDocument* doc = view->document();
    if (doc && doc->actionManager() && !view->isCopyOrPasteBusy() && index >= 0) {
        doc->actionManager()->undo(index + 1);
        doc->m_wasUndone = true;
        afterHistoryStep(view);
    }
    if (m_undoMenu)
        m_undoMenu->hide();
}

GalleryMenu* EditCommands::undoHistoryMenu()
{
    if (m_undoMenu)
        return m_undoMenu;
    const double d = UnitUtil::dpiScale();
    m_undoMenu = new GalleryMenu(frame().frameWindow());
    m_undoMenu->setObjectName(QStringLiteral("undoHistoryMenu"));
    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->addStretch(1);
    m_undoGalleryGroup = RibbonGalleryGroup::createGalleryGroup(m_undoMenu);
    // One entry a row, as wide as the list.
    m_undoGalleryGroup->setSize(QSize(int(120 * d), int(20 * d)));
    m_undoGallery = new WidgetGalleryUndo;
    m_undoGallery->setGalleryGroup(m_undoGalleryGroup);
    m_undoGallery->setScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_undoGallery->setBaseSize(int(120 * d), int(20 * d));
    m_undoGallery->setMaximumWidth(int(135 * d));
    layout->addWidget(m_undoGallery);
    auto* undoCount = new QLabel(tr("Cancel"));
    undoCount->setObjectName(QStringLiteral("undoCountLabel"));
    undoCount->setAlignment(Qt::AlignCenter);
    layout->addWidget(undoCount);
    m_undoMenu->setMenuLayout(layout);
    m_undoMenu->setGallery(m_undoGallery);
    connect(m_undoGallery, &RibbonGallery::itemClicked, this, &EditCommands::undoItemPressed);
    connect(m_undoGallery, &RibbonGallery::itemGalleryClick, m_undoMenu.data(), &GalleryMenu::galleryClick);
    connect(m_undoMenu.data(), &QMenu::aboutToShow, this,
            [this] { refreshUndoHistory(m_undoGalleryGroup, m_undoGallery, m_undoMenu); });
    return m_undoMenu;
}

void EditCommands::refreshUndoHistory(RibbonGalleryGroup* group, RibbonGallery* gallery, GalleryMenu* menu)
{
    if (!group)
        return;
    group->clear();
    // The steps of the canvas's document, the one an entry's click undoes.
    MdiView* view = this->view();
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc || !doc->actionManager())
        return;
    // Most recent first: a click on entry i undoes i + 1 steps.
    const QStringList names = doc->actionManager()->undoActionNames();
    for (const QString& name : names)
        group->appendItem(new GalleryItemUndo(name));
    gallery->setSelectedItem(-1);
    // A menu sizes itself by its actions, not by its layout: room for the
    // rows (twelve at most, the rest scrolls) and the line under them.
    const double d = UnitUtil::dpiScale();
    const int rows = qBound(1, int(names.size()), 12);
    gallery->setFixedHeight(int(rows * 20 * d));
    if (menu)
        menu->setGallerySize(QSize(135, rows * 20 + 20), 0);
}
