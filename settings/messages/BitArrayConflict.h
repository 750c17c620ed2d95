#pragma once
// The check that keeps two messages of one kind from sharing a bit of the PLC's message
// bit array on one station. No widgets.
#include <QString>
#include <QtGlobal>

class CVisuDoc;
struct TableDefinition;

// The first message of the table (in table order) that conflicts with the edited one:
// same bit-array index and either no PLC connection, a connection that cannot be read,
// not exactly one station, the same station name (case-blind), or a driver that serves
// only one station. Index -1 is never checked; the edited message itself (editedId > 0) is
// skipped. True with the other message's name in *conflictName.
bool FindBitArrayConflict(CVisuDoc* doc, const TableDefinition& table, qint32 editedId, int bitIndex,
                          const QString& stationName, int maxStations, QString* conflictName);

// The station name of a PLC connection's station ([StationID]); empty when there is none.
QString StationNameOfPc(CVisuDoc* doc, qint32 pcId);
