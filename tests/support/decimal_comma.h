// A decimal-comma number locale for the C library, for tests that must show a figure does not
// hang on it. Machines often have no such locale installed, so one is compiled into a scratch
// folder with localedef: only its number category, which is all a test needs.
#pragma once

#include <string>

namespace tlx::test {

// While it lives, the process's LC_NUMERIC writes and reads 12,5 (strtod("12.5") gives 12); at
// its end LC_NUMERIC is "C" again. When the locale could not be made, Active() is false and
// Problem() says why: the test must then fail, never pass without the condition it tests.
class DecimalCommaNumbers {
  public:
    DecimalCommaNumbers();
    ~DecimalCommaNumbers();
    DecimalCommaNumbers(const DecimalCommaNumbers&) = delete;
    DecimalCommaNumbers& operator=(const DecimalCommaNumbers&) = delete;

    bool Active() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

  private:
    std::string problem_;
};

}  // namespace tlx::test
