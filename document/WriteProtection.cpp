/*
 * Keeps the set of write-protected documents by address only; marking a null document does
 * nothing, and asking about one gives false.
 */
#include "WriteProtection.h"

#include <QSet>

namespace {

QSet<const FrameDocument*>& marked()
{
    static QSet<const FrameDocument*> documents;
    return documents;
}

}  // namespace

bool IsWriteProtected(const FrameDocument* document) { return document && marked().contains(document); }

void SetWriteProtected(const FrameDocument* document, bool on)
{
    if (on && document)
        marked().insert(document);
    else
        marked().remove(document);
}
