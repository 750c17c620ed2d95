/*
 * Collects files under stored names and builds the archive in one go when it is closed. create()
 * opens the libzip handle, addFile() only queues pairs of source and name, and close() hands the
 * queue to libzip, which reads and compresses the sources inside zip_close. A new create() and the
 * destructor both discard whatever was not closed, so a writer holds one archive at a time.
 */
#include "ZipWriter.h"

#include "ArchiveNames.h"

#include <QFile>

#include <zip.h>

#include <sys/stat.h>

#include <cerrno>

namespace {

// Lives on the stack of close(), which is long enough because libzip calls back only within
// zip_close. The last values start at -1 so that the first report gets through.
struct ProgressState {
    const ArchiveProgress* progress = nullptr;
    const QList<QString>* names = nullptr;
    int lastPercent = -1;
    int lastIndex = -1;
};

// libzip reports the whole write as a fraction; each entry takes an equal share of it.
void onProgress(zip_t*, double fraction, void* user)
{
    auto* state = static_cast<ProgressState*>(user);
    const int count = int(state->names->size());
    const int percent = qBound(0, int(fraction * 100.0), 100);
    // With 4 names a fraction of 0.5 gives index 2, the third name; 1.0 would give 4 and is held
    // at 3.
    const int index = count ? qBound(0, int(fraction * count), count - 1) : -1;
    if (percent == state->lastPercent && index == state->lastIndex)
        return;
    state->lastPercent = percent;
    state->lastIndex = index;
    (*state->progress)(percent, index >= 0 ? state->names->at(index) : QString());
}

}  // namespace

ZipWriter::~ZipWriter() { discard(); }

bool ZipWriter::create(const QString& path, QString* error)
{
    discard();
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip) {
        if (error) {
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            *error = QString::fromLocal8Bit(zip_error_strerror(&e));
            zip_error_fini(&e);
        }
        return false;
    }
    m_path = path;
    return true;
}

void ZipWriter::addFile(const QString& sourcePath, const QString& storedName)
{
    m_items.append({sourcePath, storedNameForWriting(storedName)});
}

bool ZipWriter::close(const ArchiveProgress& progress, QString* error)
{
    const auto fail = [this, error](const QString& text) {
        if (error)
            *error = text;
        discard();
        return false;
    };
    if (!m_zip)
        return fail(QStringLiteral("no archive"));
    QList<QString> names;
    bool ownerOnly = false;
    for (const Item& item : m_items) {
        struct stat info;
        // Mode 0600 has no bits under 0077 and counts as owner-only; 0640 keeps 040 and does not.
        if (::stat(QFile::encodeName(item.source).constData(), &info) == 0 && (info.st_mode & 0077) == 0)
            ownerOnly = true;
        zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(item.source).constData(), 0, -1);
        if (!source)
            return fail(QString::fromLocal8Bit(zip_strerror(m_zip)));
        const QByteArray name = item.stored.toUtf8();
        const zip_int64_t index = zip_file_add(m_zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The archive takes over the source only when the add succeeds; until then it is ours
            // to free.
            zip_source_free(source);
            return fail(QString::fromLocal8Bit(zip_strerror(m_zip)));
        }
        zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
        names.append(item.stored);
    }
    ProgressState state{&progress, &names};
    if (progress)
        zip_register_progress_callback_with_state(m_zip, 0.01, onProgress, nullptr, &state);
    if (zip_close(m_zip) != 0) {
        // A failed zip_close leaves the handle open; its text is copied before discard() frees it.
        const QString text = QString::fromLocal8Bit(zip_strerror(m_zip));
        return fail(text);
    }
    // A successful zip_close has freed the handle, so discard() must not see it again.
    m_zip = nullptr;
    // An archive that holds an owner-only file (the password file) is owner-only too.
    if (ownerOnly && ::chmod(QFile::encodeName(m_path).constData(), S_IRUSR | S_IWUSR) != 0) {
        m_items.clear();
        return fail(qt_error_string(errno));
    }
    m_items.clear();
    if (progress)
        progress(100, QString());
    return true;
}

void ZipWriter::discard()
{
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_items.clear();
}
