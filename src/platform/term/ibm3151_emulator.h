// The IBM 3151 emulator. The 3151 is not ECMA-48: its commands are ESC and one letter, some with raw
// parameter bytes after them. What the host can send, and the command each sequence gives:
//
//   ESC A / B / C / D        cursor up / down / right / left by one          (cuu1 cud1 cuf1 cub1)
//   ESC H                    cursor home                                       (home)
//   ESC Y row col            cursor address, each byte the 0-based value + 32  (cup); values are taken
//                            from any byte from 32 up (rows and columns past 95 arrive as 127 and up)
//   ESC I                    erase to the end of the line                      (el)
//   ESC J                    erase to the end of the page                      (ed; clear is ESC H ESC J)
//   ESC K                    erase input: with no protected fields this clears the whole page and homes
//                            the cursor, as the older 3101's clear does
//   ESC L                    clear all (what the Clear key does): the page, cursor home
//   ESC N / ESC O            insert / delete a line                            (il1 dl1)
//   ESC P ch                 insert ch at the cursor: the P opens a blank cell, ch fills it (ich1 is
//                            ESC P blank BS)
//   ESC Q                    delete a character                                (dch1)
//   ESC 0 / ESC 1 / ESC 2    set a tab stop / clear the stop at the cursor / back tab
//   ESC SP 1                 clear all tab stops
//   ESC SP S                 reset (is2, rs2): default attributes, normal character set, page cleared
//   ESC 4 attr               set attributes: one byte '@' + bits replaces them (sgr0, sgr); a byte
//   ESC 4 attr op            ' ' + bits followed by 'a' adds those bits, by 'b' keeps only them (smso,
//                            rmso, smul, rmul, bold, blink, rev, invis). Bits: 1 reverse, 2 underline,
//                            4 blink, 8 bright, 16 invisible (kept, but the buffer has no cell bit for it)
//   ESC > A / ESC > B        alternate / normal character set (smacs rmacs s1ds s0ds; smcup and rmcup
//                            are ESC > B); ESC < @ also selects the normal set
//   ESC ! ...                terminal set-up commands (ESC ! 9 ...): consumed
//   ESC M, any other ESC x   consumed, never shown
//   DLE DC2 / DLE DC4        transparent print start / end (mc5 mc4), reported through OnMediaCopy as 5
//                            and 4 like the ANSI family's ESC [5i and ESC [4i
//
// Line drawing: in the alternate set the host sends the line characters of acsc as the bytes 0xEA..0xF8
// (j k l m n q t u v w x with the high bit). Each of those is displayed as its letter with
// Switches.LineDrawActive on; any other byte in the alternate set is displayed as itself with the switch
// off, because the 3151's alternate set only replaces those upper-half glyphs and text between line
// characters keeps its letters.
//
// The host applications also send some ANSI-style sequences whatever the terminal is; ESC [ is no 3151
// command, so these are taken as ECMA-48 control sequences: media copy ESC [ p1 ; p2 i (OnMediaCopy with
// p1 + 256 * p2: transparent print and the data tunnel), DSR 6, DA, cursor address and moves (H f A B C D),
// erase (J K), SGR (m, with colours and the upper-half shift 12/10), ESC [?3h/l (132/80 columns),
// ESC [?6h/l (protected clear), ESC [?7h/l (auto wrap) and ESC [2h/l (keyboard lock). Other control
// sequences are consumed.
//
// Within a sequence: CAN and SUB abort it, ESC starts a new one, DLE ends it and starts a DLE pair, other
// C0 controls act as usual and the sequence goes on (hosts pad with NULs). After ESC Y every byte from 32
// up, DEL and the high bytes too, is a coordinate; elsewhere DEL is ignored, and a byte from 128 up is
// the character after ESC P or ends the sequence and is displayed.
#pragma once
#include "platform/term/emulator.h"

namespace pf {

std::unique_ptr<TEmulator> CreateIbm3151Emulator();

}  // namespace pf
