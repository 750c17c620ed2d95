#pragma once
// One apply of a sheet as a whole: every row and every use counter it writes lands, or
// none does. The scope is a (nestable) savepoint of the project database; the use-count
// buffers of the pages are rolled back with it, so that a failed store leaves no new row
// and no moved counter and the sheet can be applied again.
//
//     SheetStoreScope scope(doc, {&basicUses});
//     if (!scope.isActive() || storeEverything() != 0) return 0;   // rolled back
//     return scope.commit() ? 1 : 0;
#include <initializer_list>
#include <vector>

class CUpdateUseCount;
class CVisuDoc;
namespace dao {
class Transaction;
}

class SheetStoreScope {
public:
    SheetStoreScope(CVisuDoc* doc, std::initializer_list<CUpdateUseCount*> buffers);
    ~SheetStoreScope();
    SheetStoreScope(const SheetStoreScope&) = delete;
    SheetStoreScope& operator=(const SheetStoreScope&) = delete;

    bool isActive() const;
    // Commits the buffers' noted releases and the savepoint; false when that failed (all
    // rolled back then).
    bool commit();
    void rollback();

private:
    CVisuDoc* m_doc;
    std::vector<CUpdateUseCount*> m_buffers;
    dao::Transaction* m_tx = nullptr;
    bool m_done = false;
};
