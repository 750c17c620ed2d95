#pragma once
// The table emitters of a run, in their fixed order. Every entry starts empty (it then
// answers 0); the emitters of each table register themselves by name.
#include <functional>
#include <string_view>
#include <vector>

class CCodeGenerator;

using EmitterFn = std::function<int(CCodeGenerator&)>;

struct EmitterEntry {
    int step;                 // step of the run, 1 to 26
    const char* name;
    bool negativeEndsRun;     // a negative answer ends the run (else it is ignored)
    EmitterFn run;
};

// The six language text tables, in the order the language steps store them.
enum class TextTable { Headline, ErrorMsg, StatusMsg, SystemMsg, Dmib, Tmib };
inline constexpr int TextTableCount = 6;

class EmitterTable {
public:
    EmitterTable();

    // False for a name that is not in the table.
    bool set(std::string_view name, EmitterFn fn);
    const std::vector<EmitterEntry>& entries() const { return m_entries; }

    // Step 3, for every download language in its slot: the page texts, then the six text
    // tables. Arguments: slot 0 to 3 and the language index (number - 1).
    std::function<int(CCodeGenerator&, int slot, int languageIndex)> storePageTexts;
    std::function<int(CCodeGenerator&, TextTable table, int slot, int languageIndex)> storeTextTable;

    // The name of step 3's entry; the run itself walks the languages there.
    static constexpr std::string_view LanguageSteps = "LanguageSteps";

private:
    std::vector<EmitterEntry> m_entries;
};
