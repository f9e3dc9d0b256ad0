#pragma once
// The members the program reaches by name (invokeMethod), one row each:
// X(id, receiver class, member, argument count, Built | Missing).
// Call sites name a row by its id (byname::id); the call-by-name test resolves
// every Built row against its class and checks that a Missing row's class,
// where it exists, still lacks the member. A Missing member is not in the
// program yet: calling it logs once and does nothing.
#define RF_CALLS_BY_NAME(X) \
    X(ShortcutCommands_takesShortcutCommand, ShortcutCommands, takesShortcutCommand, 1, Built) \


namespace panelcall {

enum Presence { Built, Missing };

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

// The generic slot a frameless window's custom-key shortcuts run, one row
// each: Y(id, owning commands class, "normalised signature"). The
// call-by-name test checks that the class has it.
#define RF_COMMAND_SLOTS(Y) \
    Y(shortcutActivated, ShortcutCommands, "shortcutActivated()")

namespace commandslot {
struct Slot
{
    const char* owner;
    const char* signature;
};
#define RF_COMMAND_SLOT_ROW(id, owner, signature) constexpr Slot id{#owner, signature};
RF_COMMAND_SLOTS(RF_COMMAND_SLOT_ROW)
#undef RF_COMMAND_SLOT_ROW

#define RF_COMMAND_SLOT_REF(id, owner, signature) &id,
constexpr const Slot* all[] = {RF_COMMAND_SLOTS(RF_COMMAND_SLOT_REF)};
#undef RF_COMMAND_SLOT_REF
} // namespace commandslot
