/*
 * Takes a single step for an end and a variant known only at run time, though the step itself is a
 * template on both. takeStep picks the end, taken picks the variant, and a StepWatcher collects
 * what the step writes and reports.
 */
#include "explain/exercise/step_taken.h"

namespace {

// What a step reports: the digit it writes and the step itself.
struct StepWatcher : NoObserver {
    static constexpr bool watching = true;
    std::string written;
    StepEvent event{};
    void trace(std::string_view piece) { written.append(piece); }
    void step(const HullVertex*, const StepEvent& e) { event = e; }
};

template <TangentEnd End>
StepTaken taken(const HullVertex* v, int32_t fixed, int32_t from, StepVariant variant) {
    StepWatcher watcher;
    // The step moves the end through this argument, so it gets a local copy, and the caller's
    // state stays as it was. Afterwards the copy holds the destination, equal to from if the end
    // stayed.
    int32_t end = from;
    switch (variant) {
        case StepVariant::program: step_detail::step<End, StepVariant::program>(v, fixed, end, watcher); break;
        case StepVariant::prevNextSwapped: step_detail::step<End, StepVariant::prevNextSwapped>(v, fixed, end, watcher); break;
        case StepVariant::upperRule: step_detail::step<End, StepVariant::upperRule>(v, fixed, end, watcher); break;
        case StepVariant::otherHalf: step_detail::step<End, StepVariant::otherHalf>(v, fixed, end, watcher); break;
        case StepVariant::noTolerance: step_detail::step<End, StepVariant::noTolerance>(v, fixed, end, watcher); break;
    }
    return StepTaken{end, std::move(watcher.written), watcher.event};
}

}  // namespace

StepTaken takeStep(const HullVertex* v, TangentEnd end, int32_t fixed, int32_t from, StepVariant variant) {
    switch (end) {
        case TangentEnd::upperLeft: return taken<TangentEnd::upperLeft>(v, fixed, from, variant);
        case TangentEnd::upperRight: return taken<TangentEnd::upperRight>(v, fixed, from, variant);
        case TangentEnd::lowerLeft: return taken<TangentEnd::lowerLeft>(v, fixed, from, variant);
        case TangentEnd::lowerRight: return taken<TangentEnd::lowerRight>(v, fixed, from, variant);
    }
    // Reached only for a value outside the enum: the end stays and nothing is written.
    return StepTaken{from, {}, {}};
}
