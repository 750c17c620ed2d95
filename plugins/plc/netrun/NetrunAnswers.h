#pragma once
// What the TCP plug-ins answer the program: one protocol each, every answer fixed in code
// (no profile is read). PLC___Servane is PLC___Netrun with another protocol and four more
// driver options kept in [Stopbits] and [Parity].
#include <QString>

struct svDRIVER;
struct svPC;
struct sVpcTemp;

inline constexpr int NetrunProtocolType = 1007;
inline constexpr int ServaneProtocolType = 1990;

// The one protocol's name: "TCP " and text 100, or text 1816 for the server connection.
QString NetrunProtocolName(int protocolType);
// Index 0: the type, with its name; any other index -1 and the name untouched.
int NetrunGetProtocolName(int protocolType, int index, QString* name);

// GetPlcAnswer for every code but -5 (which needs the page).
int NetrunPlcAnswer(int code, void* data);
// Code -12: the keywords of [Comment] into the address fields; the text is emptied.
int NetrunParseAddress(svPC& pc);
// Code -13: [Comment] := the non-zero address fields as "Type 3 Base 10 ...".
int NetrunMakeAddress(svPC& pc);

// The address text of a PC record; context is the link record (number, length, bit).
QString NetrunPcInfo(const svPC& pc, const sVpcTemp* context);

// A new driver of the protocol; keep non-zero changes nothing.
void NetrunDriverDefaults(svDRIVER& driver, int protocolType, int keep);

// The number after a parameter text's kind letter ("K30" -> 30), 0 when shorter than two.
qint32 NetrunParameterNumber(const QString& text);

// The server connection's options inside [Stopbits] and [Parity].
struct ServaneOptions {
    bool hidePassword = false;
    bool disconnectedState = false;
    bool sendToPrinter = false;
    int backup = 0;  // 0 to 100
};
ServaneOptions ServaneReadOptions(const svDRIVER& driver);
// Rewrites both texts as "K%d" around what the combos stored there.
void ServaneWriteOptions(svDRIVER& driver, const ServaneOptions& options);

// The program settings' "SaveInvalidGenDRV" of section "Flags": may a driver page whose
// check failed be stored anyway (after asking). Absent or not 1: written back as "0".
bool NetrunMayOfferSaveInvalid();
