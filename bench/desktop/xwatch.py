"""Watches an X display for the first top-level window a program maps and counts what
is drawn into it, through the X server's DAMAGE extension (libX11 and libXdamage by
ctypes, so the benchmark needs no build of its own)."""

import ctypes
import ctypes.util
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")

_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
_damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
_damage.XDamageCreate.restype = ctypes.c_ulong
_damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
_damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]

SUBSTRUCTURE_NOTIFY = 1 << 19
CREATE_NOTIFY = 16
MAP_NOTIFY = 19
REPORT_NON_EMPTY = 3


# A window that is gone before its watch is set up (a short-lived one of the game's start)
# raises an X error; Xlib's own handler would end the benchmark, so errors are ignored.
_ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ErrorHandler(lambda display, error: 0)
_x11.XSetErrorHandler.argtypes = [_ErrorHandler]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_x11.XSetErrorHandler(_ignore_errors)


class _Event(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def _long_at(event, index):
    # Fields after `type` (int, padded to a long): serial, send_event, display, then the
    # event's own fields, each one long wide on LP64.
    return event.pad[index]


class WindowWatch:
    """The first window created on the display after start(), when it was mapped, and
    one damage report per batch of drawing into it (each report is acknowledged at once,
    so a frame that draws shows as one report)."""

    def __init__(self, display_name):
        self.display = _x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display_name)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not _damage.XDamageQueryExtension(self.display, ctypes.byref(event_base), ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.damage_event = event_base.value
        _x11.XSelectInput(self.display, _x11.XDefaultRootWindow(self.display), SUBSTRUCTURE_NOTIFY)
        _x11.XFlush(self.display)
        self._candidates = {}
        self._mapped_in_batch = False
        self.window = None
        self.damage = None
        self.mapped_at = None
        self.draws = []  # monotonic times of damage reports after the window mapped

    def pump(self, until):
        """Reads events until the monotonic time `until`."""
        event = _Event()
        while True:
            # Damage queued with the map itself is the server clearing the new window,
            # not the program drawing: it is left out.
            self._mapped_in_batch = False
            while _x11.XPending(self.display):
                _x11.XNextEvent(self.display, ctypes.byref(event))
                self._handle(event, time.monotonic())
            left = until - time.monotonic()
            if left <= 0:
                return
            time.sleep(min(left, 0.002))

    def _handle(self, event, now):
        if event.type == CREATE_NOTIFY and self.mapped_at is None:
            # XCreateWindowEvent and XMapEvent: the window is the second field of their own.
            window = _long_at(event, 4) & 0xFFFFFFFF
            self._candidates[window] = _damage.XDamageCreate(self.display, window, REPORT_NON_EMPTY)
            _x11.XFlush(self.display)
        elif event.type == MAP_NOTIFY and self.mapped_at is None:
            window = _long_at(event, 4) & 0xFFFFFFFF
            # Toolkits map small helper windows too; the game's is the big one.
            if window in self._candidates and min(self._size(window)) >= 100:
                self.window, self.damage, self.mapped_at = window, self._candidates[window], now
                self._mapped_in_batch = True
        elif event.type == self.damage_event:
            damage = _long_at(event, 4) & 0xFFFFFFFF
            _damage.XDamageSubtract(self.display, damage, 0, 0)
            _x11.XFlush(self.display)
            if self.mapped_at is not None and damage == self.damage and not self._mapped_in_batch:
                self.draws.append(now)

    def _size(self, window):
        root = ctypes.c_ulong()
        x, y = ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        if not _x11.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                 ctypes.byref(width), ctypes.byref(height), ctypes.byref(border),
                                 ctypes.byref(depth)):
            return (0, 0)
        return (width.value, height.value)

    def draws_between(self, start, end):
        return sum(1 for t in self.draws if start <= t < end)

    def close(self):
        _x11.XCloseDisplay(self.display)
