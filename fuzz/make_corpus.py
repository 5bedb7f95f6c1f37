#!/usr/bin/env python3
"""Writes the seed corpus.

The emulators' seeds are real host streams for each emulation: the screens are drawn by curses with the
emulation's own terminfo entry (package ncurses-term) inside a pseudo-terminal, so the bytes are what a
curses host application sends; the media-copy and query streams are written out by hand because no
terminfo capability produces them. The parser targets' seeds are built from the demo host's recorded
streams (tests/fixtures/demohost), the demo configuration (demo/) and the cases of the tests, each with
the option bytes its target reads first (see the comment at the top of fuzz/fuzz_<name>.cpp).

    python3 fuzz/make_corpus.py            every target (writes fuzz/corpus/<name>/*)
    python3 fuzz/make_corpus.py ini paths  only those
"""
import io
import os
import pty
import stat
import sys
import zipfile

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
ROOT = os.path.dirname(HERE)


def emulators():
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


def read(*parts):
    with open(os.path.join(ROOT, *parts), "rb") as f:
        return f.read()


def demohost(emulation):
    return read("tests", "fixtures", "demohost", emulation, "customer_screen")


EMULATION_INDEX = {"ansi": 0, "vt100": 1, "scoansi": 2, "ibm3151": 3}
IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240


def telnet():
    """Host sessions as they come over the wire: negotiation, then the screen with 0xFF doubled."""
    hello = bytes([IAC, DO, 24, IAC, WILL, 1, IAC, WILL, 3, IAC, DO, 3, IAC, SB, 24, 1, IAC, SE])
    for emulation in EMULATION_INDEX:
        screen = demohost(emulation).replace(b"\xff", b"\xff\xff")
        binary = bytes([IAC, DO, 0, IAC, WILL, 0]) if emulation in ("scoansi", "ibm3151") else b""
        write("telnet", "session_" + emulation, bytes([EMULATION_INDEX[emulation]]) + hello + binary + screen)
    odd = bytes([IAC, NOP, IAC, GA, 7, IAC, DO, 39, IAC, WILL, 31, IAC, WONT, 1, IAC, DONT, 24]) + b"a\r\0b\r\0\0"
    write("telnet", "refusals_and_padding", b"\x00" + odd)
    write("telnet", "long_subnegotiation", b"\x00" + bytes([IAC, SB, 24]) + b"x" * 1100 + bytes([IAC, IAC, IAC, SE]) + b"after")
    own = bytes([IAC, WILL, 24, IAC, DO, 1]) + b"\n"
    write("telnet", "own_requests", b"\x04" + own + bytes([IAC, DO, 24, IAC, WILL, 1, IAC, SB, 24, 1, IAC, SE]))


NOP, GA = 241, 249


def road():
    """Screens through the whole road: header (terminal, families, finder, colour, xattr, blocks)."""
    for emulation, index in EMULATION_INDEX.items():
        # 25 rows; fields by colour 112 and underlined ones by extended attribute 16, as the demo runs.
        header = bytes([index | 4, 0, 4 | 64, 112, 16, 11])
        write("road", "demohost_" + emulation, header + demohost(emulation))
        for seed in ("form_redraw", "colour_screen"):
            body = read("fuzz", "corpus", emulation, seed)
            write("road", seed + "_" + emulation, bytes([index, 0, 4, 0xFF, 127, 6]) + body)
    boxes = b"\332\304\304\277\r\n\263ab\263\r\n\300\304\304\331\r\n-- x - ---"
    write("road", "box_and_lines", bytes([0, 0, 4, 0xFF, 127, 11]) + boxes)
    write("road", "corvane_lines", bytes([0, 1, 4, 0xFF, 127, 11]) + b"\354\361\361\353\r\n\370  \370\r\n\355\361\361\352")
    write("road", "brackets", bytes([8, 0, 3, 0xFF, 127, 11]) + b"[ ]" + b"Name: [          ]  Code: [    ]\r\n")
    write("road", "unibol_fields", bytes([0, 0, 4 | 16, 0xFF, 127, 11]) + b"F;3;20;10;0;5;20;8;1\n" + demohost("ansi"))
    write("road", "zebrin_fields", bytes([0, 128, 4, 0xFF, 127, 11]) + b"4;21;6;1;0;5;21;30;2;1\n" + demohost("ansi"))
    write("road", "wide_132", bytes([1 | 8, 4, 4 | 32, 112, 16, 3]) + E + b"[?3h" + demohost("vt100"))


def packets():
    """Streams with in-band packets: header (type, switches a, b, c), then the host bytes."""
    command = b"abc(@VERSION@)def(@EMAIL,a@b,c@)((@X@)(@A@@)B@)"
    write("packets", "command", bytes([0, 0, 0, 1]) + command)
    custom = (b"(@DC,a,b@)(@SETC,f,a,\xfd\xfb\xfe@)(@SELECTROW,grid,1x@)(@SELECTROW,g,12,top@)(@cspop@)"
              b"(@MC,g,1,2,3,4,5,6@)(@CAPTION,t@)(@SETTAB2,nb,x@)(@CS,none.dat@)(@CSEDIT,@)(@SYNC,now@)")
    write("packets", "custom_forms", bytes([0, 0, 0, 1]) + custom)
    general = (b"(@IP?@)(@NUVEX?,x@)(@TARGETADRS@)(@fe,<APPDIR>\\a.txt@)(@SYSTEMMODE,4@)(@PAUSE@)(@RESUME@)"
               b"(@R,prog,,@)(@DELETEFILE,x@)(@CSL1,x.txt@)(@RBYTE,f,1,2@)(@LOGF,x@)(@@)")
    write("packets", "general", bytes([0, 0, 0, 1]) + general)
    write("packets", "dataflex_backquote", bytes([6, 0, 0, 1]) + b"(@SETC`f`a`b@)(@VERSION`x@)")
    write("packets", "one_text", bytes([0, 0, 0, 8 | 1]) + b"SETC,f,,x,\xfd,")
    write("packets", "unibol", bytes([2, 0, 0, 1]) + E + b"[?-" + E + b"[?1;2+" + E + b"[?w1data%" +
          E + b"(:\x08\x08" + E + b"):1234567" + E * 5 + b"[c")
    write("packets", "press_to_continue", bytes([1, 0, 0, 5]) + b"Press ENTER To Continue\xff\xfemqinit\xfe\xff")
    write("packets", "zebrin", bytes([0, 0, 0, 3]) + E + b"M!" + b"x" * 20 + E + b"X\x01abc\x03" + E + b"X\x12\x00\xfe")
    write("packets", "families", bytes([3 | 8, 0xFF, 0x3F, 5]) + b"<OK>" + E + b"[4m" + b"^^^" + b"\n|UWx|")
    write("packets", "lookup_title", bytes([0, 0, 0x80, 1]) + b"lookup #\n" + demohost("ansi"))
    write("packets", "demohost", bytes([0, 0, 0, 4]) + demohost("vt100"))
    # The windowed-terminal packets with the Tenzor switch: saves (one reaching past row 25), restores,
    # file names good and bad, the message box and the coded screens.
    save = b"WABWIN001" + bytes([35, 42, 32, 37, 52, 32])
    write("packets", "zebrin_handlers", bytes([0, 0, 0, 2 | 8]) + E + b"M!" + save + E + b"M!" + b"WABWIN001" +
          bytes([52, 33, 32, 90, 33, 32]) + E + b"M\"1\x7f" + E + b"M\"1\x7f" + E + b"M\"-1\x7f" + E + b"M\"x\x7f" +
          E + b"X\x01ABname1\x03" + E + b"X\x01..a/b/\x03" + E + b"X\x02ABcd\x03" + E + b"J\ra;Cap\x07\rMsg\r2\x7f" +
          E + b"X\x01\x01\x02\x00\xfe" + E + b"X\x12\x00\x07\x00\xfe" + b"\x1fZ!\x7f" + E + b"[2J" + E + b"[H")
    # The family handlers: menu-as-lookup texts (packets 6 and 13 switched on), Trimbel's printer and exit
    # prompts, the Marquen packets, the questions of several families.
    write("packets", "trimbel_handlers", bytes([4, 0, 0, 4]) + b"\x1b[=6;7CSelect a printer" + b"Printing complete" +
          b"Exit Classic menu $ ")
    write("packets", "marquen_handlers", bytes([1, 0, 0, 4]) + b"Enter Index Search Data\xd9" + E + b"[41m Arrows " +
          E + b"[44m " + E + b"[41m ARROWS " + E + b"[44m" + b"\xb3\xc4" + E + b"[42m Press " + E + b"[41m Enter \xd9" +
          b"\xd9Pausing 5 second(s)" + E + b"[24;79H" + b"\xd9" + E + b"[5;12H" + E + b"[25;79H")
    write("packets", "question_handlers", bytes([7, 0x1A | 0x02, 0x0C | 0x04, 4]) + b"^SELECT x:" + E +
          b"[16;29HRELEASE THIS TERMINAL? (Y/N) " + b"Do you really wish to exit? (Y/N):" + b"\r\n!" + E +
          b"[25;79H" + b"tnw1tnw")


def ini():
    """Ini files with writes after the NUL: kind (0 set, 1 delete, 2 erase, 3 number; bit 4 an
    existing section, bit 5 an existing key), then the names and value as lines."""
    handmade = (b"; settings\r\n[Main]\r\n  FontSize = 9 \r\nCaption=\"Selvane  \"\r\n\r\n; colours follow\r\n"
                b"[Colours]\r\nBack=$FF\t; blue\r\n\r\n\r\n")
    write("ini", "handmade", handmade + b"\0" + b"\x00Main\nWidth\n80\n" + b"\x31\x00\x00" + b"\x02Colours\n")
    write("ini", "demo_default", read("demo", "Default.ini") + b"\0" + b"\x30\x01\x02 new value \n\x03New\nN\n\xff\xff\xff\xfe")
    write("ini", "demo_keyboard", read("demo", "Keyboard.ini") + b"\0" + b"\x11\x00\x05" + b"\x12\x00")
    write("ini", "bom_duplicates", b"\xef\xbb\xbf[A]\nx=1\nX=2\n[a]\ny=3\r[B]\rz='q'" + b"\0" + b"\x00a\ny\n4\n\x00B\nw\n\"5\"\n")
    write("ini", "no_line_end", b"[S]\nk=v" + b"\0" + b"\x00S\nk2\nv2\n\x00T\nk\nv\n")


def key_tokens():
    """Options, an optional Delete and Enter sequence, key map lines, an empty line, the text."""
    lines = [l for l in read("demo", "Keyboard.ini").split(b"\r\n" if b"\r\n" in read("demo", "Keyboard.ini") else b"\n")
             if b"=" in l and not l.startswith(b";")][:23]
    keymap = b"\n".join(lines) + b"\n\n"
    text = b"<CR><LF><BS><UP>x<TAB><ESC><DEL><END><HOME><LEFT><DOWN><pgdn><PgUp><SPACE><ENTER><RIGHT><ctrl>a"
    write("key_tokens", "demo_keys", b"\x00" + keymap + text + b"<F1><F12><F13><CTRL>Q")
    write("key_tokens", "unibol", b"\x01" + keymap + b"<CMD1><CMD24><ENTER><ROLLUP><FLDADV>abc<CMD25>")
    write("key_tokens", "shifted", b"\x1b" + b"\x7f\n\x1b\x1b\n" + b"Up=38,6,<ESC>[1;2A\nF1=112,6,<CTRL>B\n\n" + b"<UP><F1><DEL><ENTER>")
    write("key_tokens", "plain", b"\x00\nno tokens here at all")


def variables():
    """Options (bit 0 names with case, bit 2 repeat counts), name=value lines, an empty line, the text."""
    write("variables", "nested", b"\x00User=smith\nHome=<APPDIR>\\home\\%%user%%\nLoop=%%Loop%%\n\n"
          b"cd %%Home%% as %%USER%% %%Loop%% %%undefined%% %%%x%%")
    write("variables", "case", b"\x01Name=A\nNAME=B\n\n%%Name%%%%NAME%%%%name%%")
    write("variables", "growth", b"\x04Big=\x3f%%Big%%%%Big%%\n\n%%Big%%")
    write("variables", "empty", b"\x00Gone=\n\n%%Gone%%")


def pattern():
    """Option 0: a pattern line and a text; option 1: items (count, then kind, a, b each) and a text."""
    cases = [
        (b"^[0-9][0-9]*)[ \\*]", b"12) Name"),
        (b" [0-9][0-9]*)[ \\*]", b"  1) One  22)*Two"),
        (b"[0-9][0-9]*[\\.] ", b"Field 12. Name"),
        (b"%%[^%][^%]*%%", b"a %%x%% b %%%% c %%y"),
        (b"<F[1-9][0-9]*>", b"<F0><F12>"),
        (b"[a-", b"unclosed class"),
        (b"\\**x", b"***x"),
        (b"[]]*[^]", b"]]]a"),
        (b"*?#", b"ab1"),
        (b"a*b?c", b"xxaYbZc"),
    ]
    for i, (p, t) in enumerate(cases):
        write("pattern", "raw_%02d" % i, b"\x00" + p + b"\n" + t)
    write("pattern", "items", b"\x01\x00\x04" + b"\x05ab\x01az\x06\x30\x39\x03x\x00" + b"aabz9x")
    write("pattern", "anchored_items", b"\x01\x01\x02" + b"\x04\x2a\x00\x07^\x00" + b"**^^")


def paths():
    """A name below the tree's root, a line end, the folder (empty: the root)."""
    names = [b"Alpha\\BETA.txt", b"in\\gamma\\DELTA.INI", b"out\\secret.txt", b"runfiles\\VKEYS.TXT\nRunFiles",
             b"caf\xe9\\secret.txt", b"dangling", b"Alpha\\Up\\x\nalpha", b"..\\outside", b"loop\\x",
             b"CAF\xc3\xa9\\MENU.HTM\nCaf\xc3\xa9", b"C:\\windows", b"Alpha\\.\\gamma\\", b"out\\x\nout",
             b"in\\x\x00..\\..\\y"]
    for i, name in enumerate(names):
        write("paths", "name_%02d" % i, name)


def zip_bytes(entries):
    """entries: (name, data, link); a link entry is stored with the link mode bits."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, link in entries:
            info = zipfile.ZipInfo(name, (2024, 1, 2, 3, 4, 6))
            info.create_system = 3
            info.external_attr = ((stat.S_IFLNK | 0o777) if link else (stat.S_IFREG | 0o644)) << 16
            if name.endswith("/"):
                info.external_attr = (stat.S_IFDIR | 0o755) << 16
            z.writestr(info, data)
    return out.getvalue()


def package():
    """Option 1: a zip archive the target enciphers; option 0: the package file as it stands."""
    good = [("Default.ini", b"[Application]\r\n", False), ("runfiles/", b"", False),
            ("runfiles/menu.htm", b"<html></html>", False)]
    write("package", "good", b"\x01" + zip_bytes(good))
    write("package", "windows_names", b"\x01" + zip_bytes([("RunFiles\\Keys.ini", b"[A]", False), ("./x.txt", b"x", False)]))
    write("package", "climbs_out", b"\x01" + zip_bytes([("../evil.txt", b"x", False)]))
    write("package", "absolute", b"\x01" + zip_bytes([("/tmp/evil.txt", b"x", False)]))
    write("package", "link", b"\x01" + zip_bytes([("escape", b"../..", True), ("escape/x", b"x", False)]))
    corrupt = bytearray(zip_bytes(good))
    corrupt[40] ^= 0xFF
    write("package", "corrupt", b"\x01" + bytes(corrupt))
    write("package", "not_a_zip", b"\x01this is no zip archive")
    write("package", "raw_blocks", b"\x00" + bytes(range(64)))
    write("package", "raw_short", b"\x00" + b"12345")


def menu_files():
    """Option bit 0: a toolbar file, else a user menu file; then the file's bytes."""
    menu = (b"[File]\r\nSEND=top keys\r\n[^Open]\r\nSEND=open<CR>\r\n[^-]\r\n[^Closed]\r\nENABLED=F\r\n"
            b"SEND=closed\r\n[^Copy]\r\nINTERNAL=<COPY>\r\n[Alone]\r\nSEND=alone keys\r\n[end]\r\n")
    write("menu_files", "menu", b"\x00" + menu)
    write("menu_files", "deep_first", b"\x00[^^^Deep]\r\nSEND=x\r\n[Top]\r\nEXTERNAL=prog.exe a b\r\n"
          b"[^Mail]\r\nEMAIL=a@b.c\r\n[^Web]\r\nWWW=example.org\r\nBITMAP=pic.bmp\r\n")
    write("menu_files", "unix_lines", b"\x00[A]\nSEND=<F1>\n[^B]\nINTERNAL=<FONTS>\n[^^C]\nSEND=c\n")
    write("menu_files", "toolbar", b"\x01[Button1]\r\nENABLED=True\r\nCAPTION=Save\r\nHINT=Save it\r\n"
          b"SEND=<F10>\r\nGLYPH=save.bmp\r\n[Button2]\r\ncaption=Exit\r\nsend=<F3>\r\n[Button3]\r\n")


def menu_screen():
    """Option byte (family, protocol, 132 columns, system mode 2), title rows, then the screen's
    characters, extended attributes and colour attributes, 25 rows each."""
    def screen(rows, cols=80):
        lines = [r.ljust(cols)[:cols] for r in rows] + [b" " * cols] * (25 - len(rows))
        return b"".join(lines)
    demo = [b" DEMO TRADING CO." + b" " * 53 + b"MAIN MENU", b"\xc4" * 80, b"", b"",
            b"           1. Customers", b"           2. Orders", b"           3. Stock enquiry",
            b"           9. Log off", b"", b"", b"          Selection: "]
    write("menu_screen", "demo_menu", b"\x00\x11" + screen(demo))
    marked = [b"  MAIN MENU", b"", b"  1\xfb Customers        2\xfb Orders", b"  A\xfb" + b" " * 10 + b"Reports"]
    write("menu_screen", "protocol_menu", b"\x10\x11" + screen(marked))
    kwerin = [b"", b"NO. NAME                 CODE DESCRIPTION",
              b"A1  Customer file        CUST Maintain customers"]
    write("menu_screen", "kwerin_table", b"\x02\x00" + screen(kwerin))
    dastrel = [b""] * 5 + [b" \xc3\xc4\xda\xc4 Main", b" xx\xc3 Sub", b"", b"zzzzzzzOrders"] + [b""] * 6 + \
              [b"      \xc0\xc4\xc4\xd9"]
    write("menu_screen", "dastrel_box", b"\x03\x00" + screen(dastrel))
    inverse = screen([b"", b"", b"", b"  AB  Customers   C  Orders"])
    xattrs = bytearray(len(inverse))
    for i in (3 * 80 + 2, 3 * 80 + 3, 3 * 80 + 4, 3 * 80 + 18, 3 * 80 + 19, 3 * 80 + 20):
        xattrs[i] = 2
    write("menu_screen", "gormel_inverse", b"\x05\x00" + inverse + bytes(xattrs))
    write("menu_screen", "luntar_inverse", b"\x07\x00" + inverse + bytes(xattrs))
    wide = [b"x" * 131 + b"y", b"  long  " * 16]
    write("menu_screen", "wide_screen", b"\x20\x00" + screen(wide, 132))
def email_command():
    """The low four bits of the first byte: commands already queued; then the command file."""
    write("email_command", "full_command", b"\x00Me <me@x.org>^Ann <ann@x.org>; bob@y.org^cc@z.org^bcc@w.org^Invoice^a.txt^body.txt\r\n")
    write("email_command", "six_fields", b"\x00a^b^c^d^e^f\r\n")
    write("email_command", "queue_full", b"\x0aa^b@x.org^^^s^^\r\n")
    write("email_command", "injection", b"\x00a\rBcc: x@y.org^b@x.org\r\nRCPT TO:<c@d.org>^^^s\rX: y^../../Mail.ini^/etc/passwd\r\n")
    write("email_command", "high_bytes", b"\x00\xe9\xff^\xe9@x.org^^^Caf\xe9^^\r\n")


TARGETS = {"emulators": emulators, "telnet": telnet, "road": road, "packets": packets, "ini": ini,
           "key_tokens": key_tokens, "variables": variables, "pattern": pattern, "paths": paths,
           "package": package, "menu_files": menu_files, "menu_screen": menu_screen,
           "email_command": email_command}
for name in sys.argv[1:] or list(TARGETS):
    TARGETS[name]()
print("corpus written to", os.path.join(HERE, "corpus"))
