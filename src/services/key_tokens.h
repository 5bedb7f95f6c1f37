#pragma once
// The key-token language: "<CR>", "<TAB>", "<UP>", "<CMD3>", "<CTRL>A", ... mixed with plain characters,
// turned into the bytes the host expects. Tokens are matched case-sensitively unless said otherwise;
// unknown tokens stay in the text as they are.
#include <string>

// Expands the key tokens of a text in four groups, each only while the text is longer than the group's
// shortest token: "<BS>" "<CR>" "<LF>" "<UP>"; "<TAB>" "<ESC>" "<DEL>" "<END>"; "<HOME>" "<LEFT>"
// "<DOWN>" "<PgDn>" "<PgUp>" (the page tokens in any case); "<SPACE>" "<ENTER>" "<RIGHT>" and the first
// kind of "<CTRL>" token. The arrow, page, Home and End tokens become the key map's sequences for the
// modifiers held at this moment, "<DEL>" and "<ENTER>" the data-entry form's Delete and Enter sequences.
// For the Unibol type the block-mode key names are translated first. Function-key tokens stay.
std::string ExpandKeyTokens(const std::string& text);

// Block-mode key names of the Unibol hosts: "<CMD1>" to "<CMD24>" become ESC ESC "K" and the number in
// two digits, "<UP>", "<ENTER>", "<ROLLUP>", ... ESC ESC "K" and two letters.
void TranslateCmdTokens(std::string& text);

// The first "<Fn>" token of the text (n from 1): for n 1 to 12 every occurrence of that token becomes the
// function-key table's sequence; any other token or number stays.
void TranslateFnToken(std::string& text);

// The first "<CTRL>" (any case) followed by a character: every occurrence of that token becomes the
// control character (the upper-cased character's code minus 64, modulo 256). A "<CTRL>" with nothing
// after it stays.
void ConvertCtrlToken(std::string& text);
