#pragma once
// A parameterised case that fails prints as what tells it apart (its name,
// or the text or value it tries), not as a dump of its bytes. A test file
// brings this in with `using testsupport::PrintTo;` in the namespace of its
// case structs, where GoogleTest's printer looks for it.

#include <ostream>
#include <string_view>
#include <type_traits>

namespace testsupport {

namespace detail {

template <class Text>
void PrintLabel(const Text& text, std::ostream* os)
{
    if constexpr (std::is_pointer_v<Text>)
        *os << (text ? std::string_view(text) : std::string_view("(null)"));
    else
        *os << text;
}

} // namespace detail

template <class Case>
concept LabelledCase = requires(const Case& c)
{
    c.what;
}
|| requires(const Case& c)
{
    c.name;
}
|| requires(const Case& c)
{
    c.Name;
}
|| requires(const Case& c)
{
    c.text;
}
|| requires(const Case& c)
{
    c.Text;
}
|| requires(const Case& c)
{
    c.pattern;
}
|| requires(const Case& c)
{
    c.value;
}
|| requires(const Case& c)
{
    c.bytes;
};

template <LabelledCase Case>
void PrintTo(const Case& c, std::ostream* os)
{
    if constexpr (requires { c.what; })
        detail::PrintLabel(c.what, os);
    else if constexpr (requires { c.name; })
        detail::PrintLabel(c.name, os);
    else if constexpr (requires { c.Name; })
        detail::PrintLabel(c.Name, os);
    else if constexpr (requires { c.text; })
        detail::PrintLabel(c.text, os);
    else if constexpr (requires { c.Text; })
        detail::PrintLabel(c.Text, os);
    else if constexpr (requires { c.pattern; })
        detail::PrintLabel(c.pattern, os);
    else if constexpr (requires { c.value; })
        *os << c.value;
    else
        *os << c.bytes;
}

} // namespace testsupport
