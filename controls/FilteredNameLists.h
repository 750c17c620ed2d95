#pragma once
// Name lists that offer only part of a table to a picker: collections of some element
// types, graphic lists of one state, digital variables with or without the special
// function, pages of one kind, print records of one kind, text lists or semigraphic
// objects. Entry 0 is the empty name with id 0; then the rows that pass, in table
// order. A list is bound once and read again only when one of its tables changed, which
// shows what reading at every request would show without rescanning per combo box.
#include "CNameList.h"

#include <QByteArray>

#include <vector>

namespace dao {
class Statement;
}

class CFilteredListBase : public CNameList {
public:
    // -1 unbound, else 0; reads when bound and a table changed since the last read.
    int GetList() override;
    // Exact name (letter case counts) from entry 0 on: 0 found (GetLastFoundID), 1 not.
    int Find(const QString& name, RecordRef record) override;
    using CNameList::Find;
    // Reads the rows now.
    void OnUpdate() override;

protected:
    // Binds in state -2 only: the listed table first, then tables the filter reads.
    bool bindTables(dao::Database* db, std::initializer_list<const TableDefinition*> tables);
    // Selects (id, name) of the passing rows in table order; values bound in bindValues.
    virtual QByteArray query() const = 0;
    virtual void bindValues(dao::Statement&) const {}

private:
    bool anyTableChanged() const;

    std::vector<const TableDefinition*> m_tables;
    std::vector<quint64> m_seenChanges;
};

// Collections (VCOLLECTION) whose [DefaultType] letter occurs in the filter text.
class CRecordNameList : public CFilteredListBase {
public:
    void Bind(dao::Database* db, const QString& filter);

protected:
    QByteArray query() const override;
    void bindValues(dao::Statement& st) const override;

private:
    QString m_filter;
};

// Graphic lists (VGMIB) of one [State]; Find searches the table itself, letter case
// ignored.
class CObjectNameList : public CFilteredListBase {
public:
    void Bind(dao::Database* db, int state);
    int Find(const QString& name, RecordRef record) override;
    using CNameList::Find;

protected:
    QByteArray query() const override;
    void bindValues(dao::Statement& st) const override;

private:
    int m_value = 0;
};

// Digital variables (VDMIB). Mode 1: those whose function (the first VFUNCT row under
// their [FktID]) has code 8449; any other mode: the others, a function id naming no row
// included.
class CDigitalNameList : public CFilteredListBase {
public:
    static constexpr int SpecialFunction = 8449;
    void Bind(dao::Database* db, int mode);

protected:
    QByteArray query() const override;

private:
    int m_mode = 0;
};

// Pages (VFTAST) of one [State], and with a mask only those whose [Flags] share a bit.
class CFilteredNameList : public CFilteredListBase {
public:
    void Bind(dao::Database* db, int state, int flagMask);

protected:
    QByteArray query() const override;
    void bindValues(dao::Statement& st) const override;

private:
    int m_pageState = 0;
    int m_mask = 0;
};

// Print records (VPRINTRECORD) whose [State] bit 0 equals the value.
class CTypedNameList : public CFilteredListBase {
public:
    void Bind(dao::Database* db, int value);

protected:
    QByteArray query() const override;
    void bindValues(dao::Statement& st) const override;

private:
    int m_value = 0;
};

// Text lists (VTMIB) by their first entry (VTMIBTAB): kind 0 lists those whose first
// entry is a character entry ([State] 10, semigraphic objects), any other kind those
// whose first entry is another one. A list without entries is never listed.
class CTextKindNameList : public CFilteredListBase {
public:
    static constexpr int CharacterEntry = 10;
    void Bind(dao::Database* db, int kind);

protected:
    QByteArray query() const override;

private:
    int m_kind = 0;
};
