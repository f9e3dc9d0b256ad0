#pragma once
// Builds a GalleryInMenu: the menu's opening and the gallery's clicks, hovers
// and leave go to slots of the owner, and a click in the gallery closes the menu.
#include <QIcon>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "GalleryInMenu.h"
#include "GalleryMenu.h"
#include "RibbonGallery.h"

// Null slots are left unconnected; a null group makes one owned by owner.
template <class Owner>
GalleryInMenu makeGalleryInMenu(Owner* owner, QWidget* menuParent, Qtitan::RibbonGalleryGroup* group,
                                void (Owner::*show)(), void (Owner::*click)(Qtitan::RibbonGalleryItem*),
                                void (Owner::*hover)(Qtitan::RibbonGalleryItem*), void (Owner::*leave)())
{
    GalleryInMenu g;
    g.menu = new GalleryMenu(owner, menuParent);
    if (show)
        QObject::connect(g.menu, &QMenu::aboutToShow, owner, show);
    g.group = group ? group : new Qtitan::RibbonGalleryGroup(owner);
    g.gallery = new Qtitan::RibbonGallery;
    g.gallery->setGalleryGroup(g.group);
    QObject::connect(g.gallery, &Qtitan::RibbonGallery::itemClicked, owner, click);
    if (hover)
        QObject::connect(g.gallery, &Qtitan::RibbonGallery::itemMoveHover, owner, hover);
    if (leave)
        QObject::connect(g.gallery, &Qtitan::RibbonGallery::leaveGallery, owner, leave);
    QObject::connect(g.gallery, &Qtitan::RibbonGallery::itemGalleryClick, g.menu, &GalleryMenu::galleryClick);
    return g;
}

// A layout without margins holding the gallery, for its menu.
inline QVBoxLayout* galleryLayout(const GalleryInMenu& g, int spacing = -1)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    layout->addWidget(g.gallery);
    return layout;
}

// A button at the foot of the menu that runs slot and closes the menu;
// disabled without a slot.
template <class Owner>
CustomBtn* menuFootButton(const GalleryInMenu& g, Owner* owner, const QIcon& icon, const QString& text, bool flat,
                          void (Owner::*slot)())
{
    auto* button = new CustomBtn(icon, text, g.menu, false, flat);
    if (slot) {
        QObject::connect(button, &QPushButton::clicked, owner, slot);
        QObject::connect(button, &QPushButton::released, g.menu, &GalleryMenu::galleryClick);
    } else {
        button->setEnabled(false);
    }
    return button;
}
