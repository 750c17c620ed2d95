/*
 * Fills an open project with objects that refer to one another, in stages inside one transaction.
 * Each stage keeps the ids that later stages need, and those pick from them by index, so the order
 * of the calls in run() matters: variables need connections and digital texts, bars need analog
 * variables, and pages need lists, variables and bars. The references follow from the loop
 * counters, not from chance, so equal sizes give the same pattern of links. Writes report to
 * note(), which counts rows and remembers a failure until run() looks at it.
 */
#include "LargeProject.h"

#include <vector>

namespace {

// One instance serves one run: the id vectors and the row count grow as it goes and are not reset.
class Generator {
public:
    Generator(FixtureProject& project, const LargeProjectSize& size) : p(project), n(size) {}

    long run()
    {
        // One transaction for all rows spares SQLite a commit for each of them.
        dao::Transaction tx(p.db());
        if (!tx.isActive())
            return -1;
        connections();
        texts();
        lists();
        variables();
        bars();
        pages();
        messages();
        keysAndCollections();
        // The failure flag is tested before the commit, so a project with a failed write is not
        // committed.
        if (failed || !tx.commit())
            return -1;
        return rows;
    }

private:
    template <class Row>
    long object(int code, Row row)
    {
        // A negative id is returned like any other and may be stored in later rows; the stages
        // need no checks of their own because note() has made run() answer -1.
        const long id = p.addObject(code, std::move(row));
        note(id);
        return id;
    }
    template <class Row>
    void child(int code, Row row)
    {
        note(p.addChild(code, std::move(row)));
    }
    long text(int code)
    {
        const long id = p.addText(code);
        note(id);
        return id;
    }
    void note(long result)
    {
        if (result < 0)
            failed = true;
        // Failed writes are counted too, which does not show, since the count is returned only
        // when there were none.
        ++rows;
    }
    template <class T>
    static const T& pick(const std::vector<T>& from, long i)
    {
        // The index wraps round: with 500 entries, 1203 picks entry 203. The vector must not be
        // empty, as the remainder by zero is undefined.
        return from[std::size_t(i) % from.size()];
    }
    long function(const QString& parameters)
    {
        // The returned id is the owner id that the function row carries as its parent, not an id
        // of the row itself; callers store it in their FktID.
        const long owner = p.newId();
        svFUNCT f;
        f.ParentID = qint32(owner);
        f.FktParameter = parameters;
        child(131, f);
        return owner;
    }
    long mibList(std::initializer_list<std::pair<quint8, long>> entries)
    {
        const long owner = p.newId();
        qint16 index = 0;
        for (auto [kind, id] : entries) {
            svMibList e;
            e.ParentID = qint32(owner);
            // Entries are numbered from 1 in the order given, all under the one owner id that is
            // returned.
            e.Index = ++index;
            e.MibType = kind;
            e.MibID = qint32(id);
            child(130, e);
        }
        return owner;
    }

    void connections()
    {
        for (int i = 0; i < n.connections; ++i) {
            svPC pc;
            pc.Name = QStringLiteral("PC_%1").arg(i);
            pcs.push_back(object('U', pc));
        }
    }
    void texts()
    {
        for (int i = 0; i < n.pages; ++i)
            headlines.push_back(text('h'));
        for (int i = 0; i < 1000; ++i)
            digitalTexts.push_back(text('d'));
        for (int i = 0; i < n.errorMessages; ++i)
            errorTexts.push_back(text('e'));
        for (int i = 0; i < n.statusMessages; ++i)
            statusTexts.push_back(text('s'));
    }
    void lists()
    {
        for (int i = 0; i < n.textLists; ++i) {
            // The id is drawn before the list exists, because the entries carry it as their parent
            // and the list row, written last, points to it through IndexID.
            const long index = p.newId();
            for (int k = 0; k < n.textsPerList; ++k) {
                svTMIBTAB entry;
                entry.ParentID = qint32(index);
                // Each entry spans a single value: entry 3 runs from 3 to 3.
                entry.First = entry.Last = qint16(k);
                entry.IndexID = qint32(text('t'));
                child(142, entry);
            }
            svTMIB list;
            list.Name = QStringLiteral("TextList_%1").arg(i);
            list.IndexID = qint32(index);
            textLists.push_back(object('T', list));
        }
        for (int i = 0; i < n.graphicLists; ++i) {
            svGMIB list;
            list.Name = QStringLiteral("GraphicList_%1").arg(i);
            graphicLists.push_back(object('G', list));
        }
    }
    void variables()
    {
        for (int i = 0; i < n.analog; ++i) {
            svAMIB a;
            a.Name = QStringLiteral("Analog_%1").arg(i);
            a.PVID = qint32(pick(pcs, i));
            // References go only to variables already written, as an id joins the vector at the
            // end of its turn: variable 40 names variable 20. Variable 0 is left out because the
            // vector is still empty then.
            if (i > 0 && i % 10 == 0)
                a.FktID = qint32(function(QStringLiteral("A%1;K5;").arg(analog[std::size_t(i / 2)])));
            // Variable 75 gets a record on variable 74 whose list holds variable 25.
            if (i > 0 && i % 25 == 0) {
                const long mux = p.newId();
                svMULTIPLEX m;
                m.ParentID = qint32(mux);
                m.MibType = 'A';
                m.MibID = qint32(analog[std::size_t(i - 1)]);
                m.MuxTabID = qint32(mibList({{'A', analog[std::size_t(i / 3)]}}));
                child(132, m);
                a.MultiplexID = qint32(mux);
            }
            // Variable 70 takes variable 10 here. The three conditions are independent of one
            // another, so variable 350 meets them all.
            if (i > 0 && i % 7 == 0) {
                a.OplType = 'A';
                a.Oplaus = QStringLiteral("A%1").arg(analog[std::size_t(i / 7)]);
            }
            analog.push_back(object('A', a));
        }
        for (int i = 0; i < n.digital; ++i) {
            svDMIB d;
            d.Name = QStringLiteral("Digital_%1").arg(i);
            d.PVID = qint32(pick(pcs, i));
            // Each variable takes two neighbouring texts of the 1000: variable 3 takes 6 and 7,
            // and variable 500 starts again at 0 and 1.
            d.Text_0ID = qint32(pick(digitalTexts, 2 * i));
            d.Text_1ID = qint32(pick(digitalTexts, 2 * i + 1));
            digital.push_back(object('D', d));
        }
        for (int i = 0; i < n.strings; ++i) {
            svSMIB s;
            s.Name = QStringLiteral("String_%1").arg(i);
            s.PVID = qint32(pick(pcs, i));
            strings.push_back(object('S', s));
        }
    }
    void bars()
    {
        for (int i = 0; i < n.barGraphs; ++i) {
            const long scale = p.newId();
            svSCAL s;
            s.ParentID = qint32(scale);
            s.ScalOplType = 'A';
            // The step of 13 spreads the scales over the variables: bars 0, 1 and 2 name analog
            // variables 0, 13 and 26, as far as there are that many.
            s.ScalOpl = QStringLiteral("A%1").arg(pick(analog, 13 * i));
            s.ScalUplType = 'K';
            s.ScalUpl = QStringLiteral("K1000");
            child(135, s);
            svBMIB b;
            b.Name = QStringLiteral("Bar_%1").arg(i);
            b.ScalID = qint32(scale);
            barGraphs.push_back(object('B', b));
        }
    }
    void pages()
    {
        // One page in twenty is a base page, and at least one: 100 pages give 5, 10 pages give 1.
        // They come first, so that the other pages find basePages filled.
        const int bases = std::max(1, n.pages / 20);
        std::vector<long> basePages;
        // Runs on across the pages, so that a page continues the sequence of fields where the last
        // one stopped.
        long field = 0;
        for (int i = 0; i < n.pages; ++i) {
            svFTAST page;
            page.Name = QStringLiteral("Page_%1").arg(i);
            page.HeadlineID = qint32(headlines[std::size_t(i)]);
            const bool base = i < bases;
            page.State = base ? 96 : 0;
            if (!base) {
                page.BPageID = qint32(pick(basePages, i));
                // With 5 base pages, page 7 has base page 2 as its BPageID and names base page 3
                // in its function; with a single base page both are the same.
                page.FktID = qint32(function(QStringLiteral("A%1;D%2;P%3;")
                                                 .arg(pick(analog, i))
                                                 .arg(pick(digital, i))
                                                 .arg(pick(basePages, i + 1))));
            }
            const long items = p.newId();
            for (int k = 0; k < n.fieldsPerPage; ++k, ++field) {
                svFIELD f;
                // The item below finds its field through this owner id, so each field gets a new
                // one.
                f.ParentID = qint32(p.newId());
                // Ten fields in a row give one text list, one graphic list, one bar graph, two
                // digital variables, one string and four analog variables.
                switch (field % 10) {
                case 0: f.Display = 7; f.SymLstID = qint32(pick(textLists, field)); break;
                case 1: f.Display = 8; f.SymLstID = qint32(pick(graphicLists, field)); break;
                case 2: f.Display = 9; f.SymLstID = qint32(pick(barGraphs, field)); break;
                case 3: case 4: f.MibType = 'D'; f.MibID = qint32(pick(digital, field)); break;
                case 5: f.MibType = 'S'; f.MibID = qint32(pick(strings, field)); break;
                default: f.MibType = 'A'; f.MibID = qint32(pick(analog, field)); break;
                }
                child(141, f);
                svDDIB item;
                item.ParentID = qint32(items);
                item.FieldID = f.ParentID;
                child(144, item);
            }
            page.DDIBID = qint32(items);
            // Pages 0, 10, 20 and so on get a condition, base pages included; that of page 20 uses
            // digital variable 20 and analog variable 23, if the vectors reach that far.
            if (i % 10 == 0) {
                const long conditions = p.newId();
                svCondition c;
                c.ParentID = qint32(conditions);
                c.MibType = 'D';
                c.MibID = qint32(pick(digital, i));
                c.MibType1 = 'A';
                c.Mib1 = QStringLiteral("A%1").arg(pick(analog, i + 3));
                c.MibType2 = 'K';
                c.Mib2 = QStringLiteral("K1");
                child(133, c);
                page.DarkID = qint32(conditions);
            }
            // The page is written after its function, items and conditions, so their ids go in
            // with the row and nothing has to be updated later.
            const long id = object('P', page);
            // Ids of other pages are not kept, since no later reference needs them.
            if (base)
                basePages.push_back(id);
        }
    }
    void messages()
    {
        for (int i = 0; i < n.errorMessages; ++i) {
            svERRORMSG m;
            m.Name = QStringLiteral("Error_%1").arg(i);
            // texts() made exactly one text for each message, so the index needs no wrapping.
            m.TextID = qint32(errorTexts[std::size_t(i)]);
            m.PVID = qint32(pick(pcs, i));
            // Messages 0, 4, 8 and so on get a list of two entries, one analog and one digital
            // variable.
            if (i % 4 == 0)
                m.DDIBID = qint32(mibList({{'A', pick(analog, i)}, {'D', pick(digital, i)}}));
            object('E', m);
        }
        for (int i = 0; i < n.statusMessages; ++i) {
            svSTATUSMSG m;
            m.Name = QStringLiteral("Status_%1").arg(i);
            m.TextID = qint32(statusTexts[std::size_t(i)]);
            // The offset shifts status messages against error messages of the same number: with
            // 500 connections, message 495 uses connection 2.
            m.PVID = qint32(pick(pcs, i + 7));
            object('F', m);
        }
    }
    void keysAndCollections()
    {
        for (int i = 0; i < n.functionKeys; ++i) {
            svFASTKEY key;
            key.Name = QStringLiteral("Key_%1").arg(i);
            key.FKeyID = qint32(pick(pcs, i));
            key.FktID = qint32(function(QStringLiteral("S%1;").arg(pick(strings, i))));
            object('M', key);
        }
        for (int i = 0; i < n.collections; ++i) {
            svCOLLECTION c;
            c.Name = QStringLiteral("Collection_%1").arg(i);
            // Collections 0, 1 and 2 take analog variables 0, 31 and 62, wrapping at the end,
            // beside text lists 0, 1 and 2.
            c.MIBListID = qint32(mibList({{'A', pick(analog, 31 * i)}, {'T', pick(textLists, i)}}));
            object('N', c);
        }
    }

    FixtureProject& p;
    LargeProjectSize n;
    long rows = 0;
    bool failed = false;
    // Ids stand in the order of creation, so position i belongs to the object numbered i; the
    // direct indexing above relies on this.
    std::vector<long> pcs, headlines, digitalTexts, errorTexts, statusTexts, textLists, graphicLists;
    std::vector<long> analog, digital, strings, barGraphs;
};

}  // namespace

// Answers the number of rows written, or -1 when the transaction did not start, a write failed or
// the commit failed.
long GenerateLargeProject(FixtureProject& project, const LargeProjectSize& size)
{
    return Generator(project, size).run();
}

bool ResetUseCounters(FixtureProject& project)
{
    // The first statement that fails ends the loop; the tables before it have had their update by
    // then.
    for (const char* table : {"VAMIB", "VDMIB", "VSMIB", "VTMIB", "VGMIB", "VBMIB", "VFTAST", "VPC",
                              "VCOLLECTION", "VHEADLINE_TEXT", "VDMIB_TEXT", "VTMIB_TEXT", "VERRORMSG_TEXT",
                              "VSTATUSMSG_TEXT"}) {
        dao::Error error;
        if (!project.db().execute(QByteArray("UPDATE ") + table + " SET UseCount = 0", &error))
            return false;
    }
    return true;
}
