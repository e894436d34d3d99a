// Internals shared by the sources of the database layer (not installed, not for callers).
#pragma once

#include "platform/fb/fb.h"

#include <firebird/Interface.h>

#include <map>
#include <optional>
#include <set>

namespace fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// One status object for a sequence of API calls. The generated wrappers reset it before every
// call, so it can be reused; check() turns a failure into fb::Error.
class Status {
public:
    Status() : status_(master()->getStatus()), wrapper_(status_) {}
    ~Status() { status_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const { return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // Throws the server's message, prefixed by `context` when one is given.
    void check(const char* context = nullptr);
    Error error(const char* context = nullptr);

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Builds an error from a failed status: IUtil::formatStatus text and the gds codes.
Error errorFromStatus(Firebird::IStatus* status, const char* context);

// Releases a reference-counted interface at the end of a scope.
template <typename T>
struct Releaser {
    T* ptr = nullptr;
    explicit Releaser(T* p = nullptr) : ptr(p) {}
    ~Releaser() {
        if (ptr) ptr->release();
    }
    Releaser(const Releaser&) = delete;
    Releaser& operator=(const Releaser&) = delete;
    T* take() {
        T* p = ptr;
        ptr = nullptr;
        return p;
    }
};

[[noreturn]] void fail(const QString& message);

}  // namespace fb::detail

namespace fb {

struct Transaction::Impl {
    Database::Impl* owner = nullptr;  // null once the Database is gone
    Firebird::ITransaction* handle = nullptr;
    // Statements other than plain selects run in this transaction so far, and that count when
    // it last ended (commit or rollback, retaining or not): writes != writesAtEnd while
    // something is written but not yet kept or undone.
    uint64_t writes = 0;
    uint64_t writesAtEnd = 0;
    // The write guards open on this transaction, and whether an inner one has failed the unit
    // of work of the outermost (see write_guard.h).
    int guards = 0;
    bool unitFailed = false;
    // Rolls back (or drops the handle when that fails). Never throws.
    void abandon() noexcept;
    void ended() { writesAtEnd = writes; }
};

struct Database::Impl {
    Firebird::IAttachment* attachment = nullptr;
    std::set<Transaction::Impl*> transactions;
    std::set<Query::Impl*> queries;
    // Prepared "gen_id" statements by generator name, kept while connected.
    std::map<QString, std::unique_ptr<Query>> generators;

    Firebird::IAttachment* checkedAttachment() const;
};

// One column or parameter of a message, as its metadata describes it.
struct FieldInfo {
    unsigned type = 0;     // SQL_* without the nullable bit
    int subType = 0;
    unsigned length = 0;   // bytes
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    QString alias;
};

struct Query::Impl {
    Database::Impl* owner = nullptr;  // null once the Database is gone
    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* serverInput = nullptr;  // as the server described it
    Firebird::IMessageMetadata* input = nullptr;        // what is sent (text widened if needed)
    Firebird::IMessageMetadata* output = nullptr;
    Firebird::IResultSet* cursor = nullptr;
    bool writes = false;  // anything but a plain select (counted by its transaction)
    std::vector<FieldInfo> inFields, outFields;
    std::vector<int64_t> inBuffer, outBuffer;  // int64_t for alignment
    ParsedSql parsed;
    QStringList names;               // distinct names, first occurrence order
    std::vector<int> markerName;     // marker index -> index into names/values
    std::vector<Value> values;       // per name
    std::map<QString, int> fieldIndex;  // upper-case alias -> column
    bool singletonRow = false;       // execute() filled the output buffer with one row
    bool rowValid = false;           // the output buffer holds the current row
    mutable std::vector<std::optional<Value>> rowCache;  // decoded columns of the current row
    Firebird::ITransaction* rowTransaction = nullptr;    // where the current row's blobs live

    // The message sent: the server's input description with every text parameter turned into a
    // varchar (no blank padding to get wrong) at least minLengths[i] bytes long.
    void adaptInput(const std::vector<unsigned>& minLengths, detail::Status& status);
    void closeCursor() noexcept;
    void unprepare() noexcept;
};

}  // namespace fb
