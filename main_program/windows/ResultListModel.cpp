/*
 * Keeps found files as small fixed-size records that refer to shared tables of names, folders and
 * rule starts, and makes texts and whole rows from them on request. StageResults stores new
 * records past shown_, and AppendStaged then reveals them to the views in one insertion. Public
 * functions take shown row numbers, which Place() turns into storage places, while the Stored
 * functions take places directly. Erasing compacts the records and the name pool together; the
 * folder and start tables stay until ClearStored.
 */
#include "main_program/windows/ResultListModel.h"

#include "main_program/windows/ColumnTable.h"

#include <QFile>

#include <algorithm>
#include <ctime>

namespace dustrel {

namespace {

// Names and folders are bytes as the file system gave them. Shown, each
// stays on one line whatever it holds: a newline becomes U+2424 and every
// other control character a stand-in as visible; the row keeps the bytes,
// and the deletion uses those.
QString FileNameText(std::string_view bytes)
{
    QString text = QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    for (QChar& c : text) {
        // A tab, 0x09, becomes U+2409. The newline is tested first because the general rule would
        // turn 0x0A into U+240A.
        const char16_t code = c.unicode();
        if (code == u'\n')
            c = QChar(0x2424); // SYMBOL FOR NEWLINE
        else if (code < 0x20)
            c = QChar(0x2400 + code); // the control pictures, in the same order
        else if (code == 0x7F)
            c = QChar(0x2421); // SYMBOL FOR DELETE
        else if (code >= 0x80 && code < 0xA0)
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

std::vector<platform::ListColumn> ResultListColumns()
{
    return ListColumnsOf(kResultColumns);
}

ResultListModel::ResultListModel(QObject* parent) : ListModel(parent)
{
    SetColumns(ResultListColumns());
}

// Returns the folder's index in folders_, adding the folder on first sight. Its shown text is made
// once here, however many rows use it.
std::uint32_t ResultListModel::FolderOf(std::string_view bytes)
{
    const auto found = folderIds_.find(bytes);
    if (found != folderIds_.end())
        return found->second;
    const auto id = static_cast<std::uint32_t>(folders_.size());
    folders_.push_back({std::string(bytes), FileNameText(bytes)});
    // The key has to view the copy in folders_. The argument's bytes belong to the caller, and
    // StageResults lets each row's path go right after the row is stored.
    folderIds_.emplace(folders_.back().bytes, id);
    return id;
}

std::uint32_t ResultListModel::StartOf(const platform::FileReach& reach)
{
    // The rows of a rule come together.
    if (starts_.empty() || starts_.back().baseLength != reach.baseLength || starts_.back().location != reach.location)
        starts_.push_back({reach.baseLength, reach.location});
    // Only the last entry is compared, so rows alternating between two starts would add an entry
    // each time. That costs room but every row still refers to the right start.
    return static_cast<std::uint32_t>(starts_.size() - 1);
}

std::uint32_t ResultListModel::NamePool::Add(std::string_view name)
{
    // used_ never exceeds kChunkSize, so the subtraction cannot wrap. With 65,530 bytes used, a
    // name of 10 bytes does not fit in the 6 left and opens a new chunk; if that is the second
    // one, the name's place is 65,536.
    if (chunks_.empty() || kChunkSize - used_ < name.size()) {
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(std::max(kChunkSize, name.size())));
        used_ = 0;
    }
    const auto place = static_cast<std::uint32_t>(((chunks_.size() - 1) << kChunkBits) + used_);
    std::copy(name.begin(), name.end(), chunks_.back().get() + used_);
    // A name longer than a chunk fills its own.
    used_ = std::min(kChunkSize, used_ + name.size());
    return place;
}

void ResultListModel::NamePool::clear()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the vector's
    // capacity. used_ then reads as full, so that the next name opens a chunk.
    std::vector<std::unique_ptr<char[]>>().swap(chunks_);
    used_ = kChunkSize;
}

void ResultListModel::AppendResults(std::vector<FoundFileRow> rows)
{
    StageResults(std::move(rows));
    AppendStaged();
}

void ResultListModel::AppendStaged()
{
    // With nothing staged, no insertion is announced to the views.
    if (stored_.size() == shown_)
        return;
    BeginAppend(stored_.size() - shown_);
    // StoredCount() returns shown_, so it must change between BeginAppend and EndAppend, not
    // before or after.
    shown_ = stored_.size();
    EndAppend();
}

void ResultListModel::StageResults(std::vector<FoundFileRow> rows)
{
    for (FoundFileRow& row : rows) {
        // The name's bytes are copied into the pool and the folder's into folders_ before the path
        // is let go at the end of the loop.
        const std::string_view name = row.Name();
        Stored kept{};
        kept.identity = row.Reach.identity;
        kept.size = row.Size;
        kept.lastWrite = row.LastWrite;
        kept.namePlace = names_.Add(name);
        kept.nameLength = static_cast<std::uint32_t>(name.size());
        kept.folder = FolderOf(row.Location());
        kept.start = StartOf(row.Reach);
        kept.imageIndex = row.ImageIndex;
        kept.link = row.Reach.link;
        stored_.push_back(kept);
        // Each path goes as soon as its row is kept, so a large batch is
        // never held twice.
        std::string().swap(row.Path);
    }
    // The emptied batch goes before the caption keys are made for it.
    std::vector<FoundFileRow>().swap(rows);
}

// Rebuilds the row from its record and the shared tables. A row number out of range gives an empty
// row.
FoundFileRow ResultListModel::Result(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const Stored& kept = stored_[Place(row)];
    // Folder and name are joined with nothing put between them, so the folder's bytes must include
    // the closing separator.
    std::string path = folders_[kept.folder].bytes;
    path.append(NameOf(kept));
    FoundFileRow found =
        MakeFoundFileRow(std::move(path), kept.size, static_cast<std::time_t>(kept.lastWrite), kept.imageIndex);
    const Start& start = starts_[kept.start];
    found.Reach = {kept.identity, start.baseLength, start.location, kept.link};
    return found;
}

std::string ResultListModel::ResultPath(int row) const
{
    return Result(row).Path;
}

// Reads the record alone, without building a path, as ResultTotals calls it for each row it adds
// up. A row out of range counts as 0 bytes.
std::int64_t ResultListModel::ResultSize(int row) const
{
    return row >= 0 && row < RowCount() ? stored_[Place(row)].size : 0;
}

QString ResultListModel::StoredText(std::size_t place, int column) const
{
    const Stored& kept = stored_[place];
    switch (static_cast<ResultColumn>(column)) {
    case ResultColumn::Name: return FileNameText(NameOf(kept));
    case ResultColumn::Location: return folders_[kept.folder].shown;
    case ResultColumn::Size: return Utf8(ResultSizeText(kept.size, platform::CurrentUserFormat()));
    case ResultColumn::Date:
        return Utf8(ResultDateText(static_cast<std::time_t>(kept.lastWrite), platform::CurrentUserFormat()));
    case ResultColumn::Time: return Utf8(ResultTimeText(static_cast<std::time_t>(kept.lastWrite)));
    }
    return {};
}

// Rows of one folder share its text.
std::uint64_t ResultListModel::StoredValue(std::size_t place, int column) const
{
    // Location gives the folder's number, equal for rows of one folder; the other columns give the
    // place, which no two rows share.
    return static_cast<ResultColumn>(column) == ResultColumn::Location ? stored_[place].folder : place;
}

bool ResultListModel::SortsByNumber(int column) const
{
    switch (static_cast<ResultColumn>(column)) {
    case ResultColumn::Size:
    case ResultColumn::Date:
    case ResultColumn::Time: return true;
    case ResultColumn::Name:
    case ResultColumn::Location: break;
    }
    return false;
}

std::int64_t ResultListModel::StoredNumber(std::size_t place, int column) const
{
    const Stored& kept = stored_[place];
    // Date and Time both give the full time stamp, so sorting by Time goes by day first and not by
    // the hour alone.
    return static_cast<ResultColumn>(column) == ResultColumn::Size ? kept.size : kept.lastWrite;
}

// gone is indexed by storage place, and places past its end are kept. With gone = {0, 1, 0} for
// three rows, place 0 stays, place 2 moves to 1, and shown_ drops by one.
void ResultListModel::EraseStored(const std::vector<char>& gone)
{
    NamePool names;
    std::size_t kept = 0;
    for (std::size_t place = 0; place < stored_.size(); ++place) {
        if (place < gone.size() && gone[place])
            continue;
        Stored row = stored_[place];
        // NameOf still reads the old pool here, so names_ may be replaced only after the loop.
        // Copying the names that stay is what frees the room of the others.
        row.namePlace = names.Add(NameOf(row));
        stored_[kept++] = row;
    }
    // The number of erased rows comes from the old size, so this has to run before Shrink.
    shown_ -= stored_.size() - kept;
    stored_.Shrink(kept);
    names_ = std::move(names);
}

void ResultListModel::ClearStored()
{
    stored_.clear();
    shown_ = 0;
    names_.clear();
    // The keys view bytes held in folders_, so the map is emptied before the folders go.
    std::unordered_map<std::string_view, std::uint32_t>().swap(folderIds_);
    std::deque<Folder>().swap(folders_);
    std::vector<Start>().swap(starts_);
}

} // namespace dustrel
