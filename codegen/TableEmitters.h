#pragma once
// The table emitters built so far, registered into a generator's emitter table together
// with the hooks that let the run reach their position maps.
//
//   auto state = InstallTableEmitters(generator);   // before RunCodeGenerator
#include "EmitterState.h"
#include "EmitterTable.h"

#include <memory>

class CCodeGenerator;

// Registers the emitters and the findPosition and resetEmitters hooks; the state they
// share lives as long as the generator keeps them.
std::shared_ptr<EmitterState> InstallTableEmitters(CCodeGenerator& generator);

// The steps, each answering as an emitter does: 0 done, 1 table missing, 2 only its
// default record, negative to end the run.
int PrepareVDMIB(CCodeGenerator& generator, EmitterState& state);
int PrepareVAMIB(CCodeGenerator& generator, EmitterState& state);
int PrepareVSMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVDMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVAMIB(CCodeGenerator& generator, EmitterState& state);
int StoreVSMIB(CCodeGenerator& generator, EmitterState& state);
int NumberVFTAST(CCodeGenerator& generator, EmitterState& state);
int StoreVFTAST(CCodeGenerator& generator, EmitterState& state);
int StoreVFUNCT(CCodeGenerator& generator, EmitterState& state);
// One language's text table of the six; slot 0 to 3, languageIndex the language number - 1.
int StoreTextTable(CCodeGenerator& generator, EmitterState& state, TextTable table, int slot, int languageIndex);
