#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, as a phone would, over the DevTools protocol.

A landscape phone screen (800x360 CSS px at pixel ratio 3, touch only): the intro runs to the
menu, taps go through the level picker and the garage into level 1, one finger holds the gas
and another turns the wheel, the car drives and picks up a Motor, and the Motor is still in the
save after a reload. Then the save's edges: the exported file, a refused import, a damaged
store set aside, and an offline start from the service worker.

Standard library only. Usage: browser_test.py [--site build-web/site] [--shots DIR]
[--figures FILE] [--desktop build/app/scraprun]
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import serve  # noqa: E402  (the same handler tools/web.sh serves with)

PHONE = {"width": 800, "height": 360, "deviceScaleFactor": 3, "mobile": True,
         "screenOrientation": {"type": "landscapePrimary", "angle": 90}}


class Failure(Exception):
    pass


class Browser:
    """Chromium with the DevTools protocol on a pipe (fds 3 and 4): no port to find or guard."""

    def __init__(self, profile):
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            raise Failure("no chromium; run tools/setup.sh web")
        args = [chromium, "--headless=new", "--remote-debugging-pipe", f"--user-data-dir={profile}",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                "--autoplay-policy=no-user-gesture-required", "--mute-audio",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")   # Chromium refuses to sandbox itself as root
        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        def onto_3_and_4():
            # Through fds out of the way first, so neither end is overwritten by the other.
            r, w = os.dup2(to_r, 100), os.dup2(from_w, 101)
            os.dup2(r, 3)
            os.dup2(w, 4)

        self._proc = subprocess.Popen(args, pass_fds=(3, 4), stdout=subprocess.DEVNULL,
                                      stderr=open(os.path.join(profile, "chromium.log"), "wb"),
                                      preexec_fn=onto_3_and_4)
        os.close(to_r)
        os.close(from_w)
        self._out = os.fdopen(to_w, "wb", buffering=0)
        self._in = os.fdopen(from_r, "rb", buffering=0)
        self._next = 0
        self._replies = {}
        self._events = []
        self._lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        self.session = None

    def _read(self):
        buf = b""
        while True:
            chunk = self._in.read(1 << 16)
            if not chunk:
                with self._lock:
                    self._replies[None] = "closed"
                    self._lock.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self._lock:
                    if "id" in msg:
                        self._replies[msg["id"]] = msg
                    else:
                        self._events.append(msg)
                    self._lock.notify_all()

    def call(self, method, session=True, timeout=60, **params):
        with self._lock:
            self._next += 1
            mid = self._next
        msg = {"id": mid, "method": method, "params": params}
        if session and self.session:
            msg["sessionId"] = self.session
        self._out.write(json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self._lock:
            while mid not in self._replies:
                if None in self._replies:
                    raise Failure("chromium went away")
                if not self._lock.wait(deadline - time.time()):
                    raise Failure(f"{method}: no answer in {timeout} s")
            reply = self._replies.pop(mid)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def events(self, method):
        with self._lock:
            return [e["params"] for e in self._events if e.get("method") == method]

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Failure:
            pass
        try:
            self._proc.wait(10)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()


class Page:
    def __init__(self, browser, url):
        self.b = browser
        self.url = url
        target = browser.call("Target.createTarget", session=False, url="about:blank")["targetId"]
        browser.session = browser.call("Target.attachToTarget", session=False, targetId=target,
                                       flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Network"):
            browser.call(f"{domain}.enable")
        self.phone()
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self._seen = 0

    def phone(self, metrics=PHONE):
        self.b.call("Emulation.setDeviceMetricsOverride", **metrics)

    def console(self):
        """Console lines since the page was (re)loaded."""
        lines = []
        for e in self.b.events("Runtime.consoleAPICalled"):
            lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["args"]))
        return lines[self._seen:]

    def load(self):
        self._seen = len(self.b.events("Runtime.consoleAPICalled"))
        self.b.call("Page.navigate", url=self.url)

    def reload(self):
        self._seen = len(self.b.events("Runtime.consoleAPICalled"))
        self.b.call("Page.reload", ignoreCache=False)

    def js(self, expr, timeout=60):
        r = self.b.call("Runtime.evaluate", expression=expr, returnByValue=True, awaitPromise=True,
                        timeout=timeout * 1000)
        if "exceptionDetails" in r:
            raise Failure(f"page script failed: {expr}: {r['exceptionDetails'].get('text')} "
                          f"{r['exceptionDetails'].get('exception', {}).get('description', '')}")
        return r["result"].get("value")

    def wait_line(self, prefix, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for line in self.console():
                if line.startswith(prefix):
                    return line
                if line.startswith("page: ") or "Aborted" in line:
                    raise Failure(f"the page failed while waiting for '{prefix}': {line}")
            time.sleep(0.1)
        raise Failure(f"no console line '{prefix}' in {timeout} s; saw: {self.console()[-15:]}")

    def wait_scene(self, name, timeout=60):
        return self.wait_line(f"scene {name} ", timeout)

    def hook(self, name, *args, returns="string"):
        argtypes = json.dumps(["string" if isinstance(a, str) else "number" for a in args])
        return self.js(f"Module.ccall('{name}', '{returns}', {argtypes}, {json.dumps(list(args))})")

    def field(self, target):
        return self.hook("scraprun_field", target)

    def point(self, path, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            p = self.hook("scraprun_ui_point", path)
            if p:
                x, y = (float(v) for v in p.split())
                return x, y
            time.sleep(0.1)
        raise Failure(f"{path} is not on screen (scene {self.hook('scraprun_scene')})")

    def touch(self, kind, points):
        self.b.call("Input.dispatchTouchEvent", type=kind,
                    touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                 for i, (x, y) in points])

    def tap(self, path):
        x, y = self.point(path)
        self.touch("touchStart", [(0, (x, y))])
        self.wait_frames()
        self.touch("touchEnd", [])

    def frames(self):
        return self.js("window.scraprunFrames || 0")

    def wait_frames(self, n=2, timeout=20):
        """Each touch step must reach the game in a frame of its own, however slow the frames."""
        target = self.frames() + n
        deadline = time.time() + timeout
        while self.frames() < target:
            if time.time() > deadline:
                raise Failure(f"the game drew no {n} frames in {timeout} s")
            time.sleep(0.02)

    def screenshot(self, path):
        data = self.b.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def number(text, what):
    try:
        return float(text)
    except (TypeError, ValueError):
        raise Failure(f"{what}: no number ({text!r})")


def check(ok, message):
    if not ok:
        raise Failure(message)
    print(f"ok   {message}", flush=True)


def serve_site(site):
    handler = functools.partial(serve.Handler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- the checks -------------------------------------------------------------------------------

def intro_to_menu(page, figures):
    page.load()
    page.wait_scene("Intro", 120)
    page.wait_scene("Menu", 60)
    times = page.js("window.scraprunTimes")
    figures["page load to first frame (s)"] = round(times["firstFrame"] / 1000, 2)
    figures["page load to menu (s)"] = round(times["menu"] / 1000, 2)
    check(True, f"intro runs to the menu ({figures['page load to menu (s)']} s after the page load)")
    manifest = page.js("fetch('manifest.webmanifest').then(r => r.json())")
    check(manifest.get("display") == "fullscreen" and manifest.get("orientation") == "landscape"
          and manifest.get("icons"), "the manifest installs full-screen, landscape, with icons")
    size = page.js("[canvas.width, canvas.height]")
    check(size == [2400, 1080], f"the canvas fills the phone at its pixel ratio ({size[0]}x{size[1]})")


def portrait_prompt(page, shots):
    page.phone({**PHONE, "width": 360, "height": 800,
                "screenOrientation": {"type": "portraitPrimary", "angle": 0}})
    time.sleep(0.5)
    shown = page.js("getComputedStyle(document.getElementById('rotate')).display")
    if shots:
        page.screenshot(os.path.join(shots, "web-portrait.png"))
    page.phone()
    time.sleep(0.5)
    hidden = page.js("getComputedStyle(document.getElementById('rotate')).display")
    check(shown == "flex" and hidden == "none", "portrait shows the turn-your-phone prompt, landscape the game")


def menu_to_level(page, shots):
    time.sleep(0.5)
    if shots:
        page.screenshot(os.path.join(shots, "web-menu.png"))
    page.tap("Canvas/Buttons/Play")
    page.wait_scene("LevelPicker", 60)
    page.tap("Canvas/Levels/Level1")
    page.wait_scene("Garage", 60)
    time.sleep(0.5)
    if shots:
        page.screenshot(os.path.join(shots, "web-garage.png"))
    check(True, "taps go menu -> level picker -> garage")
    page.tap("Canvas/Play")
    page.wait_scene("Level1", 90)
    # Playing from the garage shows an advert over the level once it has loaded (30 frames);
    # its skip button closes it.
    for _ in range(90):
        if page.hook("scraprun_ui_point", "AdvertOverlay/Skip"):
            page.tap("AdvertOverlay/Skip")
            page.wait_frames(2)
            check(not page.hook("scraprun_ui_point", "AdvertOverlay/Skip"), "the advert before level 1 skips")
            break
        page.wait_frames(1)
    check(True, "the garage's PLAY starts level 1")


def drive(page, shots, figures):
    time.sleep(1.0)
    name = page.hook("scraprun_car")
    check(bool(name), f"level 1 has the player's car ({name})")
    gas = page.point("Canvas/Controls/Gas")
    wheel = page.point("Canvas/Controls/Wheel")
    # A finger on the gas drives the car straight through the Motor lying ahead of the start.
    page.touch("touchStart", [(1, gas)])
    deadline = time.time() + 60
    motor = speed = -1
    while time.time() < deadline:
        speed = number(page.field(f"Cars/{name}#Vehicle.speed"), "speed")
        motor = page.hook("scraprun_saved_int", "Motor", -1, returns="number")
        if motor >= 1 and speed > 10:
            break
        time.sleep(0.25)
    throttle = number(page.field(f"Cars/{name}#Vehicle.throttle"), "throttle")
    check(throttle > 0.9, "a finger on the gas holds the throttle")
    check(speed > 10, f"the car drives ({speed:.0f} km/h)")
    check(motor >= 1, f"the Motor ahead of the start is picked up and saved ({motor})")
    # Then a second finger on the wheel while the gas stays held: press its centre, move above
    # it, then an eighth of a turn clockwise.
    page.touch("touchStart", [(1, gas), (2, wheel)])
    page.wait_frames()
    page.touch("touchMove", [(1, gas), (2, (wheel[0], wheel[1] - 30))])
    page.wait_frames()
    page.touch("touchMove", [(1, gas), (2, (wheel[0] + 21, wheel[1] - 21))])
    steering = 0.0
    for _ in range(10):   # the car's steering follows the wheel over a few physics steps
        page.wait_frames(1)
        steering = number(page.field(f"Cars/{name}#Vehicle.steering"), "steering")
        if steering > 0.5:
            break
    throttle = number(page.field(f"Cars/{name}#Vehicle.throttle"), "throttle")
    check(steering > 0.5 and throttle > 0.9,
          f"a second finger on the wheel steers while the first holds the gas ({steering:.1f} degrees)")
    if shots:
        page.screenshot(os.path.join(shots, "web-level1.png"))
    page.touch("touchEnd", [])
    figures["wasm memory (MiB)"] = round(page.js("Module.HEAP8.length") / 1048576, 1)
    figures["wasm heap in use in level 1 (MiB)"] = round(page.js("Module._scraprun_heap_used()") / 1048576, 1)
    figures["JS heap (MiB)"] = round((page.js("performance.memory ? performance.memory.usedJSHeapSize : 0")
                                      or 0) / 1048576, 1)
    return motor


def still_saved_after_reload(page, motor):
    # The car may have coasted through more of the row since the first pickup; what counts is
    # that every Motor saved before the reload is still there after it.
    before = max(motor, page.hook("scraprun_saved_int", "Motor", -1, returns="number"))
    page.reload()
    page.wait_scene("Menu", 120)
    after = page.hook("scraprun_saved_int", "Motor", -1, returns="number")
    check(after >= before >= 1, f"the Motor is still saved after a reload ({before} before, {after} after)")
    return after


SAVE_FILES_JS = """
new Promise((resolve, reject) => {
  const req = indexedDB.open('scraprun', 1);
  req.onerror = () => reject(req.error);
  req.onsuccess = () => {
    const tx = req.result.transaction('files', 'readonly');
    const keys = tx.objectStore('files').getAllKeys();
    tx.oncomplete = () => { req.result.close(); resolve(keys.result); };
  };
})"""


def exported_save_opens_on_desktop(page, desktop, motor, work):
    check(page.js("Module._scraprun_prepare_export()") == 1, "the save can be exported")
    b64 = page.js("""(() => { const b = Module.FS.readFile('/save/progress.db'); let s = '';
        for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
        return btoa(s); })()""")
    save = os.path.join(work, "exported.db")
    with open(save, "wb") as f:
        f.write(base64.b64decode(b64))
    if not desktop:
        print("skip the desktop reading the export (no desktop build given)", flush=True)
        return save
    script = os.path.join(work, "expect.txt")
    with open(script, "w") as f:
        f.write(f"wait 2 frames\nexpect saved int Motor = {motor}\n")
    run = subprocess.run([desktop, "--headless", "--scene", "Menu", "--prefs", save, "--script", script],
                         capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, f"the desktop game opens the exported save with the Motor ({run.stderr.strip()[-200:]})")
    return save


def bad_import_refused(page, motor):
    # Through the page's own import path: a file that is not a save changes nothing.
    result = page.js("""(async () => {
        const bytes = new TextEncoder().encode('not a save at all '.repeat(400));
        Module.FS.writeFile('/tmp/import.db', bytes);
        return Module.UTF8ToString(Module.ccall('scraprun_check_save', 'number', ['string'], ['/tmp/import.db']));
    })()""")
    check(bool(result), f"an import that is not a save is refused ({result})")
    check(page.hook("scraprun_saved_int", "Motor", -1, returns="number") == motor, "the refused import left the save alone")


def damaged_store_set_aside(page):
    page.js("""new Promise((resolve, reject) => {
        const req = indexedDB.open('scraprun', 1);
        req.onsuccess = () => {
          const tx = req.result.transaction('files', 'readwrite');
          const store = tx.objectStore('files');
          store.clear();
          store.put(new TextEncoder().encode('SQLite format 3\\0'.padEnd(8192, '#')), 'progress.db');
          tx.oncomplete = () => { req.result.close(); resolve(true); };
        };
        req.onerror = () => reject(req.error);
    })""")
    # The running game would copy its good save back over the damage: the page must not run.
    page.js("Module.replaceSave ? (Module.syncSave = () => Promise.resolve(), true) : true")
    page.reload()
    page.wait_scene("Menu", 120)
    lines = [line for line in page.console() if "damaged" in line]
    check(lines, f"a damaged store is reported ({lines[:1]})")
    time.sleep(1)
    names = page.js(SAVE_FILES_JS)
    aside = [n for n in names if n.startswith("progress.db.damaged-")]
    check(aside and "progress.db" in names, f"it is set aside in the browser's storage beside a fresh one ({names})")


def offline_start(page, server):
    ready = page.js("navigator.serviceWorker ? navigator.serviceWorker.ready.then(() => true) : false", timeout=60)
    check(ready, "the service worker is installed")
    page.b.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                uploadThroughput=-1)
    server.shutdown()
    page.reload()
    page.wait_scene("Menu", 120)
    check(True, "with the network and the server gone, the page starts again to the menu")


def measure_fps(page, figures, seconds=6):
    page.phone({"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False})
    page.js("Module.ccall('scraprun_load_scene', null, ['string'], ['Level1'])")
    page.wait_scene("Level1", 120)
    time.sleep(2)
    f0, t0 = page.frames(), time.time()
    time.sleep(seconds)
    fps = (page.frames() - f0) / (time.time() - t0)
    figures["browser fps, level 1 at 1280x720"] = round(fps, 1)
    page.phone()
    return fps


def measure_native_fps(desktop, work, figures):
    """The desktop game on the same level and window size, under Xvfb (Mesa's llvmpipe)."""
    if not shutil.which("xvfb-run"):
        print("skip the native frame rate (no xvfb-run)", flush=True)
        return

    def run(frames):
        prefs = os.path.join(work, f"native-{frames}.db")
        start = time.time()
        r = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", desktop, "--scene", "Level1",
                            "--car", "Hatchback", "--frames", str(frames), "--prefs", prefs],
                           capture_output=True, text=True, timeout=300)
        if r.returncode != 0:
            raise Failure(f"the desktop game failed on level 1 ({r.returncode}): {r.stderr.strip()[-300:]}")
        return time.time() - start

    # Two runs that differ only in frames: start-up and loading cancel out.
    short, long_ = run(60), run(360)
    fps = 300 / max(long_ - short, 1e-3)
    figures["native fps, level 1 at 1280x720 (llvmpipe)"] = round(fps, 1)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    p.add_argument("--shots", help="write web-menu/garage/level1.png here")
    p.add_argument("--figures", help="write the measured figures here (JSON)")
    p.add_argument("--fps", action="store_true", help="also measure the frame rate at 1280x720")
    p.add_argument("--desktop", help="the desktop game, to open the save the browser exports")
    a = p.parse_args()
    if not os.path.exists(os.path.join(a.site, "game.wasm")):
        print(f"browser test: no build in {a.site}; run tools/web/build.sh", file=sys.stderr)
        return 2
    server = serve_site(a.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    profile = tempfile.mkdtemp(prefix="scraprun-chromium-")
    figures = {}
    browser = Browser(profile)
    try:
        page = Page(browser, url)
        intro_to_menu(page, figures)
        portrait_prompt(page, a.shots)
        menu_to_level(page, a.shots)
        motor = drive(page, a.shots, figures)
        motor = still_saved_after_reload(page, motor)
        exported_save_opens_on_desktop(page, a.desktop, motor, profile)
        bad_import_refused(page, motor)
        if a.fps:
            measure_fps(page, figures)
            if a.desktop:
                measure_native_fps(a.desktop, profile, figures)
                browser_fps = figures["browser fps, level 1 at 1280x720"]
                native_fps = figures["native fps, level 1 at 1280x720 (llvmpipe)"]
                figures["browser / native"] = round(browser_fps / native_fps, 2)
        damaged_store_set_aside(page)
        offline_start(page, server)
        print("browser test: passed", flush=True)
        ok = True
    except Failure as e:
        print(f"FAIL {e}", file=sys.stderr, flush=True)
        try:
            page.screenshot(os.path.join(profile, "failure.png"))
            print(f"  screenshot: {profile}/failure.png", file=sys.stderr)
        except Exception:  # noqa: BLE001 - the page may be gone
            pass
        ok = False
    finally:
        browser.close()
        threading.Thread(target=server.shutdown, daemon=True).start()
    for k, v in figures.items():
        print(f"figure  {k}: {v}")
    if a.figures:
        with open(a.figures, "w") as f:
            json.dump(figures, f, indent=2)
    if ok:
        shutil.rmtree(profile, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
