#include "util/ModValKeptTexts.h"

#include <deque>
#include <mutex>

namespace Tandry {

const char* ModValKeptTexts::Keep(const std::string& text)
{
    // Never destroyed, so a text handed out stays valid through static destruction too.
    static std::mutex* lock = new std::mutex;
    static std::deque<std::string>* texts = new std::deque<std::string>;
    std::lock_guard<std::mutex> guard(*lock);
    texts->push_back(text);
    return texts->back().c_str();
}

} // namespace Tandry
