#!/usr/bin/python3
"""Walks what a screen reader sees of the desktop program.

Started inside a private D-Bus session (see run_a11y_walk.sh). Starts a virtual X server, the
accessibility bus, a simulated controller and the program, all in a temporary folder that
stands for HOME, then drives the program through the accessibility interfaces only (as a
screen reader user would: press, type, pick a tab) and reads back every window: the login
dialog, each page of the main window, the dialogs and windows the pages open. It fails when
an interactive widget has no name, or when two interactive siblings have the same name.

usage: a11y_walk.py BIN_DIR [--lang en|zh|both] [--dump]
Exit 0: no finding; 1: findings (listed); 77: the tools are missing.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

BIN_DIR = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
ARGS = sys.argv[2:]
DUMP = "--dump" in ARGS
LANGS = ["en", "zh"]
if "--lang" in ARGS:
    choice = ARGS[ARGS.index("--lang") + 1]
    LANGS = LANGS if choice == "both" else [choice]

# The factory master password of level 5: every page and every button is open to it.
MASTER = "PRUVEK"

# Buttons the walk presses, by their caption in each language.
TEXTS = {
    "english": ("English", "English"),
    "ok": ("OK", "确定"),
    "backups": ("Backups...", "备份..."),
    "compare": ("Compare...", "比较..."),
    "report": ("Report...", "报告..."),
    "curve": ("View curve", "查看曲线"),
    "trends": ("Trends", "趋势"),
    "history": ("History", "历史记录"),
    "traffic": ("Traffic", "通讯监视"),
    "find": ("Find controllers…", "查找控制器..."),
    "fleet": ("Fleet…", "机组群..."),
    "operator": ("Operator", "操作员"),
    "modified": ("Modified (", "已修改 ("),  # the editor's view of the modified parameters, with their count
}
# What closes a dialog, in the order tried.
CLOSERS = ["Close", "关闭", "Cancel", "取消", "Cancer"]  # "Cancer": the password dialog's own caption

# The dialogs and windows: (main page, [(tab list depth, tab) to pick first], button). The traffic
# list opens floating, a window of its own, or docked in the trends window when that is open.
DIALOGS = [
    (0, [], "backups"),
    (0, [], "compare"),
    (0, [], "report"),
    (1, [(1, 2), (2, 0)], "curve"),
    (3, [], "find"),
    (3, [], "operator"),
    (3, [], "fleet"),
    (2, [], "traffic"),
    (2, [], "trends"),
    (2, [], "history"),
]


def text(key, lang):
    return TEXTS[key][0 if lang == "en" else 1]


class Skip(Exception):
    pass


def need(program):
    path = shutil.which(program) or (os.path.exists(program) and program)
    if not path:
        raise Skip("%s is not installed" % program)
    return path


def first_existing(paths):
    for p in paths:
        if os.path.exists(p):
            return p
    raise Skip("none of %s is installed" % ", ".join(paths))


class Processes:
    def __init__(self):
        self.procs = []

    def start(self, argv, **kw):
        p = subprocess.Popen(argv, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def stop(self, p):
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()

    def stop_all(self):
        for p in reversed(self.procs):
            self.stop(p)


def wait_for(what, predicate, timeout=20.0, step=0.1):
    end = time.monotonic() + timeout
    while True:
        try:
            value = predicate()
        except Exception:  # an object that went away meanwhile: asked again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise RuntimeError("timed out waiting for " + what)
        time.sleep(step)


def start_environment(procs, work):
    xvfb = need("Xvfb")
    launcher = first_existing(["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"])
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        raise Skip("no private D-Bus session (run under dbus-run-session)")
    for d in ("home", "config", "data", "cache", "runtime", "sim", "program"):
        os.makedirs(os.path.join(work, d), mode=0o700, exist_ok=True)
    os.environ.update({
        "HOME": os.path.join(work, "home"),
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "XDG_DATA_HOME": os.path.join(work, "data"),
        "XDG_CACHE_HOME": os.path.join(work, "cache"),
        "XDG_RUNTIME_DIR": os.path.join(work, "runtime"),
        "KRV740_SIM_DIR": os.path.join(work, "sim"),
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "QT_QPA_PLATFORM": "xcb",
        "NO_AT_BRIDGE": "0",
        "LANG": "C.UTF-8",
    })
    os.environ.pop("WAYLAND_DISPLAY", None)
    # A free display: the server picks it and says which.
    r, w = os.pipe()
    procs.start([xvfb, "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-auth",
                 os.path.join(work, "xauth")], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    with os.fdopen(r, "rb") as f:
        while not number.endswith(b"\n"):
            chunk = f.read(1)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    procs.start([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for_registry()
    # The simulated controller, advertised in the private folder only: the program's COM1.
    sim_out = open(os.path.join(work, "sim.out"), "w+")
    procs.start([os.path.join(BIN_DIR, "krv740-sim"), "--no-stdin"], stdout=sim_out, stderr=subprocess.STDOUT)
    wait_for("the simulator", lambda: "device:" in open(sim_out.name).read())
    # pw.dat and krv740.ini are kept beside the program: a copy of it in the private folder.
    program = os.path.join(work, "program", "krv740")
    try:
        os.link(os.path.join(BIN_DIR, "krv740"), program)
    except OSError:
        shutil.copy2(os.path.join(BIN_DIR, "krv740"), program)
    return program


def wait_for_registry():
    """Waits until the accessibility bus is up and its registry answers. A program or a client
    that comes before the registry is never listed (the client's first call fails for good)."""
    send = shutil.which("dbus-send")
    if not send:
        time.sleep(2)
        return

    def ask(bus, *call):
        r = subprocess.run([send, bus, "--print-reply"] + list(call), stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, timeout=10)
        return r.stdout.decode() if r.returncode == 0 else None

    def address():
        out = ask("--session", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        m = re.search(r'string "([^"]+)"', out or "")
        return m.group(1) if m else None

    bus = wait_for("the accessibility bus", address, 60)
    wait_for("the accessibility registry",
             lambda: ask("--bus=" + bus, "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                         "org.freedesktop.DBus.Properties.Get", "string:org.a11y.atspi.Accessible",
                         "string:ChildCount"), 60)


# ---- reading the tree -------------------------------------------------------------------------

def load_pyatspi():
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        raise Skip("python3-pyatspi is not installed")
    return pyatspi


P = None  # pyatspi, once loaded


def interactive_roles():
    return {
        P.ROLE_PUSH_BUTTON, P.ROLE_TOGGLE_BUTTON, P.ROLE_RADIO_BUTTON, P.ROLE_CHECK_BOX, P.ROLE_COMBO_BOX,
        P.ROLE_TEXT, P.ROLE_PASSWORD_TEXT, P.ROLE_ENTRY, P.ROLE_SPIN_BUTTON, P.ROLE_SLIDER, P.ROLE_LIST,
        P.ROLE_LIST_BOX, P.ROLE_TABLE, P.ROLE_TREE, P.ROLE_TREE_TABLE, P.ROLE_PAGE_TAB, P.ROLE_MENU_ITEM,
        P.ROLE_DIAL,
    }


# Widgets whose own parts are not walked: the items of lists and tables, a combo box's popup.
def opaque_roles():
    return {P.ROLE_LIST, P.ROLE_LIST_BOX, P.ROLE_TABLE, P.ROLE_TREE, P.ROLE_TREE_TABLE, P.ROLE_COMBO_BOX,
            P.ROLE_SPIN_BUTTON, P.ROLE_SCROLL_BAR}


def showing(acc):
    try:
        return acc.getState().contains(P.STATE_SHOWING)
    except Exception:
        return False


def children(acc):
    out = []
    try:
        n = acc.childCount
    except Exception:
        return out
    for i in range(n):
        try:
            c = acc.getChildAtIndex(i)
        except Exception:
            c = None
        if c is not None:
            out.append(c)
    return out


def describe(acc):
    try:
        return "%s %r" % (acc.getRoleName(), acc.name)
    except Exception:
        return "?"


def spoken_name(acc):
    """What a screen reader says as the widget's name.

    Qt on Linux names a list box (combo box) by its current entry; its caption comes through the
    labelled-by relation: the labels whose buddy it is, else the group box around it. A list box
    with neither has no name, whatever entry it shows."""
    if acc.getRole() != P.ROLE_COMBO_BOX:
        return (acc.name or "").strip()
    labels, groups = [], []
    for rel in acc.getRelationSet():
        if rel.getRelationType() != P.RELATION_LABELLED_BY:
            continue
        for i in range(rel.getNTargets()):
            t = rel.getTarget(i)
            name = (t.name or "").strip()
            if name:
                (groups if t.getRole() == P.ROLE_PANEL else labels).append(name)
    return " ".join(labels or groups)


def walk(acc, path, findings, dump, depth=0):
    """Checks acc's showing descendants; returns how many interactive widgets it saw."""
    seen = 0
    named = {}
    roles = interactive_roles()
    for c in children(acc):
        if not showing(c):
            continue
        role = c.getRole()
        name = spoken_name(c) if role in interactive_roles() else (c.name or "").strip()
        here = path + " > " + describe(c)
        if dump:
            print("  " * depth + describe(c))
        if role in roles:
            seen += 1
            if not name:
                findings.append("no name: " + here)
            else:
                named.setdefault((name, c.getRoleName()), []).append(c)
        if role not in opaque_roles():
            seen += walk(c, here, findings, dump, depth + 1)
    # A slider and the number box beside it may share their parameter's name: the screen reader
    # tells them apart by their roles. Two of one role are two of the same to the listener.
    for (name, role), which in named.items():
        if len(which) > 1:
            findings.append("%d %ss named %r under %s" % (len(which), role, name, path))
    return seen


def find_all(acc, predicate, only_showing=True, limit=100000):
    """Breadth first: outer widgets before the ones inside them."""
    out = []
    queue = [acc]
    while queue and len(out) < limit:
        a = queue.pop(0)
        for c in children(a):
            if only_showing and not showing(c):
                continue
            if predicate(c):
                out.append(c)
            if c.getRole() not in (P.ROLE_TABLE, P.ROLE_LIST, P.ROLE_TREE, P.ROLE_TREE_TABLE):
                queue.append(c)
    return out


def key(acc):
    """Where acc is: its index in each of its ancestors (None once it is gone)."""
    out = []
    a = acc
    try:
        while a is not None and a.getRole() != P.ROLE_APPLICATION:
            out.append(a.getIndexInParent())
            a = a.parent
    except Exception:
        return None
    return tuple(out)


def tab_lists(acc):
    return find_all(acc, lambda c: c.getRole() == P.ROLE_PAGE_TAB_LIST)


def tabs_of(tab_list):
    return [t for t in children(tab_list) if t.getRole() == P.ROLE_PAGE_TAB and showing(t)]


def pick_tab(tab_list, index):
    tab = tabs_of(tab_list)[index]
    press(tab)
    # The tab list is named after its current tab.
    wait_for("tab %r" % tab.name, lambda: tab_list.name == tab.name, 30)
    return tab


def same_caption(name, caption):
    """A caption as the screen reader says it, perhaps with its access key: "确定(O)" is "确定"."""
    name = (name or "").strip()
    return name == caption or (name.startswith(caption + "(") and name.endswith(")") and len(name) == len(caption) + 3)


def find_one(acc, role, caption, timeout=30.0):
    def look():
        hits = find_all(acc, lambda c: c.getRole() == role and same_caption(c.name, caption))
        return hits[0] if hits else None
    return wait_for("%s %r" % (role, caption), look, timeout)


def press(acc):
    action = acc.queryAction()
    if DUMP:
        print("actions of %s: %s" % (describe(acc), [action.getName(i) for i in range(action.nActions)]))
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click", "toggle", "Toggle", "SetFocus"):
            if action.getName(i) != "SetFocus":
                action.doAction(i)
                return
    action.doAction(0)


class App:
    def __init__(self, proc):
        self.proc = proc

    def node(self):
        desktop = P.Registry.getDesktop(0)
        for a in children(desktop):
            try:
                if a.name == "krv740" or a.getApplication().id == self.proc.pid:
                    return a
            except Exception:
                continue
        return None

    def windows(self):
        app = self.node()
        return [w for w in children(app) if showing(w)] if app else []

    def window(self, predicate, what, timeout=20.0):
        def look():
            for w in self.windows():
                if predicate(w):
                    return w
            return None
        return wait_for(what, look, timeout)


class Walk:
    def __init__(self, app, lang):
        self.app = app
        self.lang = lang
        self.findings = []
        self.counts = []

    def check(self, what, window):
        findings = []
        start = time.monotonic()
        n = walk(window, "%s [%s] %s" % (what, self.lang, describe(window)), findings, DUMP)
        what = "%s (%.1f s)" % (what, time.monotonic() - start)
        if DUMP:
            print("---- %s [%s]: %d interactive" % (what, self.lang, n))
        self.counts.append((what, n))
        self.findings += [f for f in findings if f not in self.findings]
        if n == 0:
            self.findings.append("%s [%s]: nothing interactive found" % (what, self.lang))


def visit_tabs(walk_, what, window, visited=()):
    """Checks the window once for every page of every tab control in it."""
    lists = [t for t in tab_lists(window) if key(t) not in visited]
    if not lists:
        walk_.check(what, window)
        return
    tab_list = lists[0]
    for i in range(len(tabs_of(tab_list))):
        tab = pick_tab(tab_list, i)
        visit_tabs(walk_, "%s / %s" % (what, (tab.name or "").strip()), window, visited + (key(tab_list),))


def open_dialog(walk_, app, main, page, subtabs, button):
    pick_tab(tab_lists(main)[0], page)
    for depth, index in subtabs:
        pick_tab(tab_lists(main)[depth], index)
    # A window is told by where it is and its title (a closed one's place may be taken again).
    before = {(key(w), w.name) for w in app.windows()}
    press(find_one(main, P.ROLE_PUSH_BUTTON, text(button, walk_.lang)))
    caption = text(button, walk_.lang)

    def opened():
        for w in app.windows():
            if (key(w), w.name) not in before:
                return w
        # The traffic dock docks into the trends window while that is open: known by its table.
        for w in app.windows():
            if find_all(w, lambda c: c.getRole() == P.ROLE_TABLE and c.name == caption):
                return w
        return None
    window = wait_for("the window of %r" % button, opened, 45)
    if (key(window), window.name) in before:
        walk_.check("%s (%s)" % (describe(window), caption), window)
        return
    # Its widgets are there once the first button is.
    wait_for("the widgets of %r" % button, lambda: find_all(window, lambda c: c.getRole() == P.ROLE_PUSH_BUTTON), 30)
    visit_tabs(walk_, "%s (%s)" % (describe(window), text(button, walk_.lang)), window)
    # Closed by its own button (a first Cancel may only stop what the dialog is doing).
    for _ in range(3):
        if key(window) not in {key(w) for w in app.windows()}:
            break
        for caption in CLOSERS:
            hits = find_all(window, lambda c: c.getRole() == P.ROLE_PUSH_BUTTON and same_caption(c.name, caption))
            if hits:
                press(hits[0])
                try:
                    wait_for("%r to close" % button, lambda: key(window) not in {key(w) for w in app.windows()}, 3)
                except RuntimeError:
                    pass
                break


def modified_view(walk_, main):
    """The editor's view of the modified parameters, shown in place of its pages by a checkable
    button (a check box to a screen reader)."""
    pick_tab(tab_lists(main)[0], 1)
    caption = text("modified", walk_.lang)
    button = wait_for("the %r button" % caption, lambda: (find_all(
        main, lambda c: c.getRole() in (P.ROLE_CHECK_BOX, P.ROLE_TOGGLE_BUTTON, P.ROLE_PUSH_BUTTON)
        and (c.name or "").startswith(caption)) or [None])[0], 10)
    press(button)
    wait_for("the modified view", lambda: find_all(
        main, lambda c: c.getRole() in (P.ROLE_TABLE, P.ROLE_TREE, P.ROLE_TREE_TABLE)), 30)
    walk_.check("main window / %s" % caption.rstrip(" ("), main)
    press(button)


def run_language(procs, program, lang):
    log = open(os.path.join(os.path.dirname(program), "program-%s.log" % lang), "w")
    # On a loaded machine the program's accessibility bridge now and then misses its start on
    # the bus and the program is never listed: a second start then.
    for attempt in (1, 2):
        proc = procs.start([program], stdout=log, stderr=subprocess.STDOUT)
        app = App(proc)
        try:
            login = app.window(lambda w: find_all(w, lambda c: c.getRole() == P.ROLE_PASSWORD_TEXT),
                               "the login dialog", 60)
            break
        except RuntimeError:
            procs.stop(proc)
            if attempt == 2:
                raise
            print("the program was not listed on the accessibility bus; started again")
    walk_ = Walk(app, lang)
    try:
        # The dialog opens in Chinese; the English option switches it.
        if lang == "en":
            press(find_one(login, P.ROLE_RADIO_BUTTON, text("english", lang)))
            wait_for("English captions", lambda: find_all(login, lambda c: c.getRole() == P.ROLE_PUSH_BUTTON
                                                          and same_caption(c.name, text("ok", "en"))))
        walk_.check("login dialog", login)
        field = find_all(login, lambda c: c.getRole() == P.ROLE_PASSWORD_TEXT)[0]
        field.queryEditableText().setTextContents(MASTER)
        press(find_one(login, P.ROLE_PUSH_BUTTON, text("ok", lang)))
        main = app.window(lambda w: tab_lists(w), "the main window", 90)
        visit_tabs(walk_, "main window", main)
        try:
            modified_view(walk_, main)
        except Exception as e:  # noqa: BLE001
            walk_.findings.append("[%s] modified view: %s" % (lang, e))
        for page, subtabs, button in DIALOGS:
            try:
                open_dialog(walk_, app, main, page, subtabs, button)
            except Exception as e:  # noqa: BLE001 - listed with the findings, the walk goes on
                walk_.findings.append("[%s] %s: %s" % (lang, text(button, lang), e))
    finally:
        procs.stop(proc)
    return walk_


def main():
    global P
    procs = Processes()
    work = tempfile.mkdtemp(prefix="krv740-a11y-")
    try:
        try:
            program = start_environment(procs, work)
            P = load_pyatspi()
        except Skip as e:
            print("SKIP: " + str(e))
            return SKIP
        findings = []
        for lang in LANGS:
            w = run_language(procs, program, lang)
            for what, n in w.counts:
                print("%-60s %4d interactive widgets" % ("%s [%s]" % (what, lang), n))
            findings += w.findings
        for f in findings:
            print("FAIL " + f)
        print("%d finding(s)" % len(findings))
        return 1 if findings else 0
    finally:
        procs.stop_all()
        if "--keep" not in ARGS:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
