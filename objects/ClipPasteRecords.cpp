// The dependent records of a paste (functions, colours, texts, fields, list entries,
// conditions, pictures) and the references written inside their texts.
#include "CClipboardData.h"
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDaoUserRecordset.h"
#include "ClipRecordTables.h"
#include "ClipboardDocument.h"
#include "ClipboardTexts.h"
#include "FunctionParameterIds.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MultiplexState.h"
#include "OutText.h"
#include "PathConfinement.h"
#include "PathJoin.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The decimal number at the start of text ("%d"); 0 without one.
qint32 leadingNumber(QStringView text)
{
    // One sign is allowed, then ASCII digits only, since isDigit() also accepts the digits of
    // other scripts. "-12ab" gives -12.
    qsizetype n = 0;
    if (n < text.size() && (text[n] == u'-' || text[n] == u'+'))
        ++n;
    while (n < text.size() && text[n].isDigit() && text[n].unicode() < 128)
        ++n;
    // A lone sign or a number beyond 32 bits makes toInt fail, and the result is 0 as for text
    // without a number.
    bool ok = false;
    const qint32 value = text.left(n).toInt(&ok);
    return ok ? value : 0;
}

// The owner is not compared: writeConditions calls this only for rows it has already matched by
// ParentID.
template <class Row>
bool same(const Row& a, const Row& b)
{
    return a.MibID == b.MibID && a.Condition == b.Condition && a.ColorID == b.ColorID
        && a.Mib1 == b.Mib1 && a.Mib2 == b.Mib2 && a.State == b.State;
}

}  // namespace

// Rewrites a reference made of one letter and a number. If id 12 is answered with 40, "A12"
// becomes "A40"; whatever follows the digits is dropped, and a letter without a number comes out
// with 0. Empty text means no reference and stays empty.
void CClipboardData::mapLetterText(QString& text, int kind)
{
    if (text.isEmpty())
        return;
    const QChar letter = text.front();
    qint32 id = leadingNumber(QStringView(text).mid(1));
    MapRememberedId(qint16(kind), id, char(letter.toLatin1()));
    text = QString(letter) + QString::number(id);
}

// Kind 0 makes MapRememberedId work out the kind from the letter, so one callback serves
// references of different kinds within the same parameter text.
void CClipboardData::mapParameters(QString& parameters)
{
    RewriteParameterIdsInPlace(parameters, [this](QChar letter, qint32 id) {
        MapRememberedId(0, id, char(letter.toLatin1()));
        return id;
    });
}

// Expects row.ParentID to be the target's id already, because the search for existing colours runs
// under that owner.
bool CClipboardData::writeColour(svColor& row)
{
    CDAOColorSet* colours = m_document->colorSet();
    CDaoUserRecordset* set = m_document->tableSet(VCOLOR_Def);
    if (!colours || !set)
        return failed(121, QString());
    pastedKeys().wrote(VCOLOR_Def, row.ParentID);
    svColor existing;
    qint32 lastSameState = 0;
    // The first Read finds the owner's first row, Read(-1) the following ones. With rows of state
    // 0 (ID 7) and state 1 (ID 8), a pasted state 1 ends with lastSameState 8; if several rows
    // share the state, the last one counts.
    for (int rc = set->Read(row.ParentID, &existing); rc == 0; rc = set->Read(-1, &existing)) {
        if (existing.State == row.State)
            lastSameState = existing.ID;
    }
    // A state the owner lacks is added as it stands; otherwise the shared store decides.
    const int rc = lastSameState == 0 ? set->Write(0, &row) : colours->Write(lastSameState, &row);
    return rc == 0 ? true : failed(121, QString());
}

// Handles one element: decode the row, turn its ids into target ids, then write it. Ids are mapped
// before the write because both write helpers use ParentID as the key. MapNewId serves rows that
// belong to the pasted object; MapRememberedId serves references to objects that may have been
// pasted earlier. Conditions are only gathered here, and writeConditions stores them afterwards.
bool CClipboardData::pasteDependent(const sClipElement& element, bool& stop)
{
    const int code = element.code;
    if (code == ClipMarker::FieldRefs) {
        // What follows belongs to objects the target has already.
        if (m_newIds == 0)
            stop = true;
        return true;
    }
    // Markers and codes whose records are not rebuilt are passed over as a success, so they do not
    // end the paste.
    if (!ClipCodeHasDecoder(code))
        return true;
    auto decode = [&](auto& row) { return DecodeRecord(element.origin, &row, element) == 0; };
    // Adds a further row, for tables where one owner can have several. The key is reported to
    // pastedKeys() before the write, the same store rowAbsent asks.
    auto add = [&](const TableDefinition& def, auto& row) {
        pastedKeys().wrote(def, row.ParentID);
        CDaoUserRecordset* set = m_document->tableSet(def);
        return (set && set->Write(0, &row) == 0) ? true : failed(code, QString());
    };
    // Writes the row under its owner's id instead of adding another one.
    auto byOwner = [&](const TableDefinition& def, auto& row) {
        pastedKeys().wrote(def, row.ParentID);
        CDaoUserRecordset* set = m_document->tableSet(def);
        if (!set || set->Write(row.ParentID, &row) != 0)
            return failed(code, QString());
        // Texts are counted rows of their own.
        if constexpr (requires { row.UseCount; })
            m_pastedRows.push_back({&def, row.ParentID, false, 0, nullptr, -1});
        return true;
    };
    auto letterId = [&](qint32& id, quint8 letter) { MapRememberedId(0, id, char(letter)); };
    auto malformed = [&] { return failed(code, QString()); };

    switch (code) {
    case 117: {
        svSTAGRAF row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        // Must run before the write, since it shortens the path to the part below the picture
        // folder. A refused picture leaves an empty path, and the row is still written.
        CopyPictureFile(row.Grafic);
        return byOwner(VSTAGRAF_Def, row);
    }
    case 118: {
        svFIELD row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        // HelpID has no type letter of its own, so its kind is given outright. SymLstID takes its
        // kind from Display: 8 leads to kind 124, 9 to kind 17.
        MapRememberedId(8, row.HelpID, 0);
        letterId(row.MibID, row.MibType);
        letterId(row.SymLstID, row.Display);
        return byOwner(VFIELD_Def, row);
    }
    case 119: {
        svDDIB row;
        if (!decode(row))
            return malformed();
        for (qint32* id : {&row.ParentID, &row.ID, &row.ColorID, &row.FieldID, &row.FktID, &row.MultiplexID})
            MapNewId(*id);
        // These two ids are owners of condition rows. Case 155 maps the ParentID of a condition
        // under the same test, so both sides meet at the same new id whichever element comes
        // first.
        if (m_newIds == 1) {
            MapNewId(row.ConditionID);
            MapNewId(row.DarkID);
        }
        if (!add(VDDIB_Def, row))
            return false;
        // Kept for writeConditions, which looks up the owners of conditions through these fields.
        m_dynamicFields.push_back(row);
        return true;
    }
    case 120: {
        svFUNCT row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        mapParameters(row.FktParameter);
        return add(VFUNCT_Def, row);
    }
    case 121: {
        svColor row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        return writeColour(row);
    }
    case 122: {
        svSTALINE row;
        if (!decode(row))
            return malformed();
        for (qint32* id : {&row.ParentID, &row.ID, &row.ColorID})
            MapNewId(*id);
        return add(VSTALINE_Def, row);
    }
    // In the text tables only the owner's id is mapped; byOwner also enters the row for counting
    // if its type has a UseCount.
    case 123: { svDMIB_TEXT row; if (!decode(row)) return malformed(); MapNewId(row.ParentID); return byOwner(VDMIB_TEXT_Def, row); }
    case 128: { svTMIB_TEXT row; if (!decode(row)) return malformed(); MapNewId(row.ParentID); return byOwner(VTMIB_TEXT_Def, row); }
    case 129: { svERRORMSG_TEXT row; if (!decode(row)) return malformed(); MapNewId(row.ParentID); return byOwner(VERRORMSG_TEXT_Def, row); }
    case 130: { svSYSTEMMSG_TEXT row; if (!decode(row)) return malformed(); MapNewId(row.ParentID); return byOwner(VSYSTEMMSG_TEXT_Def, row); }
    case 131: { svSTATUSMSG_TEXT row; if (!decode(row)) return malformed(); MapNewId(row.ParentID); return byOwner(VSTATUSMSG_TEXT_Def, row); }
    case 132: { svHEADLINE_TEXT row; if (!decode(row)) return malformed(); MapNewId(row.ParentID); return byOwner(VHEADLINE_TEXT_Def, row); }
    case 125: {
        svGMIBTAB row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        CopyPictureFile(row.Grafic);
        return add(VGMIBTAB_Def, row);
    }
    case 127: {
        svTMIBTAB row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        MapNewId(row.IndexID);
        return add(VTMIBTAB_Def, row);
    }
    case 133: {
        svSTAPAG row;
        if (!decode(row))
            return malformed();
        for (qint32* id : {&row.ParentID, &row.ID, &row.ColorID})
            MapNewId(*id);
        return add(VSTAPAG_Def, row);
    }
    case 134: {
        svSOFTKEY row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        MapNewId(row.FktID);
        return add(VSOFTKEY_Def, row);
    }
    case 136: {
        svIDTAB row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        // The columns are named with two digits, so i = 5 asks for "ID_05". A column the table
        // lacks is skipped, and the type is tested first because the address is used as a qint32.
        // Empty slots stay 0, as MapNewId ignores ids that are not positive.
        for (int i = 0; i < 32; ++i) {
            const int f = VIDTAB_Def.indexOf(QStringLiteral("ID_%1").arg(i, 2, 10, QLatin1Char('0')));
            if (f >= 0 && VIDTAB_Def.field(f).member == MemberKind::Int32)
                MapNewId(*static_cast<qint32*>(VIDTAB_Def.field(f).address(&row)));
        }
        return byOwner(VIDTAB_Def, row);
    }
    case 137: {
        // Without new ids, list entries are written only if the paste began with a message or a
        // collection; otherwise they are skipped without an error.
        if (m_newIds != 1 && !m_messageFirst && !m_collectionFirst)
            return true;
        svMibList row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        if (m_newIds == 1)
            letterId(row.MibID, row.MibType);
        return add(VMIBLIST_Def, row);
    }
    case 140: {
        svSCAL row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        // Only type 'A' holds a reference in the limit's text; with any other type the text is
        // stored as decoded.
        if (row.ScalOplType == 'A')
            mapLetterText(row.ScalOpl, 23);
        if (row.ScalUplType == 'A')
            mapLetterText(row.ScalUpl, 23);
        return add(VSCAL_Def, row);
    }
    case 141: {
        svHCURVE row;
        if (!decode(row))
            return malformed();
        for (qint32* id : {&row.ParentID, &row.ID, &row.MultiplexID})
            MapNewId(*id);
        // The curve is an object of its own, so the paste memory is asked for it, while the ids
        // above belong to this row and its owner.
        MapRememberedId(24, row.CurveID, 0);
        return add(VHCURVE_Def, row);
    }
    case 152: {
        svMULTIPLEX row;
        if (!decode(row))
            return malformed();
        MapNewId(row.ParentID);
        letterId(row.MibID, row.MibType);
        // Only a named collection is an object of its own; an unnamed list or an index
        // operand hangs under its owner and comes with it (when the paste gives new ids).
        if (row.State == multiplexstate::Collection || m_newIds == 0)
            MapRememberedId(26, row.MuxTabID, 0);
        else
            MapNewId(row.MuxTabID);
        return byOwner(VMULTIPLEX_Def, row);
    }
    case 155: {
        svCondition row;
        if (!decode(row))
            return malformed();
        if (m_newIds == 1)
            MapNewId(row.ParentID);
        MapNewId(row.ColorID);
        letterId(row.MibID, row.MibType);
        const std::pair<FixedText<32>*, quint8> operands[] = {{&row.Mib1, row.MibType1}, {&row.Mib2, row.MibType2}};
        for (const auto& [operand, letter] : operands) {
            QString text = operand->toString();
            if (letter == 'K' || text.isEmpty())
                continue;
            // The first character is kept and only the number behind it changes, while the kind
            // comes from the separate type letter. Operands of type 'K' never get here and keep
            // their text.
            qint32 id = leadingNumber(QStringView(text).mid(1));
            letterId(id, letter);
            *operand = text.left(1) + QString::number(id);
        }
        // Written once all objects are in, so equal conditions of one owner are stored once.
        if (m_newIds == 1)
            m_conditions.push_back(row);
        return true;
    }
    default:
        return true;
    }
}

// Call this after the last element: it needs the complete list of conditions and the pages and
// fields that own them, all with their new ids.
bool CClipboardData::writeConditions()
{
    // Keeps the first of equal conditions and the order of the rest: A, B, A under one owner
    // becomes A, B. The same condition under another owner stays.
    auto dropRepeats = [this](qint32 owner) {
        std::vector<const svCondition*> seen;
        for (auto it = m_conditions.begin(); it != m_conditions.end();) {
            if (it->ParentID != owner) {
                ++it;
                continue;
            }
            bool repeat = false;
            for (const svCondition* s : seen)
                repeat = repeat || same(*s, *it);
            if (repeat) {
                it = m_conditions.erase(it);
            } else {
                seen.push_back(&*it);
                ++it;
            }
        }
    };
    // Erasing moves later rows, so the seen list holds rows before the erased one only.
    for (const svFTAST& page : m_pages)
        dropRepeats(page.DarkID);
    for (const svDDIB& field : m_dynamicFields)
        dropRepeats(field.ConditionID);
    for (const svDDIB& field : m_dynamicFields)
        dropRepeats(field.DarkID);
    CDAOConditionSet* set = m_document->conditionSet();
    if (!set)
        return failed(155, QString());
    // Conditions whose owner is neither a page nor a field in the lists are written too, just
    // without the search for repeats. The first failed write ends the loop, with the rows before
    // it already written.
    for (svCondition& row : m_conditions) {
        pastedKeys().wrote(VCONDITION_Def, row.ParentID);
        if (set->Write(0, &row) != 0)
            return failed(155, QString());
    }
    return true;
}

// Turns a source path into one relative to the picture folder and copies the file along. With the
// folder name "Pict/", "D:/Old/Pict/pumps/b.bmp" becomes "pumps/b.bmp". False means only that the
// name was refused; a picture that is missing or cannot be copied still gives true.
bool CClipboardData::CopyPictureFile(QString& path)
{
    const QString folderName = pictureFolder();
    const qsizetype at = path.indexOf(folderName);
    // A path outside the picture folder stays as it is. The empty name needs its own test because
    // indexOf finds an empty string at 0.
    if (at < 0 || folderName.isEmpty())
        return true;
    const QString relative = path.mid(at + folderName.size());
    const QString slashed = toSlashes(relative);
    const QString targetFolder = joinPath(m_document->projectFolder(), folderName);
    // The name comes from outside: it must stay inside the picture folder.
    const QString target = confinedPath(targetFolder, slashed);
    // An empty part comes from a leading, doubled or trailing slash, or from a path that ends at
    // the folder name.
    if (target.isEmpty() || slashed.split(u'/').contains(QString())) {
        outtext_clip(formatMessage(loadText(TextPastePictureRefused), {relative}), OutError);
        path.clear();
        return false;
    }
    // The full source path has to be taken before path is overwritten with the relative one.
    const QFileInfo source(toSlashes(path));
    path = relative;
    // Only a picture file itself travels: no link, device or folder is read.
    if (!source.isFile() || source.isSymLink() || !source.isReadable())
        return true;
    // A file already in the target project is kept and the pasted row uses it. The link is tested
    // separately because exists() is false for a link whose destination is gone.
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink())
        return true;
    if (!QDir().mkpath(targetInfo.absolutePath()))
        return true;
    QFile::copy(source.absoluteFilePath(), target);
    return true;
}
