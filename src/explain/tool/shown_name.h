#pragma once

#include <string>
#include <string_view>

// The input file as the page and the pictures name it in their titles: its
// name without the folders it was given with, as valid UTF-8, each run of
// bytes that are not UTF-8 shown as one U+FFFD. The whole path where it
// ends in no name.
std::string shownFileName(std::string_view path);
