/*
 * Fills a new project database with a chosen amount of linked objects. BuildGeneratedProject
 * creates the database, enters the panel model, loads the result into a CVisuDoc and lets a Writer
 * store the objects in one transaction. The Writer draws ids from a running counter and remembers
 * what it has written in vectors, from which later steps pick their references; its steps
 * therefore depend on their order. A failing step ends the run before the commit. The contents
 * follow from the requested size and the loop indices, without random numbers, so equal sizes give
 * equally built projects.
 */
#include "GeneratedProject.h"

#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "ColorTable.h"
#include "Database.h"
#include "NewProjekt.h"
#include "ProjectSchema.h"
#include "RemoveTree.h"
#include "TargetSystemChoice.h"
#include "Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

const QString Library = QStringLiteral("dev___visu.so");
const QString Model = QStringLiteral("QP-63");

// Returns false in every case, so a caller can report and leave in one statement. A null error
// pointer just drops the text.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Keeps references to the document and the size, so both must outlive it. Start it through run(),
// because ok() and several steps count through m_counts, which is null until run() sets it.
class Writer {
public:
    // The id counter continues from the project's MasterID; finish() stores the advanced value
    // again.
    Writer(CVisuDoc& doc, const GeneratedProjectSize& size, const QString& projectFolder)
        : m_doc(doc), m_size(size), m_next(doc.projectInfo().MasterID), m_projectFolder(projectFolder)
    {
    }

    bool run(GeneratedProjectCounts& counts)
    {
        // Set before the first step, since ok() writes through this pointer. It points at the same
        // object that some steps receive as their counts parameter.
        m_counts = &counts;
        // The panel's page as window 1, as choosing the target writes it: the pages take
        // their size from it.
        EnsureBaseWindow(m_doc);
        // The order matters: variables need the connections and groups, bar graphs need the analog
        // variables, and pages need all three kinds of variables. variableFunctions() hands out
        // what pages() left over, and finish() must come last because it saves the id counter. The
        // && chain stops at the first step that fails.
        return backgroundWindow() && languages() && connections() && groups() && variables(counts) &&
               textLists(counts) && lists() && pages(counts) && variableFunctions() && messages() &&
               keysAndCollections() && finish();
    }

private:
    // One counter serves all kinds of objects, so an id drawn here is not drawn again for another
    // table. Window 5 and the languages use fixed numbers instead, and the station's id comes from
    // its write.
    qint32 newId() { return m_next++; }

    // The background pages (state 96) take their size from window 5: the whole page here.
    bool backgroundWindow()
    {
        CDaoUserRecordset* windows = m_doc.recordset(TabWindow);
        svWINDOW window;
        // Window 1 serves as the template: only id and name are changed below, so the other
        // values, the size among them, carry over to window 5.
        if (windows->Read(1, &window) != 0)
            return false;
        window.CommonID = 5;
        window.Name = QStringLiteral("Background");
        return ok(windows->Write(5, &window));
    }
    bool ok(int rc)
    {
        // Counted before the result is looked at; a result code of 0 means success.
        ++m_counts->rows;
        return rc == 0;
    }
    template <class Row>
    bool put(int code, Row& row)
    {
        // The type code selects the recordset. The key 0 is used throughout for new rows, while
        // changing an existing row passes its id.
        return ok(m_doc.GetRecordsetForType(code)->Write(0, &row));
    }
    template <class T>
    static T pick(const std::vector<T>& from, std::size_t i)
    {
        // Wraps around, so index 7 in a list of 3 gives entry 1. An empty list gives T(), which is
        // 0 for ids, so a project size without some kind of object still works.
        return from.empty() ? T() : from[i % from.size()];
    }

    // A function group of two calls, written out of [Index] order as edits leave them.
    qint32 function(const QString& first, const QString& second)
    {
        // The group exists only as the ParentID its two calls share. That id is the result, with 0
        // for failure, and callers store it as FktID.
        const qint32 group = newId();
        svFUNCT call;
        call.ParentID = group;
        call.State = 0x40;
        call.Index = 1;
        call.FktID = 2;
        call.FktParameter = second;
        if (!put(131, call))
            return 0;
        // The same row object is written a second time: ParentID and State stay, only the
        // position, function and parameter change.
        call.Index = 0;
        call.FktID = 1;
        call.FktParameter = first;
        if (!put(131, call))
            return 0;
        ++m_counts->functionGroups;
        return group;
    }

    // Writes one row per entry under a common owner id and returns that id, or 0 when a write
    // fails. The index counts from 1, so a list of an analog and a digital variable gets the
    // indices 1 and 2.
    qint32 mibList(std::initializer_list<std::pair<quint8, qint32>> entries)
    {
        const qint32 owner = newId();
        qint16 index = 0;
        for (auto [kind, id] : entries) {
            svMibList e;
            e.ParentID = owner;
            e.Index = ++index;
            e.MibType = kind;
            e.MibID = id;
            if (!put(130, e))
                return 0;
        }
        return owner;
    }

    // The connections of one controller: a driver with one station, each connection a word
    // of its own address (the messages take its bits).
    bool connections()
    {
        svDRIVER driver;
        driver.CommonID = newId();
        driver.Name = QStringLiteral("Driver_1");
        driver.StationID = driver.CommonID;  // a driver's station list goes by its own id
        driver.StationCount = 1;
        driver.CycleTime = 5;
        driver.UseCount = 1;
        svPORT port;
        m_doc.recordset(TabPort)->Read(0, &port);
        port.CommonID = newId();
        port.Name = QStringLiteral("COM1");
        port.PortType = 1;
        port.DriverID = driver.CommonID;
        // Driver and port refer to each other, so both ids must be drawn before either row is
        // written.
        driver.PortID = port.CommonID;
        if (!put('V', driver) || !put('O', port))
            return false;
        CDaoUserRecordset* stations = m_doc.GetRecordsetForType(146);
        svSTATION station;
        stations->Read(0, &station);
        station.ParentID = driver.CommonID;
        station.Name = QStringLiteral("PLC_1");
        station.StationNo = 1;
        // The station's id is not drawn from newId() but has to be in the row after the write. The
        // connections below refer to it, so a missing id counts as a failure.
        if (!ok(stations->Write(0, &station)) || station.ID <= 0)
            return false;
        svPC pc;
        pc.DriverID = driver.CommonID;
        pc.StationID = station.ID;
        pc.DriverInfo = driver.Name;
        pc.Length = 16;
        pc.UseCount = 1;
        // The row is reused, and only id, offset, name and address text change per connection.
        // Connection 3, for example, gets the offset 3 and the text "D3; 16 Bits".
        for (int i = 0; i < m_size.connections; ++i) {
            pc.CommonID = newId();
            pc.Adr_Offs = i;
            pc.Name = QStringLiteral("PC_%1").arg(i);
            // The address text the driver's page writes when a connection is stored, which
            // lists and the report show for the connection.
            pc.PcInfo = QStringLiteral("D%1; %2 Bits").arg(i).arg(pc.Length);
            if (!put('U', pc))
                return false;
            m_pcs.push_back(pc.CommonID);
        }
        return true;
    }

    bool groups()
    {
        svGROUP group;
        for (int g = 0; g < m_size.groups; ++g) {
            group.CommonID = newId();
            group.Name = QStringLiteral("Group%1").arg(g + 1, 5, 10, QLatin1Char('0'));
            // variables() deals the analog variables out to the groups in turn, and this is the
            // matching count: 10 variables in 3 groups give 4, 3 and 3. The limit of 32767 keeps
            // the value inside a qint16. With no groups the loop does not run, so there is no
            // division by zero.
            group.UseCount = qint16(qMin(32767, m_size.analog / m_size.groups + (g < m_size.analog % m_size.groups)));
            if (!put('X', group))
                return false;
            // Names are kept here instead of ids, because an analog variable refers to its group
            // by name.
            m_groups.push_back(group.Name);
        }
        return true;
    }

    bool languages()
    {
        CDaoUserRecordset* set = m_doc.recordset(TabLnguDef);
        svLNGUDEFTAB language;
        // Language 1 must already be in the new project; its row is the template for the further
        // ones. A size of one language adds nothing.
        if (!ok(set->Read(1, &language)))
            return false;
        for (int l = 2; l <= m_size.languages; ++l) {
            language.CommonID = l;
            language.Name = QStringLiteral("Language %1").arg(l);
            // Languages 2 to 4 get their own number here and later ones 0. staticTexts() has the
            // same limit of four languages.
            language.PromID = qint16(l <= 4 ? l : 0);
            if (!ok(set->Write(0, &language)))
                return false;
        }
        return true;
    }

    qint32 text(DocTable table, const QString& base, qint16 useCount)
    {
        // One row holds the text in up to 32 languages, such as "Off (1)" and "Off (2)". The
        // result is the id for the owner's reference, or 0 when the write failed. Counting the
        // text in the totals is left to the caller.
        svHEADLINE_TEXT row;
        row.ParentID = newId();
        row.UseCount = useCount;
        for (int l = 0; l < m_size.languages && l < 32; ++l)
            row.text(l) = QStringLiteral("%1 (%2)").arg(base).arg(l + 1);
        return ok(m_doc.recordset(table)->Write(0, &row)) ? row.ParentID : 0;
    }

    // The fields of the pages take the variables in turn (analog, digital, string): each
    // variable is counted as often as a field shows it, so the project is consistent.
    qint16 usesOf(std::size_t index) const
    {
        // The index runs over analog, digital and string variables in that order, just as pages()
        // deals them out. With 30 fields and 7 variables, 30 / 7 is 4 with 2 left over, so indices
        // 0 and 1 are used 5 times and the other five 4 times, which makes 30 again. A change to
        // the dealing in pages() must be repeated here.
        const std::size_t total = std::size_t(m_size.analog + m_size.digital + m_size.strings);
        const std::size_t fields = std::size_t(m_size.pages) * std::size_t(m_size.fieldsPerPage);
        if (total == 0)
            return 0;
        return qint16(qMin<std::size_t>(32767, fields / total + (index < fields % total ? 1 : 0)));
    }

    bool variables(GeneratedProjectCounts& counts)
    {
        // One row object serves the whole loop, so a value set for one variable stays for the next
        // unless it is set again.
        svAMIB analog;
        analog.Comment = QStringLiteral("Measured value");
        analog.Group1 = QStringLiteral(" ");
        analog.Mode = 4;
        analog.Type = 1;
        analog.Oplaus = QStringLiteral("K1000");
        analog.Uplaus = QStringLiteral("K0");
        analog.OplType = analog.UplType = analog.DefType = 'K';
        analog.DefVal = QStringLiteral("0");
        for (int i = 0; i < m_size.analog; ++i) {
            analog.CommonID = newId();
            analog.Name = QStringLiteral("Analog%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            analog.UseCount = usesOf(std::size_t(i));
            analog.PVID = pick(m_pcs, std::size_t(i));
            // Cleared on each pass, as otherwise the variables after a multiplexed one would
            // inherit its id.
            analog.MultiplexID = 0;
            if (!m_groups.empty())
                analog.Group1 = m_groups[std::size_t(i) % m_groups.size()];
            // Every 25th variable except the first is multiplexed. Variable 25 refers to variable
            // 24 and to a list holding variable 8; both lie before it, so their ids are already in
            // m_analog.
            if (i > 0 && i % 25 == 0) {
                const qint32 mux = newId();
                svMULTIPLEX m;
                m.ParentID = mux;
                m.MibType = 'A';
                m.MibID = m_analog[std::size_t(i - 1)];
                m.MuxTabID = mibList({{'A', m_analog[std::size_t(i / 3)]}});
                if (!m.MuxTabID || !put(132, m))
                    return false;
                analog.MultiplexID = mux;
            }
            // Back to the constant first, since the branch below may have changed both fields on
            // an earlier pass.
            analog.OplType = 'K';
            analog.Oplaus = QStringLiteral("K1000");
            // Every seventh variable takes its limit from another variable instead of a constant:
            // number 14 uses m_analog[2]. As i / 7 is smaller than i, that entry exists already.
            if (i > 0 && i % 7 == 0) {
                analog.OplType = 'A';
                analog.Oplaus = QStringLiteral("A%1").arg(m_analog[std::size_t(i / 7)]);
            }
            if (!ok(m_doc.recordset(TabAmib)->Write(0, &analog)))
                return false;
            m_analog.push_back(analog.CommonID);
        }
        // All digital variables share these two texts, so the use count is the number of digital
        // variables, held to the qint16 range.
        const qint32 off = text(TabDmibText, QStringLiteral("Off"), qint16(qMin(m_size.digital, 32767)));
        const qint32 on = text(TabDmibText, QStringLiteral("On"), qint16(qMin(m_size.digital, 32767)));
        if (!off || !on)
            return false;
        counts.texts += 2;
        svDMIB digital;
        digital.Group1 = QStringLiteral(" ");
        digital.Text_0ID = off;
        digital.Text_1ID = on;
        for (int i = 0; i < m_size.digital; ++i) {
            digital.CommonID = newId();
            digital.Name = QStringLiteral("Digital%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            digital.UseCount = usesOf(std::size_t(m_size.analog + i));
            digital.PVID = pick(m_pcs, std::size_t(i));
            // Variables 0, 3, 6 and so on start with 1, the others with 0.
            digital.DefVal = quint8(i % 3 == 0 ? 1 : 0);
            if (!ok(m_doc.recordset(TabDmib)->Write(0, &digital)))
                return false;
            m_digital.push_back(digital.CommonID);
        }
        svSMIB string;
        string.Group1 = QStringLiteral(" ");
        string.Length = 20;
        for (int i = 0; i < m_size.strings; ++i) {
            string.CommonID = newId();
            string.Name = QStringLiteral("String%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            string.UseCount = usesOf(std::size_t(m_size.analog + m_size.digital + i));
            string.PVID = pick(m_pcs, std::size_t(i));
            // Set on both branches because the row is reused; otherwise an odd-numbered string
            // would keep the default of the one before it.
            string.DefStr = i % 2 == 0 ? QStringLiteral("Batch %1").arg(i) : QString();
            if (!ok(m_doc.recordset(TabSmib)->Write(0, &string)))
                return false;
            m_strings.push_back(string.CommonID);
        }
        counts.variables = m_size.analog + m_size.digital + m_size.strings;
        return true;
    }

    bool textLists(GeneratedProjectCounts& counts)
    {
        // At least one entry per list, or the loop below would never advance.
        const int perList = qMax(1, m_size.entriesPerTextList);
        svTMIB list;
        list.Group1 = QStringLiteral(" ");
        for (int written = 0, n = 0; written < m_size.textListEntries; ++n) {
            list.CommonID = newId();
            list.Name = QStringLiteral("TextList%1").arg(n + 1, 4, 10, QLatin1Char('0'));
            // The last list takes what is left: 25 entries with 10 per list give lists of 10, 10
            // and 5.
            const int entries = qMin(perList, m_size.textListEntries - written);
            list.Number = qint16(entries);
            if (!ok(m_doc.recordset(TabTmib)->Write(0, &list)))
                return false;
            m_textLists.push_back(list.CommonID);
            // written advances here, entry by entry, and this is what ends the outer loop.
            for (int e = 0; e < entries; ++e, ++written) {
                svTMIBTAB entry;
                entry.ParentID = list.CommonID;
                // First and Last are equal, so an entry covers a single value, counted from 0
                // within its list.
                entry.First = entry.Last = qint16(e);
                entry.IndexID = text(TabTmibText, QStringLiteral("State %1 of list %2").arg(e).arg(n + 1), 1);
                if (!entry.IndexID || !ok(m_doc.recordset(TabTmibTab)->Write(0, &entry)))
                    return false;
                ++counts.texts;
            }
        }
        return true;
    }

    bool lists()
    {
        svGMIB graphic;
        for (int i = 0; i < m_size.graphicLists; ++i) {
            graphic.CommonID = newId();
            graphic.Name = QStringLiteral("GraphicList_%1").arg(i);
            if (!put('G', graphic))
                return false;
            m_graphicLists.push_back(graphic.CommonID);
        }
        for (int i = 0; i < m_size.barGraphs; ++i) {
            svSCAL scale;
            scale.ParentID = newId();
            scale.ScalOplType = 'A';
            // Steps of 13 spread the bar graphs over the analog variables, and pick() wraps around
            // at the end of the list.
            scale.ScalOpl = QStringLiteral("A%1").arg(pick(m_analog, std::size_t(13 * i)));
            scale.ScalUplType = 'K';
            scale.ScalUpl = QStringLiteral("K1000");
            if (!put(135, scale))
                return false;
            svBMIB bar;
            bar.CommonID = newId();
            bar.Name = QStringLiteral("Bar_%1").arg(i);
            bar.ScalID = scale.ParentID;
            if (!put('B', bar))
                return false;
            m_barGraphs.push_back(bar.CommonID);
        }
        return true;
    }

    // Colours of a field: one set for each of a few combinations, as real pages reuse them.
    qint32 fieldColours(qint32 owner, int variant)
    {
        svColor colours[3];
        svColor* group[4] = {&colours[0], &colours[1], &colours[2], nullptr};
        // The variant is split into two colour numbers. Variant 37 gives foreground 5 and
        // background 2, 3 and 4 for the states 0, 1 and 2.
        for (quint8 state = 0; state < 3; ++state) {
            colours[state].ParentID = owner;
            colours[state].FgColor = quint8(variant % 16);
            colours[state].BgColor = quint8((variant / 16 + state) % 16);
            colours[state].State = state;
        }
        // With rawGroups the rows go through the base class's Write, so each field keeps a group
        // of its own under the owner id.
        if (m_size.rawGroups) {
            for (svColor& colour : colours) {
                if (!ok(m_doc.GetColorSet()->CDaoUserRecordset::Write(0, &colour)))
                    return 0;
            }
            return owner;
        }
        // The colour set's own Write takes the rows as one group. The id is read back from the row
        // afterwards, as it need not be the owner's, and the caller must store this result.
        return ok(m_doc.GetColorSet()->Write(group)) ? colours[0].ParentID : 0;
    }

    // A condition group written as it comes; its id.
    qint32 rawConditions(int count, int variant)
    {
        const qint32 group = newId();
        for (int i = 0; i < count; ++i) {
            svCondition condition;
            condition.ParentID = group;
            condition.MibType = 'D';
            // The number comes from the variant, 0 to 49 plus the position, and not from
            // m_digital. Equal variants therefore give equal contents under different group ids.
            condition.MibID = variant % 50 + i;
            condition.Condition = quint8(i);
            if (!ok(m_doc.GetConditionSet()->CDaoUserRecordset::Write(0, &condition)))
                return 0;
        }
        return group;
    }

    // One text group per download language, each with the page's static texts.
    bool staticTexts(const svFTAST& page)
    {
        // No texts wanted is a success, and no row is written for the page.
        if (m_size.staticTextsPerPage <= 0)
            return true;
        // This row is stored under the page's id and maps each language to its text group. It is
        // written last, once the group ids are filled in.
        svIDTAB groups;
        groups.ParentID = page.CommonID;
        for (int l = 0; l < m_size.languages && l < 4; ++l) {
            groups.id(l) = newId();
            for (int t = 0; t < m_size.staticTextsPerPage; ++t) {
                svSTAPAG text;
                text.ParentID = groups.id(l);
                // The labels step down diagonally: label index 3 stands at 24, 48.
                text.Left = qint16(8 * t);
                text.Top = qint16(16 * t);
                text.ColorID = page.ColorID;
                text.Text = QStringLiteral("Label %1 (%2)").arg(t + 1).arg(l + 1);
                if (!ok(m_doc.GetRecordsetForType(138)->Write(0, &text)))
                    return false;
            }
        }
        return ok(m_doc.GetRecordsetForType('i')->Write(0, &groups));
    }

    // A picture of its own for each page (the run converts each name once), drawn without
    // smoothing in the 16 colours every panel palette holds, so its conversion is exact.
    bool picture(int number, const QString& name)
    {
        const QString folder = m_projectFolder + QStringLiteral("/Grafic");
        // The folder is made only for picture 0, so the pictures must be drawn in order from
        // there, as pages() does.
        if (number == 0 && !QDir().mkpath(folder))
            return false;
        // An entry 15 of zero is taken to mean that the colour table has not been filled yet.
        if (c_color256[15] == 0)
            InitPalette256();
        const int w = m_size.pictureWidth, h = m_size.pictureHeight;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colorOfIndex(number % 16));
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            painter.setBrush(colorOfIndex((number + 3 * i + 1) % 16));
            // The remainders keep the corner in the left and upper half, and with a third of the
            // width and a quarter of the height the shape stays inside the image. For picture 2,
            // shape 1 and a width of 320, the left edge is (14 + 37) % 160 = 51. Width and height
            // must be at least 2, because their halves are divisors here.
            const QRect box((number * 7 + i * 37) % (w / 2), (number * 5 + i * 23) % (h / 2), w / 3, h / 4);
            if (i % 2)
                painter.drawEllipse(box);
            else
                painter.drawRect(box);
        }
        painter.end();
        QList<QRgb> sixteen;
        for (int i = 0; i < 16; ++i)
            sixteen.append(colorOfIndex(i).rgb());
        // The pixels hold only colours of this table, so each finds its exact entry and there is
        // nothing to dither. save() takes the file format from the name's ending.
        return image.convertToFormat(QImage::Format_Indexed8, sixteen, Qt::ThresholdDither).save(folder + u'/' + name);
    }

    // The page's picture right of its fields, in its own group under the page's id.
    bool pagePicture(svFTAST& page, int number)
    {
        const QString name = QStringLiteral("Picture%1.png").arg(number + 1, 3, 10, QLatin1Char('0'));
        if (!picture(number, name))
            return false;
        svSTAGRAF row;
        row.ParentID = page.CommonID;
        row.ID = newId();
        // The four field columns end at 3 * 150 + 140 = 590, so a picture starting at 640 does not
        // cover them.
        row.Left = 640;
        row.Top = 0;
        row.Right = qint16(640 + m_size.pictureWidth);
        row.Bottom = qint16(m_size.pictureHeight);
        row.BMPFile = row.Grafic = name;
        if (!put(139, row))
            return false;
        // This changes only the row in memory, so the call must come before the page itself is
        // written.
        page.StagrafID = page.CommonID;
        ++m_counts->pictures;
        return true;
    }

    bool pages(GeneratedProjectCounts& counts)
    {
        // Runs on across the pages and is not reset, so the variables are dealt out evenly over
        // the whole project, as usesOf() assumes.
        std::size_t variable = 0;
        const std::size_t total = m_analog.size() + m_digital.size() + m_strings.size();
        // Every twentieth page is a background page of the others.
        const int bases = std::max(1, m_size.pages / 20);
        CDaoUserRecordset conditions(VCONDITION_Def, m_doc.GetDatabase());
        if (conditions.Open(QString(), 2) != 0)
            return false;
        for (int p = 0; p < m_size.pages; ++p) {
            svFTAST page;
            page.CommonID = newId();
            page.Name = QStringLiteral("Page%1").arg(p + 1, 4, 10, QLatin1Char('0'));
            page.Group1 = QStringLiteral(" ");
            // Every fourth page gets a menu key, so pages 0, 4 and 8 get 1, 2 and 3; the others
            // get 0.
            page.MenuKey = qint16(p % 4 == 0 ? p / 4 + 1 : 0);
            page.DDIBID = page.CommonID;
            const bool base = p < bases;
            page.State = base ? 96 : 0;
            if (!base) {
                // The background pages are the first ones written, so the list is complete before
                // another page picks from it. With 60 pages, 0 to 2 are background pages and page
                // 3 uses the first of them.
                page.BPageID = pick(m_basePages, std::size_t(p));
                // Pages take function groups until the requested number is reached;
                // variableFunctions() hands out the rest.
                if (m_counts->functionGroups < m_size.functionGroups) {
                    page.FktID = function(QStringLiteral("A%1;D%2;P%3;")
                                              .arg(pick(m_analog, std::size_t(p)))
                                              .arg(pick(m_digital, std::size_t(p)))
                                              .arg(pick(m_basePages, std::size_t(p + 1))),
                                          QStringLiteral("K2.5;i%1;").arg(p));
                    if (!page.FktID)
                        return false;
                }
            }
            // Every tenth page gets a condition that refers to a digital variable, an analog
            // variable and a constant.
            if (p % 10 == 0) {
                svCondition c;
                c.ParentID = newId();
                c.MibType = 'D';
                c.MibID = pick(m_digital, std::size_t(p));
                c.MibType1 = 'A';
                c.Mib1 = QStringLiteral("A%1").arg(pick(m_analog, std::size_t(p + 3)));
                c.MibType2 = 'K';
                c.Mib2 = QStringLiteral("K1");
                if (!ok(conditions.Write(0, &c)))
                    return false;
                page.DarkID = c.ParentID;
            }
            page.HeadlineID = text(TabHeadlineText, page.Name, 1);
            svColor colour;
            colour.ParentID = page.CommonID;
            colour.BgColor = 15;
            const bool stored = m_size.rawGroups ? ok(m_doc.GetColorSet()->CDaoUserRecordset::Write(0, &colour))
                                                 : ok(m_doc.GetColorSet()->Write(0, &colour));
            if (!page.HeadlineID || !stored)
                return false;
            // Read back from the row after the write, for the same reason as in fieldColours().
            // The static texts use this id too.
            page.ColorID = colour.ParentID;
            if (m_size.rawGroups && !(page.DarkID = rawConditions(2, p)))
                return false;
            page.StapagID = page.CommonID;
            if (p < m_size.pictures && !pagePicture(page, p))
                return false;
            // The page row is written only now, when the ids of its headline, colours, conditions,
            // function group and picture are known. The static texts follow because they copy the
            // page's ColorID.
            if (!ok(m_doc.recordset(TabFtast)->Write(0, &page)) || !staticTexts(page))
                return false;
            if (base)
                m_basePages.push_back(page.CommonID);
            if (p == 0)
                m_firstPage = page.CommonID;
            ++counts.texts;
            for (int f = 0; f < m_size.fieldsPerPage; ++f) {
                svDDIB display;
                display.ParentID = page.CommonID;
                // A single id names both the display row and its field, and the field row below
                // refers to it as its parent.
                display.ID = display.FieldID = newId();
                // The variant repeats after 64, and neighbouring pages share most of theirs: field
                // 1 of page 0 has the same one as field 0 of page 1.
                display.ColorID = fieldColours(display.ID, (p + f) % 64);
                if (m_size.rawGroups && f % 5 == 0 && !(display.ConditionID = rawConditions(1, p + f)))
                    return false;
                if (!display.ColorID || !ok(m_doc.recordset(TabDdib)->Write(0, &display)))
                    return false;
                svFIELD field;
                field.ParentID = display.ID;
                if (total > 0) {
                    // The running number is mapped to the three lists in turn. With 100 analog, 50
                    // digital and 20 string variables, number 120 is digital variable 20 and
                    // number 160 is string variable 10. Without variables the field is written
                    // with no reference.
                    const std::size_t v = variable++ % total;
                    if (v < m_analog.size()) {
                        field.MibID = m_analog[v];
                        field.MibType = 'A';
                    } else if (v < m_analog.size() + m_digital.size()) {
                        field.MibID = m_digital[v - m_analog.size()];
                        field.MibType = 'D';
                    } else {
                        field.MibID = m_strings[v - m_analog.size() - m_digital.size()];
                        field.MibType = 'S';
                    }
                }
                field.Type = 'O';
                field.Display = 1;
                field.Length = 8;
                // Four columns 150 apart and rows 24 apart. Field 6 lies in column 2 of row 1,
                // from 300, 24 to 440, 44.
                field.Left = qint16((f % 4) * 150);
                field.Top = qint16((f / 4) * 24);
                field.Right = qint16(field.Left + 140);
                field.Bottom = qint16(field.Top + 20);
                if (!ok(m_doc.recordset(TabField)->Write(0, &field)))
                    return false;
                ++counts.fields;
            }
            ++counts.pages;
        }
        return true;
    }

    // The function groups the pages did not take go to analog variables.
    bool variableFunctions()
    {
        CDaoUserRecordset* set = m_doc.recordset(TabAmib);
        // Ends when the requested number is reached or the analog variables run out, so the total
        // can stay below the request.
        for (std::size_t i = 0; i < m_analog.size() && m_counts->functionGroups < m_size.functionGroups; ++i) {
            svAMIB analog;
            if (!ok(set->Read(m_analog[i], &analog)))
                return false;
            analog.FktID = function(QStringLiteral("A%1;K5;").arg(m_analog[i / 2]), QStringLiteral("S%1;").arg(pick(m_strings, i)));
            // The row was read back complete and is written under its own id, so the variable
            // keeps its other values and gains only the function group.
            if (!analog.FktID || !ok(set->Write(analog.CommonID, &analog)))
                return false;
        }
        return true;
    }

    bool messages()
    {
        for (int i = 0; i < m_size.errorMessages; ++i) {
            svERRORMSG m;
            m.CommonID = newId();
            m.Name = QStringLiteral("Error_%1").arg(i);
            m.TextID = text(TabErrorMsgText, m.Name, 1);
            m.PVID = pick(m_pcs, std::size_t(i));
            // Error numbers count from 1, while the names count from 0. The bit below moves on
            // once each connection has had a message: with 10 connections, messages 0 to 9 take
            // bit 0, 10 to 19 take bit 1, and message 160 starts at bit 0 again.
            m.ErrorNumber = qint16(i + 1);
            // One bit of the connection's word per message.
            if (!m_pcs.empty())
                m.BitOffset = i / int(m_pcs.size()) % 16;
            // Every fourth message refers to a list of one analog and one digital variable. The
            // row is new on each pass, so the others keep the default.
            if (i % 4 == 0)
                m.DDIBID = mibList({{'A', pick(m_analog, std::size_t(i))}, {'D', pick(m_digital, std::size_t(i))}});
            if (!m.TextID || !put('E', m))
                return false;
        }
        for (int i = 0; i < m_size.statusMessages; ++i) {
            svSTATUSMSG m;
            m.CommonID = newId();
            m.Name = QStringLiteral("Status_%1").arg(i);
            m.TextID = text(TabStatusMsgText, m.Name, 1);
            // Shifted by 7, so a status message generally starts from another connection than the
            // error message of the same number.
            m.PVID = pick(m_pcs, std::size_t(i + 7));
            if (!m.TextID || !put('F', m))
                return false;
        }
        return true;
    }

    bool keysAndCollections()
    {
        for (int i = 0; i < m_size.functionKeys; ++i) {
            svFASTKEY key;
            key.CommonID = newId();
            key.Name = QStringLiteral("Key_%1").arg(i);
            key.FKeyID = pick(m_pcs, std::size_t(i));
            if (!put('M', key))
                return false;
        }
        for (int i = 0; i < m_size.collections; ++i) {
            svCOLLECTION c;
            c.CommonID = newId();
            c.Name = QStringLiteral("Collection_%1").arg(i);
            // Each collection lists one analog variable and one text list. Steps of 31 spread the
            // collections over the analog variables.
            c.MIBListID = mibList({{'A', pick(m_analog, std::size_t(31 * i))}, {'T', pick(m_textLists, std::size_t(i))}});
            if (!c.MIBListID || !ok(m_doc.recordset(TabCollection)->Write(0, &c)))
                return false;
        }
        return true;
    }

    bool finish()
    {
        // A reference to the document's own information, so the open document and the stored row
        // get the same values.
        svCommon& info = m_doc.projectInfo();
        info.StartPageID = m_firstPage;
        info.ErrorPageID = m_firstPage;
        // Saved after the last newId(), so that objects added later continue behind the generated
        // ones and do not reuse their ids.
        info.MasterID = m_next;
        return ok(m_doc.GetProjectInfoSet()->Write(-2, &info));
    }

    CVisuDoc& m_doc;
    const GeneratedProjectSize& m_size;
    qint32 m_next;
    QString m_projectFolder;
    // Ids in the order of writing: entry i belongs to the variable whose name carries the number i
    // + 1.
    std::vector<qint32> m_analog, m_digital, m_strings;
    std::vector<qint32> m_pcs, m_textLists, m_graphicLists, m_barGraphs, m_basePages;
    std::vector<QString> m_groups;
    // The id of page 0, used as start page and error page; it stays 0 when no pages are requested.
    qint32 m_firstPage = 0;
    GeneratedProjectCounts* m_counts = nullptr;
};

}  // namespace

// Both error and counts may be null. On failure the result is false and counts is left untouched,
// but the database file may already exist.
bool BuildGeneratedProject(const QString& databasePath, const QString& deviceFolder, const GeneratedProjectSize& size,
                       QString* error, GeneratedProjectCounts* counts)
{
    const QFileInfo database(databasePath);
    if (!QDir().mkpath(database.absolutePath()))
        return fail(error, QStringLiteral("cannot make the folder %1").arg(database.absolutePath()));
    // The project folder lies beside the database and has its name without the last ending. An old
    // folder is removed with its contents, so pictures of an earlier run do not mix with the new
    // ones.
    const QString projectFolder = database.absolutePath() + u'/' + database.completeBaseName();
    if (QFileInfo::exists(projectFolder))
        removeTree(projectFolder);

    std::unique_ptr<dao::Database> db;
    // A result of 1 means success, unlike the recordsets, where it is 0.
    if (NewProjekt(database.absoluteFilePath(), db) != 1 || !db)
        return fail(error, QStringLiteral("cannot create %1").arg(databasePath));
    {
        // The inner block ends this recordset before the database is handed over to the document
        // below. The panel model has to be stored first, because the document is loaded from this
        // information.
        CDaoUserRecordset info(VCOMMON_Def, db.get());
        svCommon common;
        if (info.Read(-2, &common) != 0)
            return fail(error, QStringLiteral("no project information in %1").arg(databasePath));
        common.TargetDLL = Library;
        common.TargetDevice = Model;
        common.LanguageID = 1;
        common.ToolVersion = QStringLiteral("2.0.0");
        if (info.Write(-2, &common) != 0)
            return fail(error, QStringLiteral("cannot write the project information"));
    }

    CVisuDoc doc(deviceFolder);
    if (!doc.AttachProject(std::move(db)))
        return fail(error, QStringLiteral("cannot load %1 as a project").arg(databasePath));
    // The project can load although the device folder lacks the panel model, so this is checked
    // separately, before anything is generated.
    if (!doc.currentDevice())
        return fail(error, QStringLiteral("the panel model %1 of %2 is not in %3").arg(Model, Library, deviceFolder));

    GeneratedProjectCounts made;
    // One transaction spans the whole run, so the many rows are committed together or, after a
    // failed step, not at all. Being declared after the document, it is also destroyed before it.
    dao::Transaction transaction(*doc.GetDatabase());
    if (!transaction.isActive() || !Writer(doc, size, projectFolder).run(made))
        return fail(error, QStringLiteral("cannot write the objects of %1").arg(databasePath));
    if (!transaction.commit())
        return fail(error, QStringLiteral("cannot commit %1: %2").arg(databasePath, transaction.error().message));
    // Handed over only after the commit, so a caller never gets counts for rows that were not
    // stored.
    if (counts)
        *counts = made;
    return true;
}
