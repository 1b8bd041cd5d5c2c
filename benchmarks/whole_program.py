#!/usr/bin/env python3
"""The whole program under Xvfb, measured from outside, beside floors and Debian's sgt-pegs.

Start to first frame, resident memory, wake-ups and CPU while idle in three states (the
title screen, mid-game, after a sound), CPU per clock tick and per tap, the delay from a
tap to its sound's first sample, and a clock tick and memory in a window between whole
factors (700 × 1000) beside the whole ones (480 × 688, 720 × 1032). Beside them, the floors: empty windows
(benchmarks/floors.c: an SDL window, one with a clock and a click that redraw an area,
the same whose click also plays a sound through a device kept open, a bare Xlib window)
measured the same way, so that each figure shows how far it is from the least a program
of its kind can cost here. CPU counts every thread, those that end
inside the window too. Runs of the game, the floors and sgt-pegs alternate; the table
gives medians with the smallest and largest value, and the load average of the machine
while they were taken. Run by hand:

    benchmarks/whole_program.py build/tarnovelle [--runs 5] [--seconds 10]

Needs Xvfb and the X libraries (libX11, libXtst) that the game's tests already need, and a
C compiler with SDL2's headers for the floors; sgt-pegs is measured when Debian's
sgt-puzzles is installed.
"""

import argparse
import ctypes
import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SCREEN_W, FRAME_H = 240, 320 + 24  # the screen and the button bar under it
SPLASH = (120, 150)
GAME_BUTTON = (25, 308)
NEW_GAME_ITEM = (40, 234)
MARBLE = (85, 161)  # row 5, column 4 of the full board: a marble on every pattern start
SETTLE_S = 1.5      # after a step, before measuring
TAPS = 100
TAP_INTERVAL_S = 0.1
LATENCY_TAPS = 10
# The window the game opens on this 800 × 800 server (2 ×), one between whole factors (the
# screen smoothed, "sharp bilinear") and the next whole factor up.
WHOLE_SIZE = (480, 688)
FRACTIONAL_SIZE = (700, 1000)
NEXT_WHOLE_SIZE = (720, 1032)
DEVICE_FRAME_BYTES = 2  # the game asks for 11,025 Hz 16-bit mono; disk grants it
DEVICE_BYTES_PER_S = 11025 * DEVICE_FRAME_BYTES
# The game keeps its sound device 0.5 s after a sound, then closes it; the longest sound a
# tap on a marble makes lasts 0.48 s.
AUDIO_REST_S = 1.5

# ---- X, through ctypes: finding windows, reading pixels, clicking (XTest) ----------------

xlib = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XGetImage.restype = ctypes.c_void_p
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
xlib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong)]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
                ("klass", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XImageHead(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(XWindowAttributes)]
IS_VIEWABLE = 2
Z_PIXMAP = 2


class Display:
    def __init__(self, name):
        self.d = None
        for _ in range(40):  # the server may still be starting
            self.d = xlib.XOpenDisplay(name.encode())
            if self.d:
                break
            time.sleep(0.05)
        if not self.d:
            raise OSError(f"cannot open display {name}")
        self.root = xlib.XDefaultRootWindow(self.d)

    def find_viewable(self, title):
        """The viewable top-level window with this title, as (id, x, y, width, height)."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not xlib.XQueryTree(self.d, self.root, root, parent, children, count):
            return None
        found = None
        for i in range(count.value):
            window = children[i]
            name = ctypes.c_char_p()
            if xlib.XFetchName(self.d, window, ctypes.byref(name)) and name.value is not None:
                matches = name.value.decode(errors="replace") == title
                xlib.XFree(name)
                if not matches:
                    continue
                attributes = XWindowAttributes()
                xlib.XGetWindowAttributes(self.d, window, ctypes.byref(attributes))
                if attributes.map_state != IS_VIEWABLE:
                    continue
                x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
                xlib.XTranslateCoordinates(self.d, window, self.root, 0, 0, x, y, child)
                found = (window, x.value, y.value, attributes.width, attributes.height)
        if children:
            xlib.XFree(children)
        return found

    def strips(self, area, rows=8):
        """A few rows of pixels across the area (x, y, width, height), as bytes."""
        x, y, width, height = area
        out = bytearray()
        for i in range(rows):
            image = xlib.XGetImage(self.d, self.root, x, y + (2 * i + 1) * height // (2 * rows),
                                   width, 1, 0xFFFFFFFF, Z_PIXMAP)
            if not image:
                return None
            head = XImageHead.from_address(image)
            out += ctypes.string_at(head.data, head.bytes_per_line)
            xlib.XDestroyImage(image)
        return bytes(out)

    def click(self, x, y):
        xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        xlib.XFlush(self.d)

    def sync(self):
        xlib.XSync(self.d, 0)

    def resize(self, window, width, height):
        xlib.XResizeWindow(self.d, window[0], width, height)
        self.sync()


# ---- /proc ---------------------------------------------------------------------------------

def thread_samples(pid):
    """Per thread: (CPU nanoseconds, context switches). (/proc/PID/stat counts CPU in clock
    ticks of 10 ms, too coarse for a tick's fraction of a millisecond; schedstat counts
    nanoseconds.)"""
    samples = {}
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            switches = 0
            with open(f"{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            with open(f"{task}/schedstat") as f:
                samples[task] = (int(f.read().split()[0]), switches)
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that just ended
    return samples


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class ThreadWatch:
    """CPU and switches of all the process's threads over a window, threads that end inside
    it included: read every 2 ms, a thread that has gone counts up to its last reading, and
    one born inside the window counts from nothing."""

    def __init__(self, pid):
        self.pid = pid
        self.first = thread_samples(pid)
        self.last = dict(self.first)
        self.done = threading.Event()
        self.watcher = threading.Thread(target=self._watch, daemon=True)
        self.watcher.start()

    def _watch(self):
        while not self.done.wait(0.002):
            self.last.update(thread_samples(self.pid))

    def finish(self):
        self.done.set()
        self.watcher.join()
        self.last.update(thread_samples(self.pid))
        cpu = sum(ns - self.first.get(task, (0, 0))[0] for task, (ns, _) in self.last.items())
        switches = sum(n - self.first.get(task, (0, 0))[1] for task, (_, n) in self.last.items())
        return cpu, switches


def measure(pid, seconds, during=None):
    """Wake-ups a second and CPU milliseconds a second over `seconds`, running `during`
    (which may click) meanwhile."""
    watch = ThreadWatch(pid)
    start = time.perf_counter()
    if during:
        during()
    remaining = seconds - (time.perf_counter() - start)
    if remaining > 0:
        time.sleep(remaining)
    elapsed = time.perf_counter() - start
    cpu_ns, switches = watch.finish()
    return {"wakeups": switches / elapsed, "cpu_ms": cpu_ns / 1e6 / elapsed,
            "elapsed": elapsed}


def load_average():
    return os.getloadavg()[0]


# ---- One run of a program --------------------------------------------------------------------

def start(command, env, display, title, timeout=10.0):
    """Launches, returns (process, window, ms to mapped, ms to first frame)."""
    begin = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window = None
    samples = []
    mapped_at = None
    while time.perf_counter() - begin < timeout:
        if window is None:
            window = display.find_viewable(title)
            if window:
                mapped_at = time.perf_counter()
        if window:
            strip = display.strips(window[1:])
            samples.append((time.perf_counter(), strip))
            if samples[-1][0] - mapped_at > SETTLE_S:
                break
        time.sleep(0.001)
    if window is None:
        process.kill()
        sys.exit(f"{command[0]}: no window titled {title!r} appeared")
    # The first frame is the first moment the window showed what it shows once settled.
    final = samples[-1][1]
    first = next(t for t, strip in samples if strip == final)
    return process, window, (mapped_at - begin) * 1000, (first - begin) * 1000


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(3)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def screen_point(window, point):
    _, x, y, width, height = window
    scale = max(1, min(width // SCREEN_W, height // FRAME_H))
    left = (width - SCREEN_W * scale) // 2
    top = (height - FRAME_H * scale) // 2
    return x + left + point[0] * scale + scale // 2, y + top + point[1] * scale + scale // 2


def tap(display, window, point):
    display.click(*screen_point(window, point))
    display.sync()


def cpu_per_tap(pid, display, window, point, idle_cpu_ms):
    """CPU ms of one tap: TAPS taps TAP_INTERVAL_S apart, less the idle share."""
    def taps():
        start_taps = time.perf_counter()
        for i in range(TAPS):
            due = start_taps + i * TAP_INTERVAL_S
            time.sleep(max(0.0, due - time.perf_counter()))
            tap(display, window, point)
    tapping = measure(pid, TAPS * TAP_INTERVAL_S + 0.5, taps)
    return (tapping["cpu_ms"] - idle_cpu_ms) * tapping["elapsed"] / TAPS


def game_run(game, env, display, seconds, audio_file):
    result = {}
    process, window, result["map_ms"], result["frame_ms"] = start([game], env, display,
                                                                  "Tarnovelle")
    pid = process.pid
    try:
        tap(display, window, SPLASH)
        time.sleep(SETTLE_S)
        result["rss_mb"] = resident_kib(pid) / 1024
        result["load"] = load_average()
        title = measure(pid, seconds)
        tap(display, window, GAME_BUTTON)
        time.sleep(0.3)
        tap(display, window, NEW_GAME_ITEM)
        time.sleep(SETTLE_S)
        mid = measure(pid, seconds)
        tap(display, window, MARBLE)  # picks the marble up: a sound
        time.sleep(SETTLE_S)
        after = measure(pid, seconds)
        for name, m in (("title", title), ("mid", mid), ("sound", after)):
            result[f"{name}_wakeups"] = m["wakeups"]
            result[f"{name}_cpu"] = m["cpu_ms"]
        # The clock ticks once a second and nothing else happens mid-game.
        result["tick_ms"] = mid["cpu_ms"]

        # Taps on one marble put it down and pick it up again, each with its sound.
        result["tap_ms"] = cpu_per_tap(pid, display, window, MARBLE, mid["cpu_ms"])

        if audio_file:
            delays = []
            for _ in range(LATENCY_TAPS):
                time.sleep(AUDIO_REST_S)  # the device closes once the player rests
                if os.path.exists(audio_file):
                    os.remove(audio_file)
                tapped = time.perf_counter()
                tap(display, window, MARBLE)
                # The disk driver hands the device one buffer a period from the moment it
                # opens, but writes the file through a 4 KB stdio buffer, so the file grows
                # later than the device plays: a byte at offset p went out p / rate after
                # the file was made.
                opened = None
                while time.perf_counter() - tapped < 1.0:
                    if opened is None and os.path.exists(audio_file):
                        opened = time.perf_counter()
                    if opened is not None:
                        with open(audio_file, "rb") as f:
                            data = f.read()
                        sound = len(data) - len(data.lstrip(b"\0"))
                        if sound < len(data):
                            delays.append(((opened - tapped) * 1000,
                                           (opened - tapped) * 1000 +
                                           (sound - sound % DEVICE_FRAME_BYTES) * 1000 /
                                           DEVICE_BYTES_PER_S))
                            break
                    time.sleep(0.0005)
            result["open_ms"] = statistics.median(d[0] for d in delays) if delays else float("nan")
            result["latency_ms"] = statistics.median(d[1] for d in delays) if delays else float("nan")

        # The clock ticking mid-game in a window between whole factors and at the next whole
        # factor; then memory back at the opening size, after the smoothing.
        time.sleep(SETTLE_S)
        result["whole_rss_mb"] = resident_kib(pid) / 1024
        for key, size in (("fractional", FRACTIONAL_SIZE), ("next_whole", NEXT_WHOLE_SIZE)):
            display.resize(window, *size)
            time.sleep(SETTLE_S)
            result[f"{key}_tick_ms"] = measure(pid, seconds)["cpu_ms"]
            if key == "fractional":
                result["fractional_rss_mb"] = resident_kib(pid) / 1024
        display.resize(window, *WHOLE_SIZE)
        time.sleep(SETTLE_S)
        result["back_rss_mb"] = resident_kib(pid) / 1024
    finally:
        stop(process)
    return result


def pegs_run(pegs, env, display, seconds):
    result = {}
    process, _, result["map_ms"], result["frame_ms"] = start([pegs], env, display, "Pegs")
    try:
        result["rss_mb"] = resident_kib(process.pid) / 1024
        idle = measure(process.pid, seconds)
        result["idle_wakeups"] = idle["wakeups"]
        result["idle_cpu"] = idle["cpu_ms"]
    finally:
        stop(process)
    return result


def floor_run(floors, env, device_env, display, seconds):
    """The empty windows: first frame, memory and idle of each; on the one with a clock, a
    tick's CPU (it ticks once a second) and a click's; on the one that also plays a sound
    through a device kept open, a click's with its sound."""
    result = {}
    for mode in ("sdl", "xlib", "sdl-clock", "sdl-sound"):
        process, window, _, result[f"{mode}_frame_ms"] = start(
            [floors, mode], device_env if mode == "sdl-sound" else env, display, "Floor")
        try:
            time.sleep(SETTLE_S)
            result[f"{mode}_rss_mb"] = resident_kib(process.pid) / 1024
            idle = measure(process.pid, seconds)
            result[f"{mode}_wakeups"] = idle["wakeups"]
            result[f"{mode}_cpu"] = idle["cpu_ms"]
            # Less the clock's share only: the sound device, open here from the start, runs
            # for the taps, as the game's does, though the game's is closed at rest.
            if mode in ("sdl-clock", "sdl-sound"):
                result[f"{mode}_tap_ms"] = cpu_per_tap(process.pid, display, window, SPLASH,
                                                       result["sdl-clock_cpu"])
        finally:
            stop(process)
    return result


def build_floors(work):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "floors.c")
    program = os.path.join(work, "floors")
    flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], check=True, text=True,
                           capture_output=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", program, source, *flags, "-lX11"], check=True)
    return program


# ---- The table -------------------------------------------------------------------------------

def spread(values, digits):
    values = [v for v in values if v == v]  # NaN: not measured
    if not values:
        return "–"
    median = statistics.median(values)
    return f"{median:.{digits}f} ({min(values):.{digits}f}–{max(values):.{digits}f})"


def start_xvfb(work):
    """An X server of our own, kept connected so that it never resets between runs."""
    for attempt in range(3):
        log = os.path.join(work, "xvfb.log")
        read_end, write_end = os.pipe()
        with open(log, "w") as errors:
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                     "800x800x24", "-nolisten", "tcp", "-noreset", "-br"],
                                    pass_fds=[write_end], stdout=subprocess.DEVNULL,
                                    stderr=errors)
        os.close(write_end)
        # The number comes with a newline, perhaps in a second write: closing the pipe
        # before it arrives would make the server fail.
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        number = number.decode().strip()
        try:
            return xvfb, f":{number}", Display(f":{number}")
        except OSError as error:
            xvfb.terminate()
            xvfb.wait()
            with open(log) as errors:
                print(f"{error}; Xvfb said: {errors.read().strip()[-300:]}", file=sys.stderr)
    sys.exit("no X server could be started")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game", help="the tarnovelle executable")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10.0, help="length of each idle window")
    parser.add_argument("--pegs", default=shutil.which("sgt-pegs") or "/usr/games/sgt-pegs")
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    have_pegs = os.access(args.pegs, os.X_OK)

    work = tempfile.mkdtemp(prefix="tarnovelle-bench-")
    floors = build_floors(work)
    xvfb, display_name, display = start_xvfb(work)
    try:
        # A runtime directory of our own: a copy of the game running elsewhere (a test,
        # say) must not take over our launches.
        base = dict(os.environ, DISPLAY=display_name, XDG_RUNTIME_DIR=work)
        base.pop("WAYLAND_DISPLAY", None)
        audio_file = os.path.join(work, "audio.raw")
        # With no device: SDL's own choice, on a machine without a sound server or card.
        # With one: SDL's disk driver plays in real time into a file, which also shows
        # when a sound begins.
        environments = {
            "no device": base,
            "device": dict(base, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_file),
        }
        results = {name: [] for name in environments}
        pegs_results = []
        floor_results = []
        for run in range(args.runs):
            for name, env in environments.items():
                print(f"run {run + 1}/{args.runs}: tarnovelle, {name}", file=sys.stderr)
                results[name].append(game_run(game, env, display, args.seconds,
                                              audio_file if name == "device" else None))
            print(f"run {run + 1}/{args.runs}: floors", file=sys.stderr)
            floor_results.append(floor_run(floors, base, environments["device"], display,
                                           args.seconds))
            if have_pegs:
                print(f"run {run + 1}/{args.runs}: sgt-pegs", file=sys.stderr)
                pegs_results.append(pegs_run(args.pegs, base, display, args.seconds))
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    def col(rows, key, digits=1):
        return spread([r[key] for r in rows if key in r], digits)

    def floor(label, key, digits=1):
        return f"{label}: {col(floor_results, key, digits)}"

    quiet, loud = results["no device"], results["device"]
    both = quiet + loud
    load = col(both, "load", 1)
    rows = [
        ("Window mapped, ms", col(both, "map_ms", 0), "", col(pegs_results, "map_ms", 0)),
        ("Start to first frame, ms", col(both, "frame_ms", 0),
         f"{floor('SDL window', 'sdl_frame_ms', 0)}; {floor('Xlib window', 'xlib_frame_ms', 0)}",
         col(pegs_results, "frame_ms", 0)),
        ("Resident memory, MB (title screen)", col(both, "rss_mb"),
         f"{floor('SDL window', 'sdl_rss_mb')}; {floor('Xlib window', 'xlib_rss_mb')}",
         col(pegs_results, "rss_mb")),
    ]
    for label, rows_of in (("no sound device", quiet), ("sound device", loud)):
        for state, key, floor_key, floor_label in (
                ("title screen", "title", "sdl", "SDL window"),
                ("mid-game", "mid", "sdl-clock", "SDL window, 1 s clock"),
                ("1.5 s after a sound", "sound", "sdl-clock", "SDL window, 1 s clock")):
            rows.append((f"Wake-ups/s, {state}, {label}", col(rows_of, f"{key}_wakeups"),
                         floor(floor_label, f"{floor_key}_wakeups"),
                         col(pegs_results, "idle_wakeups")))
            rows.append((f"CPU ms/s, {state}, {label}", col(rows_of, f"{key}_cpu", 3),
                         floor(floor_label, f"{floor_key}_cpu", 3),
                         col(pegs_results, "idle_cpu", 3)))
    rows += [
        ("CPU ms per clock tick", col(both, "tick_ms", 3),
         floor("SDL window, 1 s clock", "sdl-clock_cpu", 3), "–"),
        ("CPU ms per clock tick, 700 × 1000 window (between whole factors)",
         col(both, "fractional_tick_ms", 3), floor("SDL window, 1 s clock", "sdl-clock_cpu", 3),
         "–"),
        ("CPU ms per clock tick, 720 × 1032 window (3 ×)", col(both, "next_whole_tick_ms", 3),
         floor("SDL window, 1 s clock", "sdl-clock_cpu", 3), "–"),
        ("Tick at 700 × 1000 ÷ tick at 480 × 688 (same run)",
         spread([r["fractional_tick_ms"] / r["tick_ms"] for r in both
                 if "fractional_tick_ms" in r and r["tick_ms"] > 0], 2), "", "–"),
        ("Resident memory, MB: mid-game at 480 × 688, at 700 × 1000, back at 480 × 688",
         f"{col(both, 'whole_rss_mb')}; {col(both, 'fractional_rss_mb')}; "
         f"{col(both, 'back_rss_mb')}", "", "–"),
        ("CPU ms per tap (with its sound), no sound device", col(quiet, "tap_ms", 3),
         floor("SDL window, a click", "sdl-clock_tap_ms", 3), "–"),
        ("CPU ms per tap (with its sound), sound device", col(loud, "tap_ms", 3),
         f"{floor('SDL window, a click with a sound, device kept open', 'sdl-sound_tap_ms', 3)}; "
         f"{floor('without', 'sdl-clock_tap_ms', 3)}", "–"),
        ("Tap to audio device open, ms (disk driver)", col(loud, "open_ms"), "", "–"),
        ("Tap to first sample, ms (disk driver)", col(loud, "latency_ms"), "", "–"),
    ]
    if have_pegs and pegs_results:
        ratios = [g["frame_ms"] / p["frame_ms"]
                  for g, p in zip(quiet, pegs_results)] + \
                 [g["frame_ms"] / p["frame_ms"] for g, p in zip(loud, pegs_results)]
        rows.append(("First frame, Tarnovelle ÷ sgt-pegs (same run)", spread(ratios, 2), "",
                     "1"))
    print(f"\n{args.runs} runs, {args.seconds:g} s idle windows; median (min–max); "
          f"load average {load} while measuring\n")
    print("| measure | Tarnovelle | floor | sgt-pegs | load average |")
    print("|---|---|---|---|---|")
    for label, ours, beneath, theirs in rows:
        print(f"| {label} | {ours} | {beneath} | {theirs if have_pegs else 'not installed'} "
              f"| {load} |")


if __name__ == "__main__":
    main()
