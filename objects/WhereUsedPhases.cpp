// The phases of the where-used search that follow references by id or by reference text
// (functions, messages, scales, addresses, collections, recipes, drivers, keys).
#include "WhereUsedSearch.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "MultiplexState.h"
#include "WhereUsedSets.h"
#include "WhereUsedTexts.h"

#include <algorithm>
#include <functional>

using dao::Compare;
using dao::Filter;

namespace {

// An id field counts as set from 1 upwards; zero and negative values are filtered out by the
// query.
Filter positive(QStringView field) { return Filter::where(field, Compare::Greater, 0); }

QString quoted(const QString& name) { return u'"' + name + u'"'; }

}  // namespace

// Splits the parameter text of each function at the semicolons and compares every closed token
// with the searched object. A hit is reported with the function's description and the owner text
// that DescribeFunctionOwner builds from the parent and the token's position.
void WhereUsedSearch::SearchFunctionParameters()
{
    if (!isVariable() && m_letter != 'P')
        return;
    m_sets->query<svFUNCT>(VFUNCT_Def, Filter(), [&](const svFUNCT& row) {
        if (row.ParentID <= 0)
            return;
        const QString& parameters = row.FktParameter;
        int position = 0;
        qsizetype from = 0;
        // A last token without its ";" is not looked at.
        for (qsizetype end = parameters.indexOf(u';'); end >= 0; end = parameters.indexOf(u';', from)) {
            // Counted before the comparison, and for empty tokens too, so that it remains the
            // parameter's place. In "A;;B;" the token "A" is 1, the empty one 2 and "B" 3.
            ++position;
            if (matches(parameters.mid(from, end - from))) {
                QString owner;
                // A function whose owner cannot be described gives no result, even though its
                // parameter matches.
                if (DescribeFunctionOwner(row.ParentID, position, &owner))
                    addResult(quoted(row.Description) + u' ' + owner);
            }
            // Continues behind the semicolon just found; starting at the semicolon itself would
            // find it again and never end.
            from = end + 1;
        }
    });
}

// Turns the ParentID of a multiplex row into the objects that use it, calling fn with a kind text
// and a name for each. The id alone does not tell the owner's table, so all candidates are asked:
// four by their own CommonID, page elements and trend curve rows by MultiplexID. One id can
// therefore lead to several calls, or to none.
void WhereUsedSearch::forEachMultiplexOwner(qint32 owner, const std::function<void(const QString&, const QString&)>& fn)
{
    const Filter byId = Filter::equals(u"[CommonID]", owner);
    m_sets->query<svAMIB>(VAMIB_Def, byId, [&](const svAMIB& r) { fn(loadText(51834), r.Name); });
    m_sets->query<svDMIB>(VDMIB_Def, byId, [&](const svDMIB& r) { fn(loadText(51835), r.Name); });
    m_sets->query<svSMIB>(VSMIB_Def, byId, [&](const svSMIB& r) { fn(loadText(51836), r.Name); });
    m_sets->query<svCURVE>(VCURVE_Def, byId, [&](const svCURVE& r) { fn(QStringLiteral("Curve"), r.Name); });
    // A field's multiplex hangs on its page element; the use counts as any other.
    m_sets->query<svDDIB>(VDDIB_Def, positive(u"[ParentID]") && Filter::equals(u"[MultiplexID]", owner),
                          [&](const svDDIB& element) {
                              svFTAST page;
                              // The element has no name to show, so its page stands for it;
                              // without a readable page fn is not called.
                              if (!readPage(element.ParentID, &page))
                                  return;
                              QString kind;
                              GetPageKindName(&kind, page);
                              fn(kind, page.Name);
                          });
    // A trend curve's multiplex hangs on its curve row; the trend owns the row.
    m_sets->query<svHCURVE>(VHCURVE_Def, positive(u"[ParentID]") && Filter::equals(u"[MultiplexID]", owner),
                            [&](const svHCURVE& curve) {
                                svHMIB trend;
                                if (m_sets->read(VHMIB_Def, curve.ParentID, &trend) == 0)
                                    fn(loadText(51839), trend.Name);
                            });
}

// Finds a variable in two roles: as the index that selects from a multiplex, and as an entry of
// the list being selected from. The first pass looks at MibID of the multiplex row, the second at
// the list behind MuxTabID. A variable in both roles is reported for both.
void WhereUsedSearch::SearchMultiplex()
{
    if (!isVariable())
        return;
    // An index variable is analog or digital, read as the collection page reads it.
    if (m_letter == 'A' || m_letter == 'D') {
        const std::vector<svMULTIPLEX> rows =
            m_sets->rows<svMULTIPLEX>(VMULTIPLEX_Def, Filter::equals(u"[MibID]", m_id));
        for (const svMULTIPLEX& mux : rows) {
            // The id does not identify the variable without its type. A row with MibID 7 and
            // MibType 'A' is no use of the digital variable 7; any type other than 'D' is taken as
            // analog here.
            if ((mux.MibType == 'D') != (m_letter == 'D'))
                continue;
            forEachMultiplexOwner(mux.ParentID, [&](const QString& type, const QString& name) {
                addResult(formatMessage(loadText(WhereUsedText::MultiplexUser), {type, name}));
            });
        }
    }
    // An element of an unnamed list is a use of it as the recount counts it; the elements of
    // a named collection are found with the collection.
    const std::vector<svMULTIPLEX> lists =
        m_sets->rows<svMULTIPLEX>(VMULTIPLEX_Def, positive(u"[ParentID]") && positive(u"[MuxTabID]"));
    for (const svMULTIPLEX& mux : lists) {
        if (mux.State == multiplexstate::Collection)
            continue;
        // The entries are read whole, not just those naming the variable, because the reported
        // number is the entry's place among all of them.
        std::vector<svMibList> entries = m_sets->rows<svMibList>(VMIBLIST_Def, Filter::equals(u"[ParentID]", mux.MuxTabID));
        // The cast orders indexes as unsigned 16-bit numbers, so a stored -1 counts as 65535 and
        // goes to the end. Entries with equal indexes keep the order in which they were read.
        std::stable_sort(entries.begin(), entries.end(), [](const svMibList& a, const svMibList& b) {
            return quint16(a.Index) < quint16(b.Index);
        });
        // The place in the sorted list is reported, not the stored Index: entries with indexes 0,
        // 3 and 7 are numbers 1, 2 and 3. A variable entered twice gives a result for each entry.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].MibID != m_id || entries[i].MibType != m_letter)
                continue;
            // The two-argument form of arg fills both places in one pass, so a "%2" that happens
            // to be part of the type text is not replaced by the name.
            forEachMultiplexOwner(mux.ParentID, [&](const QString& type, const QString& name) {
                addResult(formatMessage(loadText(WhereUsedText::EntryOf),
                                        {int(i + 1), QStringLiteral("%1 \"%2\"").arg(type, name)}));
            });
        }
    }
}

// Looks for the variable in the default settings of error and status messages. Record 0 of each
// message table leads through its TextID to the element list, where elements 5 and 6 are compared
// by TargetID.
void WhereUsedSearch::SearchDefaultMessageTexts()
{
    if (!isVariable())
        return;
    const struct {
        const TableDefinition* def;
        unsigned label;
    } tables[] = {{&VERRORMSG_Def, 51641}, {&VSTATUSMSG_Def, 51642}};
    for (const auto& table : tables) {
        // One row type serves both tables, as TextID is the one member used afterwards.
        svERRORMSG defaults;
        // Skips this table alone; the other one is still searched.
        if (m_sets->read(*table.def, 0, &defaults) != 0 || defaults.TextID <= 0)
            continue;
        // Both digital variables of the options (elements 5 and 6) are uses, as the recount
        // counts them and the panel reads them.
        for (const int element : {5, 6}) {
            const std::vector<svElementList> rows = m_sets->rows<svElementList>(
                VELEMENTLIST_Def, Filter::equals(u"[ParentID]", defaults.TextID) && Filter::equals(u"[Index]", element));
            // The element must be there exactly once. With no row or with duplicates it is not
            // clear which target applies, and nothing is reported.
            if (rows.size() != 1 || rows.front().TargetID != m_id)
                continue;
            // Named as the main window's menu names the project options.
            if (m_project.optionsMenuTitle.isEmpty() && m_project.optionsCommandText.isEmpty())
                continue;
            // One of the two menu texts may still be empty here; the result is left out when both
            // are.
            addResult(formatMessage(loadText(WhereUsedText::DefaultMessageText),
                                    {m_project.optionsMenuTitle, m_project.optionsCommandText, loadText(table.label)}));
        }
    }
}

// A PC variable is found directly in the message's PVID. Other variables are found through list
// entries, and the two message types link to their lists differently: an error message names its
// list in DDIBID, while a status message is the parent of its entries under its own id.
void WhereUsedSearch::SearchMessages(bool error)
{
    const TableDefinition& def = error ? VERRORMSG_Def : VSTATUSMSG_Def;
    if (isPc()) {
        const QString label = loadText(error ? 51641 : 51642);
        // Status messages are read into the error message type as well; the result uses nothing
        // but the name.
        m_sets->query<svERRORMSG>(def, Filter::equals(u"[PVID]", m_id) && positive(u"[CommonID]"),
                                  [&](const svERRORMSG& row) {
                                      addResult(formatMessage(loadText(WhereUsedText::LabelName), {label, row.Name}));
                                  });
        return;
    }
    if (!isVariable())
        return;
    // Reports the stored Index plus one, not the place in a sorted list as SearchMultiplex does:
    // Index 0 becomes 1. The cast keeps large numbers positive, so a stored -32768 is shown as
    // 32769.
    auto addEntry = [&](const QString& name, const svMibList& entry) {
        addResult(formatMessage(loadText(WhereUsedText::MessageListEntry), {name, unsigned(quint16(entry.Index + 1))}));
    };
    if (error) {
        // Error messages find their variable list through [DDIBID], in the order of their bits.
        std::vector<svERRORMSG> messages =
            m_sets->rows<svERRORMSG>(def, positive(u"[DDIBID]") && positive(u"[CommonID]"));
        // The results follow the order in which messages are visited, so the sort has to come
        // before the queries. Messages with the same BitOffset keep the order in which they were
        // read.
        std::stable_sort(messages.begin(), messages.end(),
                         [](const svERRORMSG& a, const svERRORMSG& b) { return a.BitOffset < b.BitOffset; });
        // One query per message: a list shared by two messages is reported under both names.
        for (const svERRORMSG& message : messages)
            m_sets->query<svMibList>(VMIBLIST_Def,
                                     Filter::equals(u"[MibID]", m_id) && Filter::equals(u"[ParentID]", message.DDIBID),
                                     [&](const svMibList& entry) { addEntry(message.Name, entry); });
        return;
    }
    // Status messages through their own id.
    m_sets->query<svMibList>(VMIBLIST_Def, Filter::equals(u"[MibID]", m_id) && positive(u"[ParentID]"),
                             [&](const svMibList& entry) {
                                 // Starts from the variable's entries and looks up the parent of
                                 // each. An entry whose parent id reads no status message is
                                 // passed over.
                                 svSTATUSMSG message;
                                 if (m_sets->read(VSTATUSMSG_Def, entry.ParentID, &message) == 0)
                                     addEntry(message.Name, entry);
                             });
}

// Reports the scale limits that name the variable: for bars in phase 18, for pointers in phase 19
// and for trends in any other phase. Bars and pointers share the limits lambda, while a trend has
// up to three scales that are stored under another key and need their own lookup.
void WhereUsedSearch::SearchScaleLimits(int phase)
{
    if (!isVariable())
        return;
    // ScalOpl is reported as the upper and ScalUpl as the lower limit. Both are tested
    // independently, so a variable used for both gives two results. A scale id below 1 or an
    // unreadable scale gives none.
    auto limits = [&](qint32 scale, unsigned upper, unsigned lower, const QString& name) {
        svSCAL row;
        if (scale <= 0 || m_sets->read(VSCAL_Def, scale, &row) != 0)
            return;
        if (matches(row.ScalOpl))
            addResult(formatMessage(loadText(upper), {name}));
        if (matches(row.ScalUpl))
            addResult(formatMessage(loadText(lower), {name}));
    };
    if (phase == 18) {
        m_sets->query<svBMIB>(VBMIB_Def, Filter(), [&](const svBMIB& r) {
            if (r.CommonID > 0)
                limits(r.ScalID, WhereUsedText::BarUpper, WhereUsedText::BarLower, r.Name);
        });
        return;
    }
    if (phase == 19) {
        m_sets->query<svPMIB>(VPMIB_Def, Filter(), [&](const svPMIB& r) {
            if (r.CommonID > 0)
                limits(r.ScalID, WhereUsedText::PointerUpper, WhereUsedText::PointerLower, r.Name);
        });
        return;
    }
    m_sets->query<svHMIB>(VHMIB_Def, Filter(), [&](const svHMIB& trend) {
        if (trend.CommonID <= 0)
            return;
        const struct {
            qint32 scale;
            const char* axis;
        } axes[] = {{trend.X_ScalID, "X-"}, {trend.Y1_ScalID, "Y1-"}, {trend.Y2_ScalID, "Y2-"}};
        // The position in axes is part of the key: ScalID is i + 1, so X is looked up as 1, Y1 as
        // 2 and Y2 as 3. Changing the order of the table would pair the axes with the wrong rows.
        for (int i = 0; i < 3; ++i) {
            // An axis without a scale is skipped on its own; the axes after it and the time slice
            // are still tested.
            if (axes[i].scale <= 0)
                continue;
            // Found by ParentID and ScalID, not read by record id as in limits. An axis without
            // exactly one such row is left out.
            const std::vector<svSCAL> rows = m_sets->rows<svSCAL>(
                VSCAL_Def, Filter::equals(u"[ParentID]", axes[i].scale) && Filter::equals(u"[ScalID]", i + 1));
            if (rows.size() != 1)
                continue;
            const QString axis = QString::fromLatin1(axes[i].axis);
            if (matches(rows.front().ScalOpl))
                addResult(formatMessage(loadText(WhereUsedText::TrendUpper), {axis, trend.Name}));
            if (matches(rows.front().ScalUpl))
                addResult(formatMessage(loadText(WhereUsedText::TrendLower), {axis, trend.Name}));
        }
        // Belongs to the trend and not to an axis, so it is tested once, also when the trend has
        // no scale at all.
        if (matches(trend.TimeSlice))
            addResult(formatMessage(loadText(WhereUsedText::TrendTimeSlice), {trend.Name}));
    });
}

// Searches for a page among the functions attached to digital variables. The variable's FktID
// leads to its function record, and the page's reference is looked for in that record's parameter
// text.
void WhereUsedSearch::SearchDynamicMenus()
{
    if (m_letter != 'P')
        return;
    m_sets->query<svDMIB>(VDMIB_Def, Filter(), [&](const svDMIB& variable) {
        if (variable.CommonID <= 0 || variable.FktID <= 0)
            return;
        // FktID means two things here: in the variable it is the id of the function record to
        // read, in the record it is the number compared with 8449.
        svFUNCT function;
        if (m_sets->read(VFUNCT_Def, variable.FktID, &function) != 0)
            return;
        // A substring, letter case counting: page 1 is also found in "P12".
        if (function.FktID == 8449 && function.FktParameter.contains(m_reference, Qt::CaseSensitive))
            addResult(formatMessage(loadText(WhereUsedText::DynamicMenu), {variable.Name}));
    });
}

// Each phase covers one table: 23 VDMIB, 24 VAMIB, 25 VCURVE and 26 VSMIB. PC variables are looked
// for in all four, other variables in phases 24 and 25. Any other phase finds nothing.
void WhereUsedSearch::SearchAddressUsers(int phase)
{
    // The row type appears in none of the arguments, so it cannot be deduced and the callers name
    // it through operator(). It has to fit the table definition passed along.
    auto onAddress = [&]<class Row>(const TableDefinition& def, unsigned label) {
        m_sets->query<Row>(def, Filter::equals(u"[PVID]", m_id) && positive(u"[CommonID]"), [&](const Row& row) {
            addResult(formatMessage(loadText(WhereUsedText::LabelName), {loadText(label), row.Name}));
        });
    };
    switch (phase) {
    case 23:
        if (isPc())
            onAddress.template operator()<svDMIB>(VDMIB_Def, 51458);
        return;
    case 24:
        if (isPc()) {
            onAddress.template operator()<svAMIB>(VAMIB_Def, 51459);
        } else if (isVariable()) {
            // The plausibility limits are compared as text with m_reference, in the query itself.
            // Each limit has its own query, so all upper limits are listed before the lower ones,
            // and a row using the variable for both appears twice.
            const struct {
                const char16_t* field;
                unsigned label;
            } limits[] = {{u"[Oplaus]", WhereUsedText::UpperPlausibility}, {u"[Uplaus]", WhereUsedText::LowerPlausibility}};
            for (const auto& limit : limits)
                m_sets->query<svAMIB>(VAMIB_Def, positive(u"[CommonID]") && Filter::equals(limit.field, m_reference),
                                      [&](const svAMIB& row) {
                                          addResult(formatMessage(loadText(WhereUsedText::PlausibilityOf),
                                                                  {loadText(limit.label), row.Name}));
                                      });
        }
        return;
    case 25:
        if (isPc()) {
            m_sets->query<svCURVE>(VCURVE_Def, Filter(), [&](const svCURVE& curve) {
                if (curve.CommonID <= 0)
                    return;
                // The number tells which of the curve's two connections is meant, the label which
                // role the PC variable has there. The four ids are tested independently, so one
                // curve can give up to four results.
                auto add = [&](int number, unsigned label) {
                    const QString what =
                        formatMessage(loadText(WhereUsedText::CurveConnection), {number, loadText(label)});
                    addResult(formatMessage(loadText(WhereUsedText::LabelName), {what, curve.Name}));
                };
                if (curve.PV1ID == m_id)
                    add(1, 51590);
                if (curve.PV2ID == m_id)
                    add(2, 51590);
                if (curve.PV1QID == m_id)
                    add(1, 51807);
                if (curve.PV2QID == m_id)
                    add(2, 51807);
            });
        } else if (isVariable()) {
            // Both variables of a curve are uses: the delete check counts the second as well.
            m_sets->query<svCURVE>(VCURVE_Def,
                                   positive(u"[CommonID]") &&
                                       (Filter::equals(u"[MibID1]", m_id) || Filter::equals(u"[MibID2]", m_id)),
                                   [&](const svCURVE& curve) {
                                       // Two separate tests, so a curve that has the variable in
                                       // both places gives two results with the same text, one per
                                       // use.
                                       if (curve.MibID1 == m_id)
                                           addResult(formatMessage(loadText(WhereUsedText::CurveVariable), {curve.Name}));
                                       if (curve.MibID2 == m_id)
                                           addResult(formatMessage(loadText(WhereUsedText::CurveVariable), {curve.Name}));
                                   });
        }
        return;
    case 26:
        if (isPc())
            onAddress.template operator()<svSMIB>(VSMIB_Def, 51460);
        return;
    default:
        return;
    }
}

// Reads the list of each named collection and reports the places at which the variable stands.
// Collections without a list id above zero are left out by the query.
void WhereUsedSearch::SearchCollections()
{
    if (!isVariable())
        return;
    const std::vector<svCOLLECTION> collections =
        m_sets->rows<svCOLLECTION>(VCOLLECTION_Def, positive(u"[CommonID]") && positive(u"[MIBListID]"));
    for (const svCOLLECTION& collection : collections) {
        std::vector<svMibList> entries =
            m_sets->rows<svMibList>(VMIBLIST_Def, Filter::equals(u"[ParentID]", collection.MIBListID));
        // Sorted as in SearchMultiplex, because the reported number is again the place in the list
        // and not the stored Index. Both searches must order alike for the numbers to mean the
        // same.
        std::stable_sort(entries.begin(), entries.end(), [](const svMibList& a, const svMibList& b) {
            return quint16(a.Index) < quint16(b.Index);
        });
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].MibID == m_id)
                addResult(formatMessage(loadText(WhereUsedText::EntryOf), {int(i + 1), collection.Name}));
    }
}

// Variables are first compared with the project-wide settings in m_project.info, then with each
// recipe's own ids and its variable list. For a PC variable the project settings are skipped, and
// of each recipe DemandBitPCID alone is compared.
void WhereUsedSearch::SearchRecipes()
{
    if (!isVariable() && !isPc())
        return;
    const svCommon& info = m_project.info;
    if (isVariable()) {
        // Without this test an unset id would make the query look for entries with the parent id
        // 0.
        if (info.Anker02ID > 0) {
            m_sets->query<svMibList>(VMIBLIST_Def, Filter::equals(u"[ParentID]", info.Anker02ID) &&
                                                       Filter::equals(u"[MibID]", m_id),
                                     [&](const svMibList& entry) {
                                         if (entry.MibID <= 0)
                                             return;
                                         // Besides adding the result, the find is remembered in
                                         // the search object; this method does not clear the flag
                                         // again.
                                         m_recipeStructure = true;
                                         addResult(loadText(WhereUsedText::RecipeStructure));
                                     });
        }
        if (info.Anker04ID == m_id)
            addResult(formatMessage(loadText(WhereUsedText::ProjectReference), {1}));
        if (info.Anker05ID == m_id)
            addResult(formatMessage(loadText(WhereUsedText::ProjectReference), {2}));
    }
    const std::vector<svRECIPE> recipes = m_sets->rows<svRECIPE>(VRECIPE_Def, positive(u"[CommonID]"));
    for (const svRECIPE& recipe : recipes) {
        // Built once per recipe, since the acknowledge, name and list entry results all contain
        // it.
        const QString text = formatMessage(loadText(WhereUsedText::RecipeText), {recipe.Name});
        if (isPc()) {
            if (recipe.DemandBitPCID == m_id)
                addResult(formatMessage(loadText(WhereUsedText::LabelName), {loadText(51844), recipe.Name}));
            continue;
        }
        if (recipe.AcknowledgeID == m_id)
            addResult(loadText(WhereUsedText::RecipeAcknowledge) + u' ' + text);
        if (recipe.RecipeNameID == m_id)
            addResult(loadText(WhereUsedText::RecipeName) + u' ' + text);
        if (recipe.MIBListID > 0) {
            // Counts the entries in the order the query delivers them. The query must not be
            // narrowed to the variable: when the third of five entries matches, the number has to
            // be 3 and not 1.
            int number = 0;
            m_sets->query<svMibList>(VMIBLIST_Def, Filter::equals(u"[ParentID]", recipe.MIBListID),
                                     [&](const svMibList& entry) {
                                         ++number;
                                         if (entry.MibID == m_id)
                                             addResult(formatMessage(loadText(WhereUsedText::RecipeEntry),
                                                                     {number, text}));
                                     });
        }
    }
}

// PC variables are compared by id with the fields of each driver's stations, other variables by
// reference text with the driver's own parameters. Both kinds of result name the driver and its
// port.
void WhereUsedSearch::SearchDrivers()
{
    if (!isVariable() && !isPc())
        return;
    const std::vector<svDRIVER> drivers = m_sets->rows<svDRIVER>(VDRIVER_Def, positive(u"[CommonID]"));
    for (const svDRIVER& driver : drivers) {
        // An unreadable port reads as no port.
        QString port = loadText(WhereUsedText::NoPort);
        svPORT row;
        // Replaces the text for no port after a successful read, so a PortID of 0 and a failed
        // read look the same in the result.
        if (driver.PortID != 0 && m_sets->read(VPORT_Def, driver.PortID, &row) == 0)
            port = row.Name;
        if (isPc()) {
            m_sets->query<svSTATION>(VSTATION_Def, Filter::equals(u"[ParentID]", driver.CommonID),
                                     [&](const svSTATION& s) {
                                         // Pairs each id of the station with the text number of
                                         // its label. A variable entered in several fields gives a
                                         // result for each, in the order of this table; a further
                                         // field needs just another pair.
                                         const struct {
                                             qint32 id;
                                             unsigned label;
                                         } fields[] = {
                                             {s.FaultBitArrayPCID, 51586},     {s.AckBitArrayPCID, 51587},
                                             {s.OperationBitArrayPCID, 51588}, {s.CurveBitArrayPCID, 51590},
                                             {s.CurveBitAckArrayPCID, 51807},  {s.TrigBitArrayPCID, 51591},
                                             {s.TrigBitAckArrayPCID, 51592},   {s.DemandBitArrayPCID, 51593},
                                             {s.DemandBitAckArrayPCID, 51594}, {s.FuncKeyBitArrayPCID, 51595},
                                             {s.LedBitArrayPCID, 8},           {s.MsgRegArrayPCID, 51596},
                                             {s.ReadyBitPCID, 51597},          {s.SndMaPCID, 51598},
                                             {s.MailPCID, 51599},              {s.BlockBitPCID, 51600},
                                             {s.SlaveBitArrayPCID, 51601},     {s.SlaveRegArrayPCID, 51602},
                                             {s.KeyboardArrayPCID, 51781},
                                         };
                                         for (const auto& f : fields)
                                             if (f.id == m_id)
                                                 addResult(formatMessage(loadText(WhereUsedText::StationField),
                                                                         {driver.Name, port, loadText(f.label),
                                                                          s.Name}));
                                     });
            continue;
        }
        // The texts are references into driver and not copies, so the table must not outlive this
        // pass of the loop.
        const struct {
            const QString& text;
            unsigned label;
        } parameters[] = {
            {driver.Baudrate, WhereUsedText::Baudrate},   {driver.Databits, WhereUsedText::Databits},
            {driver.Stopbits, WhereUsedText::Stopbits},   {driver.Parity, WhereUsedText::Parity},
            {driver.StationNo, WhereUsedText::StationNo}, {driver.MaxStationNo, WhereUsedText::MaxStationNo},
            {driver.Filecode, WhereUsedText::Filecode},   {driver.Retry, WhereUsedText::Retry},
            {driver.Timeout, WhereUsedText::Timeout},     {driver.Parameter1, WhereUsedText::Parameter1},
            {driver.Parameter2, WhereUsedText::Parameter2}, {driver.Parameter3, WhereUsedText::Parameter3},
        };
        for (const auto& p : parameters) {
            if (!matches(p.text))
                continue;
            QString label = loadText(p.label);
            // Cuts the last character off the loaded label before it is set into the message; an
            // empty label stays empty.
            label.chop(1);
            addResult(formatMessage(loadText(WhereUsedText::DriverParameter), {label, driver.Name, port}));
        }
    }
}

// Compares four ids of the project information with the variable. Each match is reported with the
// field's label and a prefix naming the place, made of the previous and the current caption; a
// variable used in several fields is listed for each.
void WhereUsedSearch::SearchProjectInfo()
{
    if (!isVariable())
        return;
    const QString path = previousCaption() + u'\\' + currentCaption() + u'\\';
    const QString prefix = formatMessage(loadText(WhereUsedText::ProjectInfoPrefix), {path});
    const svCommon& info = m_project.info;
    const struct {
        qint32 id;
        unsigned label;
    } fields[] = {{info.ModeID, WhereUsedText::ModeVariable},
                  {info.HupeID, WhereUsedText::HornVariable},
                  {info.LampeID, WhereUsedText::LampVariable},
                  {info.Anker13ID, WhereUsedText::ReserveVariable}};
    for (const auto& f : fields)
        if (f.id == m_id)
            addResult(formatMessage(loadText(WhereUsedText::ProjectInfoUse), {loadText(f.label), prefix}));
}

// A key can refer to the PC variable in three ways, and each is reported on its own. The two lamp
// ids share one label text, told apart by the "2" appended for LedID2.
void WhereUsedSearch::SearchFunctionKeys()
{
    if (!isPc())
        return;
    m_sets->query<svFASTKEY>(VFASTKEY_Def, positive(u"[CommonID]"), [&](const svFASTKEY& key) {
        auto add = [&](const QString& label) {
            addResult(formatMessage(loadText(WhereUsedText::LabelName), {label, key.Name}));
        };
        if (key.FKeyID == m_id)
            add(loadText(51605));
        if (key.LedID == m_id)
            add(loadText(51606));
        if (key.LedID2 == m_id)
            add(loadText(51606) + u'2');
    });
}

// The flag divides the condition rows in two: those with a MibID and those where it is 0. Calling
// it with both values covers all rows that have a parent. Within a call the rows are grouped by
// condition set, and each operand naming the variable is reported for every user of the set.
void WhereUsedSearch::SearchConditions(bool withVariable)
{
    if (!isVariable())
        return;
    const Filter set = withVariable ? Filter::where(u"[MibID]", Compare::NotEqual, 0) : Filter::equals(u"[MibID]", 0);
    std::vector<svCondition> rows = m_sets->rows<svCondition>(VCONDITION_Def, set && positive(u"[ParentID]"));
    // Rows of one condition set keep their order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const svCondition& a, const svCondition& b) { return a.ParentID < b.ParentID; });
    QStringList kinds;
    QStringList descriptions;
    int number = 0;
    qint32 previous = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const svCondition& row = rows[i];
        // Starts again at 1 when the set changes, which relies on the sort by ParentID. Rows with
        // the parents 4, 4 and 9 get the numbers 1, 2 and 1.
        number = i == 0 || row.ParentID != previous ? 1 : number + 1;
        previous = row.ParentID;
        // Only a row that names the object needs its number as text.
        QString numberText;
        bool listed = false;
        // Looks up the users of the set when the first operand of the row matches and keeps them
        // for the others, so a row that does not name the variable costs no lookup.
        auto users = [&](const QString& operand) {
            if (!listed) {
                ListConditionUsers(&kinds, &descriptions, row.ParentID);
                numberText = formatMessage(loadText(WhereUsedText::ConditionNumber), {number});
                listed = true;
            }
            // The two lists are parallel: entry u of descriptions belongs to entry u of kinds, so
            // they need the same length. A set without users gives no result.
            for (qsizetype u = 0; u < kinds.size(); ++u)
                addResult(formatMessage(loadText(WhereUsedText::ConditionUser), {kinds[u], descriptions[u], operand}) +
                          numberText);
        };
        if (row.MibID == m_id)
            users(loadText(WhereUsedText::ConditionVariable));
        // MibID is compared as a number, but the two operands as text, since matches() takes
        // reference text. The three tests are independent: a row naming the variable in all of
        // them gives three results per user.
        if (matches(row.Mib1.toString()))
            users(formatMessage(loadText(WhereUsedText::ConditionOperand), {1}));
        if (matches(row.Mib2.toString()))
            users(formatMessage(loadText(WhereUsedText::ConditionOperand), {2}));
    }
}
