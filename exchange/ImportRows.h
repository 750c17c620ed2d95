#pragma once
// The row type of each main object code, for code that works on any of them.
#include "ProjectSchema.h"

namespace transfer {

// fn(Row{}) with the row type of a named object code; fallback() for other codes.
template <class Fn, class Fallback>
auto withNamedRow(int code, Fn&& fn, Fallback&& fallback)
{
    switch (code) {
    case 'A': return fn(svAMIB{});
    case 'B': return fn(svBMIB{});
    case 'C': return fn(svCURVE{});
    case 'D': return fn(svDMIB{});
    case 'E': return fn(svERRORMSG{});
    case 'F': return fn(svSTATUSMSG{});
    case 'G': return fn(svGMIB{});
    case 'H': return fn(svHMIB{});
    case 'I': return fn(svSYSTEMMSG{});
    case 'L': return fn(svLNGUDEFTAB{});
    case 'M': return fn(svFASTKEY{});
    case 'N': return fn(svCOLLECTION{});
    case 'O': return fn(svPORT{});
    case 'P': return fn(svFTAST{});
    case 'R': return fn(svRECIPE{});
    case 'S': return fn(svSMIB{});
    case 'T': return fn(svTMIB{});
    case 'U': return fn(svPC{});
    case 'V': return fn(svDRIVER{});
    case 'W': return fn(svWINDOW{});
    case 'X': return fn(svGROUP{});
    case 'Z': return fn(svPRINTRECORD{});
    case 'p': return fn(svPMIB{});
    case 146: return fn(svSTATION{});
    default: return fallback();
    }
}

// The object letters of the transfer: A to I, L to P, R to X.
inline bool isObjectLetter(int code)
{
    return (code >= 'A' && code <= 'I') || (code >= 'L' && code <= 'P') || (code >= 'R' && code <= 'X');
}

// The kinds a group lists as members and the import copies as objects of their own: the
// letters and the print records and pointer instruments (stations are mapped, not copied).
inline bool isGroupMemberKind(int code)
{
    return isObjectLetter(code) || code == 'Z' || code == 'p';
}

}  // namespace transfer
