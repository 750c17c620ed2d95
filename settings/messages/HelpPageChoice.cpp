/*
 * Reverses a help page choice in the use counts: the chosen page loses a use, the previous one
 * regains it.
 */
#include "HelpPageChoice.h"

#include "CDAOStructSet.h"
#include "CVisuDoc.h"

void giveBackHelpPageChoice(CVisuDoc* document, qint32 previous, qint32 chosen)
{
    CDAOStructSet* pages = document ? document->GetStructSetForType('P') : nullptr;
    if (!pages || previous == chosen)
        return;
    if (chosen > 0)
        pages->MoveCounter(chosen, -1);
    if (previous > 0)
        pages->MoveCounter(previous, 1);
}
