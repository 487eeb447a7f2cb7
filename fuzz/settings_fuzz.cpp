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

#include "commands/game_state.h"
#include "fuzz_support.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/period_tables.h"

namespace {

namespace fs = std::filesystem;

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

    const fs::path ini = tlx::fuzz::ScratchFolder("tlx_fuzz_settings") / tlx::kSettingsFileName;
    CHECK(tlx::ReplaceFileContents(ini.string(), bytes));
    tlx::SetProgramFolderForTesting(tlx::fuzz::ScratchFolder("tlx_fuzz_settings").string());
    tlx::GameState* gs =
        tlx::fuzz::FreshState([](tlx::GameState& fresh) { tlx::InitPeriodTables(fresh.model); });
    gs->settings.ginifile = ini.string();
    tlx::ScanGames(gs->catalogue, gs->settings, gs->print, gs->fileNotes);
    CHECK(gs->catalogue.ggamecount >= 0 && gs->catalogue.ggamecount <= tlx::kMaxListedGames);
    // The first few listed games, and position 0 (no game) as the options dialog may ask for it.
    for (int i = 0; i <= gs->catalogue.ggamecount && i <= 3; ++i) {
        tlx::ReadGameHeader(gs->catalogue, gs->settings, i);
        tlx::ReadGameSettings(tlx::SettingsTargetOf(*gs), i);
        CHECK(gs->model.gcurrentcycle >= -1 && gs->model.gcurrentcycle <= 17);
        tlx::GetGameName(gs->catalogue, i);
    }
    return 0;
}
