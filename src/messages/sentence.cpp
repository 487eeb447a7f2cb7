// A clause made a sentence.
#include "messages/sentence.h"

namespace tlx {

std::string AsSentence(std::string clause) {
    if (!clause.empty() && clause[0] >= 'a' && clause[0] <= 'z')
        clause[0] = static_cast<char>(clause[0] - 'a' + 'A');
    return clause;
}

}  // namespace tlx
