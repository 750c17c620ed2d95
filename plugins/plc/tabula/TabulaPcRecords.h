#pragma once
// What PLC___Tabula does with a PLC connection row outside a page: a new row takes the
// protocol's defaults (Load), the address text of a row (GetPcInfo), and the address text of
// a station's array row parsed and built again (GetPlcAnswer -12 and -13).
#include <QString>

struct svPC;
struct sVpcTemp;

void TabulaLoadRecord(const QString& profilePath, svPC& pc, sVpcTemp* context, int editedId);
void TabulaPcInfo(const QString& profilePath, svPC& pc, const sVpcTemp* context, QString* text);
// -12: [Comment] parsed by the Read rules of "Values16" into the address, then emptied.
int TabulaParseComment(const QString& profilePath, const QString& languageCode, svPC& pc);
// -13: [Comment] := the Write rules of "Values16", with the suffix switch set meanwhile.
int TabulaWriteComment(const QString& profilePath, svPC& pc);
