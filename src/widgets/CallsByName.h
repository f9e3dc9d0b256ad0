#pragma once
// The members the program reaches by name (invokeMethod), one row each:
// X(id, receiver class, member, argument count, Built | Missing).
// Call sites name a row by its id (byname::id); the call-by-name test resolves
// every Built row against its class and checks that a Missing row's class,
// where it exists, still lacks the member. A Missing member is not in the
// program yet: calling it logs once and does nothing.
#define RF_CALLS_BY_NAME(X) \
    X(CommentWidget_clearShape, CommentWidget, clearShape, 0, Built) \
    X(FindReplaceWidget_selectActiveTopicRow, FindReplaceWidget, selectActiveTopicRow, 0, Built) \
    X(FindReplaceWidget_setCurrentTab, FindReplaceWidget, setCurrentTab, 1, Built) \
    X(FormulaCommands_addFormula, FormulaCommands, addFormula, 0, Built) \
    X(MainWindow_setViewFocus, MainWindow, setViewFocus, 0, Built) \
    X(MdiTitle_applySkin, MdiTitle, applySkin, 0, Built) \
    X(MdiTitle_refreshPixmaps, MdiTitle, refreshPixmaps, 0, Built) \
    X(MdiTitle_setSlideTitleShow, MdiTitle, setSlideTitleShow, 1, Built) \
    X(MdiTitle_sidePanelChanged, MdiTitle, sidePanelChanged, 1, Built) \
    X(MdiView_updateScrollerCol, MdiView, updateScrollerCol, 0, Built) \
    X(SlidePreview_refreshThumbnails, SlidePreview, refreshThumbnails, 0, Built) \
    X(SpellCheckWidget_stopSpell, SpellCheckWidget, stopSpell, 0, Built) \

// The classes looked up by name among a window's descendants, one row each:
// X(class, Built | Missing). A Missing class is not in the program yet and is
// not looked for; the call-by-name test resolves every Built row.
#define RF_CLASSES_BY_NAME(X) \
    X(CommentWidget, Built) \
    X(DoubleLinkedDlg, Built) \
    X(FindReplaceWidget, Built) \
    X(MdiTitle, Built) \
    X(OutlineGuide, Missing) \
    X(SpellCheckWidget, Built)

namespace panelcall {

enum Presence { Built, Missing };

struct Class
{
    const char* name;
    Presence presence;
};

struct Member
{
    const char* receiver; // class that has, or will have, the member
    const char* name;
    int argc;
    Presence presence;
};

} // namespace panelcall

namespace byname {
#define RF_BYNAME_ROW(id, receiver, name, argc, presence) \
    constexpr panelcall::Member id{#receiver, #name, argc, panelcall::presence};
RF_CALLS_BY_NAME(RF_BYNAME_ROW)
#undef RF_BYNAME_ROW

#define RF_BYNAME_REF(id, receiver, name, argc, presence) &id,
constexpr const panelcall::Member* all[] = {RF_CALLS_BY_NAME(RF_BYNAME_REF)};
#undef RF_BYNAME_REF
} // namespace byname

namespace byclass {
#define RF_BYCLASS_ROW(cls, presence) constexpr panelcall::Class cls{#cls, panelcall::presence};
RF_CLASSES_BY_NAME(RF_BYCLASS_ROW)
#undef RF_BYCLASS_ROW

#define RF_BYCLASS_REF(cls, presence) &cls,
constexpr const panelcall::Class* all[] = {RF_CLASSES_BY_NAME(RF_BYCLASS_REF)};
#undef RF_BYCLASS_REF
} // namespace byclass
