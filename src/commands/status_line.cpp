// The status line's messages, said as one line: words first, the one command of them all last.
#include "commands/status_line.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "filesafety/advice_now.h"
#include "messages/sentence.h"
#include "messages/way_out.h"

namespace tlx {

namespace {

// After a semicolon a message goes on the sentence: "The settings file ..." becomes "the settings
// file ...". A command's name ("Print Reports") keeps its capitals.
std::string AfterSemicolon(std::string words) {
    if (words.starts_with("The ")) words[0] = 't';
    return words;
}

bool Blank(const std::string& words) {
    return words.empty() || words == kEmptyStatus;
}

}  // namespace

// The one place the line asks the file layer's advice for its words, and the command alone with
// them, as they were formed.
SaidLine SayWayOut(const WriteAdvice& advice) {
    SaidLine said;
    said.text = SaidWayOut(advice, &said.command);
    return said;
}

bool GivesCommand(const WriteAdvice& advice) {
    return !SayWayOut(advice).text.empty();
}

SaidLine SayLine(const std::vector<LineMessage>& messages) {
    std::string text;
    WriteAdvice all;
    for (const LineMessage& m : messages) {
        all.Add(m.advice);
        if (Blank(m.words)) continue;
        text = text.empty() ? AsSentence(m.words) : text + "; " + AfterSemicolon(m.words);
    }
    const SaidLine wayOut = SayWayOut(all);
    SaidLine said;
    said.text = (text.empty() ? kEmptyStatus : text) + wayOut.text;
    said.command = wayOut.command;
    return said;
}

void StatusLine::Say(const std::string& words, const WriteAdvice& advice, LineNote note) {
    messages_.clear();
    Add(words, advice, note);
    Show();
}

void StatusLine::Add(const std::string& words, const WriteAdvice& advice, LineNote note) {
    if (Blank(words) && !GivesCommand(advice)) return;
    messages_.push_back({Blank(words) ? std::string() : words, advice, note});
    Show();
}

void StatusLine::Lead(const std::string& words) {
    std::erase_if(messages_, [](const LineMessage& m) {
        return m.note == LineNote::Said || m.note == LineNote::Period;
    });
    if (!Blank(words)) messages_.insert(messages_.begin(), LineMessage{words});
    Show();
}

bool StatusLine::Gives(LineNote note) const {
    return std::any_of(messages_.begin(), messages_.end(),
                       [note](const LineMessage& m) { return m.note == note; });
}

void StatusLine::Take(LineNote note) {
    std::erase_if(messages_, [note](const LineMessage& m) { return m.note == note; });
    Show();
}

void StatusLine::Place(LineNote note, const std::vector<LineMessage>& now) {
    Take(note);
    // The reason Print Reports is off stays last where it ends the line.
    auto at = messages_.end();
    if (note != LineNote::PrintOff && !messages_.empty() && messages_.back().note == LineNote::PrintOff) --at;
    std::vector<LineMessage> added;
    for (const LineMessage& m : now)
        if (!Blank(m.words) || GivesCommand(m.advice)) added.push_back({m.words, m.advice, note});
    messages_.insert(at, added.begin(), added.end());
    Show();
}

void StatusLine::Renew(const std::vector<LineNote>& notes, const std::vector<LineMessage>& now, bool add) {
    const auto renewed = [&notes](const LineMessage& m) {
        return std::find(notes.begin(), notes.end(), m.note) != notes.end();
    };
    std::vector<bool> used(now.size(), false);
    std::vector<LineMessage> kept;
    std::ptrdiff_t last = -1;
    for (const LineMessage& m : messages_) {
        if (!renewed(m)) {
            kept.push_back(m);
            continue;
        }
        // Still found: it stays where it stands, its command as formed now.
        for (size_t i = 0; i < now.size(); ++i)
            if (!used[i] && now[i] == m) {
                used[i] = true;
                kept.push_back(now[i]);
                last = static_cast<std::ptrdiff_t>(kept.size()) - 1;
                break;
            }
    }
    messages_ = std::move(kept);
    Show();
    if (!add) return;
    auto at = messages_.begin() + (last + 1);
    if (last < 0) {
        at = messages_.end();
        while (at != messages_.begin() &&
               ((at - 1)->note == LineNote::PrintOff || (at - 1)->note == LineNote::StalePrints))
            --at;
    }
    std::vector<LineMessage> added;
    for (size_t i = 0; i < now.size(); ++i)
        if (!used[i] && renewed(now[i]) && (!Blank(now[i].words) || GivesCommand(now[i].advice)))
            added.push_back(now[i]);
    messages_.insert(at, added.begin(), added.end());
    Show();
}

void StatusLine::WeighAgain() {
    for (LineMessage& m : messages_)
        if (GivesCommand(m.advice)) m.advice = StillNeeded(m.advice);
    // A message that was only a command goes with it.
    std::erase_if(messages_, [](const LineMessage& m) { return Blank(m.words) && !GivesCommand(m.advice); });
    Show();
}

}  // namespace tlx
