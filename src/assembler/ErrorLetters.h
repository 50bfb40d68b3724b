#pragma once

namespace corvalis {

// The letter in the error column of a listing line. A statement shows one
// letter, the one set last; any listed letter makes the status line read
// "ASSEMBLY INCOMPLETE".
//
//  O  operand form not accepted, operand missing, a DB/DW operand that places
//     nothing (a sign, "$", an apostrophe), a bad ORG or EQU operand
//  U  a label used as an operand is not defined (its value is taken as 0)
//  N  a bad digit, or an expression that overflows 32 bits or divides by 0
//  X  the mnemonic is unknown
//  P  the two passes disagree: a label's address or EQU value, or a
//     statement's size, differs between them
//  M  the label is defined more than once
//  R  a relative jump (JR, DJNZ) cannot reach its label
//  A  the statement or its label lies outside 0000H..FFFFH
//  Q  a string without its closing quote (it ends at the line end)
//  B  BRK found the breakpoint list full
//  L  EQU without a valid label on its line
namespace error_letter {
inline constexpr char kNone = ' ';
inline constexpr char kOperand = 'O';
inline constexpr char kUndefined = 'U';
inline constexpr char kNumber = 'N';
inline constexpr char kMnemonic = 'X';
inline constexpr char kPhase = 'P';
inline constexpr char kRedefined = 'M';
inline constexpr char kRange = 'R';
inline constexpr char kAddress = 'A';
inline constexpr char kQuote = 'Q';
inline constexpr char kBreakPoint = 'B';
inline constexpr char kNoLabel = 'L';
}  // namespace error_letter

}  // namespace corvalis
