// Text conversions of the settings keys: the game number in two digits and the leading number of a
// value, locale-free. (A quarter label's text is the period tables' QuarterLabelText.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tlx {

// The number with at least two digits: 3 -> "03", 42 -> "42".
std::string TwoDigits(int n);

// The numeric value of the text's leading decimal number (blanks before it skipped, an optional
// sign, digits with an optional point and exponent); 0 when the text does not begin with one.
// Too large a number gives an infinity of its sign.
double LeadingNumber(const std::string& text);

// A stored number as the game takes it into 16 bits (players, economy, position): the leading
// number rounded half to even, held within -32768..32767. The settings reader, the options dialog
// and its save read it so, so that what one shows or counts is what the other uses.
int16_t StoredNumber16(const std::string& text);

// True when the whole text (blanks around it allowed) is one decimal number as LeadingNumber
// reads it: "3", " -2 ", "2.4", "1e3"; not "", "abc", "3 banks".
bool IsNumberText(const std::string& text);

// How a setting's text is taken as a number.
enum class NumberRead {
    Integer,  // the profile's integer read: a sign and the leading digits, nothing after them
    Whole,    // the leading number, which must be a whole one
    Any,      // the leading number as it is
};

// What keeps the text from being used as written, in the words of the settings notes: "is not a
// number" ("abc"), "holds more than a number" ("8 banks"), "is not a whole number" ("6.7" where
// a whole one belongs), "holds more than a whole number" (an integer read of "1e1", "6.0" or
// "8 banks", which takes the digits before the rest). Empty when the text reads as written, or
// is blank (its default stands in for it); the caller checks the range of what it reads.
std::string NumberTextFault(const std::string& text, NumberRead read);

// What the game makes of a stored competitive quarter q, for the notes: the quarter itself when it
// is one ("2.4"); else the number the run compares the quarters with and the first quarter it
// competes in ("2.35, competing from Quarter 2.4"), or that it never competes ("10.0, never
// competing").
std::string CompetitiveQuarterInUse(float q);

// The first quarter a run competes in for a stored competitive quarter q that is no quarter: the
// first from 1.1 on whose label is not below q (a run replays from 1.1); none after 5.4.
std::optional<float> FirstCompetingQuarter(float q);

// What the game makes of a bank's stored players, for the notes: the number as read, and what it
// comes to where that is not plain. More than a report box takes start the bank's pages at the most
// it takes, with one copy per player ("150, whose report pages start at 99 copies"); fewer than
// none count as none ("-3, as no players").
std::string PlayersInUse(int players, bool onePerPlayer);

// True for the quarters a game can start competing in: years 0 to 5, quarters 1 to 4, compared in
// single precision (2.4f).
bool IsCompetitiveQuarter(float q);

}  // namespace tlx
