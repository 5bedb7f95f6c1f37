#!/usr/bin/env python3
"""Writes the seed corpus: real host streams for each emulation.

The screens are drawn by curses with the emulation's own terminfo entry (package ncurses-term) inside a
pseudo-terminal, so the bytes are what a curses host application sends; the media-copy and query streams
are written out by hand because no terminfo capability produces them.

    python3 fuzz/make_corpus.py        (writes fuzz/corpus/<name>/*)
"""
import os
import pty
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TERMS = {"ansi": ("ansi", 24), "vt100": ("vt100", 24), "scoansi": ("scoansi", 25), "ibm3151": ("ibm3151", 24)}


def capture(term, rows, draw):
    """Runs draw(stdscr) under curses with TERM=term and returns every byte it wrote."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM=term, LINES=str(rows), COLUMNS="80", LC_ALL="C")
        import curses
        import locale

        locale.setlocale(locale.LC_ALL, "C")  # 8-bit line characters as the entry gives them, not UTF-8

        curses.wrapper(draw)
        os._exit(0)
    out = b""
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    os.waitpid(pid, 0)
    return out


def form(scr):
    """A maintenance form: box, title, labels, underlined fields, a reverse message line."""
    import curses

    curses.curs_set(1) if curses.tigetstr("cnorm") else None
    rows, cols = scr.getmaxyx()
    scr.clear()
    scr.box()
    scr.addstr(0, 30, " CUSTOMER MAINTENANCE ", curses.A_BOLD)
    for i, label in enumerate(["Number:", "Name:", "Street:", "City:", "Balance:"]):
        scr.addstr(3 + 2 * i, 4, label)
        scr.addstr(3 + 2 * i, 16, " " * 30, curses.A_UNDERLINE)
    scr.addstr(5, 16, "SMITH & SONS LTD", curses.A_UNDERLINE)
    scr.hline(rows - 3, 1, curses.ACS_HLINE, cols - 2)
    scr.addstr(rows - 2, 2, "F3=Exit  F5=Refresh  F12=Cancel", curses.A_REVERSE)
    scr.move(3, 16)
    scr.refresh()
    # A second screen: the list that replaces the form, scrolled and edited in place.
    scr.erase()
    for i in range(rows - 1):
        scr.addstr(i, 0, "%04d  ITEM %-20s %8.2f" % (i, "X" * (i % 17), i * 3.5))
    scr.refresh()
    scr.move(5, 0)
    scr.deleteln()
    scr.move(10, 0)
    scr.insertln()
    scr.addstr(10, 0, "NEW LINE", curses.A_BLINK | curses.A_BOLD)
    scr.refresh()


def colours(scr):
    """A colour screen: every pair of foreground and background, and attribute mixes."""
    import curses

    if curses.has_colors():
        curses.start_color()
        for n in range(1, min(curses.COLOR_PAIRS, 64)):
            curses.init_pair(n, n % 8, n // 8 % 8)
    scr.clear()
    for n in range(1, 64):
        attr = curses.color_pair(n) if curses.has_colors() else 0
        attr |= [0, curses.A_BOLD, curses.A_REVERSE, curses.A_UNDERLINE, curses.A_BLINK][n % 5]
        scr.addstr(n // 8 * 2, n % 8 * 10, " Pair %02d " % n, attr)
    scr.attrset(0)
    scr.addstr(20, 0, "".join(chr(c) for c in range(32, 127)))
    scr.refresh()


def write(name, file, data):
    folder = os.path.join(HERE, "corpus", name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, file), "wb") as f:
        f.write(data)


E = b"\x1b"
for name, (term, rows) in TERMS.items():
    write(name, "form_redraw", capture(term, rows, form))
    write(name, "colour_screen", capture(term, rows, colours))
    tunnel = E + b"[85;3i" + b"MENU1|Customers|Orders|Reports\r\n" + E + b"[86;1i"
    tunnel += E + b"[85;21iPlease confirm the order" + E + b"[86;1i"
    if name == "ibm3151":
        prints = b"\x1bH\x1bJReport follows\r\n\x10\x12" + b"LINE 1\r\nLINE 2\x0c" + b"\x10\x14Done"
    else:
        prints = E + b"[H" + E + b"[2JReport follows\r\n" + E + b"[5iLINE 1\r\nLINE 2\x0c" + E + b"[4iDone"
    write(name, "media_copy", prints + tunnel)
    write(name, "queries", E + b"[6n" + E + b"[c" + E + b"[?3h" + E + b"[?6h" + E + b"[?6l" + E + b"[?3l"
          + E + b"[2h" + E + b"[2l" + E + b"[5n" + E + b"[0c")
print("corpus written to", os.path.join(HERE, "corpus"))
