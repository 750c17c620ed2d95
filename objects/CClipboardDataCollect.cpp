#include "CClipboardData.h"

// The collectors come with the copy commands; until then nothing is collected and a
// list copy reports its object as not loaded.
int CClipboardData::CollectListObject() { return -1; }

int CClipboardData::CollectDrawObject() { return -1; }
