#pragma once
#include <memory>

namespace plat::sys {

// While it lives, mouse and key input aimed at the windows that were open
// when it began is thrown away, not postponed: a command that lets window
// events run in its steps must not see a click act on what it is changing,
// neither during the step nor after it. Windows opened later (message boxes,
// file dialogs, the windows a command shows) get their input as usual.
class InputBlock {
public:
    InputBlock();
    ~InputBlock();
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace plat::sys
