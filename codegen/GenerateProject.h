#pragma once
// The generate command's loop over the generator: reset the memory areas and run, again
// while the run asks for bank mode. The document sets its generated flag from the answer.
class CCodeGenerator;
class GeneratorDocument;

// 0 generated; -1 when the areas could not be reset; otherwise the run's last answer.
int GenerateProject(CCodeGenerator& generator, GeneratorDocument& document);
