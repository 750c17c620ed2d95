/*
 * Holds one owner's functions in memory while a page edits them. LoadObject copies the buffer's
 * entries into m_rows, ShowFunctions reads a definition for each row into m_definitions, and from
 * then on both vectors run in parallel by position. Parameter edits change only the definition;
 * BuildParameterString turns them back into the row's string when the selection leaves the
 * function or the rows are stored. StoreFunctions puts copies of the rows into the buffer and ends
 * in Reload, which starts the cycle again.
 */
#include "FunctionPageModel.h"

#include "UserMessages.h"
#include "CDeviceDll.h"
#include "CFunctionBuffer.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "MessageFormat.h"
#include "ProgramGlobals.h"
#include "ScaleAmibModel.h"
#include "UserPrompts.h"

#include <QFileInfo>

namespace {

// [FktFile] is Text 32: a longer file name could not be stored.
constexpr int MaxFileNameLength = 32;

void simpleMessage(const QString& text)
{
    userPrompts().messageBox(applicationTitle(), text, MessageBox::IconWarning);
}

QString text(unsigned id, std::initializer_list<FormatArg> args = {})
{
    return args.size() ? formatMessage(loadText(id), args) : loadText(id);
}

// Rows pass between buffer and page as copies, so an edit does not reach the buffer's entries
// before StoreFunctions.
std::unique_ptr<svFUNCT> copyRow(const svFUNCT& row) { return std::make_unique<svFUNCT>(row); }

}  // namespace

FunctionPageModel::FunctionPageModel(CVisuDoc* doc)
{
    SetDocument(doc);
}

FunctionPageModel::FunctionPageModel(CVisuDoc* doc, CFunctionBuffer* buffer) : m_buffer(buffer), m_ownsBuffer(false)
{
    SetDocument(doc);
}

// Defined here because the header only declares CFunctionBuffer, and destroying m_ownBuffer needs
// the complete type.
FunctionPageModel::~FunctionPageModel() = default;

// Null is accepted: the language key is still refreshed, while family and folders keep their
// former values.
void FunctionPageModel::SetDocument(CVisuDoc* doc)
{
    m_doc = doc;
    m_languageKey = FunctionLanguageKey(theLanguageDllList().Current().codeLetters);
    if (!doc)
        return;
    m_family = doc->currentDevice() ? doc->currentDevice()->GetDeviceType() : 0;
    doc->UpdateProjectPaths();
    const FunctionCatalogue& catalogue = doc->functionCatalogue();
    m_folders = {catalogue.projectFunctionFolder(), catalogue.programFunctionFolder(),
                 catalogue.installedFunctionFolder()};
}

void FunctionPageModel::SetEventMask(quint32 low, quint32 high)
{
    m_maskLow = low;
    m_maskHigh = high;
}

CFunctionBuffer* FunctionPageModel::ensureBuffer()
{
    if (!m_buffer && m_ownsBuffer && m_doc) {
        m_ownBuffer = std::make_unique<CFunctionBuffer>(m_doc);
        m_ownBuffer->SetLeftOutNumbers(ScaleAmibModel::ScalingNumbers(m_doc));
        m_buffer = m_ownBuffer.get();
    }
    return m_buffer;
}

void FunctionPageModel::ResetState()
{
    m_selected = -1;
    m_parameter = -1;
    m_modified = false;
}

// Only an own buffer reads the key; a borrowed one is taken as its owner left it. A failed read
// returns -1 and keeps m_loadedKey.
int FunctionPageModel::LoadObject(qint32 key)
{
    if (m_ownsBuffer) {
        // Noted before ensureBuffer sets m_buffer: a new buffer gets Load, a present one Reload.
        const bool fresh = !m_buffer;
        CFunctionBuffer* buffer = ensureBuffer();
        if (!buffer)
            return -1;
        if (fresh) {
            if (buffer->Load(key) != 0)
                return -1;
        } else if (buffer->Reload(key, true) != 0) {
            return -1;
        }
        m_loadedKey = key;
    }
    // Rows are copied only into an empty list, so a second LoadObject does not overwrite edits on
    // the page. Reload clears the list first to force the copy.
    if (m_buffer && !m_buffer->Entries().empty() && m_rows.empty()) {
        for (const auto& entry : m_buffer->Entries())
            m_rows.push_back(copyRow(*entry));
        m_shown = false;
        if (m_window)
            ShowFunctions();
    }
    return 0;
}

int FunctionPageModel::Reload(qint32 key)
{
    m_rows.clear();
    m_removed.clear();
    m_definitions.clear();
    m_shown = false;
    ResetState();
    const int result = LoadObject(key);
    // LoadObject has already shown the rows if it found some, and m_shown makes this call do
    // nothing. It matters for an empty list, whose selection becomes -1.
    if (m_window)
        ShowFunctions();
    if (onReloaded)
        onReloaded();
    return result;
}

void FunctionPageModel::InitWindow()
{
    if (m_doc && m_doc->currentDevice()) {
        uint32_t low = 0, high = 0;
        m_doc->currentDevice()->GetEventMask(&low, &high);
        // Cut before BuildOfferedList filters by the masks. Bits are only cleared: 0x0F with panel
        // events 0x05 leaves 0x05.
        m_maskLow &= low;
        m_maskHigh &= high;
    }
    EnsureFunctEnvironment(m_folders.program);
    // LoadFunctionDefinition searches this list, so it has to be filled before the rows are shown.
    BuildOfferedList();
    m_window = true;
    // A borrowed buffer ignores the key, so 0 will do. An own buffer depends on a LoadObject call
    // with the real key.
    if (!m_ownsBuffer)
        LoadObject(0);
    ShowFunctions();
}

void FunctionPageModel::BuildOfferedList()
{
    m_offered.clear();
    if (!m_doc)
        return;
    m_doc->UpdateProjectPaths();
    for (const auto& entry : m_doc->functionCatalogue().entries()) {
        // One shared event in either word is enough. With masks 0x3 and 0, an entry with low
        // events 0x6 shares 0x2 and stays, while 0x4 shares nothing and is skipped.
        if ((entry.lowEvents & m_maskLow) == 0 && (entry.highEvents & m_maskHigh) == 0)
            continue;
        if (entry.fileName.size() > MaxFileNameLength)
            continue;
        OfferedFunction offer;
        QString path;
        offer.place = LocateFunctionFile(m_folders, entry.fileName, &path);
        if (offer.place == 0)
            continue;
        offer.fileName = entry.fileName;
        const unsigned issues = ReadDefinitionFile(path, m_languageKey, offer.definition);
        if (offer.definition.broken)
            continue;
        if (issues & MissingName)
            simpleMessage(text(TextNoNumberOrName));
        m_offered.append(offer);
    }
}

QString FunctionPageModel::objectName(char letter, qint32 id) const
{
    if (!m_doc || id == 0)
        return QString();
    CNameList* list = m_doc->GetNameListForType(letter == 'P' ? 'P' : letter);
    const QString* name = list ? list->Find(long(id)) : nullptr;
    return name ? *name : QString();
}

int FunctionPageModel::LoadDefinition(const QString& languageKey, svFUNCT& row)
{
    m_languageKey = languageKey;
    return LoadFunctionDefinition(row.FktFile, row);
}

// Fills def and also updates fields of row. On -1 def is a placeholder whose name is the message,
// so the row can still be listed and BuildParameterString leaves its stored string alone.
int FunctionPageModel::LoadFunctionDefinition(svFUNCT& row, FunctionDef& def, bool isNew)
{
    QString path;
    const auto placeholder = [&] {
        const QString message = text(TextFileMissing, {row.FktFile});
        simpleMessage(message);
        def = FunctionDef();
        def.name = def.description = message;
        def.loaded = def.placeholder = true;
        return -1;
    };
    if (LocateFunctionFile(m_folders, row.FktFile, &path) == 0)
        return placeholder();
    if (m_pageTypeMode) {
        def = FunctionDef();
        if (ReadDefinitionFile(path, m_languageKey, def, &row) & (MissingName | MissingNumber))
            simpleMessage(text(TextNoNumberOrName));
        row.Description = def.name;
        return 0;
    }
    const OfferedFunction* offer = nullptr;
    for (const auto& candidate : m_offered) {
        // The stored name need only be the beginning of an offered one, in any case: "Abc" matches
        // "abcd.x". The first match in list order is taken.
        if (candidate.definition.loaded && candidate.fileName.startsWith(row.FktFile, Qt::CaseInsensitive)) {
            offer = &candidate;
            break;
        }
    }
    if (offer) {
        def = offer->definition;
        // The copy drops its object ids, so none carries over from the offered entry into this
        // row.
        for (auto& parameter : def.parameters)
            parameter.id = 0;
        if (!def.description.isEmpty())
            row.Comment = def.description;
        row.FktID = qint16(def.number);
    } else {
        def = FunctionDef();
        const unsigned issues = ReadDefinitionFile(path, m_languageKey, def, &row);
        if (def.broken)
            return placeholder();
        if (issues & (MissingName | MissingNumber))
            simpleMessage(text(TextNoNumberOrName));
    }
    // A new function starts from the file's defaults.
    if (!isNew)
        ResolveParameterString(def, row.FktParameter,
                               [this](char letter, qint32 id) { return objectName(letter, id); });
    return 0;
}

void FunctionPageModel::ShowFunctions()
{
    if (m_shown)
        return;
    m_definitions.clear();
    for (auto& row : m_rows) {
        FunctionDef def;
        // The result is not needed: a failed read still yields a placeholder, and adding it keeps
        // both vectors equally long.
        LoadFunctionDefinition(*row, def, false);
        m_definitions.push_back(def);
    }
    m_shown = true;
    m_selected = m_rows.empty() ? -1 : 0;
    m_parameter = -1;
}

// Tested against m_definitions, which is still empty while rows are loaded but not shown. The
// pointer holds only until that vector changes.
const FunctionDef* FunctionPageModel::current() const
{
    return m_selected >= 0 && m_selected < int(m_definitions.size()) ? &m_definitions[std::size_t(m_selected)]
                                                                      : nullptr;
}

int FunctionPageModel::CheckParameters(bool silent)
{
    const FunctionDef* def = current();
    if (!def)
        return 0;
    if (FirstEmptyParameter(*def) < 0)
        return 1;
    if (!silent)
        simpleMessage(text(TextParameterMissing));
    return 0;
}

void FunctionPageModel::BuildParameterString(int position)
{
    if (position < 0 || position >= count())
        return;
    const FunctionDef& def = m_definitions[std::size_t(position)];
    // A row whose file is missing or broken keeps its string as stored.
    if (def.placeholder || def.broken)
        return;
    m_rows[std::size_t(position)]->FktParameter = ::BuildParameterString(def);
}

// A refused change keeps the old selection. Before an accepted one the old function's string is
// written to its row, so only the selected function can hold edits its row lacks.
bool FunctionPageModel::SelectFunction(int position)
{
    if (position == m_selected)
        return true;
    if (position < 0 || position >= count())
        return false;
    if (m_selected >= 0) {
        if (!CheckParameters(false))
            return false;
        BuildParameterString(m_selected);
    }
    m_selected = position;
    m_parameter = -1;
    return true;
}

// The row is appended only after its definition has been read, so a failure leaves the list as
// long as before.
int FunctionPageModel::AddFunction(int offeredIndex)
{
    if (singleFunctionMode() && !m_rows.empty() && !m_pageSheet) {
        userPrompts().messageBox(loadText(TextCaption), text(TextOneFunctionOnly), MessageBox::IconWarning);
        return -1;
    }
    if (offeredIndex < 0 || offeredIndex >= m_offered.size())
        return -1;
    if (m_selected >= 0) {
        if (!CheckParameters(false))
            return -1;
        BuildParameterString(m_selected);
    }
    auto row = std::make_unique<svFUNCT>();
    row->FktFile = m_offered[offeredIndex].fileName;
    FunctionDef def;
    if (LoadFunctionDefinition(*row, def, true) != 0) {
        simpleMessage(text(TextNoNumberOrName));
        return -1;
    }
    QString path;
    LocateFunctionFile(m_folders, row->FktFile, &path);
    ReadDefaultConditions(path, m_maskLow, m_maskHigh, &row->State, &row->State1);
    row->Description = def.name;
    // Counts from 1: after two rows the new one gets 3. Moves and removals may leave gaps, because
    // StoreFunctions numbers all rows again.
    row->Index = qint16(m_rows.size() + 1);
    row->FktParameter = ::BuildParameterString(def);
    m_rows.push_back(std::move(row));
    m_definitions.push_back(def);
    m_shown = true;
    m_selected = count() - 1;
    m_parameter = -1;
    m_modified = true;
    return m_selected;
}

bool FunctionPageModel::RemoveSelected()
{
    if (m_selected < 0 || m_selected >= count())
        return false;
    if (userPrompts().messageBox(loadText(TextCaption), text(TextAskRemove),
                                 MessageBox::YesNo | MessageBox::IconQuestion) != Answer::Yes)
        return false;
    const auto at = std::size_t(m_selected);
    // Kept so that StoreFunctions can pass the row to the buffer as removed; it has to be moved
    // out before the erase destroys it.
    m_removed.push_back(std::move(m_rows[at]));
    m_rows.erase(m_rows.begin() + m_selected);
    m_definitions.erase(m_definitions.begin() + m_selected);
    // The next function moves up into the selected position. Behind the last one the selection
    // returns to the top: removing position 2 of three selects 0.
    if (m_selected >= count())
        m_selected = count() > 0 ? 0 : -1;
    m_parameter = -1;
    m_modified = true;
    return true;
}

bool FunctionPageModel::MoveFunction(int from, int dropRow)
{
    if (from < 0 || from >= count() || dropRow < 0)
        return false;
    dropRow = std::min(dropRow, count());
    if (dropRow == from || dropRow == from + 1)
        return false;
    // Erasing the source moves later rows up by one, so a downward target is one less. With A, B,
    // C, from 1 and drop row 3 give to = 2 and the order A, C, B.
    const int to = dropRow > from ? dropRow - 1 : dropRow;
    auto row = std::move(m_rows[std::size_t(from)]);
    FunctionDef def = std::move(m_definitions[std::size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_definitions.erase(m_definitions.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(row));
    m_definitions.insert(m_definitions.begin() + to, std::move(def));
    // The selection follows its function: in that move a selected C goes from 2 to 1. Moving C
    // from 2 to 0 takes a selected A from 0 to 1.
    if (m_selected == from)
        m_selected = to;
    else if (m_selected > from && m_selected <= to)
        --m_selected;
    else if (m_selected < from && m_selected >= to)
        ++m_selected;
    m_modified = true;
    return true;
}

void FunctionPageModel::SetEvents(quint32 low, quint32 high)
{
    if (m_selected < 0)
        return;
    m_rows[std::size_t(m_selected)]->State = qint32(low);
    m_rows[std::size_t(m_selected)]->State1 = qint32(high);
    m_modified = true;
}

QString FunctionPageModel::SelectedFunctionPath() const
{
    QString path;
    if (m_selected >= 0)
        LocateFunctionFile(m_folders, row(m_selected).FktFile, &path);
    return path;
}

const ParameterDefinition* FunctionPageModel::parameter(int k) const
{
    const FunctionDef* def = current();
    return def && k >= 0 && k < def->parameters.size() ? &def->parameters[k] : nullptr;
}

bool FunctionPageModel::SetParameterText(int k, const QString& value)
{
    if (!parameter(k))
        return false;
    if (!IsValidConstantString(value)) {
        simpleMessage(text(TextSeparatorRefused));
        return false;
    }
    ParameterDefinition& p = m_definitions[std::size_t(m_selected)].parameters[k];
    qsizetype blanks = 0;
    while (blanks < value.size() && value[blanks].isSpace())
        ++blanks;
    p.valueText = value.mid(blanks);
    // Typed text replaces an object chosen through SetParameterObject, so its id must not remain.
    p.id = 0;
    m_modified = true;
    return true;
}

bool FunctionPageModel::TakeConstant(int k, const QString& value)
{
    const ParameterDefinition* p = parameter(k);
    if (!p)
        return false;
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok || !ConstantInRange(*p, v)) {
        simpleMessage(text(TextOutOfRange, {int(p->minimum), int(p->maximum)}));
        return false;
    }
    return SetParameterText(k, value);
}

void FunctionPageModel::SetParameterObject(int k, qint32 id, const QString& name)
{
    if (!parameter(k))
        return;
    ParameterDefinition& p = m_definitions[std::size_t(m_selected)].parameters[k];
    p.id = id;
    p.valueText = name;
    m_modified = true;
}

int FunctionPageModel::StoreFunctions(qint32 key)
{
    if (!m_buffer)
        return -1;
    if (!m_window)
        return 0;
    // The other functions were written to their rows when the selection left them; only this one
    // can still be behind.
    if (m_selected >= 0)
        BuildParameterString(m_selected);
    if (key == 0 && m_doc)
        key = m_doc->GetNewMasterID();
    auto& entries = m_buffer->Entries();
    entries.clear();
    qint16 index = 0;
    for (const auto& row : m_rows) {
        auto copy = copyRow(*row);
        copy->ParentID = key;
        copy->Index = ++index;
        entries.push_back(std::move(copy));
    }
    for (auto& removed : m_removed) {
        removed->ParentID = key;
        m_buffer->AddRemovedEntry(std::move(removed));
    }
    m_removed.clear();
    m_modified = false;
    if (m_ownsBuffer) {
        if (key != m_loadedKey) {
            m_buffer->Clear();
            m_loadedKey = key;
        }
        m_buffer->Save(key);
        m_rows.clear();
        for (const auto& entry : m_buffer->Entries())
            m_rows.push_back(copyRow(*entry));
    }
    return Reload(key);
}

// Returns the owner's key from the first row, not a function's number; 0 when there are no rows.
qint32 FunctionPageModel::GetFirstFunctionId() const
{
    return m_rows.empty() ? 0 : m_rows.front()->ParentID;
}

// Returns 1 for success and 0 for failure, while the buffer's own calls report success as 0.
int FunctionPageModel::DeleteFunctions(qint32 key)
{
    if (!m_buffer && m_ownsBuffer && key > 0) {
        // Never loaded: the rows to delete come from the database.
        if (!ensureBuffer() || m_buffer->Load(key) != 0)
            return 0;
    }
    if (!m_buffer)
        return 0;
    return m_buffer->Delete(key) == 0 ? 1 : 0;
}

int FunctionPageModel::FindByKey(qint32 number, QString* out) const
{
    if (!m_buffer)
        return -1;
    for (const auto& row : m_rows) {
        if (row->FktID == number) {
            if (out)
                *out = row->Description;
            return 1;
        }
    }
    return 0;
}

int FunctionPageModel::OnGetFktParam(qint32 number, QString* out) const
{
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        if (m_rows[k]->FktID != number)
            continue;
        if (out) {
            // Rows loaded without a window have no definitions yet; for them, and for
            // placeholders, the stored string is given. Otherwise the string is built anew and
            // includes edits not yet written to the row.
            const bool shown = k < m_definitions.size() && !m_definitions[k].placeholder && !m_definitions[k].broken;
            *out = shown ? ::BuildParameterString(m_definitions[k]) : m_rows[k]->FktParameter;
        }
        return 1;
    }
    return 0;
}

int FunctionPageModel::LoadFunctionDefinition(const QString& fileName, svFUNCT& row)
{
    row.FktFile = fileName;
    FunctionDef def;
    return LoadFunctionDefinition(row, def, false);
}

// Empty until definitions have been read; a function whose file is missing appears with the
// message text as its name.
QString FunctionPageModel::GetFunctionNames() const
{
    QStringList names;
    for (const auto& def : m_definitions)
        names << def.name;
    return names.join(QStringLiteral("; "));
}
