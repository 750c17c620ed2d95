#include "ListDefaults.h"

// clang-format off
const sListDefault c_ListDefaults[kListDefaultCount] = {
    {1, "VERRORMSG", 10, 'H', 0, 0,
     "[Name],[Group1],[PVID],[BitOffset],[FktID],[TextID],[ErrorNumber],[Prio],[Comment],[HelpID],",
     "Name,Group,Connection,Bit,Function,Text,Number,Priority,Comment,Help page,",
     "80,80,120,0,80,80,0,0,120,-1,", "0,0,100,5000,400,E00,0,0,0,600,"},
    {2, "VSTATUSMSG", 10, 'H', 0, 0,
     "[Name],[Group1],[PVID],[BitOffset],[FktID],[TextID],[ErrorNumber],[Prio],[Comment],[HelpID],",
     "Name,Group,Connection,Bit,Function,Text,Number,Priority,Comment,Help page,",
     "80,80,120,0,80,80,0,0,120,-1,", "0,0,100,5000,400,D00,0,0,0,600,"},
    {3, "VSYSTEMMSG", 7, 'H', 0, 0, "[Name],[Group1],[FktID],[TextID],[Prio],[Comment],[HelpID],",
     "Name,Group,Function,Text,Priority,Comment,Help page,", "80,80,80,80,0,120,-1,", "0,0,400,C00,0,0,600,"},
    {4, "VDMIB", 7, 'H', 0, 0, "[Name],[Group1],[PVID],[FktID],[Text_0ID],[Text_1ID],[Comment],",
     "Name,Group,Connection,Function,Text 0,Text 1,Comment,", "80,80,120,80,60,60,120,", "0,0,100,400,B00,B00,0,"},
    {5, "VAMIB", 9, 'H', 0, 0, "[Name],[Group1],[PVID],[FktID],[Type],[Oplaus],[Uplaus],[DefVal],[Comment],",
     "Name,Group,Connection,Function,Type,Upper limit,Lower limit,Default,Comment,", "80,80,120,80,0,0,0,0,120,",
     "0,0,100,400,700,300,300,8000,0,"},
    {6, "VSMIB", 7, 'H', 0, 0, "[Name],[Group1],[PVID],[FktID],[Length],[DefStr],[Comment],",
     "Name,Group,Connection,Function,Length,Default,Comment,", "80,80,120,80,0,80,120,", "0,0,100,400,0,0,0,"},
    {7, "VCURVE", 6, 'H', 0, 0, "[Name],[Group1],[PV1ID],[MibID1],[BufferSize],[Comment],",
     "Name,Group,Connection,Variable,Buffer,Comment,", "80,80,120,80,0,120,", "0,0,100,200,0,0,"},
    {8, "VLNGUDEFTAB", 15, 'H', 0, 0,
     "[Name],[State],[PromID],[Font1],[Width1],[Height1],[Font2],[Width2],[Height2],[Font3],[Width3],[Height3],"
     "[Font4],[Width4],[Height4],",
     "Name,State,PromID,Font 1,Width 1,Height 1,Font 2,Width 2,Height 2,Font 3,Width 3,Height 3,Font 4,Width 4,"
     "Height 4,",
     "80,0,0,0,0,0,0,0,0,0,0,0,0,0,0,", "0,3000,0,0,0,0,0,0,0,0,0,0,0,0,0,"},
    {9, "VFTAST", 9, 'H', 0, 0,
     "[State],[Name],[Group1],[MenuKey],[FktID],[SoftKeyID],[DarkID],[Comment],[HelpID],",
     "State,Name,Group,Menu key,Function,Softkeys,Condition,Comment,Help page,", "14,80,80,0,80,0,0,120,-1,",
     "4000,0,0,E000,400,3000,3000,0,600,"},
    {10, "VTMIB", 4, 'H', 0, 0, "[Name],[Group1],[Number],[Comment],", "Name,Group,Number,Comment,", "80,80,0,120,",
     "0,0,0,0,"},
    {11, "VGMIB", 4, 'H', 0, 0, "[Name],[Group1],[Number],[Comment],", "Name,Group,Number,Comment,", "80,80,0,120,",
     "0,0,0,0,"},
    {12, "VBMIB", 3, 'H', 0, 0, "[Name],[Group1],[Comment],", "Name,Group,Comment,", "80,80,120,", "0,0,0,"},
    {13, "VHMIB", 3, 'H', 0, 0, "[Name],[Group1],[Comment],", "Name,Group,Comment,", "80,80,120,", "0,0,0,"},
    {14, "VPC", 5, 'H', 0, 0, "[Name],[Group1],[PcInfo],[DriverInfo],[Comment],",
     "Name,Group,Connection,Driver,Comment,", "80,80,120,80,120,", "0,0,0,0,0,"},
    {15, "VDRIVER", 6, 'H', 0, 0, "[Name],[Group1],[PortID],[StationCount],[CycleTime],[Comment],",
     "Name,Group,Port,Stations,Cycle,Comment,", "80,80,80,0,0,120,", "0,0,500,0,0,0,"},
    {16, "VSTATION", 9, 'H', 0, 0,
     "[StationNo],[Name],[Group1],[PcInfo],[StationNo],[LineNo],[LinkNo],[DataMaster],[Comment],",
     "State,Name,Group,Connection,Station,Line,Link,Master,Comment,", "14,80,80,120,0,0,0,0,120,",
     "7000,0,0,0,6000,0,0,0,0,"},
    {17, "VFASTKEY", 7, 'H', 0, 0, "[Name],[Group1],[FktID],[Key],[FKeyID],[LedID],[Comment],",
     "Name,Group,Function,Key,Key bit,LED bit,Comment,", "80,80,80,0,120,120,120,", "0,0,400,D000,100,100,0,"},
    {18, "VFTAST", 3, 'H', 0, 0, "[Name],[Group1],[Comment],", "Name,Group,Comment,", "80,80,120,", "0,0,0,"},
    {19, "VRECIPE", 6, 'H', 0, 0, "[Name],[Group1],[Number],[Count],[DemandBitPCID],[Comment],",
     "Name,Group,Number,Count,Demand bit,Comment,", "80,80,0,0,120,120,", "0,0,0,0,100,0,"},
    {20, "VPRINTRECORD", 6, 'H', 0, 0, "[Name],[Group1],[Columns],[Lines],[Border],[Comment],",
     "Name,Group,Columns,Lines,Border,Comment,", "80,80,0,0,0,120,", "0,0,0,0,0,0,"},
    {21, "VGROUP", 2, 'H', 0, 0, "[Name],[Comment],", "Name,Comment,", "100,120,", "0,0,"},
    {22, "VCOLLECTION", 3, 'H', 0, 0, "[Name],[Group1],[Comment],", "Name,Group,Comment,", "100,100,120,", "0,0,0,"},
    {23, "VDMIB", 4, 'H', 0, 0, "[Name],[Group1],[Text_0ID],[Comment],", "Name,Group,Text,Comment,", "80,80,60,120,",
     "0,0,B00,0,"},
    {24, "VPMIB", 4, 'H', 0, 0, "[Name],[Group1],[Comment],[FktParameter],", "Name,Group,Comment,Parameter,",
     "80,80,80,80,", "0,0,0,0,"},
};
// clang-format on

const sListDefault* FindListDefault(int number)
{
    for (const sListDefault& entry : c_ListDefaults)
        if (entry.CommonID == number)
            return &entry;
    return nullptr;
}
