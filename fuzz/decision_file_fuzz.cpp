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

#include "commands/game_state.h"
#include "decisions/decision_form.h"
#include "fuzz_support.h"
#include "gamefiles/decision_file.h"
#include "platform/profile_file.h"
#include "state/economy.h"
#include "state/period_tables.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGame = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first two bytes pick the quarter, the banks in play and the bank shown; the rest is the file.
    if (size < 2) return 0;
    const int cycle = static_cast<int>(data[0] % 21) - 2;  // -2..18, a little past both ends
    const int banks = 1 + (data[1] & 7);
    const int shown = (data[1] >> 3) & 7;  // selector index 0..7
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    tlx::GameState* gs = tlx::fuzz::FreshState([](tlx::GameState& fresh) {
        tlx::InitPeriodTables(fresh.model);
        tlx::LoadEconomy(fresh.model, 1);
    });

    // Decoding keeps the bits of every whole value the file has and reads the rest as zeros.
    tlx::DecodeDecisionImage(gs->decisions, bytes);
    const std::string image = tlx::EncodeDecisionImage(gs->decisions);
    CHECK(image.size() == static_cast<size_t>(tlx::kDecisionFileBytes));
    const size_t kept = std::min(bytes.size() / 4 * 4, image.size());
    CHECK(std::memcmp(image.data(), bytes.data(), kept) == 0);
    for (size_t i = kept; i < image.size(); ++i) CHECK(image[i] == 0);

    gs->settings.gdatadir = tlx::fuzz::ScratchFolder("tlx_fuzz_decisions").string() + "/";
    gs->catalogue.ggamenumber = kGame;
    gs->settings.ggamename1 = "Fuzzed";
    gs->model.gnumberofbanks = banks;
    gs->model.gcurrentcycle = cycle;
    for (int b = 1; b <= 8; ++b) gs->model.gbankname(b) = "Bank " + std::to_string(b);
    const std::string path = tlx::DecisionFilePath(gs->settings, kGame);
    CHECK(tlx::ReplaceFileContents(tlx::PlaceGameFile(path), bytes));

    tlx::DecisionForm form(tlx::DecisionFormModelOf(gs->model), gs->decisions, gs->edit, gs->decisionStatus,
                           tlx::GameDecisionFileAccess(gs->settings, gs->catalogue),
                           tlx::DecisionFormNamesOf(gs->settings));
    form.InitDecisionForm();
    form.SwitchBank(shown);
    form.RefreshDecisionGrid();
    if (form.SaveToDisk()) {
        // A saved file is whole and reads back without complaint.
        std::string saved;
        CHECK(tlx::ReadFileContents(tlx::PlaceGameFile(path), &saved) &&
              saved.size() == static_cast<size_t>(tlx::kDecisionFileBytes));
        tlx::ReadDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, kGame);
        CHECK(gs->decisionStatus.gdecstatus.empty());
    }
    return 0;
}
