// Feeds arbitrary bytes as a game's decision file: the image decoder on its own, then the decision
// form's load, a bank switch and a save, as a teacher opening a damaged file would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "decisions/decision_form.h"
#include "gamefiles/decision_file.h"
#include "platform/profile_file.h"
#include "state/economy.h"
#include "state/game_state.h"
#include "state/period_tables.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGame = 7;

// The game's data folder, one per fuzzing process, removed at exit.
const fs::path& Folder() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "tlx_fuzz_decisions_XXXXXX").string();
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
        tlx::LoadEconomy1(*gs);
        return gs;
    }();
    static const std::unique_ptr<tlx::GameState> state = tlx::MakeGameState();
    *state = *pristine;
    return state.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first two bytes pick the quarter, the banks in play and the bank shown; the rest is the file.
    if (size < 2) return 0;
    const int cycle = static_cast<int>(data[0] % 21) - 2;  // -2..18, a little past both ends
    const int banks = 1 + (data[1] & 7);
    const int shown = (data[1] >> 3) & 7;  // selector index 0..7
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    tlx::GameState* gs = FreshState();

    // Decoding keeps the bits of every whole value the file has and reads the rest as zeros.
    tlx::DecodeDecisionImage(*gs, bytes);
    const std::string image = tlx::EncodeDecisionImage(*gs);
    CHECK(image.size() == static_cast<size_t>(tlx::kDecisionFileBytes));
    const size_t kept = std::min(bytes.size() / 4 * 4, image.size());
    CHECK(std::memcmp(image.data(), bytes.data(), kept) == 0);
    for (size_t i = kept; i < image.size(); ++i) CHECK(image[i] == 0);

    gs->gdatadir = Folder().string() + "/";
    gs->ggamenumber = kGame;
    gs->ggamename1 = "Fuzzed";
    gs->gnumberofbanks = banks;
    gs->gcurrentcycle = cycle;
    for (int b = 1; b <= 8; ++b) gs->gbankname(b) = "Bank " + std::to_string(b);
    const std::string path = tlx::DecisionFilePath(*gs, kGame);
    CHECK(tlx::ReplaceFileContents(path, bytes));

    tlx::DecisionForm form(*gs);
    form.InitDecisionForm();
    form.Blab_Click(shown);
    form.RefreshDecisionGrid();
    if (form.Save_Click()) {
        // A saved file is whole and reads back without complaint.
        std::string saved;
        CHECK(tlx::ReadFileContents(path, &saved) &&
              saved.size() == static_cast<size_t>(tlx::kDecisionFileBytes));
        tlx::ReadDecisionFile(*gs, kGame);
        CHECK(gs->gdecstatus.empty());
    }
    return 0;
}
