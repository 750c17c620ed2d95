#pragma once
// The program's own fonts: the files of the program folder's fonts sub-folder, made
// available for the whole run, and the list of them kept in section "FontFiles" of the
// settings file ("Font1", "Font2", ... full paths).
#include <QString>
#include <QStringList>

struct ProgramFontLists {
    QStringList installed;  // the files added for the run
    QStringList found;      // the files the last scan found
};

// Keys "Font1" upwards until the first empty value, into installed.
void ReadFontList(ProgramFontLists& lists);
// installed as "Font1" .. "Font<n>"; keys beyond stay as they are.
void WriteFontList(const ProgramFontLists& lists);
// "*.fon", "*.fnt", "*.ttf", "*.fot" of fontsFolder, in that order, appended to found.
void ScanProgramFonts(ProgramFontLists& lists, const QString& fontsFolder);
// Found files not yet listed join installed (found is emptied); then every listed file is
// added to the font table, and one that cannot be is dropped from the list.
void MergeProgramFonts(ProgramFontLists& lists);
bool AddProgramFont(const QString& path);
bool RemoveProgramFont(const QString& path);

// At start-up: read, scan the program folder's fonts folder, merge and add, write back.
void InstallProgramFonts(ProgramFontLists& lists, const QString& programFolder);
// The screen's substitutes for faces not installed here (the table the code generator uses:
// built-in entries, the program folder's fontsubst.ini, then the program settings).
void InstallFaceSubstitutes(const QString& programFolder);
// At exit: every listed file leaves the font table; the list is emptied.
void UninstallProgramFonts(ProgramFontLists& lists);
