#pragma once
// The conventions every table emitter shares: opening its project table in the
// generator's own record set (with its position map), walking the rows, naming the
// current element for reports, turning references into 16-bit positions, and storing a
// finished table (bank first, else the application area, then its header fields).
//
//   TableEmitter t(generator, state, VDMIB_Def, 'D');
//   if (const int r = t.open("VDMIB")) return r;      // 1 missing, 2 only the default row
//   svDMIB row;
//   for (int rc = t.first(&row); rc == 0; rc = t.next(&row)) ...
#include "CCodeGenerator.h"
#include "EmitterState.h"
#include "RecordRef.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

class CDaoUserRecordset;
class CID2Pos;
class TableDefinition;

class TableEmitter {
public:
    TableEmitter(CCodeGenerator& generator, EmitterState& state, const TableDefinition& definition, int tableCode);

    // Opens the table afresh: 0 with rowCount() rows, 1 the table is missing, 2 it holds
    // only its default row, negative when it cannot be read. With a map name the table's
    // position map is bound for this run, sized for the rows.
    int open(const char* mapName = nullptr);
    long rowCount() const { return m_rows; }
    CDaoUserRecordset& set() { return *m_set; }
    CID2Pos* map() { return m_map; }

    // The first and next row in reading order: 0 read, 1 no more, negative an error.
    int first(RecordRef row);
    int next(RecordRef row);

    // Names the element being built in reports of missing references.
    void element(const QString& name, long key);
    // The position of id in a table's map as an element stores it (0xFFFF for none).
    uint16_t position(const char* table, long id);

    // Stores a finished table under its short name; 0, or the negative answer that ends
    // the step. More than 65,535 elements is an error of the run: reported (53731),
    // counted, and the table is not stored.
    int store(const char* table, const void* data, int elementSize, int count, uint32_t group);
    // Text 51644 and the table's name as an ordinary line of the output window.
    void progress(const char* name);

    CCodeGenerator& generator() { return m_generator; }
    EmitterState& state() { return m_state; }
    GenerationLog& log() { return m_generator.codeInfo(); }
    // One more error of the run.
    void countError() { ++m_generator.errorCount(); }

private:
    CCodeGenerator& m_generator;
    EmitterState& m_state;
    const TableDefinition& m_definition;
    int m_code;
    CDaoUserRecordset* m_set = nullptr;
    CID2Pos* m_map = nullptr;
    long m_rows = 0;
};

// The generator's own record set of a table code, open; null when the project lacks
// the table.
CDaoUserRecordset* OwnSet(CCodeGenerator& generator, EmitterState& state, int tableCode);

// A name as the panel stores it: bytes in the code page, cut to size bytes without
// splitting a double-byte character.
QByteArray PanelName(const QString& name, int codePage, int size = 32);
// The decimal number at the start of text (blanks skipped), read as the C library's atof
// reads it: 0 when there is none.
double LeadingNumber(QStringView text);
