/*
 * Keeps the program's project info reader and falls back to one that reports failure, so callers
 * get a usable reference even before one is installed.
 */
#include "ProjectInfoReader.h"

namespace {

class NoPreview final : public ProjectInfoReader {
public:
    bool ReadProjectInfo(const QString&, ProjectPreview*) override { return false; }
};

NoPreview g_noPreview;
ProjectInfoReader* g_reader = nullptr;

}  // namespace

ProjectInfoReader& projectInfoReader() { return g_reader ? *g_reader : g_noPreview; }

// The reader is not owned and must outlive its use; null restores the fallback.
void setProjectInfoReader(ProjectInfoReader* reader) { g_reader = reader; }
