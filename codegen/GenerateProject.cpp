/*
 * Repeats reset and run while the run answers -2, with the document's generating flag set
 * throughout.
 */
#include "GenerateProject.h"

#include "CCodeGenerator.h"
#include "GeneratorDocument.h"

int GenerateProject(CCodeGenerator& generator, GeneratorDocument& document)
{
    document.setGenerating(true);
    generator.AttachCodeGenerator(&document);
    int result;
    do {
        if (generator.ResetMemoryAreas(1) != 0) {
            result = -1;
            // Not a return: the generating flag must still be cleared below.
            break;
        }
        result = generator.RunCodeGenerator(&document);
    } while (result == -2);
    document.setGenerating(false);
    return result;
}
