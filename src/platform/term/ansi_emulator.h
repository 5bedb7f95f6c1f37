#pragma once
// The ECMA-48 family of emulations: etANSI (the PC-console style that the "ansi" terminal type and BBS
// hosts use), etVT100 and etSCO (SCO ANSI, terminal type "scoansi"). One escape-sequence parser
// (ansi_parser.h) serves all three; each emulation has its own dispatch tables.
//
// Conventions the terminal buffer relies on, beyond the command table:
// - Every command carries the emulator's current colours and attribute bits in FColor, BColor and
//   ExtAttr. For etSCO they are the colours to draw with (already reversed for reverse video, the SCO
//   graphic colours for glyphs of the alternate fonts), and a SetAttributes command also carries the
//   colours an erase fills with in X (foreground) and Y (background).
// - Bold is the attribute bit only: SGR 1 does not brighten the colour index (drawing may).
// - Private mode 6 (ESC [ ? 6 h / l) switches the protected-clear mode in all three emulations; on a
//   VT100 that number is origin mode, which these hosts do not use.
// - ESC [ r and a missing bottom margin give ScrollRegion Y = 255: "the last row"; the buffer limits it.
// - RI (ESC M) gives ReverseIndex: the buffer moves the cursor up and scrolls only on the top margin.
//   NEL (ESC E) gives NextLine.
// - A sequence that sets several modes at once (ESC [ ? 3 ; 7 h) gives the command of the first mode
//   that has one; switches are set for all of them.
// - Line drawing: VT100 ESC ( 0 / SO selects the line-drawing set (Switches.LineDrawActive) and box
//   letters are sent as letters; its other graphics (diamond, degree, bullet ...) arrive as their CP437
//   bytes. SCO SGR 12 toggles the high bit of each byte itself (the buffer writes SCO bytes unmapped),
//   SGR 11 selects the PC glyph font and sets LineDrawActive. In the ANSI and SCO emulations the
//   alternate fonts (SGR 11, 12) show control bytes other than BEL BS HT LF VT FF CR as glyphs.
#include "platform/term/emulator.h"

#include <memory>

namespace pf {

// etANSI, etVT100 or etSCO; any other kind gets etANSI.
std::unique_ptr<TEmulator> CreateAnsiFamilyEmulator(TEmuType type);

}  // namespace pf
