// The decision form's keyboard rules, driven without a window: sequences of keys, clicks, focus
// changes and refusals in, the form's decisions out.
#include "decisions/form_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tlx {
namespace {

// Characters typed less than this many milliseconds after a refusal, or after the last key held
// out, are held out. A refusal at 0 and a key at 400 is taken, and keys at 1100, 1450 and 1800
// after a refusal at 1000 are each 350 ms apart, so all three are held out.
constexpr int kHoldOutMs = 400;
// Down, Return and Enter are the row keys that Key turns into a FormKey move. kA stands for any
// character key, whose text comes from Step::typed. Backspace is an editing key with no text.
constexpr int kDown = 0x01000015, kReturn = 0x01000004, kEnter = 0x01000005, kA = 0x41,
              kBackspace = 0x01000003;

// Each step kind drives one FormKeys entry point: Click is the mouse press, Release1 the mouse
// release, Refuse records a refusal, and Replace reports that other values are shown.
enum class Do { Press, Repeat, Release, Refuse, Click, Release1, Focus, Replace };

// One step of a sequence and what the rules are to answer: for a key press the KeyAction, for a
// release whether the form takes it, for a focus arrival the Selection, for a mouse release
// whether the box's text is to be selected.
struct Step {
    // The defaults let the Refuse, Click and Replace steps give only a kind and a box; expect
    // stays -1, so nothing is checked for them.
    Step(Do w, FormBox b, int c = 0, std::string t = "", int64_t at = 0, int e = -1)
        : what(w), box(b), code(c), typed(std::move(t)), atMs(at), expect(e) {}
    Do what;
    FormBox box;
    int code;  // the key; for a focus arrival, the FocusWay
    std::string typed;
    // Milliseconds on one clock shared with the refusal's time, so kHoldOutMs compares against
    // them directly.
    int64_t atMs;
    int expect;  // -1: nothing to check
};

// Only Down maps to FormKey::Down, and both Return and Enter map to FormKey::Return; every other
// code goes in with no move, as an ordinary key. A Repeat step sets the event's repeat flag, which
// a Press leaves clear.
FormKeyEvent Key(const Step& s) {
    std::optional<FormKey> move;
    if (s.code == kDown) move = FormKey::Down;
    if (s.code == kReturn || s.code == kEnter) move = FormKey::Return;
    return {s.code, move, s.what == Do::Repeat, s.typed, s.atMs};
}

// Row(r) is the value box of row r with the flag clear. kQuarter sets the flag, and kElsewhere,
// row 0 without it, is what the cases treat as outside the value boxes and the quarter box.
constexpr FormBox Row(int r) {
    return {r, false};
}
constexpr FormBox kQuarter{0, true};
constexpr FormBox kElsewhere{0, false};

// Key actions and selections both become ints, so the single Step::expect field can hold whichever
// answer the step gives.
constexpr int Act(KeyAction a) {
    return static_cast<int>(a);
}
constexpr int Sel(Selection s) {
    return static_cast<int>(s);
}

struct Case {
    Case(const char* n, std::vector<Step> s, std::string st = "")
        : name(n), steps(std::move(s)), status(std::move(st)) {}
    const char* name;
    std::vector<Step> steps;
    // An empty status means the status line is not checked for that case.
    std::string status;  // the status line's text after the steps, for the refusal "Refused"
};

// Failure messages print a parameter's name instead of its raw contents.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FormKeysTest : public ::testing::TestWithParam<Case> {};

// A fresh FormKeys for each case keeps a refusal or a held focus from reaching the next case.
TEST_P(FormKeysTest, DecidesAsTheKeysCome) {
    FormKeys keys(kHoldOutMs);
    int index = 0;
    for (const Step& s : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        int got = -1;
        switch (s.what) {
            case Do::Press:
            case Do::Repeat:
                // Presses pass "Refused" as the status now shown, the same text the final
                // StatusText check passes, so the held-out characters are told with that refusal.
                got = Act(keys.KeyPressed(s.box, Key(s), "Refused"));
                break;
            case Do::Release:
                got = keys.KeyReleased(s.box, Key(s));
                break;
            case Do::Refuse:
                // A refusal records only the row and its time; later keys are judged against both.
                keys.Refused(s.box.row, s.atMs);
                break;
            case Do::Click:
                keys.Pressed(s.box);
                break;
            case Do::Release1:
                got = keys.Released(s.box);
                break;
            case Do::Focus:
                got = Sel(keys.FocusArrived(s.box, static_cast<FocusWay>(s.code)));
                break;
            case Do::Replace:
                keys.ValuesReplaced();
                break;
        }
        // Steps that return nothing keep got at -1 and are skipped here, because their expect is
        // also -1.
        if (s.expect >= 0) {
            EXPECT_EQ(got, s.expect);
        }
    }
    if (!GetParam().status.empty()) {
        EXPECT_EQ(keys.StatusText("Refused"), GetParam().status);
    }
}

// These FocusWay values travel in Step::code for focus steps. kBack is the focus coming back from
// a question, FocusWay::Return.
constexpr int kKey = static_cast<int>(FocusWay::Key), kClick = static_cast<int>(FocusWay::Click),
              kBack = static_cast<int>(FocusWay::Return);
// The answers for a key release: 1 means the form takes the release, 0 leaves it to the box.
// Released's answers, 1 to select the text and 0 not to, are written as plain numbers.
constexpr int kTaken = 1, kFree = 0;

// Each case runs its steps in order. For example, the quarter box selects all on its first arrival
// even when coming back from a question, and keeps the selection on the next such arrival.
const Case kCases[] = {
    {"RowKeyMovesAsItGoesDownAndItsReleaseIsTheForms",
     {{Do::Press, Row(3), kDown, "", 0, Act(KeyAction::Move)},
      {Do::Release, Row(4), kDown, "", 5, kTaken},
      {Do::Press, Row(4), kA, "a", 6, Act(KeyAction::Pass)},
      {Do::Release, Row(4), kA, "a", 7, kFree}}},
    {"HeldRowKeyMovesPerRepeatOnlyWhenItWentDownInTheForm",
     {{Do::Repeat, Row(2), kReturn, "", 0, Act(KeyAction::Swallow)},
      {Do::Release, Row(2), kReturn, "", 1, kTaken},
      {Do::Press, Row(2), kReturn, "", 2, Act(KeyAction::Move)},
      {Do::Repeat, Row(3), kReturn, "", 3, Act(KeyAction::Move)},
      {Do::Repeat, Row(4), kEnter, "", 3, Act(KeyAction::Swallow)},
      {Do::Release, Row(5), kReturn, "", 4, kTaken},
      {Do::Repeat, Row(5), kReturn, "", 5, Act(KeyAction::Swallow)}}},
    {"RowKeysOutsideTheValueBoxesAreNotTheForms",
     {{Do::Press, kElsewhere, kReturn, "", 0, Act(KeyAction::Pass)},
      {Do::Release, kElsewhere, kReturn, "", 1, kFree},
      {Do::Release, kQuarter, kDown, "", 1, kFree}}},
    {"CharactersTypedAtOnceAfterARefusalAreHeldOutAndTold",
     {{Do::Refuse, Row(4), 0, "", 1000},
      {Do::Press, Row(4), kA, "1", 1100, Act(KeyAction::HoldOut)},
      {Do::Press, Row(4), kA, "2", 1450, Act(KeyAction::HoldOut)},
      // Each held out key starts the interval again.
      {Do::Press, Row(4), kA, "3", 1800, Act(KeyAction::HoldOut)}},
     "Refused; \"123\", typed at once after it, were not taken"},
    {"OneCharacterHeldOutIsOneEvenWhenItIsNotAscii",
     {{Do::Refuse, Row(4), 0, "", 0}, {Do::Press, Row(4), kA, "\xc3\xa9", 10, Act(KeyAction::HoldOut)}},
     "Refused; \"\xc3\xa9\", typed at once after it, was not taken"},
    {"TypingAfterAPauseTakesTheBoxUpAgain",
     {{Do::Refuse, Row(4), 0, "", 0},
      {Do::Press, Row(4), kA, "1", 400, Act(KeyAction::Pass)},
      {Do::Press, Row(4), kA, "2", 410, Act(KeyAction::Pass)}},
     "Refused"},
    {"AnEditingKeyTakesTheBoxUpAgain",
     {{Do::Refuse, Row(4), 0, "", 0},
      {Do::Press, Row(4), kBackspace, "", 10, Act(KeyAction::Pass)},
      {Do::Press, Row(4), kA, "1", 20, Act(KeyAction::Pass)}}},
    {"AClickOnTheRefusedBoxTakesItUpAgainAClickElsewhereDoesNot",
     {{Do::Refuse, Row(4), 0, "", 0},
      {Do::Click, Row(5)},
      {Do::Press, Row(4), kA, "1", 10, Act(KeyAction::HoldOut)},
      {Do::Click, Row(4)},
      {Do::Press, Row(4), kA, "2", 20, Act(KeyAction::Pass)}}},
    {"OtherValuesShownTakeTheRefusalAway",
     {{Do::Refuse, Row(4), 0, "", 0},
      {Do::Replace, Row(4)},
      {Do::Press, Row(4), kA, "1", 10, Act(KeyAction::Pass)}}},
    {"OnlyTheRefusedBoxHoldsOut",
     {{Do::Refuse, Row(4), 0, "", 0}, {Do::Press, Row(6), kA, "1", 10, Act(KeyAction::Pass)}}},
    {"TheFocusInAnotherBoxEndsTheRefusalComingBackToItKeepsIt",
     {{Do::Refuse, Row(4), 0, "", 0},
      {Do::Focus, Row(4), kBack, "", 0, Sel(Selection::Keep)},
      {Do::Press, Row(4), kA, "1", 10, Act(KeyAction::HoldOut)},
      {Do::Focus, Row(7), kKey, "", 0, Sel(Selection::SelectAll)},
      {Do::Press, Row(4), kA, "2", 20, Act(KeyAction::Pass)}}},
    {"ARowKeyInTheRefusedBoxStillMoves",
     {{Do::Refuse, Row(4), 0, "", 0}, {Do::Press, Row(4), kDown, "", 10, Act(KeyAction::Move)}}},
    {"ArrivalByKeySelectsByClickOnReleaseBackFromAQuestionKeeps",
     {{Do::Focus, Row(2), kKey, "", 0, Sel(Selection::SelectAll)},
      {Do::Focus, Row(3), kBack, "", 0, Sel(Selection::Keep)},
      {Do::Focus, Row(5), kClick, "", 0, Sel(Selection::OnRelease)},
      {Do::Release1, Row(6), 0, "", 0, 0},
      {Do::Release1, Row(5), 0, "", 0, 1},
      // Only the release of the click that gave the focus.
      {Do::Release1, Row(5), 0, "", 0, 0}}},
    {"TheQuarterBoxIsEnteredAtFirstEvenBackFromAQuestionThenNotAgain",
     {{Do::Focus, kQuarter, kBack, "", 0, Sel(Selection::SelectAll)},
      {Do::Focus, kQuarter, kBack, "", 0, Sel(Selection::Keep)},
      {Do::Focus, kQuarter, kKey, "", 0, Sel(Selection::SelectAll)},
      {Do::Focus, kQuarter, kClick, "", 0, Sel(Selection::SelectAll)},
      {Do::Focus, kElsewhere, kKey, "", 0, Sel(Selection::Keep)}}},
    {"PlusAndMinusStepTheQuarterOtherKeysAreTheBoxs",
     {{Do::Press, kQuarter, kA, "+", 0, Act(KeyAction::StepQuarter)},
      {Do::Press, kQuarter, kA, "-", 0, Act(KeyAction::StepQuarter)},
      {Do::Press, kQuarter, kA, "2", 0, Act(KeyAction::Pass)},
      {Do::Press, kQuarter, kDown, "", 0, Act(KeyAction::Pass)},
      {Do::Press, Row(3), kA, "+", 0, Act(KeyAction::Pass)}}},
};

// The generator uses each case's name as its test name, so the names must stay unique and made
// only of identifier characters.
INSTANTIATE_TEST_SUITE_P(Sequences, FormKeysTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

// A deferred selection is made only while no key came in a value or the quarter box since it was
// asked for: "2" typed into the quarter box as the form opens is not selected over.
TEST(FormKeysCount, KeysInTheBoxesAreCountedOthersNot) {
    FormKeys keys(kHoldOutMs);
    // The counts are taken relative to the starting value, not from zero.
    const unsigned before = keys.keysTyped();
    // The event fields in order: code, move, repeat flag, typed text, time. This key, outside
    // every box, leaves the count unchanged.
    keys.KeyPressed(kElsewhere, {kA, std::nullopt, false, "a", 0}, "");
    EXPECT_EQ(keys.keysTyped(), before);
    keys.KeyPressed(kQuarter, {kA, std::nullopt, false, "2", 0}, "");
    EXPECT_EQ(keys.keysTyped(), before + 1);
    // A row move key with no text still counts as a key in the boxes.
    keys.KeyPressed(Row(3), {kDown, FormKey::Down, false, "", 0}, "");
    EXPECT_EQ(keys.keysTyped(), before + 2);
}

// What was held out is told only with the refusal it followed; a new status drops it.
TEST(FormKeysStatus, HeldOutCharactersGoWithTheirRefusal) {
    FormKeys keys(kHoldOutMs);
    // The key at 5 ms falls within kHoldOutMs of this refusal in row 2, so it is held out.
    keys.Refused(2, 0);
    EXPECT_EQ(keys.KeyPressed(Row(2), {kA, std::nullopt, false, "7", 5}, "Too high"), KeyAction::HoldOut);
    // The held-out text is appended only to the status it was held out under. Once "Saved" has
    // been shown, asking again for "Too high" gives the bare text.
    EXPECT_EQ(keys.StatusText("Too high"), "Too high; \"7\", typed at once after it, was not taken");
    EXPECT_EQ(keys.StatusText("Saved"), "Saved");
    EXPECT_EQ(keys.StatusText("Too high"), "Too high");
}

TEST(FormKeysQuarter, LeavingForAQuestionDoesNotEndTheQuarterTyping) {
    // Only a focus that comes back from a question, FocusWay::Return, leaves quarter typing open;
    // arrival by key or by click ends it.
    EXPECT_TRUE(FormKeys::EndsQuarterTyping(FocusWay::Key));
    EXPECT_TRUE(FormKeys::EndsQuarterTyping(FocusWay::Click));
    EXPECT_FALSE(FormKeys::EndsQuarterTyping(FocusWay::Return));
}

}  // namespace
}  // namespace tlx
