// The recipe table "datgrp": one element per recipe, in use or not, with the positions of
// its function, variable lists, demand bit, acknowledge and name variables.
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "MapNames.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

namespace {

constexpr int RecipeTableCode = 'R';
constexpr int DatgrpSize = 57;
constexpr int NameSize = 32;
constexpr unsigned ListNotGenerated = 41890;
constexpr unsigned CaptionError = 51553;

// A variable list the recipe names but the list table did not generate: 0xFFFF, reported
// as an error of the run. While no list emitter is part of the run, the lists have no
// positions and nothing is reported.
uint16_t listPosition(TableEmitter& table, int32_t id, const QString& recipe)
{
    const uint16_t position = table.position(mapname::MibLists, id);
    if (position == 0xFFFF && id > 0 && table.state().maps.map(mapname::MibLists)) {
        table.generator().messages().infoMessage(ListNotGenerated, CaptionError, recipe);
        table.countError();
    }
    return position;
}

}  // namespace

int StoreVRECIPE(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter table(generator, state, VRECIPE_Def, RecipeTableCode);
    table.progress("VRECIPE");
    if (const int result = table.open(mapname::Recipes))
        return result;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store VRECIPE\n");
    // Recipes come before the function table: their groups are numbered ahead of it.
    if (const int rc = NumberFunctionGroups(generator, state))
        return rc;
    const int codePage = generator.document() ? generator.document()->panelCodePage() : 1252;

    ByteWriter elements;
    int count = 0;
    svRECIPE row;
    int rc = table.first(&row);
    for (; rc == 0; rc = table.next(&row)) {
        if (row.CommonID < 1)
            continue;
        table.element(row.Name, row.CommonID);
        elements.u16(table.position(mapname::Functions, row.FktID));
        elements.u8(row.FktState);
        // A name of the full 32 bytes has no terminator.
        elements.fixedText(PanelName(row.Name, codePage, NameSize), NameSize);
        elements.u16(listPosition(table, row.MIBListID, row.Name));
        elements.u16(listPosition(table, row.RecipeListID, row.Name));
        elements.u16(table.position(mapname::ProcessVariables, row.DemandBitPCID));
        elements.u16(table.position(mapname::Dmib, row.AcknowledgeID));
        elements.u16(table.position(mapname::Smib, row.RecipeNameID));
        elements.i16(row.Number);
        elements.i16(row.Head);
        elements.i16(row.Count);
        elements.u32(uint32_t(uint16_t(row.Date)) << 16 | uint16_t(row.Time));
        elements.u16(uint16_t(row.BitOffset));
        table.map()->Store(row.CommonID, count);
        ++count;
    }
    if (rc < 0)
        return rc;
    if (count == 0)
        return 0;
    return table.store("datgrp", elements.data().data(), DatgrpSize, count, group::Lists);
}
