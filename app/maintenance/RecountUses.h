#pragma once
// After a copy, paste, duplicate or import: every use count of the project becomes what
// the consistency update counts, without a word. Counting uses piece by piece along a
// copy gave counts the later delete took below the real uses (the delete refusal then
// let a variable still in use go).
class CVisuDoc;

// 0 done; -1 on a database error (the counts stay as they were).
int RecountUses(CVisuDoc* doc);
