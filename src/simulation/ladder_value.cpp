// The ladder value carried into the next quarter: market value of every note and municipal slot
// that survives the next roll-down, recorded after the bank's funding loop has made its sales.
#include "simulation/ladder_value.h"

#include "state/items.h"

namespace tlx {

void RecordLadderMarketValue(ModelState& model, int m) {
    // DurationScratch is the carried value; model step 1 moves it to dd(m, 74) next quarter. Each slot
    // is added to the running value and the sum stored in single precision, slot by slot.
    Single& carried = model.dd(m, DurationScratch);
    for (int s = 2; s <= 4; ++s) carried = model.o(OneYearNoteMarketValue + s - 1) + carried;
    for (int s = 2; s <= 20; ++s) carried = model.o(FiveYearNoteMarketValue + s - 1) + carried;
    for (int s = 2; s <= 12; ++s) carried = model.o(MuniAMarketValue + s - 1) + carried;
    for (int s = 2; s <= 40; ++s) carried = model.o(MuniBMarketValue + s - 1) + carried;
}

}  // namespace tlx
