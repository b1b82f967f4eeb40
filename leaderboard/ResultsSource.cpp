/*
 * Shares one function-local static slot between Install and Get; the raw pointer Get returns owns
 * nothing, so don't keep it across an Install.
 */
#include "leaderboard/ResultsSource.h"

namespace Dustvane::Script {

namespace {
std::shared_ptr<ResultsSource>& Installed() {
    static std::shared_ptr<ResultsSource> source;
    return source;
}
}  // namespace

ResultsSource* ResultsSource::Get() {
    return Installed().get();
}

void ResultsSource::Install(std::shared_ptr<ResultsSource> source) {
    Installed() = std::move(source);
}

}  // namespace Dustvane::Script
