// The command codes an emulator may put in a record, with their names and the fields that carry
// their parameters, and the checks every record must pass. Shared by the fuzz targets, the corpus
// regression test and the replay tool, so that all three agree on what a valid command is.
#pragma once

#include "platform/term/emulator.h"

#include <cstddef>
#include <string>

namespace pf::emucheck {

// Which fields of the record carry a command's parameters.
enum TField : unsigned char {
    fNone = 0,
    fCh = 1,
    fX = 2,
    fY = 4,
    fColours = 8,  // FColor, BColor, ExtAttr
    fOther = 16,
};

struct TCommandInfo
{
    unsigned char Cmd;
    const char* Name;
    unsigned char Fields;
};

inline constexpr TCommandInfo Commands[] = {
    {ecmd::Nothing, "Nothing", fNone},
    {ecmd::DisplayChar, "DisplayChar", fCh},
    {ecmd::CursorPosition, "CursorPosition", fX | fY},
    {ecmd::CursorUp, "CursorUp", fY},
    {ecmd::CursorDown, "CursorDown", fY},
    {ecmd::CursorRight, "CursorRight", fX},
    {ecmd::CursorLeft, "CursorLeft", fX},
    {ecmd::EraseDisplay, "EraseDisplay", fX},
    {ecmd::EraseLine, "EraseLine", fX},
    {ecmd::SetMode, "SetMode", fX},
    {ecmd::SetAttributes, "SetAttributes", fColours},
    {ecmd::SaveCursor, "SaveCursor", fNone},
    {ecmd::RestoreCursor, "RestoreCursor", fNone},
    {ecmd::DeviceStatusReport, "DeviceStatusReport", fX},
    {ecmd::WriteString, "WriteString", fOther},
    {ecmd::HorizontalTab, "HorizontalTab", fNone},
    {ecmd::CarriageReturn, "CarriageReturn", fNone},
    {ecmd::LineFeed, "LineFeed", fNone},
    {ecmd::Backspace, "Backspace", fNone},
    {ecmd::Bell, "Bell", fNone},
    {ecmd::DisplayCharCrLf, "DisplayCharCrLf", fCh},
    {ecmd::BackTab, "BackTab", fX},
    {ecmd::CursorColumn, "CursorColumn", fX},
    {ecmd::ForwardTab, "ForwardTab", fX},
    {ecmd::CursorNextLine, "CursorNextLine", fY},
    {ecmd::CursorPrevLine, "CursorPrevLine", fY},
    {ecmd::CursorReport, "CursorReport", fX | fY},
    {ecmd::TabControl, "TabControl", fX},
    {ecmd::VerticalTab, "VerticalTab", fY},
    {ecmd::Identify, "Identify", fX | fY},
    {ecmd::DeleteChars, "DeleteChars", fX},
    {ecmd::DeleteLines, "DeleteLines", fY},
    {ecmd::EraseChars, "EraseChars", fX},
    {ecmd::InsertToTabStop, "InsertToTabStop", fNone},
    {ecmd::SetTabStop, "SetTabStop", fNone},
    {ecmd::InsertChars, "InsertChars", fX},
    {ecmd::InsertLines, "InsertLines", fY},
    {ecmd::NextLine, "NextLine", fNone},
    {ecmd::ReverseIndex, "ReverseIndex", fNone},
    {ecmd::TerminalReset, "TerminalReset", fColours},
    {ecmd::ResetMode, "ResetMode", fX},
    {ecmd::ScrollDown, "ScrollDown", fY},
    {ecmd::ScrollUp, "ScrollUp", fY},
    {ecmd::TabClear, "TabClear", fX},
    {ecmd::CursorRow, "CursorRow", fY},
    {ecmd::SetVerticalTab, "SetVerticalTab", fNone},
    {ecmd::ScrollRegion, "ScrollRegion", fX | fY},
    {ecmd::AutoWrapOn, "AutoWrapOn", fNone},
    {ecmd::AutoWrapOff, "AutoWrapOff", fNone},
    {ecmd::Columns132, "Columns132", fNone},
    {ecmd::Columns80, "Columns80", fNone},
    {ecmd::SendPosition, "SendPosition", fX | fY},
    {ecmd::RestoreSnapshot, "RestoreSnapshot", fNone},
    {ecmd::TakeSnapshot, "TakeSnapshot", fNone},
};

// The entry for a code, or nullptr when no emulator may produce it.
inline const TCommandInfo* FindCommand(unsigned char cmd)
{
    for (const TCommandInfo& info : Commands)
        if (info.Cmd == cmd) return &info;
    return nullptr;
}

// Empty when the record is one an emulator of kind `type` may produce, else what is wrong with it.
inline std::string CheckCommand(const TEmulatorCommand& cmd, TEmuType type)
{
    if (FindCommand(cmd.Cmd) == nullptr) return "unknown command code " + std::to_string(cmd.Cmd);
    if (cmd.EmuType != type)
        return "EmuType " + std::to_string(cmd.EmuType) + " from a " + std::to_string(type);
    // Other holds at most sizeof(Other) bytes; the length byte may never claim more.
    const std::size_t otherLength = cmd.OtherLength;
    if (otherLength > sizeof(cmd.Other)) return "OtherLength " + std::to_string(otherLength);
    return {};
}

// Feeds a whole stream through the emulator, checking every record; empty when all were valid,
// else the first fault and the offset of the byte that caused it.
inline std::string CheckStream(TEmulator& emu, const unsigned char* data, std::size_t size)
{
    const TEmuType type = emu.Type();
    TEmulatorCommand cmd;
    for (std::size_t i = 0; i < size; ++i) {
        emu.ProcessChar(data[i], cmd);
        std::string fault = CheckCommand(cmd, type);
        if (!fault.empty()) return "byte " + std::to_string(i) + ": " + fault;
    }
    return {};
}

}  // namespace pf::emucheck
