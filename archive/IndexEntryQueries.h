#pragma once
// The index entries a page survey reads of the rows of damaged tables, kept
// in a database file of their own beside the damaged file rather than in
// memory: the entries of a million rows whose table tree is lost would take
// gigabytes. They are read back in rowid order, a stretch at a time, so only
// the rows at hand are ever held.

#include "archive/PageSalvage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace brivna {

class Database;

class IndexEntryStore {
public:
    // The file is made at the first entry added, beside the file `path`
    // stands for under a temporary name of that file (a killed run's
    // leftover goes with the others), and removed with the store. It is no
    // step of the command's files: nothing of it is kept.
    explicit IndexEntryStore(QString path);
    ~IndexEntryStore();
    IndexEntryStore(const IndexEntryStore&) = delete;
    IndexEntryStore& operator=(const IndexEntryStore&) = delete;

    struct Entry {
        qint64 rowid = 0;
        QByteArray record;  // the entry's record as its page holds it
    };
    // Adds entries of the `index`-th index of the table `table`, in the
    // order its walk read them. Walks on several threads may add side by
    // side. False when they could not be kept.
    bool add(int table, int index, const std::vector<Entry>& entries);
    // Each entry kept of the table's rows within `rowids`, in order of rowid,
    // then of index, then as added. False when they could not be read.
    using Visit = std::function<void(qint64 rowid, int index, QByteArrayView record)>;
    bool forEach(int table, RowidRange rowids, const Visit& visit);

private:
    bool open();

    QString beside_;
    std::mutex mutex_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<Database> db_;
    bool failed_ = false;
    bool ordered_ = false;  // the index that reads them in order is made
};

}  // namespace brivna
