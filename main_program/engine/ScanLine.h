#pragma once
// The optional columns of a line of the scanner's FileList, appended after
// the path: the size, the date and time of the last write, the attributes.

#include <cstdint>
#include <ctime>
#include <string>

namespace dustrel {

// Two blanks, then the size grouped with the user's separator, right-aligned
// in 12 characters.
void AppendSizeColumn(std::string& line, std::int64_t size);
// Two blanks, the local date as "yyyy/mm/dd" in 10 characters, two blanks,
// the local time as "hh:mm:ss".
void AppendDateTimeColumns(std::string& line, std::time_t lastWrite);
// Two blanks, then "RHSVDA" with "-" for each attribute the file lacks; a
// collected file has only the first two here.
void AppendAttributeColumn(std::string& line, bool readOnly, bool hidden);

} // namespace dustrel
