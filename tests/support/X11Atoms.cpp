#include "support/X11Atoms.h"

#include <cstdlib>
#include <juce_core/juce_core.h>
#if ! JUCE_WINDOWS
#    include <dlfcn.h>
#endif
#include <initializer_list>

namespace tarvolo::test
{
// Under a bare X server (no window manager) the window-manager atoms that JUCE
// looks up without creating them do not exist, and setting a property with atom
// 0 aborts the process. Interning them first, through our own connection,
// makes them exist. libX11 is opened at run time, as JUCE itself does.
void internWindowManagerAtoms()
{
#if JUCE_WINDOWS
    // Windows has no X server.
#else
    static bool done = false;
    if (done)
        return;
    done = true;
    auto* lib = dlopen ("libX11.so.6", RTLD_NOW);
    if (lib == nullptr)
        return;
    using OpenFn = void* (*) (const char*);
    using InternFn = unsigned long (*) (void*, const char*, int);
    using CloseFn = int (*) (void*);
    auto open = (OpenFn) dlsym (lib, "XOpenDisplay");
    auto intern = (InternFn) dlsym (lib, "XInternAtom");
    auto close = (CloseFn) dlsym (lib, "XCloseDisplay");
    if (open == nullptr || intern == nullptr || close == nullptr)
        return;
    if (auto* display = open (nullptr))
    {
        for (auto* name : { "WM_PROTOCOLS",
                            "WM_TAKE_FOCUS",
                            "WM_DELETE_WINDOW",
                            "_NET_WM_PING",
                            "WM_CHANGE_STATE",
                            "WM_STATE",
                            "_NET_WM_WINDOW_TYPE",
                            "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN",
                            "_NET_WM_STATE_FULLSCREEN",
                            "_NET_FRAME_EXTENTS",
                            "_NET_WORKAREA",
                            "_MOTIF_WM_HINTS",
                            "_NET_WM_ALLOWED_ACTIONS",
                            "_NET_WM_WINDOW_TYPE_NORMAL",
                            "_NET_WM_WINDOW_TYPE_COMBO",
                            "_NET_WM_STATE_SKIP_TASKBAR",
                            "_NET_WM_STATE_ABOVE",
                            "_NET_WM_ICON",
                            "_NET_WM_NAME",
                            "_NET_WM_ACTION_MOVE",
                            "_NET_WM_ACTION_RESIZE",
                            "_NET_WM_ACTION_CLOSE",
                            "_NET_WM_ACTION_MINIMIZE",
                            "_NET_WM_ACTION_MAXIMIZE_HORZ",
                            "_NET_WM_ACTION_MAXIMIZE_VERT",
                            "_NET_WM_ACTION_FULLSCREEN",
                            "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                            "_WIN_HINTS",
                            "KWM_WIN_DECORATION" })
            intern (display, name, 0);
        // The connection stays open for the life of the process: when the last
        // client of a bare X server disconnects, the server resets and forgets
        // every atom.
        juce::ignoreUnused (close);
    }
#endif
}
} // namespace tarvolo::test
