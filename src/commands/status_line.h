// The main window's status line as a list of messages: what the last command said and the standing
// notes of the chosen game's files, each its words and the advice its command is formed from, said
// as one line by one function, with the line's command known from the messages, never from the text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "filesafety/write_advice.h"

namespace tlx {

// The status line's text before any command wrote to it: ten blanks.
inline const std::string kEmptyStatus = "          ";

// What a message on the line is: a message of the command that made the line, or a standing note,
// which is worked out again from the files (when the window is activated, a game is chosen, after a
// command) and leaves the line with its cause.
enum class LineNote {
    Said,                // what the command did or found, said once
    Period,              // what the last label typed into the period box got (refused or taken)
    Settings,            // the settings file's damage, and the chosen game's settings as read
    RunFurther,          // the game stands before the highest quarter it was run to
    GameFiles,           // the chosen game's decision file missing or cut short
    DataFolder,          // the data folder the settings file names, refused
    UnreadableDecision,  // the decision file stands but cannot be read
    StalePrints,         // printed quarters that no longer show what a Run gives
    PrintOff,            // why Print Reports is off
};

struct LineMessage {
    LineMessage(std::string w = {}, WriteAdvice a = {}, LineNote n = LineNote::Said)
        : words(std::move(w)), advice(std::move(a)), note(n) {}
    std::string words;   // the sentence, no command in it
    WriteAdvice advice;  // what the command that mends its cause is formed from (none: no command)
    LineNote note = LineNote::Said;
    bool operator==(const LineMessage& other) const { return note == other.note && words == other.words; }
};

// A line as it is said: its whole text, and the command it ends with alone (empty for none), which
// the window marks and the teacher copies.
struct SaidLine {
    std::string text = kEmptyStatus;
    std::string command;
};

// What advice says to do, as the end of a line: its whole clause ("; <who> can <what> with:
// <command>", empty for none) and the command alone.
SaidLine SayWayOut(const WriteAdvice& advice);
// Whether advice gives a command.
bool GivesCommand(const WriteAdvice& advice);

// The one function that says a list of messages: their words joined by "; " (the first with a
// capital, a later one's "The" made "the"), then, last, the one command of all their advice.
SaidLine SayLine(const std::vector<LineMessage>& messages);

class StatusLine {
  public:
    // Where the line's text and its command are said whenever its messages change (none: only
    // when asked, by Said).
    StatusLine(std::string* text = nullptr, std::string* command = nullptr) : text_(text), command_(command) {
        Show();
    }
    const std::vector<LineMessage>& Messages() const { return messages_; }
    SaidLine Said() const { return SayLine(messages_); }
    bool Empty() const { return messages_.empty(); }

    void Clear() {
        messages_.clear();
        Show();
    }
    // The line gives this alone.
    void Say(const std::string& words, const WriteAdvice& advice = {}, LineNote note = LineNote::Said);
    // Adds a message last (nothing for one with neither words nor a command).
    void Add(const std::string& words, const WriteAdvice& advice = {}, LineNote note = LineNote::Said);
    void Add(const LineMessage& message) { Add(message.words, message.advice, message.note); }
    // Adds advice to the line's command without words of its own (a refusal its text told already).
    void AddAdvice(const WriteAdvice& advice) { Add("", advice); }
    // A new message of the command leads the line: the messages of the last command go, and the
    // standing notes stay after it.
    void Lead(const std::string& words);
    // Whether the line gives a message of that kind.
    bool Gives(LineNote note) const;
    // Takes the messages of that kind off the line.
    void Take(LineNote note);
    // The messages of that kind as worked out now: the old ones go, the new ones go last, but before
    // the reason Print Reports is off where that ends the line.
    void Place(LineNote note, const std::vector<LineMessage>& now);
    // The standing notes of those kinds as worked out now: a note the line gives that holds no more
    // goes, one that still holds stays where it stands (with its command as formed now), and one
    // newly found goes after the last of them, else before the stale prints' note and the reason
    // Print Reports is off that end the line. With add false no note is added, only kept or taken.
    void Renew(const std::vector<LineNote>& notes, const std::vector<LineMessage>& now, bool add = true);
    // Every message's command weighed again against the files and processes as they are now
    // (StillNeeded): what its cause no longer calls for goes, and a message left without a command
    // keeps its words, which tell what was found, and gives none.
    void WeighAgain();

  private:
    void Show() {
        if (!text_ && !command_) return;
        SaidLine said = Said();
        if (text_) *text_ = std::move(said.text);
        if (command_) *command_ = std::move(said.command);
    }
    std::vector<LineMessage> messages_;
    std::string* text_;
    std::string* command_;
};

}  // namespace tlx
