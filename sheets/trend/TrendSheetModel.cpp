/*
 * Moves the general page's values in and out of the trend's record and carries the sheet's command
 * through apply, switch, copy and new. Exchange only changes the record in memory; Apply is what
 * stores it. The command is held both here and in the document, and the methods that change it
 * update the two together.
 */
#include "TrendSheetModel.h"

#include "CDaoUserRecordset.h"
#include "CDrawTrend.h"
#include "CVisuDoc.h"
#include "SheetProtocol.h"
#include "TrendBits.h"
#include "TrendTexts.h"
#include "UserMessages.h"
#include "UserPrompts.h"

TrendSheetModel::TrendSheetModel(CDrawTrend& trend) : m_trend(trend)
{
    CVisuDoc* doc = trend.document();
    command = doc ? doc->currentCommand() : 0;
    openedNew = trend.trendId() == 0;
}

TrendSheetModel::General TrendSheetModel::Show(const CDrawTrend& trend)
{
    General g;
    const svHMIB& r = trend.m_rec;
    g.name = r.Name;
    g.group = r.Group1;
    g.comment = r.Comment;
    // Bit 0 has the opposite sense of the check box, so it is inverted here and again in Exchange.
    g.recordAlways = !TestBit(0, r.Attribute);
    g.swapLabels = TestBit(3, r.Attribute);
    g.grid = TestBit(7, r.Attribute);
    g.markers = TestBit(6, r.Attribute);
    g.print = TestBit(2, r.Attribute);
    return g;
}

bool TrendSheetModel::Exchange(const General& g)
{
    CVisuDoc* doc = m_trend.document();
    svHMIB& r = m_trend.m_rec;
    // Only a trend without an id is looked up, since an existing one would find its own name. Find
    // answers 0 for a match, and the record is still untouched when this returns false.
    if (m_trend.trendId() == 0 && doc) {
        // Bound as a value, so any character in the name is fine.
        if (CDaoUserRecordset* trends = doc->recordset(TabHmib)) {
            svHMIB found;
            if (trends->Find(QStringLiteral("Name"), g.name.trimmed(), &found, true) == 0) {
                DisplayUserMessage(TrendText::NameUsed, TrendText::CaptionWarning, 0, g.name.trimmed());
                return false;
            }
        }
    }
    r.Name = g.name.trimmed().left(31);
    r.Group1 = g.group;
    r.Comment = g.comment;
    // The curves are linked by the trend's own id; 0 marks a trend without curves.
    r.CurveID = m_trend.GetCurveArray().empty() ? 0 : m_trend.trendId();
    r.Attribute = SetOrClearBit(0, r.Attribute, !g.recordAlways);
    r.Attribute = SetOrClearBit(7, r.Attribute, g.grid);
    r.Attribute = SetOrClearBit(3, r.Attribute, g.swapLabels);
    r.Attribute = SetOrClearBit(6, r.Attribute, g.markers);
    r.Attribute = SetOrClearBit(2, r.Attribute, g.print);
    return true;
}

int TrendSheetModel::Apply()
{
    if (m_trend.GetCurveArray().empty())
        return 0;
    if (!m_trend.StoreToDatabase())
        return 0;
    // After the first successful store the trend exists, so the sheet carries on as if it had been
    // opened for editing. A failed store leaves the command at New.
    if (command == SheetCommand::New) {
        command = SheetCommand::Properties;
        if (CVisuDoc* doc = m_trend.document())
            doc->setCurrentCommand(SheetCommand::Properties);
    }
    openedNew = false;
    return 1;
}

// Without a change there is no question. Any answer but Yes switches without storing.
void TrendSheetModel::Switch(qint32 id, bool anyModified)
{
    bool storeFirst = false;
    if (anyModified)
        storeFirst = DisplayUserMessage(TrendText::AskStoreFirst, TrendText::CaptionWarning,
                                        MessageBox::YesNo | MessageBox::IconQuestion) == Answer::Yes;
    m_trend.SetTrendId(id, storeFirst);
}

void TrendSheetModel::CopyAs()
{
    CVisuDoc* doc = m_trend.document();
    command = SheetCommand::New;
    if (doc)
        doc->setCurrentCommand(SheetCommand::New);
    // The unique name is derived from the current one, cut to 31 characters as in Exchange.
    // Without a recordset the old name stays.
    if (CDaoUserRecordset* trends = doc ? doc->recordset(TabHmib) : nullptr)
        m_trend.m_rec.Name = trends->GetDefName(m_trend.m_rec.Name).left(31);
    // Clears the ids, so that the copy is no longer tied to the trend it came from.
    m_trend.ResetIds();
    openedNew = true;
}

// Sets only the command and the flag; the trend's record and ids are not touched here.
void TrendSheetModel::MakeNew()
{
    CVisuDoc* doc = m_trend.document();
    command = SheetCommand::New;
    if (doc)
        doc->setCurrentCommand(SheetCommand::New);
    openedNew = true;
}
