// Bank page 9: earnings and the loan rates over the loan-portfolio shares (two rows per bank),
// then policies, checking charges, salaries, business development, futures, dividend and price
// (one row per bank), and the competitive locale when the banks competed for loans.
#include "reports/bank/page09.h"

#include <string>

#include "decisions/decision_numbers.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "state/game_limits.h"
#include "state/items.h"
#include "state/run_switches.h"

namespace tlx {

namespace {

constexpr int kValueColumns = 29;

// Items of gcompratio that this page reads.
constexpr int CompNonOperatingEPS = 6;
constexpr int CompDividendPerShare = 7;
constexpr int CompLoanSharePrime = 19;  // 19..23: prime, high, medium, real estate, consumer
constexpr int CompLoanShareCreditCard = 24;
constexpr int CompLoanShareSyndicated = 25;

int BaseCell(int j) {
    return 10 * j + 6;
}

// One heading: printed centred between two stops with cell 0, its label stored at its own cell,
// underlined under row underRow from stop u1 to stop u2 (no underline when u1 is 0).
void Heading(GameState& gs, PageWriter& pw, const std::string& text, double row, int s, int e,
             const std::string& label, int cell, double underRow, int u1, int u2) {
    PrintTextLines(gs, pw, text, row, gs.gtab(s), gs.gtab(e), gs.gcenter, 0);
    if (cell != 0) StoreTextLines(gs, label, cell);
    if (u1 != 0) DrawUnderline(gs, pw, underRow, gs.gtab(u1), gs.gtab(u2));
}

// The seven loan classes: column heading, rate (from dd or a decision in percent) and share.
struct LoanClass {
    const char* text;
    int share;  // gcompratio item
};
constexpr LoanClass kClasses[] = {
    {"Synd.", CompLoanShareSyndicated},    {"Prime", CompLoanSharePrime},
    {"High", CompLoanSharePrime + 1},      {"Medium", CompLoanSharePrime + 2},
    {"Real Est.", CompLoanSharePrime + 3}, {"Consumer", CompLoanSharePrime + 4},
    {"CC Fee", CompLoanShareCreditCard},
};
// The decisions of the six class rates after the syndicated one, the last the credit-card fee.
constexpr int kClassRates[] = {PrimeLoanRate,      HighLoanRate,     MediumLoanRate,
                               RealEstateLoanRate, ConsumerLoanRate, CreditCardFee};

void PrintEarningsHeadings(GameState& gs, PageWriter& pw) {
    Heading(gs, pw, "Bank|No.", 8, 6, 11, "", 0, 9, 7, 10);
    Heading(gs, pw, "Earn-|ings", 8, 11, 17, "Earnings", BaseCell(1), 9, 12, 16);
    Heading(gs, pw, "EPS", 9, 17, 21, "EPS", BaseCell(2), 9, 18, 20);
    Heading(gs, pw, "Non|Op.|EPS", 7, 21, 25, "Non|Op.|EPS", BaseCell(3), 9, 22, 24);

    PrintText(gs, pw, "Loan interest rates over", 7.0, gs.gtab(25), gs.gtab(88), gs.gcenter, 0);
    StoreText(gs, "Loan interest rates", BaseCell(4) - 1);
    PrintText(gs, pw, "Percent of loan portfolio in each class", 8.0, gs.gtab(25), gs.gtab(88), gs.gcenter,
              0);
    StoreText(gs, "Percent of loan portfolio", BaseCell(11) - 1);
    DrawUnderline(gs, pw, 8, gs.gtab(26), gs.gtab(88));

    // Each class heading names both its rate column (4..10) and its share column (11..17).
    for (int i = 0; i < 7; ++i) {
        const int s = 25 + 9 * i, e = s + 9;
        PrintText(gs, pw, kClasses[i].text, 9.0, gs.gtab(s), gs.gtab(e), gs.gcenter, 0);
        StoreText(gs, kClasses[i].text, BaseCell(4 + i));
        StoreText(gs, kClasses[i].text, BaseCell(11 + i));
        DrawUnderline(gs, pw, 9, gs.gtab(s + 1), gs.gtab(e - 1));
    }
}

void PrintPolicyHeadings(GameState& gs, PageWriter& pw) {
    Heading(gs, pw, "Bank|No.", 42, 6, 11, "", 0, 43, 5, 11);
    Heading(gs, pw, "Credit|Flag", 42, 11, 18, "Credit|Flag", BaseCell(18), 43, 12, 17);
    Heading(gs, pw, "LOC|Flag", 42, 18, 23, "LOC|Flag", BaseCell(19), 43, 19, 22);

    PrintText(gs, pw, "Service charges", 41.0, gs.gtab(23), gs.gtab(38), gs.gcenter, 0);
    StoreText(gs, "Service charges Comm", BaseCell(20) - 1);
    StoreText(gs, "Service charges Reg", BaseCell(22) - 1);
    PrintText(gs, pw, "Comm", 42.0, gs.gtab(23), gs.gtab(31), gs.gcenter, 0);
    Heading(gs, pw, "C/I", 43, 23, 27, "C/I", BaseCell(20), 43, 24, 26);
    Heading(gs, pw, "CR", 43, 27, 30, "CR", BaseCell(21), 43, 28, 29);
    PrintText(gs, pw, "Reg", 42.0, gs.gtab(30), gs.gtab(37), gs.gcenter, 0);
    Heading(gs, pw, "C/I", 43, 30, 34, "C/I", BaseCell(22), 43, 31, 33);
    Heading(gs, pw, "CR", 43, 34, 37, "CR", BaseCell(23), 43, 35, 36);

    PrintText(gs, pw, "Salaries", 42.0, gs.gtab(37), gs.gtab(49), gs.gcenter, 0);
    StoreText(gs, "Salaries", BaseCell(24) - 1);
    Heading(gs, pw, "Total", 43, 37, 43, "Total", BaseCell(24), 43, 38, 42);
    Heading(gs, pw, "Flag", 43, 43, 48, "Flag", BaseCell(25), 43, 44, 47);

    Heading(gs, pw, "Adv|Expense", 42, 48, 56, "Adv|Expense", BaseCell(26), 43, 49, 55);
    Heading(gs, pw, "Futures|Contracts", 42, 56, 66, "Futures|Contracts", BaseCell(27), 43, 57, 65);
    Heading(gs, pw, "Div|Per|Share", 41, 66, 72, "Div|Per|Share", BaseCell(28), 43, 67, 71);
    Heading(gs, pw, "Price|Per|Share", 41, 72, 78, "Price|Per|Share", BaseCell(29), 43, 73, 77);
}

void PrintEarningsRows(GameState& gs, PageWriter& pw, int m) {
    const double rateRow = 3 * m + 8, shareRow = 3 * m + 9;
    const int right = gs.gright, dec = gs.gright + gs.gdecalign;
    PrintNumber(gs, pw, gs.oo(m, BankNumber), rateRow, gs.gtab(6), gs.gtab(11), gs.gcenter, "0", 0);
    PrintNumber(gs, pw, gs.oo(m, NetIncome), rateRow, gs.gtab(16), gs.gtab(17), right, "#0.00",
                BaseCell(1) + m);
    PrintNumber(gs, pw, gs.oo(m, EarningsPerShare), rateRow, gs.gtab(20), gs.gtab(21), right, "#0.00",
                BaseCell(2) + m);
    PrintNumber(gs, pw, gs.gcompratio(CompNonOperatingEPS, m), rateRow, gs.gtab(24), gs.gtab(25), right,
                ".00", BaseCell(3) + m);
    // Rates in percent (the syndicated rate is kept in percent), the shares below them aligned on
    // the same decimal point three stops before the column's end.
    PrintNumber(gs, pw, gs.dd(m, SyndicatedRateLadder + 1), rateRow, gs.gtab(31), gs.gtab(34), dec, "#0.00",
                BaseCell(4) + m);
    for (int i = 1; i < 7; ++i) {
        const int e = 34 + 9 * i;
        const Single rate = gs.d(m, kClassRates[i - 1]) * 100;
        PrintNumber(gs, pw, rate, rateRow, gs.gtab(e - 3), gs.gtab(e), dec, "#0.00", BaseCell(4 + i) + m);
    }
    for (int i = 0; i < 7; ++i) {
        const int e = 34 + 9 * i;
        PrintNumber(gs, pw, gs.gcompratio(kClasses[i].share, m), shareRow, gs.gtab(e - 3), gs.gtab(e), dec,
                    "##.0%", BaseCell(11 + i) + m);
    }
}

// Contracts sold (or generated by the automatic calculation, asked for by a -1) show negative,
// contracts bought positive.
Single FuturesContracts(const GameState& gs, int m) {
    const Single sold = gs.d(m, FuturesSold);
    if (sold > 0) return -sold;
    if (sold == -1) return -gs.gfuturesgen(m);
    return gs.d(m, FuturesBought);
}

void PrintPolicyRow(GameState& gs, PageWriter& pw, int m) {
    const double row = 2 * m + 43;
    const int right = gs.gright, center = gs.gcenter;
    PrintNumber(gs, pw, gs.oo(m, BankNumber), row, gs.gtab(6), gs.gtab(11), center, "0", 0);
    PrintNumber(gs, pw, gs.d(m, GeneralCreditPolicy), row, gs.gtab(11), gs.gtab(18), center, "0",
                BaseCell(18) + m);
    PrintNumber(gs, pw, gs.d(m, LetterOfCreditPolicy), row, gs.gtab(18), gs.gtab(23), center, "0",
                BaseCell(19) + m);
    PrintNumber(gs, pw, gs.d(m, CommercialChargePerItem), row, gs.gtab(26), gs.gtab(27), right, "#0.0",
                BaseCell(20) + m);
    PrintNumber(gs, pw, gs.d(m, CommercialCreditPer100), row, gs.gtab(30), gs.gtab(30), right, "#0.",
                BaseCell(21) + m);
    PrintNumber(gs, pw, gs.d(m, RegularChargePerItem), row, gs.gtab(33), gs.gtab(34), right, "#0.0",
                BaseCell(22) + m);
    PrintNumber(gs, pw, gs.d(m, RegularCreditPer100), row, gs.gtab(37), gs.gtab(37), right, "#0.",
                BaseCell(23) + m);
    const Single salaries = gs.oo(m, Benefits) + gs.oo(m, Salaries);
    PrintNumber(gs, pw, salaries, row, gs.gtab(42), gs.gtab(43), right, "###.000", BaseCell(24) + m);
    PrintNumber(gs, pw, gs.d(m, SalaryPolicy), row, gs.gtab(43), gs.gtab(48), center, "0", BaseCell(25) + m);
    PrintNumber(gs, pw, gs.d(m, BusinessDevelopmentBudget), row, gs.gtab(52), gs.gtab(56),
                right + gs.gdecalign, "#.000", BaseCell(26) + m);
    PrintNumber(gs, pw, FuturesContracts(gs, m), row, gs.gtab(64), gs.gtab(66), right, "0", BaseCell(27) + m);
    PrintNumber(gs, pw, gs.gcompratio(CompDividendPerShare, m), row, gs.gtab(70), gs.gtab(72), right, ".00",
                BaseCell(28) + m);
    PrintNumber(gs, pw, gs.oo(m, StockPrice), row, gs.gtab(76), gs.gtab(78), right, "#0.0", BaseCell(29) + m);
}

}  // namespace

void PrintBankPage9(GameState& gs, PageWriter& pw, int16_t bank) {
    gs.gpage = 9;
    gs.gpagetitle = "Information on competing banks for " + gs.gbankname(bank);
    gs.gpagebank = 0;

    // Every value cell is named for its bank, whatever the number of banks in play.
    for (int m = 1; m <= kMaxBanks; ++m)
        for (int j = 1; j <= kValueColumns; ++j) StoreText(gs, "Bank " + std::to_string(m), BaseCell(j) + m);

    StartPage(gs, pw);
    PrintEarningsHeadings(gs, pw);
    PrintPolicyHeadings(gs, pw);

    const int n = BanksInPlay(gs);
    for (int m = 1; m <= n; ++m) {
        PrintEarningsRows(gs, pw, m);
        PrintPolicyRow(gs, pw, m);
    }

    // All banks of the game compete in one locale.
    if (gs.gintparm(SwitchCompetitive) > 0) {
        std::string line = "Banks in competitive locale are banks #    1";
        for (int m = 2; m <= n; ++m) line += ",   " + std::to_string(m);
        PrintText(gs, pw, line, 2.0 * n + 45, gs.gtab(10), 0, gs.gleft, 0);
    }

    bankpage::StoreReservedLabels(gs);
}

}  // namespace tlx
