/*
 * Sends each message to the one installed sink, or to standard error while none is set.
 */
#include "vision/debug_log.h"

#include <cstdio>
#include <utility>

namespace zibbo {
namespace {

DebugLogSink& Sink() {
    static DebugLogSink sink;
    return sink;
}

}  // namespace

void DebugLog(std::string_view message) {
    if (Sink()) {
        Sink()(message);
        return;
    }
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "zibbo: %.*s\n", int(message.size()), message.data());
}

DebugLogSink SetDebugLogSink(DebugLogSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

}  // namespace zibbo
