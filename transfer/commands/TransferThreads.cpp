#include "TransferThreads.h"

TransferThreads& transferThreads()
{
    static TransferThreads threads;
    return threads;
}
