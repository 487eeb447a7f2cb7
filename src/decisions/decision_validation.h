// The check and store of a typed decision: reading the typed text, the values each row takes, the
// refusal with its tone and its reason, the futures rule and the move of the value into the
// decision array.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decisions/bank_decisions.h"
#include "decisions/decision_state.h"
#include "decisions/decision_table.h"
#include "state/model_state.h"

namespace tlx {

constexpr int kRefusedToneHz = 1000;
constexpr int kRefusedToneMs = 100;

// The number at the start of a text: leading blanks, a sign, digits with one "." and an optional
// exponent; reading stops at the first character that cannot continue the number, and a text
// without a leading number reads 0. The integer digits may be grouped by commas in threes, as the
// form shows amounts ("1,500.250"), so a shown value reads back as itself. The same whatever the
// desktop's locale. The quarter box reads its text so.
double ReadLeadingNumber(std::string_view text);

// A value box's text as a number, only when the whole text is one: blanks around it, a sign,
// digits and at most one decimal point, with at least one digit ("7.25", " -1 ", ".5", "12.");
// blanks, tabs and line breaks around it are left out ("10" pasted with its line break). With
// thousands, the integer digits may also be grouped by commas in threes, as a row whose format
// groups them shows its value ("99,998", "1,234,567.5"). Anything else ("9,75", "99,99",
// "1,23,456", "10.5abc", "10.60.5", "1e3", "abc") is no number: nullopt, and when hint is given it
// receives a hint where one helps ("use a point for decimals"), else "".
std::optional<double> ReadTypedNumber(std::string_view text, std::string* hint = nullptr,
                                      bool thousands = false);
// Why a quarter box (the main window's period box, the decision form's quarter box) refuses a text
// that names no quarter: the text as typed without the blanks and tabs around it, which no reader
// counts, and ReadTypedNumber's hint where it gave one ("\"2,3\" is not a quarter (use a point
// for decimals)").
std::string NotAQuarterText(std::string_view typed, const std::string& hint = "");
// The quarter of the game a typed label v takes, in either quarter box: the first cycle c from 2
// on with label(c - 1) < v < label(c + 1). That is the label's own quarter, and for a value
// between two labels ("2.5", "3.0", "2.25") the quarter before it; none for a value at or below
// the label of cycle 1 or past the last label.
std::optional<int> CycleOfTypedQuarter(const CycleState& cycles, float v);
// What the box tells when the quarter taken for the typed text (read as v) is not the one typed:
// "There is no Quarter 2.5; Quarter 2.4 was taken". "" when v is the quarter's own label.
std::string TakenQuarterNote(const CycleState& cycles, std::string_view typed, float v, int cycle);
// "There is no Quarter 3": a typed text that is no quarter's label.
std::string NoQuarterText(std::string_view typed);
// What a quarter box tells as it keeps the quarter it shows (cycle shown) instead of the typed
// one: why, then "; the quarter stays 2.3".
std::string QuarterStaysText(const CycleState& cycles, const std::string& why, int shown);
// A label typed into either quarter box, read by the rule both follow: the value when the text is
// wholly a number from first to last (both taken), or else why the box keeps the quarter shown, in
// the words both use: "\"2,3\" is not a quarter (use a point for decimals); the quarter stays 2.3",
// "Quarter 5.1 lies outside 2.2 to 4.4; the quarter stays 2.3". The caller tells an emptied box
// from a refused one: a blank text is no number.
struct TypedQuarter {
    std::optional<float> v;
    std::string refused;
};
TypedQuarter ReadTypedQuarter(const CycleState& cycles, std::string_view typed, float first, float last,
                              int shown);

// Whether the row shows its value with thousands grouped by commas ("###,###,##0"), and so takes
// it back typed so.
bool GroupsThousands(const DecisionRow& row);

// The values a row takes, in display units.
struct AcceptedValues {
    double minimum = 0, maximum = 0;  // the range; both ends count
    bool whole = false;               // whole numbers only
    std::vector<double> codes;        // when not empty, only these
    std::vector<double> also;         // taken besides the range: -1 automatic futures, 0 no sale
};

// What row takes. The limits of the table count as the range it names, 0 included, where it names
// an upper limit; a row the table leaves open takes 0 up to the bound of the model's scale
// (OpenRowMaximum), a rate also below 0 as far as its minimum allows. Codes come from the remark
// ("1,5,8 or 9"), with 0 for none; a sale maturity takes 0 for no sale; a row shown as a whole
// number takes whole numbers only.
AcceptedValues AcceptedValuesOf(const DecisionTable& table, int16_t row);
bool Accepts(const AcceptedValues& accepted, double v);

// The upper bound of a row that the table leaves open, from the model's scale: a bank of the game
// holds a few thousand million dollars, so no amount beyond 99,999 million (the largest amount the
// table names, a securities sale) means anything; a rate stops below 100 percent; the regular
// checking credit, in whole cents per $100, stops where its commercial twin does. 0 for a row
// the table bounds itself.
double OpenRowMaximum(const DecisionRow& row);

// The decimals the row's format shows: 2 for "#0.00", 3 for "##0.000", none for "#" or "0". A
// typed value with more is refused, so that what the box shows is what is stored.
int ShownDecimals(const DecisionRow& row);

// The maturity rows of the securities sales: they take a quarter (year.quarter, quarter 1 to 4)
// within their range, or 0 for no sale.
bool IsMaturityRow(const DecisionRow& row);
// The first and last quarter such a row takes: "2.1 to 5.4".
std::string MaturityRangeText(const DecisionRow& row);

// d(gdecbank, DecisionNumber) = Value / Scale, divided in double and stored as single.
void UpdateDecisionRow(const DecisionTable& table, const DecisionEditState& edit, DecisionValues& d,
                       int16_t row);

// The row's name as the players know it: its label, led by its heading when the label alone is
// short or appears more than once ("Sale 3, Amount", "Futures Contracts, Bought").
std::string DecisionRowName(const DecisionTable& table, int16_t row);

// Why a value of the row is refused, in the row's own terms and with its limits shown as the
// row shows its value: "Prime Loans Interest Rate must lie within 8.00 and 9.70",
// "Salary Policy must be 0, 1, 2 or 3", "Branches, Close must be a whole number within 0 and 9".
std::string OutOfRangeText(const DecisionTable& table, int16_t row);

// The validation of value box Index as the focus is about to leave it. An emptied box (nothing
// but blanks) is 0, checked as a typed 0 is. A text that is not wholly a number, a number the row
// does not take (AcceptedValuesOf, with a 0.001 tolerance; a maturity row takes only quarters), or
// one with more decimals than the row shows sounds the tone and sets cancel, so the focus stays; a
// value taken clears cancel. A non-zero whole number of futures bought clears futures sold on the
// form, and the other way round. An accepted value is stored into the row and into d; a refused
// one changes nothing, so the row and d keep their last accepted value. When the value is refused
// and refusal is given, it receives why; otherwise it is left alone.
void DecBox_validate(DecisionTable& table, const DecisionEditState& edit, DecisionValues& d,
                     DecisionBoxes& boxes, int16_t index, bool& cancel, std::string* refusal = nullptr);

// A heading whose remark names the total of the rows under it ("Total of 100"): the heading row,
// its rows first..last and the total, or nullopt when row belongs to no such group.
struct TotalledRows {
    int16_t heading = 0, first = 0, last = 0;
    double total = 0;
};
std::optional<TotalledRows> TotalledRowsOf(const DecisionTable& table, int16_t row);

// "Allocation of Officer Effort now totals 96, not 100": what the group's rows now hold, in
// display units.
std::string TotalText(const DecisionTable& table, const TotalledRows& group);

// The first decision of bank's block of year.quarter in the image that the form would refuse
// whatever the quarter's market rates, as "Money Market Savings Rate = 1e+38" (the value as the
// form shows it); "" when every decision is one the form takes. A run that fails names it.
std::string RefusedStoredDecision(const DecisionTable& decisions, int bank, int year, int quarter);

}  // namespace tlx
