// Feeds arbitrary bytes as the settings file: the profile parser on its own, then the game
// catalogue, each listed game's header and its settings, as the program does after opening a file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/game_state.h"
#include "state/period_tables.h"

namespace {

namespace fs = std::filesystem;

// The program folder holding the settings file, one per fuzzing process, removed at exit.
const fs::path& Folder() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "tlx_fuzz_settings_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return fs::path(tmpl);
    }();
    return dir;
}

// A broken expectation is a finding: say which and stop, so libFuzzer keeps the input.
void Fail(const char* what, int line) {
    std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
    std::abort();
}
#define CHECK(cond) ((cond) ? void() : Fail(#cond, __LINE__))

// A game state as the program starts with, copied over one kept state for each input: a new
// state of some megabytes each time made the sanitizer's allocator the whole cost of a run.
tlx::GameState* FreshState() {
    static const std::unique_ptr<tlx::GameState> pristine = [] {
        auto gs = tlx::MakeGameState();
        tlx::InitPeriodTables(*gs);
        return gs;
    }();
    static const std::unique_ptr<tlx::GameState> state = tlx::MakeGameState();
    *state = *pristine;
    return state.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The parser keeps every line byte for byte, and a key it sets reads back as set.
    tlx::ProfileText text(bytes);
    CHECK(text.Bytes() == bytes);
    std::string value;
    text.Find("DATA01", "Name", &value);
    // Key names come back decoded for display, so only a plain ASCII name must find its key again.
    for (const auto& key : text.KeyNames("DATA01")) {
        const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii) CHECK(text.Find("DATA01", key, &value));
    }
    if (text.Set("DATA01", "Name", "Fuzzed")) {
        CHECK(text.Find("DATA01", "name", &value) && value == "Fuzzed");
        CHECK(tlx::ProfileText(text.Bytes()).Bytes() == text.Bytes());
    }

    const fs::path ini = Folder() / tlx::kSettingsFileName;
    CHECK(tlx::ReplaceFileContents(ini.string(), bytes));
    tlx::SetProgramFolderForTesting(Folder().string());
    tlx::GameState* gs = FreshState();
    gs->ginifile = ini.string();
    tlx::ScanGames(*gs);
    CHECK(gs->ggamecount >= 0 && gs->ggamecount <= tlx::kMaxListedGames);
    // The first few listed games, and position 0 (no game) as the options dialog may ask for it.
    for (int i = 0; i <= gs->ggamecount && i <= 3; ++i) {
        tlx::ReadGameHeader(*gs, i);
        tlx::ReadGameSettings(*gs, i);
        CHECK(gs->gcurrentcycle >= -1 && gs->gcurrentcycle <= 17);
        tlx::GetGameName(*gs, i);
    }
    return 0;
}
