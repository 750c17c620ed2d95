#pragma once
// Reads a Jet 3 or Jet 4 file with libmdb. Values are taken from the row's raw bytes, so
// that memo and OLE values come whole and dates outside libmdb's printable range survive.
#include "JetSource.h"

#include <memory>

namespace jet {

class MdbSource final : public JetSource {
public:
    // Jet 3 names are read as ISO-8859-1 (libmdb's default would turn five bytes into '?'):
    // call before the first open in the process.
    static void prepareEnvironment();
    // Null with *error when libmdb cannot open the file.
    static std::unique_ptr<MdbSource> open(const QString& path, QString* error);
    ~MdbSource() override;

    bool isJet3() const;
    bool objects(std::vector<Object>* out) override;
    bool columns(const QString& table, std::vector<Column>* out) override;
    qint64 readRows(const QString& table, const RowSink& sink) override;
    qint64 storedRowCount(const QString& table) override;
    QString error() const override { return m_error; }

private:
    struct Handle;
    explicit MdbSource(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
    QString m_error;
};

}  // namespace jet
