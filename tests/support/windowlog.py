#!/usr/bin/python3
"""Logs every top-level window of an X server as the server maps and unmaps
it, with what a test asks of a window, taken at that moment.

A window that is up for a moment only (a splash on a busy machine, where
the program spends most of its 2.5 s before the window reaches the screen)
can slip between the polls of a test that looks with xdotool now and then;
the server tells this one of every map as it happens, so nothing slips.

    windowlog.py >LOG      # until killed; the first line is "ready"

Each further line is tab-separated: an event, the window's id, then
key=value pairs:

    map     id=0x600006 class=korvane type=SPLASH title=... x=263 y=239 w=498 h=289 override=0
    frame   id=0x600006 extents=0,0,0,0     (the window manager's frame: left, right, top, bottom)
    unmap   id=0x600006

A window gone again before it could be asked is "map id=... gone=1".

x and y are the window's own top left on the screen, inside any frame.
"""

import sys

from Xlib import X, Xatom, display, error


def main():
    server = display.Display()
    root = server.screen().root
    atom = server.intern_atom
    net_wm_window_type = atom("_NET_WM_WINDOW_TYPE")
    net_wm_name = atom("_NET_WM_NAME")
    net_frame_extents = atom("_NET_FRAME_EXTENTS")
    utf8 = atom("UTF8_STRING")
    type_prefix = "_NET_WM_WINDOW_TYPE_"

    def say(*fields):
        print("\t".join(fields), flush=True)

    def window_type(window):
        reply = window.get_full_property(net_wm_window_type, Xatom.ATOM)
        if not reply:
            return ""
        names = [server.get_atom_name(a) for a in reply.value]
        return ",".join(n[len(type_prefix):] if n.startswith(type_prefix) else n for n in names)

    def title(window):
        reply = window.get_full_property(net_wm_name, utf8)
        if reply:
            return reply.value.decode("utf-8", "replace")
        reply = window.get_full_property(Xatom.WM_NAME, Xatom.STRING)
        return reply.value.decode("latin-1") if reply else ""

    def report_map(window):
        geometry = window.get_geometry()
        at = window.translate_coords(root, 0, 0)
        wm_class = window.get_wm_class() or ("", "")
        override = window.get_attributes().override_redirect
        name = title(window).replace("\t", " ").replace("\n", " ")
        say("map", "id=0x%x" % window.id, "class=" + wm_class[1].lower(), "type=" + window_type(window),
            "title=" + name, "x=%d" % -at.x, "y=%d" % -at.y, "w=%d" % geometry.width,
            "h=%d" % geometry.height, "override=%d" % int(override))

    def report_frame(window):
        reply = window.get_full_property(net_frame_extents, Xatom.CARDINAL)
        if reply and len(reply.value) == 4:
            say("frame", "id=0x%x" % window.id, "extents=" + ",".join(str(v) for v in reply.value))

    # Top-level windows are created as children of the root; a window
    # manager then moves them into frames of its own, where their maps no
    # longer reach the root. So each window is watched itself from its
    # creation on.
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    server.sync()
    say("ready")
    watched = set()
    while True:
        event = server.next_event()
        try:
            if event.type == X.CreateNotify and event.parent == root:
                window = event.window
                window.change_attributes(event_mask=X.StructureNotifyMask | X.PropertyChangeMask)
                watched.add(window.id)
                if window.get_attributes().map_state != X.IsUnmapped:
                    report_map(window)
            elif event.type == X.MapNotify and event.window.id in watched \
                    and event.event.id == event.window.id:
                try:
                    report_map(event.window)
                    report_frame(event.window)
                except (error.BadWindow, error.BadDrawable):
                    say("map", "id=0x%x" % event.window.id, "gone=1")
            elif event.type == X.UnmapNotify and event.window.id in watched \
                    and event.event.id == event.window.id:
                say("unmap", "id=0x%x" % event.window.id)
            elif event.type == X.DestroyNotify and event.window.id in watched:
                watched.discard(event.window.id)
            elif event.type == X.PropertyNotify and event.atom == net_frame_extents \
                    and event.window.id in watched:
                report_frame(event.window)
        except (error.BadWindow, error.BadDrawable):
            # Gone before it was mapped: never on the screen.
            pass


if __name__ == "__main__":
    try:
        main()
    except (KeyboardInterrupt, error.ConnectionClosedError):
        # The session is over.
        sys.exit(0)
