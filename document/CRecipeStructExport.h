#pragma once
// Command 33006: rebuilds the object list of the data fields (every variable object shown
// in an input field of a data page gets one VMIBLIST row under [Anker02ID] with its byte
// offset) and writes the recipe structure file "<project>.rec" from VRMIBLIST.
#include "ArrayRecords.h"

#include <QList>
#include <QString>

class CVisuDoc;

class CRecipeStructExport {
public:
    explicit CRecipeStructExport(CVisuDoc* document);

    // -1 when the project has no VDDIB table; 0 otherwise.
    int Run();

    // Splits a text built with break marks into the values of its lines.
    static QStringList SplitLines(QString text);
    // A date longer than 8 characters loses the century of its year.
    static QString ShortDate(const QString& date);

private:
    void loadList();
    void collect();
    void computeOffsets();
    void store();
    void writeFile();
    bool holds(qint32 mibId, quint8 mibType) const;

    CVisuDoc* m_doc;
    QList<svMibList> m_items;
};

// Fills the document's recipe export entry.
void installRecipeStructExport();
