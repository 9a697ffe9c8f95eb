#pragma once
// The result list's rows in compact form. A row keeps its file's facts as
// numbers (size, last-write time, icon, the file's identity), its name's
// bytes in one pool for all rows, and the number of its folder, whose bytes
// and shown text all the rows of that folder share. The texts of the columns (kResultColumns) are
// made when a view asks for them, in the user's formats; nothing a view
// shows is stored twice.

#include "main_program/engine/SweepRun.h"

#include "platform/gui/ListModel.h"

#include <cstdint>
#include <deque>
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

    // The row at a shown position, as the sweep run made it.
    FoundFileRow Result(int row) const;
    // Its raw path, for the deletion, and its size in bytes.
    std::string ResultPath(int row) const;
    std::int64_t ResultSize(int row) const;

protected:
    std::size_t StoredCount() const override { return stored_.size(); }
    QString StoredText(std::size_t place, int column) const override;
    int StoredImageIndex(std::size_t place) const override { return stored_[place].imageIndex; }
    std::uint64_t StoredValue(std::size_t place, int column) const override;
    // Size sorts by the bytes, Date and Time by the time stamp.
    bool SortsByNumber(int column) const override;
    std::int64_t StoredNumber(std::size_t place, int column) const override;
    void EraseStored(const std::vector<char>& gone) override;
    void ClearStored() override;

private:
    struct Folder {
        std::string bytes;
        QString shown;
    };
    struct Stored {
        // Which file was found, for the deletion to act on that file only.
        platform::FileReach reach;
        std::int64_t size;
        std::int64_t lastWrite;
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        std::uint32_t folder;
        std::int32_t imageIndex;
    };

    std::uint32_t FolderOf(std::string_view bytes);
    std::string_view NameOf(const Stored& row) const { return {names_.data() + row.nameOffset, row.nameLength}; }

    std::vector<Stored> stored_;
    std::string names_;
    // A deque keeps every folder's bytes where they are, for the keys.
    std::deque<Folder> folders_;
    std::unordered_map<std::string_view, std::uint32_t> folderIds_;
};

} // namespace dustrel
