#pragma once
// A store of named conversion table pairs in one file ("tables.aat"), plus a working pair.
// Records are 535 bytes: the mark 03 00 03, a 20-byte name (CP1252, zero padded, no
// terminator when full), table B and table A. The first position without a mark ends the list.
#include "ConvertTables.h"

#include <QString>
#include <QStringList>

class CConvertTableSet {
public:
    static constexpr int RecordSize = 535;
    static constexpr int NameSize = 20;

    // filePath: the user's table file, the only one ever written. seedPath: a shipped
    // copy that is read while the user has none and seeds it on the first save.
    explicit CConvertTableSet(QString filePath, QString seedPath = QString());

    void SetTables(const ConvertTable& tableB, const ConvertTable& tableA);
    // Resets first when the working pair holds no tables; then copies B and A out.
    void GetTables(ConvertTable* tableB, ConvertTable* tableA);
    void Reset();
    // File offset of the first record of that name (any letter case), else -1.
    qint64 Find(const QString& name) const;
    // askBeforeReplace: an existing record is replaced only when the user says yes.
    bool Save(const QString& name, bool askBeforeReplace);
    bool Load(const QString& name);
    QStringList ListNames() const;

    const QString& filePath() const { return m_filePath; }
    const QString& currentName() const { return m_currentName; }
    bool isValid() const { return m_valid; }

    // $XDG_CONFIG_HOME/vistrel/tables.aat and the copy in the program folder.
    static QString UserTablesPath();
    static QString ShippedTablesPath();

private:
    QString readPath() const;

    QString m_filePath;
    QString m_seedPath;
    QString m_currentName;
    bool m_valid = false;
    ConvertTable m_tableB{};
    ConvertTable m_tableA{};
};
