// The six language text tables ("Texte"), one per table and download language: an offset
// per text row, then the texts of the language with their zero bytes. The first
// language's pass numbers the rows for the emitters that refer to texts.
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "CID2Pos.h"
#include "CodePage.h"
#include "Database.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "LanguageFonts.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

constexpr unsigned TextTooFar = 7435;
constexpr unsigned TextNoLanguageName = 9057;
constexpr unsigned TextNoOwner = 571;
constexpr unsigned TextNotInCodePage = 83800;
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
        {VHEADLINE_TEXT_Def, 'h', "VHEADLINE_TEXT", 'P', "[CommonID]", 53732},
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

// The index of the last language the run downloads; -1 when there is none.
int lastDownloadLanguage(CCodeGenerator& generator)
{
    int last = -1;
    if (GeneratorDocument* document = generator.document())
        for (const int16_t number : document->downloadLanguages())
            if (number >= 1 && number <= 32)
                last = std::max(last, number - 1);
    return last;
}

// Walks every row of a table code's own set.
template <class Row, class Fn>
void eachRow(CCodeGenerator& generator, EmitterState& state, int code, Fn fn)
{
    CDaoUserRecordset* set = OwnSet(generator, state, code);
    if (!set)
        return;
    Row row;
    for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row))
        fn(row);
}

// The names of the objects that own the texts of a table, by text id: read once, when
// the first text of the table needs its owner named.
QHash<int32_t, QString> ownerNames(CCodeGenerator& generator, EmitterState& state, const TextTableKind& kind)
{
    QHash<int32_t, QString> names;
    switch (kind.ownerCode) {
    case 'P':
        eachRow<svFTAST>(generator, state, 'P', [&](const svFTAST& r) { names.insert(r.CommonID, r.Name); });
        break;
    case 'D': {
        QHash<int32_t, QString> second;
        eachRow<svDMIB>(generator, state, 'D', [&](const svDMIB& r) {
            if (!names.contains(r.Text_0ID))
                names.insert(r.Text_0ID, r.Name);
            if (!second.contains(r.Text_1ID))
                second.insert(r.Text_1ID, r.Name);
        });
        for (auto it = second.cbegin(); it != second.cend(); ++it)
            if (!names.contains(it.key()))
                names.insert(it.key(), it.value());
        break;
    }
    case 142: {
        QHash<int32_t, QString> lists;
        eachRow<svTMIB>(generator, state, 'T', [&](const svTMIB& r) { lists.insert(r.CommonID, r.Name); });
        eachRow<svTMIBTAB>(generator, state, 142, [&](const svTMIBTAB& r) {
            if (!names.contains(r.IndexID) && lists.contains(r.ParentID))
                names.insert(r.IndexID, lists.value(r.ParentID));
        });
        break;
    }
    case 'I':
        eachRow<svSYSTEMMSG>(generator, state, 'I', [&](const svSYSTEMMSG& r) {
            if (!names.contains(r.TextID))
                names.insert(r.TextID, r.Name);
        });
        break;
    case 'E':
    case 'F':
        eachRow<svERRORMSG>(generator, state, kind.ownerCode, [&](const svERRORMSG& r) {
            if (!names.contains(r.TextID))
                names.insert(r.TextID, r.Name);
        });
        break;
    default:
        break;
    }
    names.remove(0);
    return names;
}

// The font number (0..3) of each text-list text: the [ChrSet] of the first page field
// that shows its list. Of the field table, the largest of the project, only the two
// columns are read, in the order the field set walks its rows.
QHash<int32_t, int> textListFonts(CCodeGenerator& generator, EmitterState& state)
{
    QHash<int32_t, int> listFont;
    GeneratorDocument* document = generator.document();
    if (dao::Database* db = document ? document->projectDatabase() : nullptr) {
        auto column = [](QStringView name) {
            return dao::quoteIdentifier(VFIELD_Def.columnName(VFIELD_Def.indexOf(name)));
        };
        const QByteArray sql = "SELECT " + column(u"[SymLstID]") + ", " + column(u"[ChrSet]") + " FROM " +
                               dao::quoteIdentifier(VFIELD_Def.tableName()) + " ORDER BY rowid";
        // A project without the table reads no fonts.
        dao::Error error;
        if (dao::Statement* fields = db->statement(sql, &error)) {
            dao::StatementScope scope(fields);
            while (fields->step() == SQLITE_ROW) {
                const auto list = int32_t(fields->columnInt(0));
                if (list > 0 && !listFont.contains(list))
                    listFont.insert(list, quint8(fields->columnInt(1)));
            }
        }
    }
    QHash<int32_t, int> textFont;
    eachRow<svTMIBTAB>(generator, state, 142, [&](const svTMIBTAB& e) {
        const int font = listFont.value(e.ParentID, 0);
        if (font >= 0 && font <= 3 && !textFont.contains(e.IndexID))
            textFont.insert(e.IndexID, font);
    });
    return textFont;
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

    auto& keptRows = state.kept.textRows;
    if (numbering && !keptRows.count(kind.code)) {
        std::vector<svHEADLINE_TEXT> read;
        read.reserve(size_t(std::max(table.rowCount(), 0L)));
        // A row holds the texts of 32 languages: only those up to the last download
        // language are read.
        CDaoUserRecordset& set = table.set();
        const int allFields = set.GetFieldCount();
        set.SetFieldCount(kind.definition.indexOf(u"[Text_00]") + lastDownloadLanguage(generator) + 1);
        svHEADLINE_TEXT row;
        int rc = table.first(&row);
        for (; rc == 0; rc = table.next(&row))
            if (row.ParentID >= 1)
                read.push_back(row);
        set.SetFieldCount(allFields);
        if (rc < 0)
            return rc;
        keptRows[kind.code] = std::move(read);
    }
    const std::vector<svHEADLINE_TEXT>& rows = keptRows[kind.code];
    if (numbering)
        for (size_t k = 0; k < rows.size(); ++k)
            map->Store(rows[k].ParentID, long(k));
    const int codePage = generator.languageCodePage(slot);
    if (which == TextTable::Tmib && !state.textListFonts)
        state.textListFonts = textListFonts(generator, state);
    const QHash<int32_t, int> fontOfText = which == TextTable::Tmib ? *state.textListFonts : QHash<int32_t, int>();
    std::vector<int32_t> ids;
    std::vector<QByteArray> texts;
    ids.reserve(rows.size());
    texts.reserve(rows.size());
    QString lostText;
    for (const svHEADLINE_TEXT& row : rows) {
        ids.push_back(row.ParentID);
        bool lossless = true;
        texts.push_back(codepage::encode(row.text(languageIndex), codePage, &lossless));
        if (!lossless && lostText.isEmpty())
            lostText = row.text(languageIndex);
    }

    const size_t count = ids.size();
    std::vector<uint8_t> bytes(count * 2, 0);
    QString language;
    std::optional<QHash<int32_t, QString>> owners;
    auto owner = [&](int32_t id) {
        if (!owners)
            owners = ownerNames(generator, state, kind);
        return owners->value(id, loadText(TextNoOwner));
    };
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
                    formatMessage(loadText(TextTooFar), {codepage::decode(texts[k], codePage), loadText(kind.title),
                                                         owner(ids[k]), language});
                generator.messages().line(warning, 1);
                ++generator.warningCount();
            }
            bytes.insert(bytes.end(), texts[k].begin(), texts[k].end());
            bytes.push_back(0);
            AddTextToFont(state.fonts->fontSlots.font(slot * 4 + fontOfText.value(ids[k], 0)), texts[k]);
        }
        putU16(&bytes[k * 2], offset);
    }
    if (!lostText.isEmpty()) {
        // Once per table and language: the rest of its texts lose characters the same way.
        if (language.isEmpty())
            language = languageName(generator, state, languageIndex);
        generator.messages().line(formatMessage(loadText(TextNotInCodePage), {lostText, language, codePage}), 1);
        ++generator.warningCount();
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
