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
#include "gamefiles/settings_damage.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/period_tables.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The parser keeps every line byte for byte, and a key it sets reads back as set. UTF-16 text
    // that would not come back as it was read (an odd byte count, a lone surrogate, bytes that were
    // never UTF-16 behind the mark) is read but never written: it is not writable, and nothing is
    // set in it.
    tlx::ProfileText text(bytes);
    CHECK(!text.Writable() || text.Bytes() == bytes);
    const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                             (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    CHECK(utf16 || text.Writable());
    // Whatever the program cannot read, or a file in which it reads no game, keeps the file as it is.
    const bool keptAsIs = !text.Writable() || !tlx::DamagedSettingsRefusal(text).empty();
    std::string value;
    text.Find("DATA01", "Name", &value);
    // Key names come back decoded for display, so only a plain ASCII name must find its key again.
    for (const auto& key : text.KeyNames("DATA01")) {
        const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii) CHECK(text.Find("DATA01", key, &value));
    }
    if (text.Writable() && text.Set("DATA01", "Name", "Fuzzed")) {
        CHECK(text.Find("DATA01", "name", &value) && value == "Fuzzed");
        CHECK(tlx::ProfileText(text.Bytes()).Bytes() == text.Bytes());
    }

    const fs::path ini = tlx::fuzz::ScratchFolder("tlx_fuzz_settings") / tlx::kSettingsFileName;
    CHECK(tlx::ReplaceFileContents(tlx::PlaceGameFile(ini.string()), bytes));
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
    if (keptAsIs) {
        std::string now;
        CHECK(tlx::ReadFileContents(tlx::PlaceGameFile(ini.string()), &now) && now == bytes);
    }
    return 0;
}
