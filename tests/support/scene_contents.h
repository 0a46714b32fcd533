#pragma once

#include <vector>

#include "scene/store.h"

// A scene list's elements in order, to look at them by position. The lists
// themselves are only ever walked from first to last.
template <typename T>
std::vector<T> contentsOf(const BlockList<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}
