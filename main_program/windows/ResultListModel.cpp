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

std::uint32_t ResultListModel::FolderOf(std::string_view bytes)
{
    const auto found = folderIds_.find(bytes);
    if (found != folderIds_.end())
        return found->second;
    const auto id = static_cast<std::uint32_t>(folders_.size());
    folders_.push_back({std::string(bytes), FileNameText(bytes)});
    folderIds_.emplace(folders_.back().bytes, id);
    return id;
}

void ResultListModel::AppendResults(std::vector<FoundFileRow> rows)
{
    if (rows.empty())
        return;
    BeginAppend(rows.size());
    // Room for one large batch exactly, and for many small ones in steps
    // that grow with the list.
    const std::size_t needed = stored_.size() + rows.size();
    if (stored_.capacity() < needed)
        stored_.reserve(std::max(needed, stored_.capacity() + stored_.capacity() / 2));
    std::size_t nameBytes = names_.size();
    for (const FoundFileRow& row : rows)
        nameBytes += row.Name().size();
    if (names_.capacity() < nameBytes)
        names_.reserve(std::max(nameBytes, names_.capacity() + names_.capacity() / 2));
    for (FoundFileRow& row : rows) {
        const std::string_view name = row.Name();
        Stored kept{};
        kept.reach = row.Reach;
        kept.size = row.Size;
        kept.lastWrite = row.LastWrite;
        kept.nameOffset = static_cast<std::uint32_t>(names_.size());
        kept.nameLength = static_cast<std::uint32_t>(name.size());
        kept.folder = FolderOf(row.Location());
        kept.imageIndex = row.ImageIndex;
        names_.append(name);
        stored_.push_back(kept);
        // Each path goes as soon as its row is kept, so a large batch is
        // never held twice.
        std::string().swap(row.Path);
    }
    // The emptied batch goes before the caption keys are made for it.
    std::vector<FoundFileRow>().swap(rows);
    EndAppend();
}

FoundFileRow ResultListModel::Result(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const Stored& kept = stored_[Place(row)];
    std::string path = folders_[kept.folder].bytes;
    path.append(NameOf(kept));
    FoundFileRow found =
        MakeFoundFileRow(std::move(path), kept.size, static_cast<std::time_t>(kept.lastWrite), kept.imageIndex);
    found.Reach = kept.reach;
    return found;
}

std::string ResultListModel::ResultPath(int row) const
{
    return Result(row).Path;
}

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
    return static_cast<ResultColumn>(column) == ResultColumn::Size ? kept.size : kept.lastWrite;
}

void ResultListModel::EraseStored(const std::vector<char>& gone)
{
    std::string names;
    std::size_t kept = 0;
    for (std::size_t place = 0; place < stored_.size(); ++place) {
        if (gone[place])
            continue;
        Stored row = stored_[place];
        const std::string_view name = NameOf(row);
        row.nameOffset = static_cast<std::uint32_t>(names.size());
        names.append(name);
        stored_[kept++] = row;
    }
    stored_.resize(kept);
    names_ = std::move(names);
}

void ResultListModel::ClearStored()
{
    std::vector<Stored>().swap(stored_);
    std::string().swap(names_);
    std::unordered_map<std::string_view, std::uint32_t>().swap(folderIds_);
    std::deque<Folder>().swap(folders_);
}

} // namespace dustrel
