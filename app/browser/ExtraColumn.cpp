#include "ExtraColumn.h"

#include "CaseBlindLookup.h"
#include "GlobalStrings.h"
#include "PrivateProfile.h"
#include "ProjectSchema.h"
#include "ReferenceTexts.h"

#include <QRegularExpression>

namespace {

constexpr int kOpenPageFunction = 0x2101;
// The kind's name ("Page"), not the default name of a new page.
constexpr unsigned kPageCaption = 51842;
constexpr unsigned kStartNumberCaption = 8964;

qint32 number(const QString& text) { return text.toInt(); }

// The VFUNCT row of an object's function: its code, and its parameter when wanted.
bool functionOf(ReferenceTexts& lookups, qint32 functionId, int* code, QString* parameter)
{
    if (functionId <= 0)
        return false;
    const QString codeText = lookups.lookup(VFUNCT_Def, "[ParentID]", functionId, "[FktID]");
    if (codeText.isEmpty())
        return false;
    *code = number(codeText);
    if (parameter)
        *parameter = lookups.lookup(VFUNCT_Def, "[ParentID]", functionId, "[FktParameter]");
    return true;
}

}  // namespace

bool HasExtraColumn(int nodeType, int deviceFamily)
{
    return nodeType == 20 || ((nodeType == 13 || nodeType == 22) && deviceFamily == 1);
}

unsigned ExtraColumnCaption(int nodeType) { return nodeType == 20 ? kPageCaption : kStartNumberCaption; }

QString ExtraColumnText(const ExtraColumnContext& context, ReferenceTexts& lookups, qint32 key)
{
    switch (context.nodeType) {
    case 20: {
        const qint32 functionId = number(lookups.lookup(VDMIB_Def, "[CommonID]", key, "[FktID]"));
        int code = 0;
        QString parameter;
        if (!functionOf(lookups, functionId, &code, &parameter) || code != kOpenPageFunction)
            return QString();
        static const QRegularExpression pageKey(QStringLiteral("^P(-?\\d+)"));
        const QRegularExpressionMatch match = pageKey.match(parameter);
        if (!match.hasMatch())
            return QString();
        return lookups.lookup(VFTAST_Def, "[CommonID]", match.captured(1).toLongLong(), "[Name]");
    }
    case 13: {
        const qint32 indexId = number(lookups.lookup(VTMIB_Def, "[CommonID]", key, "[IndexID]"));
        if (indexId <= 0)
            return QString();
        // The number is the list's default row (State bit 0), which the text-list sheet
        // writes hidden after the entries on a text panel; the entries come first because
        // the list kinds are told apart by the first entry.
        const QString first = lookups.lookupFlagged(VTMIBTAB_Def, "[ParentID]", indexId, "[State]", 1, "[First]");
        return first.isEmpty() ? QString() : QString::number(number(first));
    }
    case 22: {
        const qint32 functionId = number(lookups.lookup(VDMIB_Def, "[CommonID]", key, "[FktID]"));
        int code = 0;
        if (functionId != 0 && functionOf(lookups, functionId, &code, nullptr) && code == kOpenPageFunction)
            return QString();
        const QString ini = resolveCaseBlind(context.projectFolder, QStringLiteral("Project.ini"));
        const int start = ini.isEmpty() ? -2
                                        : PrivateProfile(ini).getInt(QStringLiteral("Start_number_DMIB"),
                                                                     QStringLiteral("ID_%1").arg(key), -2);
        return start < 0 ? g_strNoneElement : QString::number(start);
    }
    default: return QString();
    }
}
