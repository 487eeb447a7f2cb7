// What the fuzz targets share: a scratch folder per fuzzing process, a check that stops on a
// broken expectation, and a game state made fresh for each input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "commands/game_state.h"

namespace tlx::fuzz {

inline std::filesystem::path& ScratchFolderPath() {
    static std::filesystem::path dir;
    return dir;
}

// The fuzzing process's own folder in the temporary folder, made at the first call and removed at exit.
inline const std::filesystem::path& ScratchFolder(const char* prefix) {
    std::filesystem::path& dir = ScratchFolderPath();
    if (dir.empty()) {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolderPath(), ec);
        });
    }
    return dir;
}

// A broken expectation is a finding: say which and stop, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, int line) {
    std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
    std::abort();
}

// A game state as `prepare` leaves a new one, copied over one kept state for each input: a new
// state of some megabytes each time made the sanitizer's allocator the whole cost of a run.
template <class Prepare>
GameState* FreshState(Prepare prepare) {
    static const std::unique_ptr<GameState> pristine = [&] {
        auto gs = MakeGameState();
        prepare(*gs);
        return gs;
    }();
    static const std::unique_ptr<GameState> state = MakeGameState();
    *state = *pristine;
    return state.get();
}

}  // namespace tlx::fuzz

#define CHECK(cond) ((cond) ? void() : ::tlx::fuzz::Fail(#cond, __LINE__))
