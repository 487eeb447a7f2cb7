// The municipal and government series of one bank over the securities tables of the game state.
#include "simulation/securities_series.h"

#include "state/items.h"

namespace tlx {

// Builds bank m's two securities series, the municipal series first and the government series
// second, so a caller walking the array handles them in that order. Each series pairs a short
// ladder with a long one (municipal A with B, one-year notes with five-year notes). Each ladder
// gives its slot-1 coupon and market-value items, its memo offset and its slot tables taken at
// bank m. The series adds the slot yields, bucket values and durations for this quarter and last,
// the totals, and the long ladder's slot weights.
std::array<SecuritiesSeries, 2> SecuritiesSeriesOf(GameState& gs, int m) {
    // The slot-duration memo holds municipal A at 0..11, B at 12..51, then the notes at 52..55
    // and 56..75.
    return {{
        {{MuniACoupon,
          MuniAMarketValue,
          0,
          {gs.gslotcpna, m},
          {gs.gslotqcpna, m},
          {gs.gslotdura, m},
          {gs.gslotmva, m},
          {gs.gslotsharea, m},
          gs.gmatwda(m),
          gs.gmatwdalast(m)},
         {MuniBCoupon,
          MuniBMarketValue,
          12,
          {gs.gslotcpnb, m},
          {gs.gslotqcpnb, m},
          {gs.gslotdurb, m},
          {gs.gslotmvb, m},
          {gs.gslotshareb, m},
          gs.gmatwdb(m),
          gs.gmatwdblast(m)},
         {gs.gslotyieldmuni, m},
         {gs.gmvmuni, m},
         {gs.gmvmunilast, m},
         {gs.gwdmuni, m},
         {gs.gwdmunilast, m},
         gs.gmvmunitotal(m),
         gs.gmvmunitotallast(m),
         {gs.gslotweightb, m}},
        {{OneYearNoteCoupon,
          OneYearNoteMarketValue,
          52,
          {gs.gslotcpng1, m},
          {gs.gslotqcpng1, m},
          {gs.gslotdurg1, m},
          {gs.gslotmvg1, m},
          {gs.gslotshareg1, m},
          gs.gmatwdg1(m),
          gs.gmatwdg1last(m)},
         {FiveYearNoteCoupon,
          FiveYearNoteMarketValue,
          56,
          {gs.gslotcpng5, m},
          {gs.gslotqcpng5, m},
          {gs.gslotdurg5, m},
          {gs.gslotmvg5, m},
          {gs.gslotshareg5, m},
          gs.gmatwdg5(m),
          gs.gmatwdg5last(m)},
         {gs.gslotyieldgov, m},
         {gs.gmvgov, m},
         {gs.gmvgovlast, m},
         {gs.gwdgov, m},
         {gs.gwdgovlast, m},
         gs.gmvgovtotal(m),
         gs.gmvgovtotallast(m),
         {gs.gslotweightg5, m}},
    }};
}

}  // namespace tlx
