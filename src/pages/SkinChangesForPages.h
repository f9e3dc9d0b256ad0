#pragma once
// What the pages' commands ask of the skins: to follow each change of the window's skin.
#include <functional>

class QObject;

class SkinChangesForPages
{
public:
    virtual ~SkinChangesForPages() = default;
    // Runs slot, while context lives, each time the window's skin changes.
    virtual void onSkinApplied(QObject* context, std::function<void()> slot) = 0;
};
