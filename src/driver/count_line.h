#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

// What hullview prints once it has read the points: "\nuneto: " and the
// count, on the line its trace then follows. The explainer quotes it. Made
// without allocating: it is printed however short memory is.
class CountLine {
public:
    explicit CountLine(int32_t count) {
        constexpr std::string_view prefix = "\nuneto: ";
        prefix.copy(text_, prefix.size());
        size_ = static_cast<std::size_t>(std::to_chars(text_ + prefix.size(), text_ + sizeof text_, count).ptr - text_);
    }
    std::string_view text() const { return std::string_view(text_, size_); }

private:
    char text_[24];
    std::size_t size_;
};
