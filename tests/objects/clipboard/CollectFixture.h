#pragma once
// A small project written row by row, and the element sequence of a collection as short
// texts: the record code and the value of the record's first field ("23 41"), markers
// alone ("200").
#include "CClipboardData.h"
#include "ClipFixture.h"
#include "ProjectSchema.h"

#include <string>
#include <vector>

class CollectFixture : public ClipFixture {
protected:
    // Writes a row; objects by their [CommonID], child rows under a new [ID].
    template <class Row>
    void put(const TableDefinition& def, long key, Row row)
    {
        CDaoUserRecordset set(def, database());
        ASSERT_EQ(set.Write(key, &row), 0) << def.tableName().toStdString();
    }
    void analog(qint32 id, const QString& name, const QString& upper = QString(), qint32 fkt = 0)
    {
        svAMIB a;
        a.CommonID = id;
        a.Name = name;
        a.FktID = fkt;
        a.OplType = 'K';
        a.Oplaus = QStringLiteral("K0");
        a.UplType = upper.isEmpty() ? 'K' : 'A';
        a.Uplaus = upper.isEmpty() ? QStringLiteral("K100") : upper;
        put(VAMIB_Def, id, a);
    }
    void function(qint32 parent, const QString& parameter, qint16 number = 1)
    {
        svFUNCT f;
        f.ParentID = parent;
        f.FktParameter = parameter;
        f.FktID = number;
        put(VFUNCT_Def, 0, f);
    }
    void page(qint32 id, quint8 state, qint32 help = 0, qint32 base = 0)
    {
        svFTAST p;
        p.CommonID = id;
        p.Name = QStringLiteral("Page_%1").arg(id);
        p.State = state;
        p.HelpID = help;
        p.BPageID = base;
        put(VFTAST_Def, id, p);
    }
    void colour(qint32 parent)
    {
        svColor c;
        c.ParentID = parent;
        c.BgColor = 15;
        put(VCOLOR_Def, 0, c);
    }

    static std::vector<std::string> sequence(const CClipboardData& data)
    {
        std::vector<std::string> out;
        for (const sClipElement& e : data.elements()) {
            std::string s = std::to_string(e.code);
            const qsizetype bar = e.lengths.indexOf(u'|');
            if (bar > 0)
                s += ' ' + e.values.left(e.lengths.left(bar).toInt()).toStdString();
            out.push_back(s);
        }
        return out;
    }
    // The first element of that code decoded into a row.
    template <class Row>
    static Row decoded(CClipboardData& data, int code, int nth = 0)
    {
        Row row;
        for (const sClipElement& e : data.elements()) {
            if (e.code == code && nth-- == 0) {
                EXPECT_EQ(data.DecodeRecord(e.origin, &row, e), 0);
                break;
            }
        }
        return row;
    }
    int redLines() const
    {
        int n = 0;
        for (const ClipOutputLine& l : output.lines)
            n += l.bold;
        return n;
    }
    int plainLines() const { return int(output.lines.size()) - redLines(); }
};

using Seq = std::vector<std::string>;
