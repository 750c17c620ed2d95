#pragma once
// The process-wide table behind every CPlcDriverList (this library's own view of it).
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"

#include <memory>
#include <vector>

namespace plcdrivers {

struct Table {
    std::vector<std::unique_ptr<sPlcDriverEntry>> entries;
    // One binding per registered file; its entries point to it.
    std::vector<std::unique_ptr<CPlcDriverDll>> bindings;
    std::unique_ptr<CPlcDriverDll> defaultBinding;
    qint16 instances = 0;
};

Table& table();
// The table, the use counts and the listing cursor are unguarded: GUI thread only.
void assertGuiThread();
// Ends a listing under way without switching any plug-in back (the table is going).
void forgetListing();

}  // namespace plcdrivers
