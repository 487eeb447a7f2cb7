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
void Heading(PageWriter& pw, const std::string& text, double row, int s, int e, const std::string& label,
             int cell, double underRow, int u1, int u2) {
    PrintTextLines(pw, text, row, pw.gtab(s), pw.gtab(e), pw.gcenter, 0);
    if (cell != 0) StoreTextLines(pw, label, cell);
    if (u1 != 0) DrawUnderline(pw, underRow, pw.gtab(u1), pw.gtab(u2));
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

void PrintEarningsHeadings(PageWriter& pw) {
    Heading(pw, "Bank|No.", 8, 6, 11, "", 0, 9, 7, 10);
    Heading(pw, "Earn-|ings", 8, 11, 17, "Earnings", BaseCell(1), 9, 12, 16);
    Heading(pw, "EPS", 9, 17, 21, "EPS", BaseCell(2), 9, 18, 20);
    Heading(pw, "Non|Op.|EPS", 7, 21, 25, "Non|Op.|EPS", BaseCell(3), 9, 22, 24);

    PrintText(pw, "Loan interest rates over", 7.0, pw.gtab(25), pw.gtab(88), pw.gcenter, 0);
    StoreText(pw, "Loan interest rates", BaseCell(4) - 1);
    PrintText(pw, "Percent of loan portfolio in each class", 8.0, pw.gtab(25), pw.gtab(88), pw.gcenter, 0);
    StoreText(pw, "Percent of loan portfolio", BaseCell(11) - 1);
    DrawUnderline(pw, 8, pw.gtab(26), pw.gtab(88));

    // Each class heading names both its rate column (4..10) and its share column (11..17).
    for (int i = 0; i < 7; ++i) {
        const int s = 25 + 9 * i, e = s + 9;
        PrintText(pw, kClasses[i].text, 9.0, pw.gtab(s), pw.gtab(e), pw.gcenter, 0);
        StoreText(pw, kClasses[i].text, BaseCell(4 + i));
        StoreText(pw, kClasses[i].text, BaseCell(11 + i));
        DrawUnderline(pw, 9, pw.gtab(s + 1), pw.gtab(e - 1));
    }
}

void PrintPolicyHeadings(PageWriter& pw) {
    Heading(pw, "Bank|No.", 42, 6, 11, "", 0, 43, 5, 11);
    Heading(pw, "Credit|Flag", 42, 11, 18, "Credit|Flag", BaseCell(18), 43, 12, 17);
    Heading(pw, "LOC|Flag", 42, 18, 23, "LOC|Flag", BaseCell(19), 43, 19, 22);

    PrintText(pw, "Service charges", 41.0, pw.gtab(23), pw.gtab(38), pw.gcenter, 0);
    StoreText(pw, "Service charges Comm", BaseCell(20) - 1);
    StoreText(pw, "Service charges Reg", BaseCell(22) - 1);
    PrintText(pw, "Comm", 42.0, pw.gtab(23), pw.gtab(31), pw.gcenter, 0);
    Heading(pw, "C/I", 43, 23, 27, "C/I", BaseCell(20), 43, 24, 26);
    Heading(pw, "CR", 43, 27, 30, "CR", BaseCell(21), 43, 28, 29);
    PrintText(pw, "Reg", 42.0, pw.gtab(30), pw.gtab(37), pw.gcenter, 0);
    Heading(pw, "C/I", 43, 30, 34, "C/I", BaseCell(22), 43, 31, 33);
    Heading(pw, "CR", 43, 34, 37, "CR", BaseCell(23), 43, 35, 36);

    PrintText(pw, "Salaries", 42.0, pw.gtab(37), pw.gtab(49), pw.gcenter, 0);
    StoreText(pw, "Salaries", BaseCell(24) - 1);
    Heading(pw, "Total", 43, 37, 43, "Total", BaseCell(24), 43, 38, 42);
    Heading(pw, "Flag", 43, 43, 48, "Flag", BaseCell(25), 43, 44, 47);

    Heading(pw, "Adv|Expense", 42, 48, 56, "Adv|Expense", BaseCell(26), 43, 49, 55);
    Heading(pw, "Futures|Contracts", 42, 56, 66, "Futures|Contracts", BaseCell(27), 43, 57, 65);
    Heading(pw, "Div|Per|Share", 41, 66, 72, "Div|Per|Share", BaseCell(28), 43, 67, 71);
    Heading(pw, "Price|Per|Share", 41, 72, 78, "Price|Per|Share", BaseCell(29), 43, 73, 77);
}

void PrintEarningsRows(const ModelState& model, PageWriter& pw, int m) {
    const double rateRow = 3 * m + 8, shareRow = 3 * m + 9;
    const int right = pw.gright, dec = pw.gright + pw.gdecalign;
    PrintNumber(pw, model.oo(m, BankNumber), rateRow, pw.gtab(6), pw.gtab(11), pw.gcenter, "0", 0);
    PrintNumber(pw, model.oo(m, NetIncome), rateRow, pw.gtab(16), pw.gtab(17), right, "#0.00",
                BaseCell(1) + m);
    PrintNumber(pw, model.oo(m, EarningsPerShare), rateRow, pw.gtab(20), pw.gtab(21), right, "#0.00",
                BaseCell(2) + m);
    PrintNumber(pw, model.gcompratio(CompNonOperatingEPS, m), rateRow, pw.gtab(24), pw.gtab(25), right, ".00",
                BaseCell(3) + m);
    // Rates in percent (the syndicated rate is kept in percent), the shares below them aligned on
    // the same decimal point three stops before the column's end.
    PrintNumber(pw, model.dd(m, SyndicatedRateLadder + 1), rateRow, pw.gtab(31), pw.gtab(34), dec, "#0.00",
                BaseCell(4) + m);
    for (int i = 1; i < 7; ++i) {
        const int e = 34 + 9 * i;
        const Single rate = model.d(m, kClassRates[i - 1]) * 100;
        PrintNumber(pw, rate, rateRow, pw.gtab(e - 3), pw.gtab(e), dec, "#0.00", BaseCell(4 + i) + m);
    }
    for (int i = 0; i < 7; ++i) {
        const int e = 34 + 9 * i;
        PrintNumber(pw, model.gcompratio(kClasses[i].share, m), shareRow, pw.gtab(e - 3), pw.gtab(e), dec,
                    "##.0%", BaseCell(11 + i) + m);
    }
}

// Contracts sold (or generated by the automatic calculation, asked for by a -1) show negative,
// contracts bought positive.
Single FuturesContracts(const ModelState& model, int m) {
    const Single sold = model.d(m, FuturesSold);
    if (sold > 0) return -sold;
    if (sold == -1) return -model.gfuturesgen(m);
    return model.d(m, FuturesBought);
}

void PrintPolicyRow(const ModelState& model, PageWriter& pw, int m) {
    const double row = 2 * m + 43;
    const int right = pw.gright, center = pw.gcenter;
    PrintNumber(pw, model.oo(m, BankNumber), row, pw.gtab(6), pw.gtab(11), center, "0", 0);
    PrintNumber(pw, model.d(m, GeneralCreditPolicy), row, pw.gtab(11), pw.gtab(18), center, "0",
                BaseCell(18) + m);
    PrintNumber(pw, model.d(m, LetterOfCreditPolicy), row, pw.gtab(18), pw.gtab(23), center, "0",
                BaseCell(19) + m);
    PrintNumber(pw, model.d(m, CommercialChargePerItem), row, pw.gtab(26), pw.gtab(27), right, "#0.0",
                BaseCell(20) + m);
    PrintNumber(pw, model.d(m, CommercialCreditPer100), row, pw.gtab(30), pw.gtab(30), right, "#0.",
                BaseCell(21) + m);
    PrintNumber(pw, model.d(m, RegularChargePerItem), row, pw.gtab(33), pw.gtab(34), right, "#0.0",
                BaseCell(22) + m);
    PrintNumber(pw, model.d(m, RegularCreditPer100), row, pw.gtab(37), pw.gtab(37), right, "#0.",
                BaseCell(23) + m);
    const Single salaries = model.oo(m, Benefits) + model.oo(m, Salaries);
    PrintNumber(pw, salaries, row, pw.gtab(42), pw.gtab(43), right, "###.000", BaseCell(24) + m);
    PrintNumber(pw, model.d(m, SalaryPolicy), row, pw.gtab(43), pw.gtab(48), center, "0", BaseCell(25) + m);
    PrintNumber(pw, model.d(m, BusinessDevelopmentBudget), row, pw.gtab(52), pw.gtab(56),
                right + pw.gdecalign, "#.000", BaseCell(26) + m);
    PrintNumber(pw, FuturesContracts(model, m), row, pw.gtab(64), pw.gtab(66), right, "0", BaseCell(27) + m);
    PrintNumber(pw, model.gcompratio(CompDividendPerShare, m), row, pw.gtab(70), pw.gtab(72), right, ".00",
                BaseCell(28) + m);
    PrintNumber(pw, model.oo(m, StockPrice), row, pw.gtab(76), pw.gtab(78), right, "#0.0", BaseCell(29) + m);
}

}  // namespace

void PrintBankPage9(const ModelState& model, PageWriter& pw, int16_t bank) {
    StartPage(pw, 9, 0, "Information on competing banks for " + bankpage::BankName(model, bank));
    // Every value cell is named for its bank, whatever the number of banks in play.
    for (int m = 1; m <= kMaxBanks; ++m)
        for (int j = 1; j <= kValueColumns; ++j) StoreText(pw, "Bank " + std::to_string(m), BaseCell(j) + m);
    PrintEarningsHeadings(pw);
    PrintPolicyHeadings(pw);

    const int n = BanksInPlay(model);
    for (int m = 1; m <= n; ++m) {
        PrintEarningsRows(model, pw, m);
        PrintPolicyRow(model, pw, m);
    }

    // All banks of the game compete in one locale.
    if (model.gintparm(SwitchCompetitive) > 0) {
        std::string line = "Banks in competitive locale are banks #    1";
        for (int m = 2; m <= n; ++m) line += ",   " + std::to_string(m);
        PrintText(pw, line, 2.0 * n + 45, pw.gtab(10), 0, pw.gleft, 0);
    }

    bankpage::StoreReservedLabels(pw);
}

}  // namespace tlx
