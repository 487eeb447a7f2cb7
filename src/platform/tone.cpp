// The tone layer: one process-wide sink, guarded so a tone from any thread is safe.
#include "platform/tone.h"

#include <mutex>
#include <utility>

namespace tlx {

namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
ToneSink& Sink() {
    static ToneSink sink;
    return sink;
}
}  // namespace

void Tone(int hz, int ms) {
    ToneSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = Sink();
    }
    if (sink) sink(hz, ms);
}

ToneSink SetToneSink(ToneSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    return std::exchange(Sink(), std::move(sink));
}

bool HasToneSink() {
    std::lock_guard<std::mutex> lock(SinkMutex());
    return static_cast<bool>(Sink());
}

}  // namespace tlx
