/*
 * Sorts the arguments into known flags and one file name. Each argument is classified by IsFlag
 * and stored by ParseParam; fields keep their defaults when nothing matches.
 */
#include "CVisuCommandLineInfo.h"

#include <QFileInfo>

bool CVisuCommandLineInfo::IsFlag(const QString& argument, QString* flag)
{
    // A lone '-' or '/' has no flag text and counts as a file name.
    if (argument.size() < 2)
        return false;
    const QChar lead = argument.front();
    const QString rest = argument.mid(1);
    // So "/nobanner" is a flag, while "/home/demo.mdb" is a path because of its second '/'.
    const bool isFlag = lead == u'-' || (lead == u'/' && !rest.contains(u'/') && !QFileInfo::exists(argument));
    if (isFlag && flag)
        *flag = rest;
    return isFlag;
}

void CVisuCommandLineInfo::ParseCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString flag;
        const bool isFlag = IsFlag(arguments.at(i), &flag);
        ParseParam(isFlag ? flag : arguments.at(i), isFlag, i + 1 == arguments.size());
    }
}

void CVisuCommandLineInfo::ParseParam(const QString& param, bool isFlag, bool)
{
    if (isFlag) {
        if (param.compare(u"nobanner", Qt::CaseInsensitive) == 0)
            m_bNoBanner = 1;
        else if (param.compare(u"outputfile::on", Qt::CaseInsensitive) == 0)
            m_nOutputFile = 1;
        else if (param.compare(u"outputfile::off", Qt::CaseInsensitive) == 0)
            m_nOutputFile = 0;
        // Other flags mean nothing to this program.
        return;
    }
    // The first name wins and later ones are ignored; with the output flags the last one wins.
    if (m_strFileName.isEmpty())
        m_strFileName = param;
}
