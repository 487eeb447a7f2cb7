// The tone the decision form sounds on a refused value, routed to a replaceable sink so the
// windows can use the desktop's beep and tests can count tones.
#pragma once

#include <functional>
#include <utility>

namespace tlx {

// Receives every tone: frequency in hertz, duration in milliseconds.
using ToneSink = std::function<void(int hz, int ms)>;

// Sounds a tone through the installed sink; without a sink the tone is silent.
void Tone(int hz, int ms);

// Installs a sink (an empty one silences tones) and returns the one it replaces.
ToneSink SetToneSink(ToneSink sink);

// True when a sink is installed.
bool HasToneSink();

// Installs a sink for the lifetime of a scope and puts the previous one back afterwards.
class ScopedToneSink {
  public:
    explicit ScopedToneSink(ToneSink sink) : previous_(SetToneSink(std::move(sink))) {}
    ~ScopedToneSink() { SetToneSink(std::move(previous_)); }
    ScopedToneSink(const ScopedToneSink&) = delete;
    ScopedToneSink& operator=(const ScopedToneSink&) = delete;

  private:
    ToneSink previous_;
};

}  // namespace tlx
