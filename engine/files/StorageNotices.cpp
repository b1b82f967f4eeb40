/*
 * Keeps one list for the whole process, with `taken` as the index of the first line not yet handed
 * out. Take only moves that index and leaves the lines in place, so Add still recognises a repeat
 * after it was shown.
 */
#include "engine/files/StorageNotices.h"

#include <algorithm>

namespace engine {
namespace {

struct Notices {
    std::vector<std::string> all;
    size_t taken = 0;
};

Notices& N() {
    static Notices notices;
    return notices;
}

}  // namespace

void StorageNotices::Add(const std::string& text) {
    auto& all = N().all;
    if (std::find(all.begin(), all.end(), text) == all.end()) all.push_back(text);
}

bool StorageNotices::HasNew() {
    return N().taken < N().all.size();
}

std::vector<std::string> StorageNotices::Take() {
    Notices& n = N();
    std::vector<std::string> fresh(n.all.begin() + static_cast<std::ptrdiff_t>(n.taken), n.all.end());
    n.taken = n.all.size();
    return fresh;
}

const std::vector<std::string>& StorageNotices::All() {
    return N().all;
}

void StorageNotices::Reset() {
    N() = Notices{};
}

}  // namespace engine
