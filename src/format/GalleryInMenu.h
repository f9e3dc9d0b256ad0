#pragma once
// A ribbon gallery shown in a pop-up menu, as the format panels hold them
// (made by makeGalleryInMenu, GalleryInMenuMake.h).
class GalleryMenu;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
} // namespace Qtitan

struct GalleryInMenu
{
    GalleryMenu* menu = nullptr;
    Qtitan::RibbonGallery* gallery = nullptr;
    Qtitan::RibbonGalleryGroup* group = nullptr;
};
