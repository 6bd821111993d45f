#!/usr/bin/python3
"""The desktop program as a person and a screen reader meet it, on a real X
server with a window manager: run by scripts/check-desktop.sh, which starts
the server, the window manager and the accessibility bus.

It starts bitlayout, works it with xdotool's key presses and reads it back
through the AT-SPI tree (what a screen reader gets): the names of the
cells, grids and controls, the tab order, StringGrid1 whole in view after
tabbing on to it from the left end, the menus from F10 and Alt, the error
and verdict boxes as alerts, the window on the screen, "Разбор числа"
beside it and never over it, and "Показать ответ" from Alt+G. Screenshots of
each step go to the output folder. Exit status 0 when every check holds.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

program, outdir = sys.argv[1], sys.argv[2]
scale = os.environ.get("QT_SCALE_FACTOR", "1")
failures = []
events = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def pump(seconds=0.3):
    """Lets the program and the accessibility bus catch up, taking in events."""
    ctx = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while ctx.pending():
            ctx.iteration(False)
        time.sleep(0.02)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)
    pump()


screen_size = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout.split()


def shot(name):
    size = "x".join(screen_size)
    subprocess.run(["import", "-window", "root", os.path.join(outdir, f"{size}-scale-{scale}-{name}.png")], check=True)


def descendants(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def find(root, role=None, name=None, showing=False):
    for n in descendants(root):
        try:
            if role is not None and n.getRole() != role:
                continue
            if name is not None and not (name.match(n.name) if hasattr(name, "match") else n.name == name):
                continue
            if showing and not n.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return n
        except Exception:
            continue
    return None


focus = []  # what the focus events named, as a screen reader follows them


def focused():
    """The control that last took the focus; a focused cell counts as its grid."""
    n = focus[-1] if focus else None
    try:
        if n is not None and n.getRole() == pyatspi.ROLE_TABLE_CELL:
            return n.parent
    except Exception:
        return None
    return n


def label(n):
    if n is None:
        return "(none)"
    try:
        return f"{n.getRoleName()} '{n.name}'"
    except Exception:
        return "(gone)"


def extents(n):
    e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def on_event(e):
    if e.type.startswith("object:state-changed:focused"):
        if e.detail1 == 1:
            focus.append(e.source)
        return
    try:
        events.append((e.type, e.source.getRole(), e.source.name))
    except Exception:
        events.append((e.type, None, None))


pyatspi.Registry.registerEventListener(on_event, "window:create", "window:activate",
                                       "object:state-changed:showing", "object:state-changed:focused")

proc = subprocess.Popen([program], env=dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
app = None
for _ in range(100):
    pump(0.1)
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == os.path.basename(program):
            app = a
    if app is not None and find(app, pyatspi.ROLE_FRAME) is not None:
        break
check(app is not None, "the program shows up on the accessibility bus")
if app is None:
    proc.kill()
    sys.exit(1)
frame = find(app, pyatspi.ROLE_FRAME)
pump(1.0)
shot("start")

# The window on the screen; the tree gives Qt's logical pixels.
x, y, w, h = (round(v * float(scale)) for v in extents(frame))
screen = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout.split()
sw, sh = int(screen[0]), int(screen[1])
check(x >= 0 and y >= 0 and x + w <= sw and y + h <= sh,
      f"the window {w}x{h} at {x},{y} stands on the {sw}x{sh} screen")

# Names and descriptions.
grids = [find(app, pyatspi.ROLE_TABLE, f"байт {k}") for k in range(10)]
check(all(g is not None for g in grids), "ten grids named байт 0 .. байт 9")
if grids[7] is not None:
    cell = grids[7].queryTable().getAccessibleAt(0, 0)
    # The name says all of it once: no description repeats it.
    check(cell is not None and cell.name == "байт 7, бит 63: пусто" and cell.description == "",
          f"a cell reads {label(cell)}, description '{cell.description if cell else ''}'")
selector = find(app, pyatspi.ROLE_TEXT, "Тип данных")
number = find(app, pyatspi.ROLE_TEXT, "Число")
convert = find(app, pyatspi.ROLE_PUSH_BUTTON, "Перевод")
check(selector is not None, "the selector's field is named Тип данных")
check(number is not None and number.description != "", "the number field is named Число, with a description")
check(convert is not None and convert.description != "", "Button1 is named Перевод, with a description")

# The tab order, with the window manager: the grids, the selector, the
# number field, Button1, then StringGrid1 again.
subprocess.run(["xdotool", "search", "--sync", "--pid", str(proc.pid), "--name", "Форматы", "windowactivate", "--sync"],
               capture_output=True)
pump(0.5)
start = focused() or find(app, pyatspi.ROLE_TABLE, "байт 0")
check(start is not None and start.name == "байт 0", f"the focus starts on StringGrid1 ({label(start)})")
chain = []
for _ in range(13):
    key("Tab")
    chain.append(focused())
names = [n.name if n is not None else None for n in chain]
expected = [f"байт {k}" for k in range(1, 10)] + ["Тип данных", "Число", "Перевод", "байт 0"]
check(names == expected, "tab order: " + ", ".join(str(n) for n in names))
shot("tab-back-on-grid1")
# Tabbing on to StringGrid1 from the left end (StringGrid10) shows it whole.
area = find(app, None, "Байты")
check(area is not None, "the bytes area is named Байты")
if area is not None and grids[0] is not None:
    ax, ay, aw, ah = extents(area)
    gx, gy, gw, gh = extents(grids[0])
    check(gx >= ax and gx + gw <= ax + aw, f"StringGrid1 {gx}..{gx + gw} whole inside the area {ax}..{ax + aw}")

# The menus from the keyboard.
key("F10")
exit_item = find(app, pyatspi.ROLE_MENU_ITEM, "Выход", showing=True)
shot("f10")
check(exit_item is not None, "F10 opens Файл, its item read as Выход")
key("Escape", "Escape")
subprocess.run(["xdotool", "keydown", "alt"])
pump(0.4)
shot("alt-held")
subprocess.run(["xdotool", "keyup", "alt"])
pump(0.3)
key("Escape")
key("alt+Cyrillic_er")
mode = find(app, pyatspi.ROLE_MENU_ITEM, "Контроль (К)", showing=True)
shot("alt-er")
check(mode is not None, "Alt+Р opens Режим, its item read as Контроль (К)")
key("Escape", "Escape")


def box_after(press, text_part):
    """Presses a button, waits for an alert showing `text_part`, closes it."""
    events.clear()
    press.queryAction().doAction(0)
    alert = None
    for _ in range(30):
        pump(0.2)
        alert = find(app, pyatspi.ROLE_ALERT, showing=True)
        if alert is not None:
            break
    read = ""
    if alert is not None:
        read = " ".join(n.name + " " + n.description for n in descendants(alert))
    announced = any(role == pyatspi.ROLE_ALERT for _, role, _ in events)
    check(alert is not None and text_part in read, f"an alert reads '{text_part}'")
    check(announced, "the alert was announced: " + ", ".join(sorted({t for t, r, _ in events if r == pyatspi.ROLE_ALERT})))
    shot("alert-" + re.sub(r"\W+", "-", text_part.lower())[:20])
    ok = find(alert, pyatspi.ROLE_PUSH_BUTTON, "OK") if alert else None
    if ok is not None:
        ok.queryAction().doAction(0)
    pump(0.5)


def showing(n):
    return n is not None and n.getState().contains(pyatspi.STATE_SHOWING)


# Typing into the selector: a text that is no type hides every grid, a
# type's name in any case selects it.
selector.queryComponent().grabFocus()
pump()
key("ctrl+a")
subprocess.run(["xdotool", "type", "--delay", "60", "xyz"], check=True)
pump()
check(not any(showing(g) for g in grids), "typing xyz into the selector hides every grid")
key("ctrl+a")
subprocess.run(["xdotool", "type", "--delay", "60", "byte"], check=True)
pump()
check(showing(grids[0]) and not showing(grids[1]), "typing byte into the selector shows StringGrid1 only")

# The wheel scrolls the bytes area sideways: away from the user, to the left.
gx0 = extents(grids[0])[0]
ax, ay, aw, ah = extents(area)
s = float(scale)
subprocess.run(["xdotool", "mousemove", str(round((ax + aw // 2) * s)), str(round((ay + ah // 3) * s)),
                "click", "4", "click", "4", "click", "4"], check=True)
pump(0.5)
gx1 = extents(grids[0])[0]
check(gx1 > gx0, f"three wheel steps up move StringGrid1 right, from {gx0} to {gx1}")
shot("wheel-up")
subprocess.run(["xdotool", "click", "5", "click", "5", "click", "5", "click", "5", "click", "5"], check=True)
pump(0.5)

# Enter on the focused Button1 converts.
number.queryEditableText().setTextContents("5")
convert.queryComponent().grabFocus()
pump()
key("Return")
bit0 = grids[0].queryTable().getAccessibleAt(0, 7)
check(bit0 is not None and bit0.name.startswith("байт 0, бит 0: 1,"), f"Enter on Перевод converts 5: {label(bit0)}")
shot("enter-on-button")

def activate(title):
    subprocess.run(["xdotool", "search", "--pid", str(proc.pid), "--name", title, "windowactivate", "--sync"],
                   capture_output=True)
    pump(0.5)


def open_beside(press, title):
    """A window that goes with the main one, opened by a key: beside it, on the screen, never over it."""
    key(press)
    window = None
    for _ in range(20):
        pump(0.2)
        window = find(app, pyatspi.ROLE_WINDOW, title, showing=True) or find(app, None, title, showing=True)
        if window is not None:
            break
    check(window is not None, f"{press} opens {title}")
    if window is None:
        return None
    pump(0.5)
    mx, my, mw, mh = extents(frame)
    px, py, pw, ph = extents(window)
    apart = px >= mx + mw or px + pw <= mx or py >= my + mh or py + ph <= my
    check(apart, f"{title} {pw}x{ph} at {px},{py} beside the window {mw}x{mh} at {mx},{my}, not over it")
    check(px >= 0 and py >= 0 and round((px + pw) * s) <= sw and round((py + ph) * s) <= sh,
          f"{title} stands on the screen")
    return window


def back_to_main():
    key("Escape")
    pump(0.5)
    activate("Форматы")


# F1: "Разбор числа".
if open_beside("F1", "Разбор числа") is not None:
    shot("explanation")
    back_to_main()

# F2: "Арифметика" beside the main window, worked from the keyboard, and
# following the main window's type.
def select_type(name):
    activate("Форматы")
    selector.queryComponent().grabFocus()
    key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "40", name], check=True)
    key("Return")
    pump(0.3)


def arithmetic_text(name, text):
    field = find(arithmetic, pyatspi.ROLE_TEXT, name, showing=True)
    check(field is not None, f"Арифметика has a field named {name}")
    if field is not None:
        field.queryEditableText().setTextContents(text)
        return field


select_type("Double")
arithmetic = open_beside("F2", "Арифметика")
if arithmetic is not None:
    at = focused()
    check(at is not None and at.name == "число A", f"the caret starts in A ({label(at)})")
    subprocess.run(["xdotool", "type", "--delay", "40", "0.1"], check=True)
    key("Tab", "Tab")
    subprocess.run(["xdotool", "type", "--delay", "40", "0.2"], check=True)
    key("Tab")
    subprocess.run(["xdotool", "type", "--delay", "40", "0.3"], check=True)
    key("Return")
    pump(0.8)
    page = find(arithmetic, None, "биты и ход вычисления")
    text = page.queryText().getText(0, -1) if page is not None else ""
    check("0.1 + 0.2 ≠ 0.3" in text, "0.1 + 0.2 against 0.3 shows ≠")
    shot("arithmetic-double-0.1+0.2")
    # From the sweep's table: the 80-bit sum is a midpoint of Double.
    arithmetic_text("число A", "0.12695312499999997")
    b = arithmetic_text("число B", "16383.999999999998")
    arithmetic_text("сравнить результат с числом C, необязательно", "")
    if b is not None:
        b.queryComponent().grabFocus()
        key("Return")
        pump(0.8)
        text = page.queryText().getText(0, -1) if page is not None else ""
        check("Двойное округление" in text, "a sum rounded twice says so")
        shot("arithmetic-double-rounded-twice")
    arithmetic_text("число A", "200")
    arithmetic_text("число B", "100")
    select_type("Byte")
    pump(0.8)
    text = page.queryText().getText(0, -1) if page is not None else ""
    check("хранится 300 - 256 = 44" in text, "Byte 200 + 100 wraps to 44, following the main window's type")
    activate("Арифметика")
    shot("arithmetic-byte-200+100")
    back_to_main()

# However small the window is made, the panel's controls stay whole.
wid = subprocess.run(["xdotool", "search", "--pid", str(proc.pid), "--name", "Форматы"],
                     capture_output=True, text=True).stdout.split()
if wid:
    subprocess.run(["xdotool", "windowsize", wid[0], "120", "80"], check=True)
    pump(0.8)
    fx, fy, fw, fh = extents(frame)
    bx, by, bw, bh = extents(convert)
    check(bx + bw <= fx + fw and by + bh <= fy + fh, f"shrunk to {fw}x{fh}, Перевод still whole inside")
    shot("smallest")
    subprocess.run(["xdotool", "windowsize", wid[0], str(round(553 * s)), str(round(249 * s))], check=True)
    pump(0.5)

number.queryEditableText().setTextContents("x")
pump()
box_after(convert, "'x' is not a valid integer value.")
key("alt+Cyrillic_er", "Cyrillic_ka")
generate = find(app, pyatspi.ROLE_PUSH_BUTTON, "Генерация числа", showing=True)
check(generate is not None, "control mode shows Генерация числа")
if generate is not None:
    generate.queryAction().doAction(0)
    pump()
    # Alt+G, the key of П on a Latin layout, shows the answer.
    question = "Какое число хранят эти биты?"
    check(find(app, pyatspi.ROLE_LABEL, question, showing=True) is not None, "an exercise asks: " + question)
    number.queryComponent().grabFocus()
    key("alt+g")
    pump(0.5)
    check(find(app, pyatspi.ROLE_LABEL, question, showing=True) is None,
          "Alt+G shows the answer: " + "; ".join(n.name for n in descendants(frame)
                                                   if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(("Ответ", "Это", "—"))))
    shot("alt-g-answer")
    number.queryEditableText().setTextContents("1")
    button1 = find(app, pyatspi.ROLE_PUSH_BUTTON, "Контроль")
    check(button1 is not None, "Button1 is read as Контроль in control mode")
    if button1 is not None:
        box_after(button1, "Вы ответили")

proc.terminate()
proc.wait(timeout=10)
print(f"{len(failures)} failed" if failures else "all checks hold")
sys.exit(1 if failures else 0)
