#pragma once
// The result list's rows in compact form. A row keeps its file's facts as
// numbers (size, last-write time, icon, the file's identity), the place of
// its name's bytes in a pool for all rows, the number of its folder, whose
// bytes and shown text all the rows of that folder share, and the number of
// its rule's start folder, which the rule's rows share. The texts of the
// columns (kResultColumns) are made when a view asks for them, in the
// user's formats; nothing a view shows is stored twice. Rows and names are
// kept in chunks, so that the list grows without copying itself.

#include "main_program/engine/SweepRun.h"

#include "platform/gui/ListModel.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dustrel {

// The list's columns, from the one table of them.
std::vector<platform::ListColumn> ResultListColumns();

class ResultListModel : public platform::ListModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject* parent = nullptr);

    // Appends the rows of one rule in one insertion.
    void AppendResults(std::vector<FoundFileRow> rows);
    // The same in parts: the rows staged are stored at once, each path
    // going as its row is kept, and shown in one insertion by
    // AppendStaged(). Nothing but staging may come between the two.
    void StageResults(std::vector<FoundFileRow> rows);
    void AppendStaged();

    // The row at a shown position, as the sweep run made it.
    FoundFileRow Result(int row) const;
    // Its raw path, for the deletion, and its size in bytes.
    std::string ResultPath(int row) const;
    std::int64_t ResultSize(int row) const;

protected:
    std::size_t StoredCount() const override { return shown_; }
    QString StoredText(std::size_t place, int column) const override;
    int StoredImageIndex(std::size_t place) const override { return stored_[place].imageIndex; }
    std::uint64_t StoredValue(std::size_t place, int column) const override;
    // Size sorts by the bytes, Date and Time by the time stamp.
    bool SortsByNumber(int column) const override;
    std::int64_t StoredNumber(std::size_t place, int column) const override;
    void EraseStored(const std::vector<char>& gone) override;
    void ClearStored() override;

private:
    // Storage in chunks of a fixed number of elements: a large list grows
    // without ever holding its old and its new storage at once, and the
    // chunks are small enough to take the room the found paths leave free
    // as their rows are stored.
    template <typename T, std::size_t kChunk>
    class Chunked {
    public:
        std::size_t size() const { return size_; }
        T& operator[](std::size_t i) { return chunks_[i / kChunk][i % kChunk]; }
        const T& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
        void push_back(const T& value)
        {
            if (size_ == chunks_.size() * kChunk)
                chunks_.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
            (*this)[size_++] = value;
        }
        // Keeps the first `count` elements.
        void Shrink(std::size_t count)
        {
            size_ = std::min(size_, count);
            chunks_.resize((size_ + kChunk - 1) / kChunk);
        }
        void clear()
        {
            std::vector<std::unique_ptr<T[]>>().swap(chunks_);
            size_ = 0;
        }

    private:
        std::vector<std::unique_ptr<T[]>> chunks_;
        std::size_t size_ = 0;
    };

    // The names' bytes, in chunks of 64 KiB: a name lies within one chunk
    // (a longer name has a chunk of its own), and its place is the chunk's
    // number times 64 Ki plus the offset in it.
    class NamePool {
    public:
        std::uint32_t Add(std::string_view name);
        std::string_view At(std::uint32_t place, std::uint32_t length) const
        {
            return {chunks_[place >> kChunkBits].get() + (place & kOffsetMask), length};
        }
        void clear();

    private:
        static constexpr unsigned kChunkBits = 16;
        static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;
        static constexpr std::uint32_t kOffsetMask = kChunkSize - 1;
        std::vector<std::unique_ptr<char[]>> chunks_;
        std::size_t used_ = kChunkSize; // in the last chunk
    };

    struct Folder {
        std::string bytes;
        QString shown;
    };
    // Where the deletion reaches a row's file from: the rule's start folder,
    // the same for all the rows of a rule.
    struct Start {
        std::uint32_t baseLength;
        platform::FileIdentity location;
    };
    struct Stored {
        // Which file was found, for the deletion to act on that file only.
        platform::FileIdentity identity;
        std::int64_t size;
        std::int64_t lastWrite;
        std::uint32_t namePlace;
        std::uint32_t nameLength;
        std::uint32_t folder;
        std::uint32_t start;
        std::int32_t imageIndex;
        // A broken symbolic link, deleted as the link itself.
        bool link;
    };

    std::uint32_t FolderOf(std::string_view bytes);
    std::uint32_t StartOf(const platform::FileReach& reach);
    std::string_view NameOf(const Stored& row) const { return names_.At(row.namePlace, row.nameLength); }

    Chunked<Stored, 1024> stored_;
    // The rows in the list; those after them are staged.
    std::size_t shown_ = 0;
    NamePool names_;
    // A deque keeps every folder's bytes where they are, for the keys.
    std::deque<Folder> folders_;
    std::unordered_map<std::string_view, std::uint32_t> folderIds_;
    std::vector<Start> starts_;
};

} // namespace dustrel
