// The six language text tables ("Texte"), one per table and download language: an offset
// per text row, then the texts of the language with their zero bytes. The first
// language's pass numbers the rows for the emitters that refer to texts.
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "CodePage.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

namespace {

constexpr unsigned TextTooFar = 7435;
constexpr unsigned TextNoLanguageName = 9057;
constexpr unsigned TextNoOwner = 571;
constexpr int MaxOffset = 0xFFFF;

struct TextTableKind {
    const TableDefinition& definition;
    int code;
    const char* name;
    int ownerCode;           // 0: no owner
    const char* ownerField;  // the owner's column holding the text id
    unsigned title;
};

const TextTableKind& kindOf(TextTable table)
{
    static const TextTableKind kinds[TextTableCount] = {
        {VHEADLINE_TEXT_Def, 'h', "VHEADLINE_TEXT", 'P', "[CommonID]", 8765},
        {VERRORMSG_TEXT_Def, 'e', "VERRORMSG_TEXT", 'E', "[TextID]", 51816},
        {VSTATUSMSG_TEXT_Def, 's', "VSTATUSMSG_TEXT", 'F', "[TextID]", 51817},
        {VSYSTEMMSG_TEXT_Def, 'o', "VSYSTEMMSG_TEXT", 'I', "[TextID]", 51818},
        {VDMIB_TEXT_Def, 'd', "VDMIB_TEXT", 'D', "[Text_0ID]", 51458},
        {VTMIB_TEXT_Def, 't', "VTMIB_TEXT", 142, "[IndexID]", 51819},
    };
    return kinds[size_t(table)];
}

QString languageName(CCodeGenerator& generator, EmitterState& state, int languageIndex)
{
    if (CDaoUserRecordset* languages = OwnSet(generator, state, 'L')) {
        svLNGUDEFTAB row;
        if (languages->Read(languageIndex + 1, &row) == 0)
            return row.Name;
    }
    return loadText(TextNoLanguageName);
}

// The name of the object that owns a text, for the warning.
QString ownerName(CCodeGenerator& generator, EmitterState& state, const TextTableKind& kind, int32_t textId)
{
    CDaoUserRecordset* owners = kind.ownerCode ? OwnSet(generator, state, kind.ownerCode) : nullptr;
    if (owners) {
        switch (kind.ownerCode) {
        case 'P': {
            svFTAST row;
            if (owners->Find(QString::fromLatin1(kind.ownerField), textId, &row, true) == 0)
                return row.Name;
            break;
        }
        case 'D': {
            svDMIB row;
            if (owners->Find(QStringLiteral("[Text_0ID]"), textId, &row, true) == 0 ||
                owners->Find(QStringLiteral("[Text_1ID]"), textId, &row, true) == 0)
                return row.Name;
            break;
        }
        case 142: {
            svTMIBTAB entry;
            svTMIB list;
            CDaoUserRecordset* lists = OwnSet(generator, state, 'T');
            if (owners->Find(QString::fromLatin1(kind.ownerField), textId, &entry, true) == 0 && lists &&
                lists->Read(entry.ParentID, &list) == 0)
                return list.Name;
            break;
        }
        case 'I': {
            svSYSTEMMSG row;
            if (owners->Find(QString::fromLatin1(kind.ownerField), textId, &row, true) == 0)
                return row.Name;
            break;
        }
        default: {
            svERRORMSG row;
            if (owners->Find(QString::fromLatin1(kind.ownerField), textId, &row, true) == 0)
                return row.Name;
            break;
        }
        }
    }
    return loadText(TextNoOwner);
}

}  // namespace

int StoreTextTable(CCodeGenerator& generator, EmitterState& state, TextTable which, int slot, int languageIndex)
{
    const TextTableKind& kind = kindOf(which);
    TableEmitter table(generator, state, kind.definition, kind.code);
    table.progress(kind.name);
    // The first language numbers the rows; the others keep its count and order.
    CID2Pos* known = state.maps.map(kind.name);
    const bool numbering = !known || known->GetRecordCount() == 0;
    if (const int result = table.open(numbering ? kind.name : nullptr))
        return result;
    CID2Pos* map = numbering ? table.map() : known;
    if (table.log().isOpen())
        table.log().write("Codegenerator Store Text\n");

    std::vector<svHEADLINE_TEXT>& rows = state.textRows[kind.code];
    if (numbering) {
        rows.clear();
        svHEADLINE_TEXT row;
        int rc = table.first(&row);
        for (; rc == 0; rc = table.next(&row)) {
            if (row.ParentID < 1)
                continue;
            map->Store(row.ParentID, long(rows.size()));
            rows.push_back(row);
        }
        if (rc < 0)
            return rc;
    }
    const int codePage = generator.document()->panelCodePage();
    std::vector<int32_t> ids;
    std::vector<QByteArray> texts;
    ids.reserve(rows.size());
    texts.reserve(rows.size());
    for (const svHEADLINE_TEXT& row : rows) {
        ids.push_back(row.ParentID);
        texts.push_back(codepage::encode(row.text(languageIndex), codePage));
    }

    const size_t count = ids.size();
    std::vector<uint8_t> bytes(count * 2, 0);
    QString language;
    for (size_t k = 0; k < count; ++k) {
        uint16_t offset = 0xFFFF;
        if (!texts[k].isEmpty()) {
            if (bytes.size() <= size_t(MaxOffset)) {
                offset = uint16_t(bytes.size());
            } else {
                // Stored all the same: only the offset cannot reach it.
                if (language.isEmpty())
                    language = languageName(generator, state, languageIndex);
                const QString warning =
                    formatMessage(loadText(TextTooFar), {QString::fromLatin1(texts[k]), loadText(kind.title),
                                                         ownerName(generator, state, kind, ids[k]), language});
                generator.messages().line(warning, 1);
                ++generator.warningCount();
            }
            bytes.insert(bytes.end(), texts[k].begin(), texts[k].end());
            bytes.push_back(0);
        }
        putU16(&bytes[k * 2], offset);
    }
    if (bytes.empty())
        return 0;
    if (const int result = table.store("Texte", bytes.data(), 1, int(bytes.size()), group::Texts))
        return result;
    TextIndexRecord& record = generator.textTableIndex(which)[size_t(slot)];
    record.fill(0);
    putU32(&record[0], generator.GetTableAddress());
    putU16(&record[4], uint16_t(int16_t(generator.lastBank())));
    putU16(&record[6], uint16_t(count));
    putU16(&record[8], uint16_t(bytes.size()));
    putU16(&record[10], uint16_t(bytes.size()));
    return 0;
}
